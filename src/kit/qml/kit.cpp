/*
 * Gives QML one shared object for finding assets, copying links and holding the shell's frame
 * settings. C++ and QML reach the same instance, so a frame set from either side is seen by both
 * through frameChanged.
 */
#include "kit/qml/kit.h"

#include "core/ui_port.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtMath>

Kit::Kit(QObject *parent) : QObject(parent) {}

Kit *Kit::instance()
{
    // Made on first use and parented to the application, which must already exist.
    static Kit *kit = new Kit(qApp);
    return kit;
}

Kit *Kit::create(QQmlEngine *, QJSEngine *)
{
    Kit *kit = instance();
    // Without this the engine could delete the object that C++ still uses.
    QQmlEngine::setObjectOwnership(kit, QQmlEngine::CppOwnership);
    return kit;
}

QUrl Kit::assetUrl(const QString &path) const
{
    // File checks use the ":/" form, while QML needs the "qrc:/" URL.
    if (QFileInfo::exists(QStringLiteral(":/") + path))
        return QUrl(QStringLiteral("qrc:/") + path);
    const QString appDir = QCoreApplication::applicationDirPath();
    // Searched in order; the first folder holding the file wins.
    const QStringList roots{appDir, appDir + QStringLiteral("/../share/quintova"),
                            QStringLiteral(QUINTOVA_SOURCE_DIR)};
    for (const QString &root : roots) {
        const QString file = QDir(root).filePath(path);
        if (QFileInfo::exists(file))
            return QUrl::fromLocalFile(QFileInfo(file).canonicalFilePath());
    }
    return {};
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
    // An unchanged value emits nothing, so bindings are not re-evaluated needlessly.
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
