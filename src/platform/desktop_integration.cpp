/*
 * Writes the user's desktop entry and icon, then has the system tools register the entry as
 * handler of the URL scheme. The paths come from the environment given to the constructor, and the
 * entry text from the application path. In run() the file work comes first and the tools last,
 * since they work on the entry just written; a failure in either ends in the one catch there.
 */
#include "platform/desktop_integration.h"

#include "platform/desktop_paths.h"

#include <QCoroProcess>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTextStream>

#include <stdexcept>

namespace {

// Program and arguments are taken by value, and the process lives in the coroutine's frame, so all
// of them last through the waits. Waiting does not block the event loop.
QCoro::Task<> runTool(QString program, QStringList arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    auto coProcess = qCoro(process);
    if (!co_await coProcess.start()) {
        throw std::runtime_error(QStringLiteral("%1: %2").arg(program, process.errorString()).toStdString());
    }
    co_await coProcess.waitForFinished(std::chrono::seconds(30));
    // Both checks are needed: the exit code means something only when the program ended normally
    // and did not crash.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        throw std::runtime_error(
            QStringLiteral("%1 terminou com código %2").arg(program).arg(process.exitCode()).toStdString());
    }
}

} // namespace

DesktopIntegration::DesktopIntegration(QString appId, QString logoPath, QProcessEnvironment env)
    : m_appId(std::move(appId)), m_logoPath(std::move(logoPath)), m_env(std::move(env))
{
}

// An empty variable counts as unset. With HOME=/home/ana and no XDG_DATA_HOME the result is
// /home/ana/.local/share.
QString DesktopIntegration::dataHome() const
{
    const QString xdg = m_env.value(QStringLiteral("XDG_DATA_HOME"));
    return xdg.isEmpty() ? m_env.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share") : xdg;
}

QString DesktopIntegration::entryPath() const
{
    return dataHome() + QStringLiteral("/applications/") + m_appId + QStringLiteral(".desktop");
}

QString DesktopIntegration::iconPath() const
{
    return dataHome() + QStringLiteral("/icons/hicolor/512x512/apps/") + m_appId + QStringLiteral(".png");
}

QString DesktopIntegration::entryText(const QString &applicationPath) const
{
    // Both values go into one arg() call, so a "%2" inside the path is not replaced in turn. "%u"
    // is no numbered marker and stays for the desktop to fill with the URL. Icon names no folder
    // or extension; it matches the file name iconPath() builds, and the icon theme finds it.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quintova\n"
                          "Comment=Pedidos dos marketplaces de delivery num só lugar\n"
                          "Exec=%1 %u\n"
                          "Icon=%2\n"
                          "StartupWMClass=%2\n"
                          "Categories=Office;Finance;\n"
                          "MimeType=x-scheme-handler/quintova;\n"
                          "Terminal=false\n")
        .arg(DesktopPaths::quoteExec(applicationPath), m_appId);
}

QCoro::Task<> DesktopIntegration::run(QString applicationPath) const
{
    // Copies for after the waits: the caller's object may be gone by then.
    const QString entry = entryPath();
    const QString icon = iconPath();
    const QString logo = m_logoPath;
    const QString appId = m_appId;
    const QByteArray text = entryText(applicationPath).toUtf8();
    // Without HOME nothing is installed, even if XDG_DATA_HOME is set.
    if (m_env.value(QStringLiteral("HOME")).isEmpty()) {
        co_return;
    }
    try {
        // An icon already in place is kept. The results of the folder creation and the copy are
        // not checked, so a missing icon does not hold back the entry.
        if (QFile::exists(logo) && !QFile::exists(icon)) {
            QDir().mkpath(QFileInfo(icon).absolutePath());
            QFile::copy(logo, icon);
        }

        QFile current(entry);
        // Equal bytes end the run here, without starting the tools. If the application file has
        // moved, its new path changes the Exec line, so the texts differ and the entry is written
        // again.
        if (current.open(QIODevice::ReadOnly) && current.readAll() == text) {
            co_return;
        }
        current.close();

        const QString folder = QFileInfo(entry).absolutePath();
        if (!QDir().mkpath(folder)) {
            throw std::runtime_error(QStringLiteral("não foi possível criar %1").arg(folder).toStdString());
        }
        // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
        // leaves the previous entry whole.
        QSaveFile file(entry);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            throw std::runtime_error(file.errorString().toStdString());
        }
        // Named lists: GCC 12 rejects braced lists inside a co_await.
        const QStringList mimeArguments{QStringLiteral("default"), appId + QStringLiteral(".desktop"),
                                        QStringLiteral("x-scheme-handler/quintova")};
        const QStringList databaseArguments{folder};
        co_await runTool(QStringLiteral("xdg-mime"), mimeArguments);
        co_await runTool(QStringLiteral("update-desktop-database"), databaseArguments);
    } catch (const std::exception &error) {
        // An exception from runTool is thrown again at its co_await, so tool failures land here
        // along with the file errors.
        QTextStream(stdout) << "Falha ao integrar ao sistema: " << error.what() << Qt::endl;
    }
}
