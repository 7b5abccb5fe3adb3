#pragma once

#include "platform/patch_bundle.h"
#include "platform/patch_updater.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <functional>
#include <optional>

// The patch source of the deployment: GET {source}?build={build} answers 204
// when there is no patch for the build, or the newest patch's manifest
// (version, build, url, size, sha256, signature). A newer version than the
// active and the staged one is "outdated"; the update downloads it, checks
// it against the manifest and the deployment's key, and stages it for the
// next start.
class HttpPatchUpdater final : public PatchUpdater
{
public:
    struct Options
    {
        QUrl source;
        QString publicKey;
        QString build;
        QString folder;
        // The version of the patch this run loaded, 0 for none.
        std::function<int()> activeVersion;
    };

    explicit HttpPatchUpdater(Options options);

    QCoro::Task<Status> checkForUpdate() override;
    QCoro::Task<> update() override;

private:
    QCoro::Task<std::optional<PatchManifest>> fetchOffer();

    Options m_options;
    QNetworkAccessManager m_network;
    std::optional<PatchManifest> m_offer;
};
