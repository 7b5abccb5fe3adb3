/*
 * Asks the patch source for a manifest, decides whether it is newer than what this installation
 * has, and stages the patch on disk. checkForUpdate() keeps an acceptable offer in m_offer, and
 * update() uses that offer or runs the check itself. The bundle is downloaded under a temporary
 * name, verified, moved into place and only then named by the manifest. Failures of the request or
 * the verification surface as exceptions from the coroutines.
 */
#include "platform/http_patch_updater.h"

#include "platform/private_files.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QUrlQuery>

#include <memory>

namespace {
// A manifest is a few hundred bytes; a patch of the desk's QML, a few MB.
constexpr qint64 kMaxPatchBytes = 64 * 1024 * 1024;
} // namespace

HttpPatchUpdater::HttpPatchUpdater(Options options) : m_options(std::move(options)) {}

QCoro::Task<std::optional<PatchManifest>> HttpPatchUpdater::fetchOffer()
{
    QUrl url = m_options.source;
    // Starting from the source's own query keeps the parameters it already has; the build is added
    // to them.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("build"), m_options.build);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The reply is released through the event loop, since the coroutine may resume from inside one
    // of the reply's own signals.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        m_network.get(request), [](QNetworkReply *r) { r->deleteLater(); });
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the error check, because Qt reports a 404 as a network error and it would
    // otherwise throw instead of meaning "no patch".
    if (status == 204 || status == 404) {
        co_return std::nullopt;
    }
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        throw std::runtime_error(reply->errorString().toStdString());
    }
    // At most 64 KiB is read; a longer answer is cut, no longer parses as JSON and ends in the
    // exception below.
    const QJsonDocument doc = QJsonDocument::fromJson(reply->read(64 * 1024));
    auto manifest = doc.isObject() ? PatchManifest::fromJson(doc.object(), url) : std::nullopt;
    if (!manifest) {
        throw std::runtime_error("resposta inválida da fonte de patches");
    }
    co_return manifest;
}

QCoro::Task<PatchUpdater::Status> HttpPatchUpdater::checkForUpdate()
{
    m_offer.reset();
    const std::optional<PatchManifest> offer = co_await fetchOffer();
    // An offer for another build or above 64 MiB is ignored as if there were none, without an
    // error.
    if (!offer || offer->build != m_options.build || offer->file.size > kMaxPatchBytes) {
        co_return Status::UpToDate;
    }
    // One staged and waiting for a restart counts as had.
    const int active = m_options.activeVersion ? m_options.activeVersion() : 0;
    int have = active;
    if (const auto staged = PatchBundle::readManifest(m_options.folder);
        staged && staged->build == m_options.build) {
        // With version 3 active and 4 staged, an offer of 4 is up to date and 5 is outdated. A
        // staged patch for another build does not count.
        have = std::max(have, staged->version);
    }
    if (offer->version <= have) {
        co_return Status::UpToDate;
    }
    m_offer = offer;
    co_return Status::Outdated;
}

QCoro::Task<> HttpPatchUpdater::update()
{
    if (!m_offer && co_await checkForUpdate() != Status::Outdated) {
        co_return;
    }
    // A copy, because m_offer may be reset by another check while the download is suspended.
    const PatchManifest offer = *m_offer;
    PrivateFiles::ensureFolder(m_options.folder);
    const QString bundle = PatchBundle::bundlePath(m_options.folder, offer.version);
    const QString partial = bundle + QStringLiteral(".download");
    co_await SignedDownload::download(m_network, offer.file.url, partial, offer.file.size, {});
    // A refused file throws here, before anything already staged has been touched.
    UpdateVerifier(m_options.publicKey).verifyFile(partial, offer.statement(), offer.file);
    SignedDownload::replace(partial, bundle);
    // The manifest names the bundle by its version; it is written last, so
    // that a start in between finds the old patch or the new one whole.
    PrivateFiles::replaceFile(PatchBundle::manifestPath(m_options.folder),
                              QJsonDocument(offer.toJson()).toJson(QJsonDocument::Compact));
    const int active = m_options.activeVersion ? m_options.activeVersion() : 0;
    QDir dir(m_options.folder);
    for (const QString &name : dir.entryList({QStringLiteral("patch-*.rcc")}, QDir::Files)) {
        const QString path = dir.filePath(name);
        // The active version's bundle stays because this run may still be reading resources from
        // it. With no active patch the second path is patch-0.rcc, a name no accepted manifest can
        // produce, as versions start at 1.
        if (path != bundle && path != PatchBundle::bundlePath(m_options.folder, active)) {
            QFile::remove(path);
        }
    }
    // The offer is used up, so the next update() begins with a fresh check.
    m_offer.reset();
}
