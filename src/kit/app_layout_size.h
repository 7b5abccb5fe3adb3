#pragma once

#include <QtGlobal>

enum class AppLayoutSize
{
    compact,
    medium,
    expanded
};

// From the window's width in logical pixels: below 600 compact, below 1200 medium.
AppLayoutSize appLayoutSizeForWidth(qreal width);
