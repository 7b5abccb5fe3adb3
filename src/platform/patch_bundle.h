#pragma once

#include "platform/signed_file.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

class QQmlEngine;
class QQmlAbstractUrlInterceptor;

// One over-the-air patch: a compiled resource bundle of the desk's QML and
// resources for one build, with its version and what verifies it.
struct PatchManifest
{
    int version = 0;
    QString build; // "{version}+{build number}" of the desk it patches
    SignedFile file;

    QByteArray statement() const;
    QJsonObject toJson() const;
    // None when a key is missing or has the wrong type; a relative "url" is
    // taken against base.
    static std::optional<PatchManifest> fromJson(const QJsonObject &json, const QUrl &base = {});
};

// The staged patch in the desk's state folder: the next start verifies it
// and registers its resources before the QML engine starts, so that its
// files take the place of the built-in ones. A patch that does not verify
// or load is thrown away and the built-in resources serve.
class PatchBundle
{
public:
    struct Options
    {
        QString folder;
        QString build;
        QString publicKey;
    };

    explicit PatchBundle(Options options);
    ~PatchBundle();
    PatchBundle(const PatchBundle &) = delete;
    PatchBundle &operator=(const PatchBundle &) = delete;

    // "{state home}/{app id}/patch".
    static QString defaultFolder(const QString &appId);
    // Where the patch's files appear among the resources.
    static QString resourceRoot() { return QStringLiteral("/quintova-patch"); }

    // Verifies and registers the staged patch, if any; answers whether one
    // is active now. Call before the QML engine loads anything.
    bool load();
    bool active() const { return m_version > 0; }
    int activeVersion() const { return m_version; }

    // The engine reads a patched file in place of the built-in one.
    void installOn(QQmlEngine *engine);
    // The patch failed to load: the engine goes back to the built-in
    // resources and the patch is thrown away.
    void discard(QQmlEngine *engine, const QString &reason);

    // The staged manifest and its bundle's file name.
    static QString manifestPath(const QString &folder);
    static QString bundlePath(const QString &folder, int version);
    static std::optional<PatchManifest> readManifest(const QString &folder);
    // Removes the staged patch's files.
    static void clear(const QString &folder);

private:
    Options m_options;
    int m_version = 0;
    QString m_registered;
    std::unique_ptr<QQmlAbstractUrlInterceptor> m_interceptor;
};
