#include "shell/app_settings.h"

#include "accounts/current_user.h"
#include "storage/app_state.h"

namespace AppSettings {

Observable<PagesEnum> &currentScreen()
{
    static Observable<PagesEnum> value(PagesEnum::orders);
    return value;
}

Observable<bool> &drawerVisible()
{
    static Observable<bool> value(true);
    return value;
}

void initDrawer(qreal windowWidth)
{
    static bool done = false;
    if (!done) {
        done = true;
        drawerVisible().set(windowWidth > 600);
    }
}

Observable<bool> &onHomeScreen()
{
    static Observable<bool> value(false);
    return value;
}

Observable<bool> &trayAvailable()
{
    static Observable<bool> value(false);
    return value;
}

std::optional<Permissao> permissionFor(PagesEnum page)
{
    switch (page) {
    case PagesEnum::orders:
        return Permissao::verPedidos;
    case PagesEnum::catalog:
        return Permissao::verCardapio;
    case PagesEnum::storeSettings:
        return Permissao::configurarLoja;
    case PagesEnum::providers:
        return Permissao::gerenciarConexoes;
    case PagesEnum::teams:
        return Permissao::gerenciarEquipe;
    case PagesEnum::reportOrders:
    case PagesEnum::reportAnalytic:
        return Permissao::verRelatorios;
    case PagesEnum::printers:
        return std::nullopt;
    }
    return std::nullopt;
}

QList<PagesEnum> allPages()
{
    return {PagesEnum::orders, PagesEnum::catalog,      PagesEnum::storeSettings,  PagesEnum::providers,
            PagesEnum::teams,  PagesEnum::reportOrders, PagesEnum::reportAnalytic, PagesEnum::printers};
}

bool pode(Permissao permission)
{
    const auto &user = currentUser().value();
    return user && user->pode(permission);
}

bool podeAcessar(PagesEnum page)
{
    if (!currentUser().value()) {
        return false;
    }
    const auto permission = permissionFor(page);
    return !permission || pode(*permission);
}

QList<PagesEnum> paginasVisiveis()
{
    QList<PagesEnum> pages;
    for (PagesEnum page : allPages()) {
        if (podeAcessar(page)) {
            pages.append(page);
        }
    }
    return pages;
}

bool avisaPedidoNovo()
{
    return settings().value().orderPopup && pode(Permissao::verPedidos);
}

void navigateTo(PagesEnum page)
{
    if (podeAcessar(page) && page != currentScreen().value()) {
        currentScreen().set(page);
    }
}

PagesEnum landingPage()
{
    if (podeAcessar(PagesEnum::orders)) {
        return PagesEnum::orders;
    }
    const auto visible = paginasVisiveis();
    return visible.isEmpty() ? PagesEnum::orders : visible.first();
}

} // namespace AppSettings
