#pragma once

#include <QColor>
#include <QQuickImageProvider>
#include <QUrl>

// One-colour icons drawn in a colour: the image is re-coloured once, when it
// is decoded at the size shown, and shared through Qt Quick's image cache by
// every icon of the same asset, colour and size (no offscreen layer per icon).
//
// The address is image://tinted/AARRGGBB/SOURCE, where SOURCE is the icon's
// own qrc: or file: address; anything else gives no image.
class TintedIcons : public QQuickImageProvider
{
public:
    static constexpr const char *kProviderName = "tinted";

    TintedIcons();

    // The address of `source` drawn in `color`; empty when `source` is.
    static QUrl url(const QUrl &source, const QColor &color);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
