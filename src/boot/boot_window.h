#pragma once

#include <QColor>
#include <QString>

class QQmlEngine;
class QQuickWindow;

// The desk's window as it first shows: its size, title and background, and
// a spinner where the splash has its own. It needs nothing of the desk but
// Qt Quick, so that it is on the screen before the desk's screens, fonts and
// services load; the screens are then put into it.
namespace BootWindow {

// Makes the window and shows it. Its X11 class is `appId`, as every window of
// the desk's. Null when Qt Quick cannot make it.
QQuickWindow *open(QQmlEngine *engine, const QString &appId);

// The spinner goes: the desk's screens, laid over it, have their own.
void handOver(QQuickWindow *window);

// The background the window last had, so that the next start opens in the
// colours it will keep (the theme is read only later); the light theme's
// the first time.
QColor rememberedBackground(const QString &appId);
void rememberBackground(const QString &appId, const QColor &color);

} // namespace BootWindow
