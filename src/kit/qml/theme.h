/*
 * Gives QML one shared set of colours, fonts and corner radii. The colours that depend on the
 * theme notify through the same signal as the dark flag, so a switch makes every binding on them
 * read its getter again. Fonts, radii and three fixed colours are declared CONSTANT, so QML reads
 * them without watching for changes. The chosen mode, the desktop's preference and the resulting
 * dark flag are held as separate fields, and the mode has a signal of its own.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The application's palette, text styles and corner radii, for the light or the dark
// theme. `mode` chooses; "system" follows the desktop's preference (light until the
// desktop tells otherwise).
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY paletteChanged)

    Q_PROPERTY(QColor primary READ primary NOTIFY paletteChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY paletteChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY paletteChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY paletteChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY paletteChanged)
    Q_PROPERTY(QColor background READ background NOTIFY paletteChanged)
    Q_PROPERTY(QColor text READ text NOTIFY paletteChanged)
    Q_PROPERTY(QColor mutedText READ mutedText NOTIFY paletteChanged)
    Q_PROPERTY(QColor border READ border NOTIFY paletteChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY paletteChanged)
    Q_PROPERTY(QColor disabled READ disabled NOTIFY paletteChanged)
    Q_PROPERTY(QColor danger READ danger NOTIFY paletteChanged)
    Q_PROPERTY(QColor warning READ warning NOTIFY paletteChanged)
    Q_PROPERTY(QColor success READ success NOTIFY paletteChanged)
    Q_PROPERTY(QColor info READ info NOTIFY paletteChanged)
    // The input hint colour: the text colour at 40 %.
    Q_PROPERTY(QColor hintText READ hintText NOTIFY paletteChanged)
    // Fixed colours, the same in both themes.
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor toastError READ toastError CONSTANT)
    Q_PROPERTY(QColor toastSuccess READ toastSuccess CONSTANT)

    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QFont bigNumber READ bigNumber CONSTANT)
    Q_PROPERTY(QFont title READ title CONSTANT)
    Q_PROPERTY(QFont header READ header CONSTANT)
    Q_PROPERTY(QFont subtitle READ subtitle CONSTANT)
    Q_PROPERTY(qreal subtitleLineHeight READ subtitleLineHeight CONSTANT)
    Q_PROPERTY(QFont subHeader READ subHeader CONSTANT)
    Q_PROPERTY(QFont description READ subHeader CONSTANT)
    Q_PROPERTY(QFont price READ price CONSTANT)
    Q_PROPERTY(QFont button READ button CONSTANT)
    Q_PROPERTY(QFont hint READ subHeader CONSTANT)
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    Q_PROPERTY(QFont itemLabel READ itemLabel CONSTANT)
    Q_PROPERTY(QFont smallCaps READ smallCaps CONSTANT)
    Q_PROPERTY(QFont errorText READ errorText CONSTANT)

    Q_PROPERTY(int radiusXs READ radiusXs CONSTANT)
    Q_PROPERTY(int radiusSm READ radiusSm CONSTANT)
    Q_PROPERTY(int radiusMd READ radiusMd CONSTANT)
    Q_PROPERTY(int radiusLg READ radiusLg CONSTANT)
    Q_PROPERTY(int radiusXl READ radiusXl CONSTANT)
    // Large enough that any Rectangle is drawn fully round (Qt caps it at half the side).
    Q_PROPERTY(int radiusFull READ radiusFull CONSTANT)

public:
    static Theme *instance();
    // The constructor is private, so the QML engine cannot build the singleton itself and calls
    // this factory instead. The engine looks for exactly this name and signature.
    static Theme *create(QQmlEngine *, QJSEngine *);

    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    // Has no WRITE in its property: QML changes it only by way of the mode.
    bool dark() const { return m_dark; }
    // The desktop's preference, which the "system" mode follows.
    void setDesktopDark(bool dark);

    // The getters from here to hintText are tied to paletteChanged. Another theme-dependent colour
    // needs the same NOTIFY, or bindings would keep showing the colour of the earlier theme.
    QColor primary() const;
    QColor secondary() const;
    QColor onPrimary() const;
    QColor surface() const;
    QColor surfaceVariant() const;
    QColor background() const;
    QColor text() const;
    QColor mutedText() const;
    QColor border() const;
    QColor outline() const;
    QColor disabled() const;
    QColor danger() const;
    QColor warning() const;
    QColor success() const;
    QColor info() const;
    QColor hintText() const;
    // This and the two toast colours ignore m_dark, which is what allows their properties to be
    // CONSTANT.
    QColor amber() const { return QColor(0xB2, 0x6A, 0x00); }
    QColor toastError() const { return QColor(0xFF, 0x3A, 0x30); }
    QColor toastSuccess() const { return QColor(0x32, 0xBC, 0x32); }

    QString fontFamily() const { return QStringLiteral("Inter"); }
    QFont bigNumber() const { return font(40, QFont::Medium); }
    QFont title() const { return font(24, QFont::DemiBold); }
    QFont header() const { return font(20, QFont::DemiBold); }
    QFont subtitle() const { return font(16, QFont::Medium); }
    // Stands apart from subtitle() because a QFont carries no line height; a text item has to be
    // given both.
    qreal subtitleLineHeight() const { return 1.5; }
    // Also read by the description and hint properties, so a change of size or weight here alters
    // three QML styles.
    QFont subHeader() const { return font(16, QFont::Normal); }
    QFont price() const { return font(16, QFont::DemiBold); }
    QFont button() const { return font(16, QFont::DemiBold); }
    QFont caption() const { return font(14, QFont::Normal); }
    QFont itemLabel() const { return font(12, QFont::DemiBold); }
    QFont smallCaps() const;
    QFont errorText() const { return font(12, QFont::Normal); }

    int radiusXs() const { return 4; }
    int radiusSm() const { return 8; }
    int radiusMd() const { return 12; }
    int radiusLg() const { return 16; }
    int radiusXl() const { return 28; }
    int radiusFull() const { return 9999; }

    // The colour of a button's label: `background` undefined means the button keeps the
    // primary colour. A binding should also read onPrimary and text to follow a switch.
    Q_INVOKABLE QColor buttonLabelColor(const QVariant &background) const;
    // "compact", "medium" or "expanded" for a window of that width.
    Q_INVOKABLE QString layoutSize(qreal width) const;
    Q_INVOKABLE bool isCompact(qreal width) const;

Q_SIGNALS:
    // Separate from paletteChanged because either value can change alone: under "system" a desktop
    // switch alters the palette while the mode text stays "system".
    void modeChanged();
    void paletteChanged();

private:
    explicit Theme(QObject *parent = nullptr);
    // The light variant comes first. Both parameters are QRgb, so swapped arguments would compile
    // without a warning.
    QColor pick(QRgb light, QRgb dark) const;
    QFont font(int pixelSize, QFont::Weight weight) const;
    void resolve();

    // The three defaults agree with each other: "system" with a desktop not known to be dark means
    // a light theme, hence m_dark starts false.
    QString m_mode = QStringLiteral("system");
    bool m_dark = false;
    // Held apart from m_dark so that the desktop's preference is not lost while a fixed mode
    // decides what is shown.
    bool m_desktopDark = false;
};
