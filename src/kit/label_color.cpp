/*
 * Picks a label colour by the background's luminance.
 */
#include "kit/label_color.h"

#include <cmath>

namespace LabelColor {

namespace {
double linear(double channel)
{
    // Undoes the sRGB curve: a channel of 0.5 becomes about 0.214, so mid grey gets white text.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

double luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor forBackground(const std::optional<QColor> &background, const Defaults &defaults)
{
    if (!background || !background->isValid())
        return defaults.onPrimary;
    // Must precede the luminance test, where transparent black would get white.
    if (background->alpha() == 0)
        return defaults.text;
    if (luminance(*background) > 0.5)
        return QColor(0x2E, 0x2C, 0x2D);
    return QColor(Qt::white);
}

} // namespace LabelColor
