/*
 * Downloads a file into a fresh path and checks it with an Ed25519 signature, a length and a
 * SHA-256, using libsodium and Qt. The steps are separate calls: download() enforces only the
 * length limit and a complete transfer, so verifyFile() has to pass before makeExecutable() or
 * replace() touches the file. The statement builders produce the exact bytes the signature covers.
 * Failures travel as exceptions, and both download() and verifyFile() remove the file before
 * throwing about its transfer or content.
 */
#include "platform/signed_file.h"

#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// sodium_init() gives 0 on the first success, 1 when the library was already set up and -1 on
// failure, hence the test for >= 0. The static keeps the first answer, so a failure lasts for the
// whole process.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Gives either exactly 32 bytes or an empty array, which is why the callers need only a size test
// to tell a usable key from a malformed one.
QByteArray decodeKey(const QString &base64)
{
    auto decoded = QByteArray::fromBase64Encoding(
        base64.trimmed().toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != crypto_sign_PUBLICKEYBYTES) {
        return {};
    }
    return decoded.decoded;
}

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

UpdateVerifier::UpdateVerifier(const QString &publicKeyBase64) : m_key(decodeKey(publicKeyBase64)) {}

bool UpdateVerifier::isPublicKey(const QString &base64)
{
    return !decodeKey(base64).isEmpty();
}

// The signature covers these bytes exactly, so the field order, the line feeds and the lowercase
// hex must match what the signer used. A size of 1024 gives the prefix line, 64 hex digits, then
// "1024", each ended by a line feed.
QByteArray UpdateVerifier::installerStatement(qint64 size, const QByteArray &sha256)
{
    return "quintova-installer\n" + sha256.toHex() + '\n' + QByteArray::number(size) + '\n';
}

// Build and version are part of the signed bytes, so a signature made for version 7 of a build
// does not verify for version 8, even with the same content.
QByteArray UpdateVerifier::patchStatement(const QString &build, int version, qint64 size,
                                          const QByteArray &sha256)
{
    return "quintova-patch\n" + build.toUtf8() + '\n' + QByteArray::number(version) + '\n' + sha256.toHex() +
           '\n' + QByteArray::number(size) + '\n';
}

bool UpdateVerifier::verifySignature(const QByteArray &statement, const QByteArray &signature) const
{
    // libsodium reads 64 signature bytes and 32 key bytes through bare pointers, without knowing
    // the arrays' lengths; both sizes must be settled before the call.
    if (!hasKey() || signature.size() != crypto_sign_BYTES || !sodiumReady()) {
        return false;
    }
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(statement.constData()),
                                       static_cast<unsigned long long>(statement.size()),
                                       reinterpret_cast<const unsigned char *>(m_key.constData())) == 0;
}

QByteArray UpdateVerifier::fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        return {};
    }
    return hash.result();
}

// The statement must be built from the same size and hash that announced holds: the signature is
// checked over the statement, but the file is compared with announced.
void UpdateVerifier::verifyFile(const QString &path, const QByteArray &statement,
                                const SignedFile &announced) const
{
    auto refuse = [&path](const char *why) {
        QFile::remove(path);
        throw DownloadRefused(why);
    };
    if (!verifySignature(statement, announced.signature)) {
        refuse("a assinatura do arquivo não confere");
    }
    if (QFileInfo(path).size() != announced.size) {
        refuse("o tamanho do arquivo baixado não confere");
    }
    // An unreadable file hashes to an empty array, which differs from a 32-byte digest and so is
    // refused too.
    if (fileSha256(path) != announced.sha256) {
        refuse("o conteúdo do arquivo baixado não confere");
    }
}

namespace SignedDownload {

QCoro::Task<> download(QNetworkAccessManager &network, QUrl url, QString path, qint64 maxBytes,
                       Progress progress)
{
    // A file or link left at the path is removed; the new one is created
    // exclusively, so that nothing planted there is followed.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw FileSystemError(file.errorString(), file.errorString());
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // deleteLater() rather than delete, on every way out including the throws, because the reply
    // may still have events pending.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        network.get(request), [](QNetworkReply *r) { r->deleteLater(); });
    qint64 received = 0;
    bool tooLong = false;
    std::optional<FileSystemError> writeError;
    // Runs from the event loop while the coroutine is suspended, so it records failures in tooLong
    // and writeError instead of throwing. abort() finishes the reply, which resumes the coroutine
    // to report them.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        const QByteArray chunk = reply->readAll();
        if (tooLong || writeError) {
            return;
        }
        received += chunk.size();
        // Tested before writing, so the file never grows past the limit: with maxBytes 1000 and
        // 900 received, a chunk of 200 makes 1100 and is dropped, while a chunk of 100 still
        // passes.
        if (received > maxBytes) {
            tooLong = true;
            reply->abort();
            return;
        }
        if (file.write(chunk) != chunk.size()) {
            writeError.emplace(file.errorString(), file.errorString());
            reply->abort();
            return;
        }
        // Counted per chunk against the length the server gives (Qt's own
        // progress signal comes at most every 100 ms, so a fast download
        // would jump from 0 to the end); -1 when it gives none.
        if (progress) {
            bool known = false;
            const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            progress(received, known && length > 0 ? length : -1);
        }
    });
    co_await reply.get();
    // The reply lives on until its deferred deletion, but the handler refers to locals of this
    // coroutine.
    reply->disconnect();

    auto fail = [&file, &path]() {
        file.close();
        QFile::remove(path);
    };
    // The handler's own failures come first: its abort() also leaves a cancellation error on the
    // reply, which would otherwise hide the real cause.
    if (writeError) {
        fail();
        throw *writeError;
    }
    if (tooLong) {
        fail();
        throw DownloadRefused("o arquivo baixado é maior que o anunciado");
    }
    // An answer other than 200 is named by its status: Qt's text for it
    // ("Error transferring … server replied: …") is not translated.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP status arrived; it falls through to the network error below, and the
    // last status check catches it if there is no error either.
    if (status != 0 && status != 200) {
        fail();
        throw std::runtime_error(QStringLiteral("o servidor respondeu %1").arg(status).toStdString());
    }
    if (reply->error() != QNetworkReply::NoError) {
        const QString message = reply->errorString();
        fail();
        throw std::runtime_error(message.toStdString());
    }
    if (status != 200) {
        fail();
        throw std::runtime_error(QStringLiteral("o servidor respondeu %1").arg(status).toStdString());
    }
    // flush() hands Qt's buffer to the kernel and fsync() pushes it to the disk; errno is copied
    // at once because closing and removing the file may change it.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        const int error = errno;
        fail();
        throw FileSystemError(QStringLiteral("falha ao gravar %1").arg(path), systemMessage(error));
    }
    file.close();
}

// Sets the whole mode instead of adding a bit: 0755 lets the owner write and everyone read and
// execute.
void makeExecutable(const QString &path)
{
    if (::chmod(QFile::encodeName(path).constData(), 0755) != 0) {
        const int error = errno;
        throw FileSystemError(QStringLiteral("falha ao tornar %1 executável").arg(path),
                              systemMessage(error));
    }
}

// rename() swaps an existing target atomically, but only within one file system, so the source has
// to be on the same one as the target.
void replace(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const int error = errno;
        throw FileSystemError(QStringLiteral("falha ao substituir %1").arg(to), systemMessage(error));
    }
}

} // namespace SignedDownload
