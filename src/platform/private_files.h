#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// Files that only this account may read: folders of mode 0700, files of
// mode 0600, every write synced to disk before it counts as done.
namespace PrivateFiles {

class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Creates the folder (and its parents) with mode 0700; an existing folder
// is left as it is.
void ensureFolder(const QString &folder);
// Writes the bytes to "{path}.tmp" (mode 0600), syncs them and renames the
// file over the path, then syncs the folder, so that a crash leaves the old
// or the new content.
void replaceFile(const QString &path, const QByteArray &bytes);
// Renames the file (mode 0600 from then on) and syncs the folder.
void moveFile(const QString &from, const QString &to);
// Makes the folder's entries (a rename, a new file) durable.
void syncFolder(const QString &folder);
// Appends the bytes to the file (created with mode 0600) and syncs them
// when asked.
void append(const QString &path, const QByteArray &bytes, bool sync);

} // namespace PrivateFiles
