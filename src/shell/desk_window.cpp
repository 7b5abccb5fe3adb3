#include "shell/desk_window.h"

#include "kit/qml/focus_follower.h"
#include "kit/qml/outside_click_unfocus.h"
#include "shell/app_settings.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

DeskWindow::CloseAction DeskWindow::closeAction(bool onHomeScreen, bool trayShown)
{
    if (!onHomeScreen) {
        return CloseAction::Quit;
    }
    return trayShown ? CloseAction::Hide : CloseAction::Minimise;
}

DeskWindow::DeskWindow(QObject *parent) : QObject(parent)
{
    quitApplication = [] { QCoreApplication::exit(0); };
}

void DeskWindow::setWindow(QWindow *window)
{
    m_window = window;
    m_frameDrawn = false;
    auto *quick = qobject_cast<QQuickWindow *>(window);
    if (!quick) {
        return;
    }
    connect(
        quick, &QQuickWindow::frameSwapped, this, [this] { m_frameDrawn = true; }, Qt::SingleShotConnection);
    if (!m_exitAtFirstFrame) {
        return;
    }
    connect(
        quick, &QQuickWindow::frameSwapped, this,
        [this] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            QTextStream(stdout) << "first frame " << m_exitAtFirstFrame->elapsed()
                                << " ms after start; peak memory " << usage.ru_maxrss << " kB" << Qt::endl;
            quitApplication();
        },
        Qt::SingleShotConnection);
}

void DeskWindow::exitAtFirstFrame(const QElapsedTimer &started)
{
    m_exitAtFirstFrame = started;
}

void DeskWindow::centre()
{
    if (!m_window || !m_window->screen()) {
        return;
    }
    const QRect available = m_window->screen()->availableGeometry();
    const QSize size =
        m_window->frameGeometry().size().isValid() ? m_window->frameGeometry().size() : m_window->size();
    m_window->setFramePosition(QPoint(available.x() + (available.width() - size.width()) / 2,
                                      available.y() + (available.height() - size.height()) / 2));
}

void DeskWindow::dropFocusOnOutsideClicks()
{
    if (auto *quick = qobject_cast<QQuickWindow *>(m_window.data())) {
        OutsideClickUnfocus::install(quick);
    }
}

void DeskWindow::followFocus()
{
    if (auto *quick = qobject_cast<QQuickWindow *>(m_window.data())) {
        FocusFollower::install(quick);
    }
}

void DeskWindow::setUpTray()
{
    if (m_tray) {
        return;
    }
    m_menu = new QMenu();
    QAction *open = m_menu->addAction(QStringLiteral("Abrir Quintova"));
    open->setObjectName(QStringLiteral("show_window"));
    connect(open, &QAction::triggered, this, &DeskWindow::bringForward);
    m_menu->addSeparator();
    QAction *close = m_menu->addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("exit_app"));
    connect(close, &QAction::triggered, this, &DeskWindow::exit);

    m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/assets/images/logo.png")), this);
    m_tray->setToolTip(QStringLiteral("Quintova"));
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
            bringForward();
        }
    });
    m_tray->show();
}

void DeskWindow::setUpTrayAfterFirstFrame()
{
    auto *quick = qobject_cast<QQuickWindow *>(m_window.data());
    if (!quick || m_frameDrawn) {
        setUpTray();
        return;
    }
    connect(quick, &QQuickWindow::frameSwapped, this, &DeskWindow::setUpTray, Qt::SingleShotConnection);
    QTimer::singleShot(std::chrono::seconds(3), this, &DeskWindow::setUpTray);
}

bool DeskWindow::trayShown() const
{
    return m_tray && m_tray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable() &&
           AppSettings::trayAvailable().value();
}

bool DeskWindow::closeRequested()
{
    if (!m_intercepting) {
        return true;
    }
    switch (closeAction(AppSettings::onHomeScreen().value(), trayShown())) {
    case CloseAction::Hide:
        if (m_window) {
            m_window->hide();
        }
        return false;
    case CloseAction::Minimise:
        if (m_window) {
            m_window->showMinimized();
        }
        return false;
    case CloseAction::Quit:
        break;
    }
    finish();
    return true;
}

void DeskWindow::bringForward()
{
    if (!m_window) {
        return;
    }
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void DeskWindow::exit()
{
    finish();
    if (m_window) {
        m_window->close();
    }
}

void DeskWindow::finish()
{
    if (m_tray) {
        m_tray->hide();
    }
    m_intercepting = false;
    quitApplication();
}
