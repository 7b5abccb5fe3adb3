#pragma once

#include <QObject>

// The root navigator: logic asks for screens; the QML stack follows.
class Navigator : public QObject
{
    Q_OBJECT

public:
    enum class Screen
    {
        Splash,
        Login,
        Home,
        UpdateRequired,
        PatchUpdate,
        PasswordReset
    };
    Q_ENUM(Screen)

    using QObject::QObject;

    // Replaces the current screen.
    void replace(Screen screen);
    // Clears the stack and shows the screen.
    void replaceAll(Screen screen);
    // Opens the screen over the current one.
    void push(Screen screen);
    void pop();

    Screen current() const { return m_current; }

Q_SIGNALS:
    void replaced(Navigator::Screen screen);
    void replacedAll(Navigator::Screen screen);
    void pushed(Navigator::Screen screen);
    void popped();

private:
    Screen m_current = Screen::Splash;
};

// Binds the navigation port of the layers below the shell (sign-in,
// banners) to the navigator and the page state.
void bindNavigationPort(Navigator &navigator);
