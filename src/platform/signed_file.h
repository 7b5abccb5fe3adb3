#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <stdexcept>

class QNetworkAccessManager;

// A file the backend offers for download, as it announced it: where it is,
// how long it is, its SHA-256 and an Ed25519 signature over a statement that
// binds both (see the statements below). Nothing downloaded runs or loads
// before all of them match.
struct SignedFile
{
    QUrl url;
    qint64 size = 0;
    QByteArray sha256;    // 32 bytes
    QByteArray signature; // 64 bytes

    // Complete enough to be checked at all.
    bool announced() const
    {
        return url.isValid() && size > 0 && sha256.size() == 32 && signature.size() == 64;
    }
};

// The file failed because of the file system (no permission, disk full);
// reason is the operating system's message.
class FileSystemError : public std::runtime_error
{
public:
    FileSystemError(const QString &message, const QString &reason)
        : std::runtime_error(message.toStdString()), m_reason(reason)
    {
    }
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

// The download does not match what was announced, or its signature does
// not verify; the file is gone when this is thrown.
class DownloadRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Checks downloads against the deployment's public key (32 bytes, base64).
class UpdateVerifier
{
public:
    explicit UpdateVerifier(const QString &publicKeyBase64);

    // Whether the key is a valid Ed25519 public key.
    bool hasKey() const { return m_key.size() == 32; }
    static bool isPublicKey(const QString &base64);

    // What is signed for a full installer, and for a patch of one build.
    // The kinds differ, so that one signature never passes for the other.
    static QByteArray installerStatement(qint64 size, const QByteArray &sha256);
    static QByteArray patchStatement(const QString &build, int version, qint64 size,
                                     const QByteArray &sha256);

    bool verifySignature(const QByteArray &statement, const QByteArray &signature) const;

    // The file's size and SHA-256 against the announcement, and the
    // signature over the statement. Throws DownloadRefused, after removing
    // the file, on any mismatch.
    void verifyFile(const QString &path, const QByteArray &statement, const SignedFile &announced) const;

    // SHA-256 of the file, read in pieces; empty when it cannot be read.
    static QByteArray fileSha256(const QString &path);

private:
    QByteArray m_key;
};

namespace SignedDownload {

using Progress = std::function<void(qint64 received, qint64 total)>;

// Streams the address into a new file at path (an older file there is
// replaced; the file is created afresh, never through a link), reporting
// the bytes received against the server's length (-1 without one) as they
// arrive. Stops and fails when more than maxBytes arrive.
// Throws FileSystemError when the file cannot be created or written, and
// std::runtime_error with the network's message otherwise; on failure the
// file is removed.
QCoro::Task<> download(QNetworkAccessManager &network, QUrl url, QString path, qint64 maxBytes,
                       Progress progress);

// Marks the file executable by its owner (chmod through the system call).
// Throws FileSystemError.
void makeExecutable(const QString &path);

// Renames the file over the target in one step. Throws FileSystemError.
void replace(const QString &from, const QString &to);

} // namespace SignedDownload
