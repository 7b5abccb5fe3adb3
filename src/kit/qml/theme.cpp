/*
 * Turns the chosen mode and the desktop's setting into one dark flag, from which the palette
 * getters pick between two fixed colours. setMode() and setDesktopDark() store their input and
 * then call resolve(), which signals paletteChanged only when the flag flips. One instance is
 * shared by the engines. Fonts, button label colours and layout names are worked out on each call.
 */
#include "kit/qml/theme.h"

#include "kit/app_layout_size.h"
#include "kit/label_color.h"

#include <QCoreApplication>
#include <QQmlEngine>

Theme::Theme(QObject *parent) : QObject(parent)
{
    resolve();
}

Theme *Theme::instance()
{
    // Not qApp: that casts to QGuiApplication, and a process without a GUI
    // (the colour-scheme test) has a QCoreApplication only.
    static Theme *theme = new Theme(QCoreApplication::instance());
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    Theme *theme = instance();
    // The theme is shared, so an engine must not delete it when it goes.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

void Theme::setMode(const QString &mode)
{
    // Any text but "light" or "dark", an empty one included, counts as "system".
    const QString accepted =
        mode == QLatin1String("light") || mode == QLatin1String("dark") ? mode : QStringLiteral("system");
    if (accepted == m_mode)
        return;
    m_mode = accepted;
    Q_EMIT modeChanged();
    // Going from "dark" to "system" on a dark desktop emits modeChanged alone, as the flag stays
    // the same.
    resolve();
}

void Theme::setDesktopDark(bool dark)
{
    // Stored in every mode, so that a later switch to "system" finds the latest value.
    m_desktopDark = dark;
    resolve();
}

void Theme::resolve()
{
    bool dark = m_mode == QLatin1String("dark");
    if (m_mode == QLatin1String("system")) {
        dark = m_desktopDark;
    }
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT paletteChanged();
}

QColor Theme::pick(QRgb light, QRgb dark) const
{
    // fromRgb ignores the alpha byte and gives an opaque colour, so the constants can be plain
    // 0xRRGGBB.
    return QColor::fromRgb(m_dark ? dark : light);
}

QColor Theme::primary() const
{
    return pick(0xC4441F, 0xFF8A5C);
}
QColor Theme::secondary() const
{
    return pick(0xE07A55, 0xE9A183);
}
QColor Theme::onPrimary() const
{
    return pick(0xFFFFFF, 0x2B1408);
}
QColor Theme::surface() const
{
    return pick(0xFFFFFF, 0x1E2021);
}
QColor Theme::surfaceVariant() const
{
    return pick(0xEDEFF2, 0x272A2B);
}
QColor Theme::background() const
{
    return pick(0xF4F5F7, 0x141516);
}
QColor Theme::text() const
{
    return pick(0x2E2C2D, 0xE8E6E6);
}
QColor Theme::mutedText() const
{
    return pick(0x6B6869, 0x9A9899);
}
QColor Theme::border() const
{
    return pick(0xD0D3D7, 0x3A3D3F);
}
QColor Theme::outline() const
{
    return pick(0x8F9499, 0x6E7376);
}
QColor Theme::disabled() const
{
    return pick(0xDCDEE1, 0x333638);
}
QColor Theme::danger() const
{
    return pick(0xC62828, 0xFF6B6B);
}
QColor Theme::warning() const
{
    return pick(0xA05F00, 0xFFB74D);
}
QColor Theme::success() const
{
    return pick(0x1B873F, 0x4ADE80);
}
QColor Theme::info() const
{
    return pick(0x0277BD, 0x64B5F6);
}

QColor Theme::hintText() const
{
    // Derived from text(), so it follows the mode without a colour pair of its own.
    QColor color = text();
    color.setAlphaF(0.4f);
    return color;
}

QFont Theme::font(int pixelSize, QFont::Weight weight) const
{
    QFont f(fontFamily());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

QFont Theme::smallCaps() const
{
    QFont f = font(12, QFont::DemiBold);
    // The capitals are applied when the text is drawn; the string itself is unchanged.
    f.setCapitalization(QFont::AllUppercase);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return f;
}

QColor Theme::buttonLabelColor(const QVariant &background) const
{
    std::optional<QColor> color;
    // An undefined or null value from QML leaves the colour unset, which forBackground answers
    // with the on-primary colour.
    if (background.isValid() && !background.isNull())
        color = background.value<QColor>();
    return LabelColor::forBackground(color, {onPrimary(), text()});
}

QString Theme::layoutSize(qreal width) const
{
    switch (appLayoutSizeForWidth(width)) {
    case AppLayoutSize::compact:
        return QStringLiteral("compact");
    case AppLayoutSize::medium:
        return QStringLiteral("medium");
    case AppLayoutSize::expanded:
        return QStringLiteral("expanded");
    }
    // Reached only by a value outside the cases above, since each of them returns.
    return QStringLiteral("expanded");
}

bool Theme::isCompact(qreal width) const
{
    return appLayoutSizeForWidth(width) == AppLayoutSize::compact;
}
