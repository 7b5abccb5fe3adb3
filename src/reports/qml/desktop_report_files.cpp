/*
 * Asks for a save target through a Qt file dialog that is opened without blocking: the coroutine
 * waits on the dialog's finished signal and hands back the chosen path, or none.
 */
#include "desktop_report_files.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

QCoro::Task<std::optional<bool>> DesktopReportFiles::requestWritePermission()
{
    // None tells the caller there is no permission to check, which differs from a refusal (false).
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> DesktopReportFiles::chooseSaveFile(QString title, QString suggestedName,
                                                                       QStringList extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents folder is unknown or does not exist.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // QPointer turns null if the dialog is destroyed while the coroutine waits, hence the checks
    // after the co_await.
    QPointer<QFileDialog> dialog =
        new QFileDialog(nullptr, title, QDir(folder).filePath(suggestedName),
                        QStringLiteral("PDF (%1)").arg(patterns.join(QLatin1Char(' '))));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!extensions.isEmpty())
        dialog->setDefaultSuffix(extensions.first());
    dialog->selectFile(suggestedName);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    std::optional<QString> chosen;
    if (dialog && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().first();
    if (dialog)
        dialog->deleteLater();
    co_return chosen;
}
