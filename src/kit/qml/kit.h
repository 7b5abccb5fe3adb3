#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// What the kit's QML needs from the desktop, and the seam through which the shell puts
// its frame (side bar and top bar) around every CustomScaffold.
class Kit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // A component whose root has `page` (the Item shown inside the frame), `showTopBar`
    // and `showSideBar`; unset, scaffolds show their body alone.
    Q_PROPERTY(QUrl frameSource READ frameSource WRITE setFrameSource NOTIFY frameChanged)
    // Whether the frame may be drawn now (a signed-in, authenticated user).
    Q_PROPERTY(bool frameEnabled READ frameEnabled WRITE setFrameEnabled NOTIFY frameChanged)

public:
    // One per engine, which owns it: the frame belongs to that engine's window.
    static Kit *create(QQmlEngine *, QJSEngine *);

    // The address of an asset such as "assets/images/logo-quintova-branco.png": from the
    // resources, beside the executable, in the installed data folder or the source tree;
    // an empty URL when it is nowhere.
    Q_INVOKABLE QUrl assetUrl(const QString &path) const;
    // A one-colour image (a qrc: or file: address, or an asset path) drawn in
    // `color`, decoded and re-coloured once per size and shared by every item
    // that shows it; empty when the image is nowhere.
    Q_INVOKABLE QUrl tintedUrl(const QUrl &source, const QColor &color) const;
    Q_INVOKABLE QUrl tintedAssetUrl(const QString &path, const QColor &color) const;
    // Puts the text on the clipboard and shows the toast "Link copiado!".
    Q_INVOKABLE void copyLink(const QString &text) const;
    // The text with &, <, > and quotes escaped, for rich-text labels.
    Q_INVOKABLE QString escapeHtml(const QString &text) const { return text.toHtmlEscaped(); }
    // A gallery zoom factor kept between 0.7 and 4.
    Q_INVOKABLE qreal galleryZoom(qreal factor) const;

    QUrl frameSource() const { return m_frameSource; }
    void setFrameSource(const QUrl &source);
    bool frameEnabled() const { return m_frameEnabled; }
    void setFrameEnabled(bool enabled);

Q_SIGNALS:
    void frameChanged();

private:
    explicit Kit(QObject *parent = nullptr);

    QUrl m_frameSource;
    bool m_frameEnabled = false;
};
