/*
 * Loads a staged patch at start and lets its files stand in for the built-in QML resources. load()
 * reads the manifest, checks build and signature, and registers the bundle under a separate
 * resource root; installOn() then adds an interceptor that redirects URLs to that root when the
 * patch has the file. discard() undoes both steps and empties the folder, as does a patch that
 * load() rejects. The manifest's JSON and signed statement are also handled here, for use by the
 * updater.
 */
#include "platform/patch_bundle.h"

#include "platform/desktop_paths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QResource>
#include <QTextStream>

namespace {

// A patched file, when the patch has one at the same path, in place of the
// built-in resource.
class PatchInterceptor final : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl &url, DataType) override
    {
        // URLs already under the patch root are left alone, otherwise a redirected URL that comes
        // through again would get the prefix twice.
        if (url.scheme() != QLatin1String("qrc") ||
            url.path().startsWith(PatchBundle::resourceRoot() + '/')) {
            return url;
        }
        const QString patched = PatchBundle::resourceRoot() + url.path();
        // The leading colon makes QFile look in the resource system. A file the patch lacks falls
        // back to the built-in one, so a patch may hold only what changed.
        if (!QFile::exists(QLatin1Char(':') + patched)) {
            return url;
        }
        QUrl redirected(url);
        redirected.setPath(patched);
        return redirected;
    }
};

void say(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}

} // namespace

// The text the signature covers: build, version, size and hash. The download address is not part
// of it, so resolving a relative address does not affect verification.
QByteArray PatchManifest::statement() const
{
    return UpdateVerifier::patchStatement(build, version, file.size, file.sha256);
}

QJsonObject PatchManifest::toJson() const
{
    return QJsonObject{
        {QStringLiteral("version"), version},
        {QStringLiteral("build"), build},
        {QStringLiteral("url"), file.url.toString()},
        {QStringLiteral("size"), file.size},
        {QStringLiteral("sha256"), QString::fromLatin1(file.sha256.toHex())},
        {QStringLiteral("signature"), QString::fromLatin1(file.signature.toBase64())},
    };
}

std::optional<PatchManifest> PatchManifest::fromJson(const QJsonObject &json, const QUrl &base)
{
    const QJsonValue version = json.value(QStringLiteral("version"));
    const QJsonValue build = json.value(QStringLiteral("build"));
    const QJsonValue url = json.value(QStringLiteral("url"));
    const QJsonValue size = json.value(QStringLiteral("size"));
    const QJsonValue sha256 = json.value(QStringLiteral("sha256"));
    const QJsonValue signature = json.value(QStringLiteral("signature"));
    if (!version.isDouble() || !build.isString() || !url.isString() || !size.isDouble() ||
        !sha256.isString() || !signature.isString()) {
        return std::nullopt;
    }
    PatchManifest manifest;
    // toInt() gives 0 for a number that is not whole, so a version of 1.5 is turned down by the
    // check below along with 0 and negative ones.
    manifest.version = version.toInt();
    manifest.build = build.toString();
    // A relative address is resolved against the manifest's own: "patch-5.rcc" ends up beside the
    // address that was queried.
    manifest.file.url = base.resolved(QUrl(url.toString()));
    manifest.file.size = size.toInteger();
    manifest.file.sha256 = QByteArray::fromHex(sha256.toString().toLatin1());
    manifest.file.signature = QByteArray::fromBase64(signature.toString().toLatin1());
    if (manifest.version <= 0 || !manifest.file.announced()) {
        return std::nullopt;
    }
    return manifest;
}

PatchBundle::PatchBundle(Options options) : m_options(std::move(options)) {}

PatchBundle::~PatchBundle()
{
    if (!m_registered.isEmpty()) {
        // Qt needs the same file and root here as at registration, which is why the bundle's path
        // is kept in m_registered.
        QResource::unregisterResource(m_registered, resourceRoot());
    }
}

QString PatchBundle::defaultFolder(const QString &appId)
{
    return DesktopPaths::stateHome() + QLatin1Char('/') + appId + QStringLiteral("/patch");
}

QString PatchBundle::manifestPath(const QString &folder)
{
    return folder + QStringLiteral("/patch.json");
}

QString PatchBundle::bundlePath(const QString &folder, int version)
{
    return folder + QStringLiteral("/patch-%1.rcc").arg(version);
}

std::optional<PatchManifest> PatchBundle::readManifest(const QString &folder)
{
    QFile file(manifestPath(folder));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    return doc.isObject() ? PatchManifest::fromJson(doc.object()) : std::nullopt;
}

void PatchBundle::clear(const QString &folder)
{
    QDir dir(folder);
    // The pattern covers the manifest, the bundles of all versions and unfinished ".download"
    // files. QDir::System adds entries that are not regular files, such as dangling links.
    for (const QString &name : dir.entryList({QStringLiteral("patch*")}, QDir::Files | QDir::System)) {
        dir.remove(name);
    }
}

bool PatchBundle::load()
{
    // No manifest is the normal case without a patch, so it ends quietly; from here on a failure
    // is reported and clears the folder, so the next start does not meet the same patch again.
    if (!QFile::exists(manifestPath(m_options.folder))) {
        return false;
    }
    auto reject = [this](const QString &reason) {
        say(QStringLiteral("Patch descartado: %1").arg(reason));
        clear(m_options.folder);
        return false;
    };
    const std::optional<PatchManifest> manifest = readManifest(m_options.folder);
    if (!manifest) {
        return reject(QStringLiteral("descrição ilegível"));
    }
    // A patch replaces files of one particular build, so one left over after the application
    // changed is dropped.
    if (manifest->build != m_options.build) {
        return reject(QStringLiteral("feito para a versão %1").arg(manifest->build));
    }
    const QString bundle = bundlePath(m_options.folder, manifest->version);
    try {
        // Verified at every load and not just after the download, since the file on disk may have
        // changed in between. It must precede registration, which makes the contents available to
        // the engine.
        UpdateVerifier(m_options.publicKey).verifyFile(bundle, manifest->statement(), manifest->file);
    } catch (const DownloadRefused &error) {
        return reject(QString::fromUtf8(error.what()));
    }
    if (!QResource::registerResource(bundle, resourceRoot())) {
        return reject(QStringLiteral("o pacote de recursos não abre"));
    }
    // Set only once registration has succeeded, so the destructor and discard() never unregister a
    // bundle that was not registered.
    m_registered = bundle;
    m_version = manifest->version;
    say(QStringLiteral("Patch %1 carregado").arg(m_version));
    return true;
}

void PatchBundle::installOn(QQmlEngine *engine)
{
    if (!active() || m_interceptor) {
        return;
    }
    m_interceptor = std::make_unique<PatchInterceptor>();
    // The engine keeps a plain pointer and does not own the interceptor, so this object must
    // outlive the engine's use of it. A second call does nothing, which means one engine per
    // bundle.
    engine->addUrlInterceptor(m_interceptor.get());
}

void PatchBundle::discard(QQmlEngine *engine, const QString &reason)
{
    // The order matters: the redirection ends first, then the cache drops components compiled from
    // patched files, and only then does the resource go. Components loaded afterwards come from
    // the built-in files.
    if (m_interceptor) {
        engine->removeUrlInterceptor(m_interceptor.get());
        m_interceptor.reset();
        engine->clearComponentCache();
    }
    if (!m_registered.isEmpty()) {
        QResource::unregisterResource(m_registered, resourceRoot());
        m_registered.clear();
    }
    m_version = 0;
    say(QStringLiteral("Patch descartado: %1").arg(reason));
    clear(m_options.folder);
}
