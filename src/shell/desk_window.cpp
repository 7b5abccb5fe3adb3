/*
 * Puts the desk's QML screens into the boot window, gives it a tray icon and settles what a close
 * request does. setWindow supplies the window that the focus helpers, the tray and the close
 * handling work on, so it comes before them. The pointer to it is weak and is checked at each use.
 * A close request arrives in closeRequested, the tray's "Fechar" in exit. Both ways of ending meet
 * in finish, which turns interception off so that a later close passes straight through.
 */
#include "shell/desk_window.h"

#include "boot/boot_window.h"
#include "kit/qml/focus_follower.h"
#include "kit/qml/outside_click_unfocus.h"
#include "shell/app_settings.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

DeskWindow::CloseAction DeskWindow::closeAction(bool onHomeScreen, bool trayShown)
{
    // The screen is tested first, so the tray matters only on the home screen: (false, true) gives
    // Quit, (true, false) gives Minimise.
    if (!onHomeScreen) {
        return CloseAction::Quit;
    }
    return trayShown ? CloseAction::Hide : CloseAction::Minimise;
}

DeskWindow::DeskWindow(QObject *parent) : QObject(parent)
{
    // Only asks the event loop to leave and then returns, so exit() can still close the window
    // after it.
    quitApplication = [] { QCoreApplication::exit(0); };
}

QQuickItem *DeskWindow::loadScreens(QQmlEngine *engine, QQuickWindow *window)
{
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Quintova/Shell/qml/Main.qml")));
    // Initial properties are set before the bindings are first evaluated, so the screens can use
    // the window from the start.
    auto *screens = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{QStringLiteral("window"), QVariant::fromValue(window)},
         {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}}));
    if (!screens) {
        QTextStream(stderr) << component.errorString() << Qt::endl;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(screens, QQmlEngine::CppOwnership);
    // The QObject parent is separate from the visual parent given above. It ties the screens'
    // lifetime to the window, now that the QML engine does not own them.
    screens->setParent(window->contentItem());
    BootWindow::handOver(window);
    return screens;
}

QQuickWindow *DeskWindow::open(QQmlEngine *engine, const QString &appId)
{
    QQuickWindow *window = BootWindow::open(engine, appId);
    // A window without its screens is of no use to the caller, so it is deleted here: the result
    // is a filled window or null.
    if (window && !loadScreens(engine, window)) {
        delete window;
        return nullptr;
    }
    return window;
}

void DeskWindow::setWindow(QWindow *window, const QString &appId)
{
    m_window = window;
    m_frameDrawn = false;
    auto *quick = qobject_cast<QQuickWindow *>(window);
    if (!quick) {
        return;
    }
    // frameSwapped can come from the render thread. With this object as context the lambda runs in
    // this object's thread, so the flag needs no lock.
    connect(
        quick, &QQuickWindow::frameSwapped, this, [this] { m_frameDrawn = true; }, Qt::SingleShotConnection);
    if (!appId.isEmpty()) {
        const auto remember = [quick, appId] { BootWindow::rememberBackground(appId, quick->color()); };
        connect(quick, &QQuickWindow::colorChanged, this, remember);
        // colorChanged reports later changes only, so the present colour is stored once by hand.
        remember();
    }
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
    // The first frame and the timer may both call this; the second call must not make a second
    // icon.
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
        // Other reasons, such as the request for the context menu, do not bring the window
        // forward.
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
    // A window that draws no frame would otherwise leave the desk without an icon. Whichever comes
    // first sets up the tray, and the other call finds it there.
    QTimer::singleShot(std::chrono::seconds(3), this, &DeskWindow::setUpTray);
}

bool DeskWindow::trayShown() const
{
    // Until setUpTray has run there is no icon, so a close on the home screen before that
    // minimises the window.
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
    // Clears just the minimised bit: a window that was maximised and minimised comes back
    // maximised.
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void DeskWindow::exit()
{
    // Must come before close(): with interception still on, a close on the home screen would be
    // turned into hiding or minimising.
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
