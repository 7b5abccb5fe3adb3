/*
 * Signs short text statements about a demo installer and a demo patch with an Ed25519 key pair,
 * and serves both through public GET routes. The constructor derives the pair from a 32-byte seed,
 * and announce and the /patches handler then sign with it. The installer's address, size, hash and
 * signature are written once into the context's release info, while the patch is described afresh
 * for each request that names a build. The /patches handler holds this object and the context by
 * reference, so both must outlive the handler.
 */
#include "update_feed.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <sodium.h>

#include <stdexcept>

namespace {

// Each path is used both for the route and for the address offered to the desk, so the two cannot
// drift apart.
const QString installerPath = QStringLiteral("/downloads/quintova-demo-installer.sh");
const QString patchPath = QStringLiteral("/patches/demo-patch.rcc");

// Gives 64 lowercase hex digits. The signed statement and the published hash field both use this
// text, so they agree to the letter.
QByteArray statementHex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// An existing file decides: one that cannot be read or has the wrong length throws instead of
// being replaced, so a bad read never swaps the key for a new one.
QByteArray readSeed(const QString &path)
{
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the signing key " + path.toStdString());
        // Trimming drops the newline written after the text. The Base64 decoder skips foreign
        // characters rather than failing, so the length check below is what turns down a damaged
        // file.
        const QByteArray seed = QByteArray::fromBase64(file.readAll().trimmed());
        if (seed.size() != crypto_sign_SEEDBYTES)
            throw std::runtime_error("the signing key file " + path.toStdString() + " holds no key");
        return seed;
    }
    QByteArray seed(crypto_sign_SEEDBYTES, '\0');
    randombytes_buf(seed.data(), static_cast<size_t>(seed.size()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // NewOnly makes the open fail when the file has appeared since the check above, so a key
    // written meanwhile by another process is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw std::runtime_error("cannot write the signing key " + path.toStdString());
    // Access is narrowed to the owner before the seed is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(seed.toBase64() + '\n');
    return seed;
}

} // namespace

UpdateFeed::UpdateFeed(Options options) : m_options(std::move(options))
{
    QByteArray seed(crypto_sign_SEEDBYTES, '\0');
    if (m_options.keyPath.isEmpty())
        randombytes_buf(seed.data(), static_cast<size_t>(seed.size()));
    else
        seed = readSeed(m_options.keyPath);
    // libsodium writes through raw pointers and checks no sizes, so both buffers need their full
    // length, 32 and 64 bytes, before the call.
    m_publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    m_secretKey.resize(crypto_sign_SECRETKEYBYTES);
    // The same seed gives the same pair, which is why storing the seed alone keeps the public key
    // stable from run to run.
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char *>(m_publicKey.data()),
                             reinterpret_cast<unsigned char *>(m_secretKey.data()),
                             reinterpret_cast<const unsigned char *>(seed.constData()));
    // sodium_memzero is not optimised away, as a plain memset on a buffer about to die may be.
    sodium_memzero(seed.data(), static_cast<size_t>(seed.size()));
}

QString UpdateFeed::publicKeyBase64() const
{
    return QString::fromLatin1(m_publicKey.toBase64());
}

QByteArray UpdateFeed::sign(const QByteArray &text) const
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The null pointer declines the signature's length, which is fixed at 64 bytes.
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(text.constData()),
                         static_cast<unsigned long long>(text.size()),
                         reinterpret_cast<const unsigned char *>(m_secretKey.constData()));
    return signature;
}

// Returns the same bytes at every call, so the size and hash signed in announce match what the
// download route sends.
QByteArray UpdateFeed::demoInstaller()
{
    return QByteArrayLiteral(
        "#!/bin/sh\n"
        "# Instalador de demonstração do servidor de desenvolvimento da Quintova.\n"
        "log=\"${QUINTOVA_DEMO_INSTALLER_LOG:-${TMPDIR:-/tmp}/quintova-demo-installer.log}\"\n"
        "echo \"instalador de demonstração executado: $0\" >>\"$log\"\n");
}

// An empty result means the resource could not be opened; the /patches route then answers 204.
QByteArray UpdateFeed::demoPatch()
{
    QFile file(QStringLiteral(":/devserver/demo-patch.rcc"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void UpdateFeed::announce(ServerContext &context) const
{
    if (!m_options.announceUpdate)
        return;
    const QByteArray installer = demoInstaller();
    ReleaseInfo &release = context.release;
    release.latestVersion = QStringLiteral("99.0.0");
    release.updateUrl = context.baseUrl + QStringLiteral("/downloads");
    release.downloadsUrl = context.baseUrl + QStringLiteral("/downloads");
    release.installerUrl = context.baseUrl + installerPath;
    release.installerSize = installer.size();
    release.installerSha256 = QString::fromLatin1(statementHex(installer));
    // What the desk checks: the kind, the SHA-256 and the length.
    release.installerSignature = QString::fromLatin1(sign("quintova-installer\n" + statementHex(installer) +
                                                          '\n' + QByteArray::number(installer.size()) + '\n')
                                                         .toBase64());
}

void UpdateFeed::registerRoutes(Router &router, ServerContext &context)
{
    router.add(QStringLiteral("GET"), installerPath, Access::Public, [](ApiRequest &) {
        ApiReply reply;
        reply.body = demoInstaller();
        reply.mimeType = "application/x-sh";
        return reply;
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/downloads"), Access::Public, [](ApiRequest &) {
        return ApiReply::html(QStringLiteral("<!doctype html><html lang=\"pt-BR\"><meta charset=\"utf-8\">"
                                             "<title>Quintova</title><h1>Baixe a nova versão da Quintova</h1>"
                                             "<p><a href=\"%1\">Instalador</a></p></html>")
                                  .arg(installerPath));
    });
    // The newest patch for the build that asks; 204 when there is none.
    router.add(QStringLiteral("GET"), QStringLiteral("/patches"), Access::Public,
               [this, &context](ApiRequest &r) {
                   const QString build = r.query.queryItemValue(QStringLiteral("build"));
                   const QByteArray patch = demoPatch();
                   // Any non-empty build gets the offer, and the patch is the same for all of
                   // them.
                   if (m_options.patchVersion <= 0 || build.isEmpty() || patch.isEmpty())
                       return ApiReply::empty(204);
                   const QByteArray sha = statementHex(patch);
                   // Build and version are part of the signed text, so a signature made for
                   // version 3 of one build does not verify for version 4 or for another build.
                   const QByteArray statement = "quintova-patch\n" + build.toUtf8() + '\n' +
                                                QByteArray::number(m_options.patchVersion) + '\n' + sha +
                                                '\n' + QByteArray::number(patch.size()) + '\n';
                   return ApiReply::json(QJsonObject{
                       {QStringLiteral("version"), m_options.patchVersion},
                       {QStringLiteral("build"), build},
                       {QStringLiteral("url"), context.baseUrl + patchPath},
                       {QStringLiteral("size"), patch.size()},
                       {QStringLiteral("sha256"), QString::fromLatin1(sha)},
                       {QStringLiteral("signature"), QString::fromLatin1(sign(statement).toBase64())},
                   });
               });
    router.add(QStringLiteral("GET"), patchPath, Access::Public, [](ApiRequest &) {
        ApiReply reply;
        reply.body = demoPatch();
        reply.mimeType = "application/octet-stream";
        return reply;
    });
}
