#include "boot/boot_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>

namespace {

// The window's sizes follow the screen as the desk's always did: 1280 x 720
// at most, 800 x 600 at least, within what the screen has (before the window
// knows its screen the sizes read as 0).
constexpr char kWindow[] = R"(import QtQuick
import QtQuick.Controls.Basic

ApplicationWindow {
    readonly property int screenWidth: Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth : 1280
    readonly property int screenHeight: Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight : 720

    width: Math.min(1280, screenWidth)
    height: Math.min(720, screenHeight)
    minimumWidth: Math.min(800, screenWidth)
    minimumHeight: Math.min(600, screenHeight)
    title: "Quintova"

    BusyIndicator {
        objectName: "bootSpinner"
        anchors.centerIn: parent
        running: visible
    }
}
)";

// In the middle of its screen's available area.
void centre(QWindow *window)
{
    if (!window->screen()) {
        return;
    }
    const QRect available = window->screen()->availableGeometry();
    const QSize size =
        window->frameGeometry().size().isValid() ? window->frameGeometry().size() : window->size();
    window->setFramePosition(QPoint(available.x() + (available.width() - size.width()) / 2,
                                    available.y() + (available.height() - size.height()) / 2));
}

QString backgroundFile(const QString &appId)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/') + appId +
           QStringLiteral("/window-background");
}

} // namespace

namespace BootWindow {

QQuickWindow *open(QQmlEngine *engine, const QString &appId)
{
    // Both parts of the X11 window class are the application id, so that the
    // desktop entry's StartupWMClass matches the window. Qt's xcb plugin works
    // them out once, at the first window: the instance from RESOURCE_NAME
    // (unless the user set one) and the class from the application name, both
    // put back right after so that nothing else reading them (the processes
    // the desk starts) changes.
    const QString name = QCoreApplication::applicationName();
    const bool ownResourceName = !qEnvironmentVariableIsSet("RESOURCE_NAME");
    if (ownResourceName) {
        qputenv("RESOURCE_NAME", appId.toLocal8Bit());
    }
    QCoreApplication::setApplicationName(appId);

    QQmlComponent component(engine);
    component.setData(QByteArray(kWindow), QUrl(QStringLiteral("qrc:/quintova/boot/BootWindow.qml")));
    auto *window = qobject_cast<QQuickWindow *>(
        component.createWithInitialProperties({{QStringLiteral("color"), rememberedBackground(appId)}}));
    if (window) {
        QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
        static_cast<QObject *>(window)->setParent(engine); // goes with the engine
        window->show();
        centre(window);
    } else {
        qWarning().noquote() << component.errorString();
    }

    QCoreApplication::setApplicationName(name);
    if (ownResourceName) {
        qunsetenv("RESOURCE_NAME");
    }
    return window;
}

void handOver(QQuickWindow *window)
{
    if (auto *spinner = window->findChild<QQuickItem *>(QStringLiteral("bootSpinner"))) {
        spinner->setVisible(false);
    }
}

QColor rememberedBackground(const QString &appId)
{
    QFile file(backgroundFile(appId));
    if (file.open(QIODevice::ReadOnly)) {
        const QColor color = QColor::fromString(QString::fromLatin1(file.read(16)).trimmed());
        if (color.isValid()) {
            return color;
        }
    }
    return QColor(0xF4F5F7); // the light theme's, which a new desk starts in
}

void rememberBackground(const QString &appId, const QColor &color)
{
    if (!color.isValid() || rememberedBackground(appId) == color) {
        return;
    }
    const QString path = backgroundFile(appId);
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(color.name(QColor::HexRgb).toLatin1());
        file.commit();
    }
}

} // namespace BootWindow
