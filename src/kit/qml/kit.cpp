/*
 * Gives QML the URLs of assets and tinted images, clipboard copying and zoom limits, and holds the
 * frame's source and enabled flag. Asset lookup produces a URL that tintedAssetUrl() hands to
 * TintedIcons, whose image provider create() has registered with the engine. Both frame setters
 * report through the same signal.
 */
#include "kit/qml/kit.h"

#include "core/ui_port.h"
#include "kit/qml/tinted_icons.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtMath>

Kit::Kit(QObject *parent) : QObject(parent) {}

Kit *Kit::create(QQmlEngine *engine, QJSEngine *)
{
    // Every engine that shows the kit's icons gets their provider.
    if (engine && !engine->imageProvider(QLatin1String(TintedIcons::kProviderName)))
        engine->addImageProvider(QLatin1String(TintedIcons::kProviderName), new TintedIcons);
    // No parent is set, because the engine takes ownership of what a singleton's create() returns.
    return new Kit;
}

QUrl Kit::assetUrl(const QString &path) const
{
    if (path.isEmpty()) // no asset (":/" itself would be the resources' root)
        return {};
    // QFileInfo finds resources under ":/", while a QUrl names the same file with "qrc:/".
    if (QFileInfo::exists(QStringLiteral(":/") + path))
        return QUrl(QStringLiteral("qrc:/") + path);
    const QString appDir = QCoreApplication::applicationDirPath();
    // The first match wins, so a file beside the executable hides an installed one with the same
    // path.
    const QStringList roots{appDir, appDir + QStringLiteral("/../share/quintova"),
                            QStringLiteral(QUINTOVA_SOURCE_DIR)};
    for (const QString &root : roots) {
        const QString file = QDir(root).filePath(path);
        // The canonical path drops the ".." of the installed root and resolves symbolic links.
        if (QFileInfo::exists(file))
            return QUrl::fromLocalFile(QFileInfo(file).canonicalFilePath());
    }
    return {};
}

QUrl Kit::tintedUrl(const QUrl &source, const QColor &color) const
{
    return TintedIcons::url(source, color);
}

QUrl Kit::tintedAssetUrl(const QString &path, const QColor &color) const
{
    return path.isEmpty() ? QUrl() : TintedIcons::url(assetUrl(path), color);
}

void Kit::copyLink(const QString &text) const
{
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    uiPort().showToast({Toast::Kind::Success, QStringLiteral("Link copiado!"), std::nullopt, std::nullopt});
}

qreal Kit::galleryZoom(qreal factor) const
{
    return qBound(0.7, factor, 4.0);
}

void Kit::setFrameSource(const QUrl &source)
{
    // Setting an equal value emits nothing, so listeners run only on a real change.
    if (source == m_frameSource)
        return;
    m_frameSource = source;
    Q_EMIT frameChanged();
}

void Kit::setFrameEnabled(bool enabled)
{
    if (enabled == m_frameEnabled)
        return;
    m_frameEnabled = enabled;
    Q_EMIT frameChanged();
}
