#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {

namespace {

[[noreturn]] void failSystem(const char *what, const QString &path)
{
    throw Error(QStringLiteral("%1 %2: %3")
                    .arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)))
                    .toStdString());
}

void writeAll(int fd, const QByteArray &bytes, const QString &path)
{
    qsizetype written = 0;
    // write() may take fewer bytes than asked. Of 10 bytes, a first call that takes 4 leaves the
    // next one to send 6 from offset 4. A call interrupted by a signal is repeated from the same
    // offset.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failSystem("write", path);
        }
        written += n;
    }
}

} // namespace

void ensureFolder(const QString &folder)
{
    if (QFileInfo::exists(folder)) {
        return;
    }
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent)) {
        throw Error(QStringLiteral("Não foi possível criar %1").arg(parent).toStdString());
    }
    const QByteArray native = QFile::encodeName(folder);
    // EEXIST is accepted because another process may create the folder after the check above;
    // chmod then applies to that one too.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        failSystem("mkdir", folder);
    }
    // The umask may have narrowed the mode, never widened it; set it exactly.
    if (::chmod(native.constData(), 0700) != 0) {
        failSystem("chmod", folder);
    }
}

void replaceFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".tmp"));
    // A temporary file left by an interrupted write may carry another mode;
    // start from a new one.
    ::unlink(tmp.constData());
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        failSystem("open", QFile::decodeName(tmp));
    }
    auto closeFd = qScopeGuard([fd] { ::close(fd); });
    writeAll(fd, bytes, QFile::decodeName(tmp));
    if (::fsync(fd) != 0) {
        failSystem("fsync", QFile::decodeName(tmp));
    }
    if (::fchmod(fd, 0600) != 0) {
        failSystem("chmod", QFile::decodeName(tmp));
    }
    closeFd.dismiss();
    if (::close(fd) != 0) {
        failSystem("close", QFile::decodeName(tmp));
    }
    if (::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
        failSystem("rename", path);
    }
    syncFolder(QFileInfo(path).absolutePath());
}

void moveFile(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        failSystem("rename", from);
    }
    if (::chmod(QFile::encodeName(to).constData(), 0600) != 0) {
        failSystem("chmod", to);
    }
    syncFolder(QFileInfo(to).absolutePath());
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        failSystem("open", folder);
    }
    auto closeFd = qScopeGuard([fd] { ::close(fd); });
    if (::fsync(fd) != 0) {
        failSystem("fsync", folder);
    }
}

void append(const QString &path, const QByteArray &bytes, bool sync)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        failSystem("open", path);
    }
    auto closeFd = qScopeGuard([fd] { ::close(fd); });
    writeAll(fd, bytes, path);
    if (sync && ::fsync(fd) != 0) {
        failSystem("fsync", path);
    }
}

} // namespace PrivateFiles
