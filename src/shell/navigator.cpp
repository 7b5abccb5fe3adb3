/*
 * Records the screen asked for and announces each request as a signal, without keeping a stack
 * itself. The port's callbacks hold the navigator by reference, so it must outlive their use.
 */
#include "shell/navigator.h"

#include "core/navigation_port.h"
#include "shell/app_settings.h"

void Navigator::replace(Screen screen)
{
    // Set before the signal, so slots that ask current() get the new screen.
    m_current = screen;
    Q_EMIT replaced(screen);
}

void Navigator::replaceAll(Screen screen)
{
    m_current = screen;
    Q_EMIT replacedAll(screen);
}

void Navigator::push(Screen screen)
{
    m_current = screen;
    Q_EMIT pushed(screen);
}

void Navigator::pop()
{
    Q_EMIT popped();
}

void bindNavigationPort(Navigator &navigator)
{
    NavigationPort &port = navigationPort();
    port.toSplash = [&navigator] { navigator.replaceAll(Navigator::Screen::Splash); };
    port.toHome = [&navigator] { navigator.replace(Navigator::Screen::Home); };
    // Pages belong to the page state, where permissions apply.
    port.toPage = [](PagesEnum page) { AppSettings::navigateTo(page); };
    port.toHomeAlone = [&navigator] { navigator.replaceAll(Navigator::Screen::Home); };
    port.back = [&navigator] { navigator.pop(); };
}
