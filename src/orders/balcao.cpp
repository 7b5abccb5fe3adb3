/*
 * Opens the order-entry page, trying three ways in turn. abrirBalcao first awaits openWindow,
 * which starts a second process and watches its standard output for the ready line. If that fails
 * or throws, the address goes to the system's browser, and if that is refused, to the clipboard
 * with an error toast.
 */
#include "orders/balcao.h"

#include "core/ui_port.h"
#include "storage/theme_repository.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <QCoroProcess>
#include <QCoroSignal>

namespace Balcao {

std::optional<QString> themeFor(int themeMode)
{
    switch (ThemeMode(themeMode)) {
    case ThemeMode::dark:
        return QStringLiteral("escuro");
    case ThemeMode::light:
        return QStringLiteral("claro");
    case ThemeMode::system:
        break;
    }
    return std::nullopt;
}

QCoro::Task<bool> openWindow(QUrl url, QString program)
{
    // The process lives on with its window; it goes when it ends (or with the desk).
    auto *process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // QProcess emits no finished signal when the program cannot start, so that case needs its own
    // deleteLater.
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
        }
    });
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setReadChannel(QProcess::StandardOutput);
    QStringList arguments;
    arguments << QString::fromLatin1(kWindowArgument) << url.toString(QUrl::FullyEncoded);
    process->start(program, arguments);
    // The process may delete itself during a co_await below; the guard then turns null, where the
    // raw pointer would dangle.
    const QPointer<QProcess> guard(process);
    if (!co_await qCoro(process).waitForStarted(std::chrono::seconds(10))) {
        co_return false;
    }
    // The window reports once it shows; an end or a long silence means it did not.
    QByteArray output;
    // Output ends a wait early, so 60 rounds of 500 ms come to about 30 seconds at most.
    for (int waited = 0; waited < 60 && guard && guard->state() == QProcess::Running; ++waited) {
        co_await qCoro(guard.data()).waitForReadyRead(std::chrono::milliseconds(500));
        if (!guard) {
            break;
        }
        // Gathered over the rounds, because the ready line may arrive split between two reads.
        output += guard->readAllStandardOutput();
        if (output.contains(kReadyLine)) {
            co_return true;
        }
    }
    // Still running but never reported: ended here, so that no late window appears beside the
    // browser the caller falls back to.
    if (guard && guard->state() == QProcess::Running) {
        guard->kill();
    }
    co_return false;
}

QCoro::Task<> abrirBalcao(QUrl url, QString program)
{
    bool opened = false;
    try {
        opened = co_await openWindow(url, program);
    } catch (const std::exception &) {
    }
    if (opened) {
        co_return;
    }
    if (QDesktopServices::openUrl(url)) {
        co_return;
    }
    QGuiApplication::clipboard()->setText(url.toString());
    Toast toast;
    toast.kind = Toast::Kind::Error;
    toast.title = QStringLiteral("Não foi possível abrir o navegador");
    toast.description = QStringLiteral("O link foi copiado. Cole no seu navegador.");
    uiPort().showToast(toast);
}

} // namespace Balcao
