#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

// Counter order entry: the backend's order-entry page, opened in a window of
// its own, drawn by a second process of the desk's program so that the web
// engine never loads into the desk itself.
namespace Balcao {

// The argument that starts the program as the counter window.
inline constexpr const char *kWindowArgument = "--balcao";
// The line the window process writes once its window is up.
inline constexpr const char *kReadyLine = "balcao:aberto";

// "escuro" for dark, "claro" for light, none when following the system.
std::optional<QString> themeFor(int themeMode);

// Starts `program --balcao <url>` and answers whether its window came up.
QCoro::Task<bool> openWindow(QUrl url, QString program);

// The window, else the system's browser, else the clipboard with a toast.
QCoro::Task<> abrirBalcao(QUrl url, QString program);

} // namespace Balcao
