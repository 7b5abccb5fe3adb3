#pragma once

#include "core/pages_enum.h"

#include <functional>

// Logic below the shell (sign-in, banners) asks for a screen or a page
// through this port; the shell binds it to its navigator. Until then
// requests go nowhere.
struct NavigationPort
{
    std::function<void()> toSplash;
    std::function<void()> toHome;
    std::function<void(PagesEnum page)> toPage;
    // The home screen in place of every screen (after a password reset).
    std::function<void()> toHomeAlone;
    // Closes the screen opened over another one.
    std::function<void()> back;
};

NavigationPort &navigationPort();
