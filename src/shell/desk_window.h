#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <optional>

class QMenu;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QSystemTrayIcon;

// The desk's window on the desktop: the tray icon and its menu, what the
// close button does, and bringing the window forward.
class DeskWindow : public QObject
{
    Q_OBJECT

public:
    enum class CloseAction
    {
        Hide,     // into the tray; the desk goes on receiving orders
        Minimise, // no tray icon to come back from: the task bar keeps it
        Quit      // the process ends with 0
    };

    // On the home screen the desk keeps running, hidden only while its tray
    // icon is really shown; anywhere else closing ends it.
    static CloseAction closeAction(bool onHomeScreen, bool trayShown);

    explicit DeskWindow(QObject *parent = nullptr);

    // The desk's screens (Main.qml) put into `window`, the boot window, whose
    // spinner they take over. Null, with QML's errors printed, when they do
    // not load.
    static QQuickItem *loadScreens(QQmlEngine *engine, QQuickWindow *window);
    // The boot window with the screens in it at once (for tests).
    static QQuickWindow *open(QQmlEngine *engine, const QString &appId);

    // The window from now on; it remembers its background for the boot
    // window of the next start.
    void setWindow(QWindow *window, const QString &appId = {});
    // A press outside the focused text input drops the keyboard focus.
    void dropFocusOnOutsideClicks();
    // A control the keyboard focus lands on scrolls into sight.
    void followFocus();
    QWindow *window() const { return m_window; }

    // The icon with "Abrir Quintova" and "Fechar". Needs a QApplication.
    void setUpTray();
    // setUpTray() once the window has drawn its first frame (the icon and its
    // menu would hold that frame back): at once when it has or is no Qt Quick
    // window, and after a few seconds at the latest.
    void setUpTrayAfterFirstFrame();
    QMenu *trayMenu() const { return m_menu; }
    // The icon is shown, Qt sees a tray and the session's tray host answered
    // the start-up probe.
    bool trayShown() const;

    // The window asks to close: does what closeAction says and answers
    // whether the close goes through.
    bool closeRequested();
    // Shown, un-minimised, raised and given the focus.
    void bringForward();
    // "Fechar": the icon goes, closing is no longer intercepted and the
    // process ends.
    void exit();

    // Ends the event loop; tests replace it.
    std::function<void()> quitApplication;

private:
    void finish();

    QPointer<QWindow> m_window;
    QSystemTrayIcon *m_tray = nullptr;
    QMenu *m_menu = nullptr;
    bool m_intercepting = true;
    bool m_frameDrawn = false;
};
