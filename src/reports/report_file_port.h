#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// What the PDF export asks of the desktop: permission to write files (on
// platforms that have such permissions) and a target chosen in the save
// dialog.
class ReportFilePort
{
public:
    virtual ~ReportFilePort() = default;

    // None: the platform has no such permission; else whether it was given.
    virtual QCoro::Task<std::optional<bool>> requestWritePermission() = 0;
    // The chosen path, or none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> chooseSaveFile(QString title, QString suggestedName,
                                                               QStringList extensions) = 0;
    // Writes and flushes the bytes; throws std::runtime_error with the
    // reason when it cannot.
    virtual void write(const QString &path, const QByteArray &bytes);
};
