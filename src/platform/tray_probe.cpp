/*
 * Runs "gdbus" to ask the session bus whether the StatusNotifierWatcher name has an owner. Any
 * failure on the way, such as a missing program, a timeout or an error exit, reads as no tray.
 */
#include "platform/tray_probe.h"

#include <QCoroProcess>
#include <QProcess>

QCoro::Task<bool> probeTray()
{
    QProcess process;
    process.setProgram(QStringLiteral("gdbus"));
    process.setArguments({QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("--object-path"),
                          QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("--method"),
                          QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                          QStringLiteral("org.kde.StatusNotifierWatcher")});
    auto coProcess = qCoro(process);
    if (!co_await coProcess.start()) {
        co_return false;
    }
    if (!co_await coProcess.waitForFinished(std::chrono::seconds(5))) {
        process.kill();
        co_return false;
    }
    // The reply is printed as a tuple, "(true,)" or "(false,)", hence the search instead of a
    // comparison.
    co_return process.exitStatus() == QProcess::NormalExit &&process.exitCode() == 0 &&
        process.readAllStandardOutput().contains("true");
}
