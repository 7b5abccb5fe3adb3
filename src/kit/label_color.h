#pragma once

#include <QColor>

#include <optional>

// Which colour a button's label takes on its background.
namespace LabelColor {

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(const QColor &color);

struct Defaults
{
    QColor onPrimary; // for a button left in the primary colour
    QColor text;      // for a transparent button
};

// No background given: the on-primary colour; a transparent one: the text colour; a
// background lighter than 0.5: dark text (#2E2C2D); else white.
QColor forBackground(const std::optional<QColor> &background, const Defaults &defaults);

} // namespace LabelColor
