#pragma once

#include "shell/navigator.h"
#include "shell/side_bar_model.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;
class DeskWindow;
class IntakeLoop;
class SplashController;
class PatchUpdater;
class UserController;

// What the shell's screens read and call: the signed-in user as the frame
// shows it, navigation, the theme, sign-in and sign-out. The logic lives in
// the controllers and repositories; this only relays.
class ShellBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Shell)
    QML_SINGLETON

    Q_PROPERTY(bool authenticated READ authenticated NOTIFY userChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged)
    Q_PROPERTY(QString firstName READ firstName NOTIFY userChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY userChanged)
    Q_PROPERTY(bool canSeeOrders READ canSeeOrders NOTIFY userChanged)
    Q_PROPERTY(bool canCreateOrder READ canCreateOrder NOTIFY userChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(QString currentPageTitle READ currentPageTitle NOTIFY currentPageChanged)
    // The current page's QML, empty for a page not built yet.
    Q_PROPERTY(QUrl currentPageComponent READ currentPageComponent NOTIFY currentPageChanged)
    Q_PROPERTY(bool drawerVisible READ drawerVisible WRITE setDrawerVisible NOTIFY drawerVisibleChanged)
    Q_PROPERTY(QString themeMode READ themeMode WRITE setThemeMode NOTIFY themeModeChanged)
    Q_PROPERTY(QString splashStatus READ splashStatus NOTIFY splashStatusChanged)
    Q_PROPERTY(bool hasPendingToken READ hasPendingToken NOTIFY pendingTokenChanged)
    Q_PROPERTY(SideBarModel *sideBar READ sideBar CONSTANT)

public:
    ShellBridge(Navigator &navigator, UserController &users, IntakeLoop &intake, DeskWindow &window,
                std::shared_ptr<PatchUpdater> patchUpdater = {}, QObject *parent = nullptr);
    ~ShellBridge() override;
    static ShellBridge *create(QQmlEngine *engine, QJSEngine *);

    // "Ana Maria Souza" gives "AS"; no name gives "?".
    static QString initialsOf(const QString &name);
    static QString pageTitle(int page);
    static QUrl pageComponent(int page);

    bool authenticated() const;
    QString userName() const;
    QString firstName() const;
    QString initials() const;
    bool canSeeOrders() const;
    bool canCreateOrder() const;
    int currentPage() const;
    QString currentPageTitle() const { return pageTitle(currentPage()); }
    QUrl currentPageComponent() const { return pageComponent(currentPage()); }
    bool drawerVisible() const;
    void setDrawerVisible(bool visible);
    QString themeMode() const;
    void setThemeMode(const QString &mode);
    QString splashStatus() const;
    bool hasPendingToken() const;
    SideBarModel *sideBar() { return &m_sideBar; }

    Q_INVOKABLE void startSplash();
    Q_INVOKABLE void splashDrawn();
    Q_INVOKABLE void homeStarted();
    Q_INVOKABLE void navigateTo(int page);
    Q_INVOKABLE void initDrawer(qreal windowWidth);
    // Entering the compact layout closes the side bar; leaving it opens it.
    Q_INVOKABLE void layoutCompactChanged(bool compact);
    Q_INVOKABLE void login(const QString &email, const QString &password);
    Q_INVOKABLE void registerAccount(const QString &name, const QString &email, const QString &password);
    // Takes a pending sign-in token (the sign-in screen and the home screen
    // call it when they start).
    Q_INVOKABLE void loginWithPendingToken();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void openPasswordReset();
    Q_INVOKABLE void back();
    // The window's close button: hides or minimises the window on the home
    // screen, ends the desk elsewhere. Answers whether the window closes.
    Q_INVOKABLE bool windowCloseRequested();

    // "onTokenReceived": a sign-in link opened while the desk runs. The token
    // waits while the splash runs (the splash, or the screen after it, takes
    // it); otherwise it is checked at once.
    void tokenReceived(const QString &token);

Q_SIGNALS:
    void userChanged();
    void currentPageChanged();
    void drawerVisibleChanged();
    void themeModeChanged();
    void splashStatusChanged();
    void pendingTokenChanged();
    void screenReplaced(int screen);
    void screenReplacedAll(int screen);
    void screenPushed(int screen);
    void screenPopped();

private:
    void leavePageNoLongerAllowed();
    QCoro::Task<> takePendingTokens();

    Navigator &m_navigator;
    UserController &m_users;
    IntakeLoop &m_intake;
    DeskWindow &m_window;
    std::shared_ptr<PatchUpdater> m_patchUpdater;

    SideBarModel m_sideBar;
    std::unique_ptr<SplashController> m_splash;
    bool m_takingTokens = false;
    qint64 m_pageUserId = 0;
};
