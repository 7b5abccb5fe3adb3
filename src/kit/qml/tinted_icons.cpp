/*
 * Builds image addresses that carry a colour and a source, and answers Qt Quick's requests for
 * them. url() writes eight hex digits before the source and requestImage() relies on that width,
 * so the two must change together. The source is decoded, shrunk if asked and then tinted pixel by
 * pixel.
 */
#include "kit/qml/tinted_icons.h"

#include <QImageReader>

TintedIcons::TintedIcons() : QQuickImageProvider(QQuickImageProvider::Image) {}

QUrl TintedIcons::url(const QUrl &source, const QColor &color)
{
    if (source.isEmpty())
        return {};
    // The colour's hex digits without '#', which would start a fragment.
    const QString hex = QString::number(color.rgba(), 16).rightJustified(8, QLatin1Char('0'));
    return QUrl(QStringLiteral("image://%1/%2/%3")
                    .arg(QLatin1String(kProviderName), hex, source.toString(QUrl::FullyEncoded)));
}

QImage TintedIcons::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    bool ok = false;
    // Any other length of the colour part leaves ok false, which ends in an empty image.
    const QRgb rgba = slash == 8 ? id.left(slash).toUInt(&ok, 16) : 0;
    const QUrl source(id.mid(slash + 1));
    QString path;
    if (source.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + source.path();
    else if (source.isLocalFile())
        path = source.toLocalFile();
    if (!ok || path.isEmpty())
        return {};

    QImageReader reader(path);
    // As an Image decodes a file: within the requested box, keeping its shape.
    const QSize natural = reader.size();
    if (natural.isValid() && (requestedSize.width() > 0 || requestedSize.height() > 0)) {
        QSize box = requestedSize;
        // An unset side follows from the other: a 48x24 icon asked for at width 24 gets a 24x12
        // box.
        if (box.width() <= 0)
            box.setWidth(natural.width() * box.height() / natural.height());
        if (box.height() <= 0)
            box.setHeight(natural.height() * box.width() / natural.width());
        const QSize scaled = natural.scaled(box, Qt::KeepAspectRatio);
        if (scaled.width() < natural.width())
            reader.setScaledSize(scaled);
    }
    // Unpremultiplied pixels let the loop replace colours without scaling them by opacity.
    QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    // Each pixel keeps its opacity and takes the colour, mixed with its own
    // by the colour's opacity (as the colour overlay effect does).
    const int tint = qAlpha(rgba);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const auto mix = [tint](int own, int colour) {
                // Adding 127 rounds to nearest: own 0, colour 101 and tint 128 give 13055 / 255 =
                // 51, where plain division gives 50.
                return (own * (255 - tint) + colour * tint + 127) / 255;
            };
            line[x] = qRgba(mix(qRed(pixel), qRed(rgba)), mix(qGreen(pixel), qGreen(rgba)),
                            mix(qBlue(pixel), qBlue(rgba)), qAlpha(pixel));
        }
    }
    if (size)
        *size = image.size();
    return image;
}
