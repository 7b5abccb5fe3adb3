#include "shell/navigator.h"

Navigator &Navigator::instance()
{
    static Navigator navigator;
    return navigator;
}

void Navigator::replace(Screen screen)
{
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
