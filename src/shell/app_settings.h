#pragma once

#include "core/observable.h"
#include "core/pages_enum.h"
#include "team/permissao.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <optional>

// Navigation state of the process and the permission checks behind it.
namespace AppSettings {

Observable<PagesEnum> &currentScreen();
// Whether the side bar is open; its first value comes from the window width.
Observable<bool> &drawerVisible();
void initDrawer(qreal windowWidth);

// Process-wide flags: the home screen is showing (the close button hides
// instead of quitting); a tray host answered at start-up.
Observable<bool> &onHomeScreen();
Observable<bool> &trayAvailable();

// The page registry's rules: the permission a page needs (none for the
// printers), and the registered pages in their own order.
std::optional<Permissao> permissionFor(PagesEnum page);
QList<PagesEnum> allPages();

bool pode(Permissao permission);
bool podeAcessar(PagesEnum page);
QList<PagesEnum> paginasVisiveis();
// Whether a new order pops up: the desk preference and the permission.
bool avisaPedidoNovo();

// Ignored (silently) when the page is not allowed or already current.
void navigateTo(PagesEnum page);
// Orders when allowed, else the first visible page, else orders.
PagesEnum landingPage();
// A shop that may manage its connections and has none active is led to them
// after one heartbeat, unless its storefront is on the air.
QCoro::Task<> landingCheck();

} // namespace AppSettings
