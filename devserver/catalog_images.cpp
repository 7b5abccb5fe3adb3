/*
 * Paints small catalog pictures from plain shapes and returns them as PNG bytes. The entry point,
 * draw(), fills a square canvas with a tinted gradient, hands the painter to one helper chosen by
 * the dish kind, then encodes the result. The variant number shifts hues through shade(), and in
 * pizza() it also turns the toppings, so one kind yields many pictures while the same arguments
 * repeat the same drawing. Helpers share the painter and its pen and brush, and later shapes cover
 * earlier ones, so the order of calls is the stacking order.
 */
#include "catalog_images.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace catalog_images {
namespace {
// Canvas side in pixels. Many coordinates below are literals laid out for 320, so changing this
// value alone would not scale the drawings.
constexpr int size = 320;

// Turns the hue by 9 degrees per variant step, keeping saturation and value. A hue of 356 with
// variant 3 gives 383 % 360 = 23, and 40 steps come back to the starting hue. Variant should not
// be negative, because % could then leave a negative hue. The result is opaque, as alpha is not
// carried over.
QColor shade(const QColor &color, int variant)
{
    return QColor::fromHsv((color.hue() + variant * 9) % 360, color.saturation(), color.value());
}

// Leaves the painter with no pen, which pizza(), pastel(), dish() and cake() rely on for shapes
// without outlines. The shadow goes first, offset down and right, so only its rim shows.
void plate(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(size / 2 + 6, size / 2 + 10), 138, 138);
    p.setBrush(QColor(250, 250, 247));
    p.drawEllipse(QPointF(size / 2, size / 2), 138, 138);
    p.setBrush(QColor(236, 234, 228));
    p.drawEllipse(QPointF(size / 2, size / 2), 112, 112);
}

void pizza(QPainter &p, int variant, bool sweet)
{
    plate(p);
    const QPointF c(size / 2, size / 2);
    p.setBrush(QColor(214, 160, 86));
    p.drawEllipse(c, 108, 108);
    p.setBrush(sweet ? QColor(92, 52, 30) : QColor(196, 58, 36));
    p.drawEllipse(c, 94, 94);
    p.setBrush(sweet ? QColor(250, 245, 235) : QColor(250, 214, 120));
    // Nine blobs 40 degrees apart close a full ring; variant rotates the ring by 13 degrees per
    // step.
    for (int i = 0; i < 9; ++i) {
        const double a = i * 40.0 + variant * 13;
        p.drawEllipse(c + QPointF(qCos(qDegreesToRadians(a)) * 52, qSin(qDegreesToRadians(a)) * 52), 26, 22);
    }
    p.setBrush(sweet ? shade(QColor(200, 30, 60), variant) : shade(QColor(150, 30, 30), variant));
    for (int i = 0; i < 7; ++i) {
        const double a = i * 51.0 + variant * 23;
        // The radius cycles through 30, 52 and 74, scattering the pieces. The farthest reaches 74
        // + 11 = 85, still inside the sauce radius of 94.
        const double r = 30 + (i % 3) * 22;
        p.drawEllipse(c + QPointF(qCos(qDegreesToRadians(a)) * r, qSin(qDegreesToRadians(a)) * r), 11, 11);
    }
    p.setPen(QPen(QColor(170, 115, 50), 3));
    // Four full diameters, 45 degrees apart, cut eight slices. The 106 half-length keeps the line
    // ends within the 108 crust.
    for (int i = 0; i < 4; ++i) {
        const double a = qDegreesToRadians(i * 45.0);
        p.drawLine(c + QPointF(qCos(a) * 106, qSin(a) * 106), c - QPointF(qCos(a) * 106, qSin(a) * 106));
    }
    p.setPen(Qt::NoPen);
}

// Stacks the layers from the bottom up, each overlapping the one before. Only the patty colour
// depends on variant.
void burger(QPainter &p, int variant)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(size / 2, 268), 120, 20);
    p.setBrush(QColor(222, 152, 70));
    p.drawRoundedRect(QRectF(50, 220, 220, 40), 18, 18);
    p.setBrush(shade(QColor(96, 52, 32), variant));
    p.drawRoundedRect(QRectF(44, 186, 232, 38), 16, 16);
    p.setBrush(QColor(250, 196, 40));
    // The zigzag lower edge hangs over the patty, and the lettuce drawn next hides the straight
    // top edge at y 180.
    QPainterPath cheese;
    cheese.moveTo(44, 180);
    cheese.lineTo(276, 180);
    cheese.lineTo(250, 206);
    cheese.lineTo(200, 186);
    cheese.lineTo(150, 210);
    cheese.lineTo(100, 186);
    cheese.lineTo(60, 204);
    cheese.closeSubpath();
    p.drawPath(cheese);
    p.setBrush(QColor(90, 170, 60));
    p.drawRoundedRect(QRectF(40, 160, 240, 22), 10, 10);
    p.setBrush(QColor(210, 50, 40));
    p.drawRoundedRect(QRectF(60, 146, 200, 16), 8, 8);
    QLinearGradient bun(0, 60, 0, 150);
    bun.setColorAt(0, QColor(236, 170, 80));
    bun.setColorAt(1, QColor(204, 128, 50));
    p.setBrush(bun);
    // drawChord takes angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse. The box spans y 50 to 240, which puts the flat side at y 145, just above the
    // tomato.
    p.drawChord(QRectF(48, 50, 224, 190), 0, 180 * 16);
    p.setBrush(QColor(252, 240, 210));
    // The remainders spread the seeds without random numbers, so they are the same in every
    // burger. For i = 4, x is 90 + 148 % 140 = 98 and y is 90 + 92 % 40 = 102.
    for (int i = 0; i < 9; ++i)
        p.drawEllipse(QPointF(90 + (i * 37) % 140, 90 + (i * 23) % 40), 5, 3);
}

void pastel(QPainter &p, int variant)
{
    plate(p);
    p.setBrush(shade(QColor(232, 182, 92), variant));
    p.drawChord(QRectF(60, 90, 200, 200), 0, 180 * 16);
    // The dotted line follows the flat edge of the half circle, whose centre is at y 190. The pen
    // is cleared afterwards so that the next ellipse gets no outline.
    p.setPen(QPen(QColor(196, 140, 60), 4, Qt::DotLine));
    p.drawLine(QPointF(64, 190), QPointF(256, 190));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 30));
    p.drawEllipse(QPointF(240, 230), 20, 12);
}

void dish(QPainter &p, int variant)
{
    plate(p);
    p.setBrush(QColor(252, 252, 250));
    p.drawEllipse(QPointF(120, 130), 58, 46);
    p.setBrush(QColor(80, 44, 30));
    p.drawEllipse(QPointF(205, 135), 48, 40);
    p.setBrush(shade(QColor(150, 70, 40), variant));
    p.drawRoundedRect(QRectF(110, 180, 110, 56), 20, 20);
    p.setBrush(QColor(100, 180, 70));
    // Leaves step 10 pixels right and alternate between y 215 and 227, giving an overlapping
    // zigzag row.
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(90 + i * 10, 215 + (i % 2) * 12), 12, 8);
    p.setBrush(QColor(230, 120, 40));
    p.drawEllipse(QPointF(230, 200), 14, 14);
}

void soda(QPainter &p, int variant)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(size / 2, 282), 70, 14);
    // The gradient runs across the exact width of the can, x 100 to 220. Dark ends and a light
    // stop at 0.4, x 148, make the flat rectangle look round.
    QLinearGradient can(100, 0, 220, 0);
    // Tripling the variant moves the hue 27 degrees per step, so neighbouring variants differ
    // clearly.
    const QColor base = shade(QColor(200, 30, 40), variant * 3);
    can.setColorAt(0, base.darker(140));
    can.setColorAt(0.4, base.lighter(130));
    can.setColorAt(1, base.darker(150));
    p.setBrush(can);
    p.drawRoundedRect(QRectF(100, 60, 120, 220), 20, 20);
    p.setBrush(QColor(200, 200, 205));
    p.drawRoundedRect(QRectF(108, 50, 104, 20), 8, 8);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(114, 140, 92, 40), 12, 12);
}

void juice(QPainter &p, int variant)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(size / 2, 284), 64, 12);
    QPainterPath glass;
    glass.moveTo(100, 60);
    glass.lineTo(220, 60);
    glass.lineTo(204, 280);
    glass.lineTo(116, 280);
    glass.closeSubpath();
    // Alpha 160 lets the background show through the glass. The liquid is a slightly narrower
    // shape painted on top of it.
    p.setBrush(QColor(230, 240, 245, 160));
    p.drawPath(glass);
    QPainterPath liquid;
    liquid.moveTo(106, 100);
    liquid.lineTo(214, 100);
    liquid.lineTo(202, 272);
    liquid.lineTo(118, 272);
    liquid.closeSubpath();
    p.setBrush(shade(QColor(250, 150, 30), variant * 4));
    p.drawPath(liquid);
    p.setBrush(QColor(120, 190, 60));
    p.drawEllipse(QPointF(214, 70), 26, 22);
    p.setPen(QPen(QColor(240, 80, 120), 7, Qt::SolidLine, Qt::RoundCap));
    // Painted after the liquid, the straw stays visible from inside the drink at y 120 to above
    // the rim at y 60.
    p.drawLine(QPointF(170, 120), QPointF(200, 30));
    p.setPen(Qt::NoPen);
}

void cake(QPainter &p, int variant)
{
    plate(p);
    QPainterPath slice;
    slice.moveTo(80, 200);
    slice.lineTo(250, 150);
    slice.lineTo(250, 230);
    slice.lineTo(80, 270);
    slice.closeSubpath();
    p.setBrush(shade(QColor(110, 60, 40), variant));
    p.drawPath(slice);
    QPainterPath top;
    // Shares the edge from (80, 200) to (250, 150) with the side face, so the two must move
    // together or a gap opens.
    top.moveTo(80, 200);
    top.lineTo(250, 150);
    top.lineTo(200, 110);
    top.closeSubpath();
    p.setBrush(QColor(252, 236, 220));
    p.drawPath(top);
    p.setBrush(QColor(220, 30, 50));
    p.drawEllipse(QPointF(200, 130), 14, 14);
}

void iceCream(QPainter &p, int variant)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawEllipse(QPointF(size / 2, 290), 50, 10);
    QPainterPath cone;
    cone.moveTo(110, 160);
    cone.lineTo(210, 160);
    cone.lineTo(160, 290);
    cone.closeSubpath();
    p.setBrush(QColor(220, 160, 80));
    p.drawPath(cone);
    p.setBrush(shade(QColor(250, 180, 200), variant * 5));
    // The scoop covers y 90 to 190 and so hides the cone's straight top at y 160; the second scoop
    // then overlaps this one.
    p.drawEllipse(QPointF(160, 140), 58, 50);
    p.setBrush(shade(QColor(120, 70, 40), variant));
    p.drawEllipse(QPointF(160, 92), 46, 40);
}

// Draws its own smaller dish, radius 100, in place of plate(). The filling turns 63 degrees of hue
// per variant.
void topping(QPainter &p, int variant)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(size / 2 + 4, size / 2 + 8), 100, 100);
    p.setBrush(QColor(248, 248, 245));
    p.drawEllipse(QPointF(size / 2, size / 2), 100, 100);
    p.setBrush(shade(QColor(250, 200, 60), variant * 7));
    p.drawEllipse(QPointF(size / 2, size / 2), 76, 76);
}
} // namespace

// The trailing underscore keeps the parameter from hiding the dish() helper called below. A value
// with no case in the switch yields the background alone.
QByteArray draw(Dish dish_, int variant)
{
    QImage image(size, size, QImage::Format_RGB32);
    QLinearGradient background(0, 0, size, size);
    // Both stops share one hue, 37 degrees further per variant and wrapped at 360: variant 10
    // gives 400 % 360 = 40.
    background.setColorAt(0, QColor::fromHsv((30 + variant * 37) % 360, 40, 250));
    background.setColorAt(1, QColor::fromHsv((30 + variant * 37) % 360, 70, 225));
    QPainter painter(&image);
    // A new QImage holds uninitialised pixels, so this fill must cover the whole canvas before
    // anything else is drawn.
    painter.fillRect(image.rect(), background);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (dish_) {
    case Dish::Pizza:
        pizza(painter, variant, false);
        break;
    case Dish::SweetPizza:
        pizza(painter, variant, true);
        break;
    case Dish::Burger:
        burger(painter, variant);
        break;
    case Dish::Pastel:
        pastel(painter, variant);
        break;
    case Dish::Plate:
        dish(painter, variant);
        break;
    case Dish::Soda:
        soda(painter, variant);
        break;
    case Dish::Juice:
        juice(painter, variant);
        break;
    case Dish::Cake:
        cake(painter, variant);
        break;
    case Dish::IceCream:
        iceCream(painter, variant);
        break;
    case Dish::Topping:
        topping(painter, variant);
        break;
    }
    // Painting is finished explicitly before the image is read for encoding.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace catalog_images
