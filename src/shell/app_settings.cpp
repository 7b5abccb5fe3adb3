/*
 * Holds the shell's shared interface state and decides which pages the current user may open.
 * Access checks combine the page registry with the user's permissions, and `navigateTo` applies
 * them before it changes the current screen. Code that looks pages up calls `registerAll` first,
 * so that the registry is filled.
 */
#include "shell/app_settings.h"

#include "accounts/current_user.h"
#include "accounts/user_repository.h"
#include "core/storefront_status.h"
#include "shell/shell_pages.h"
#include "storage/app_state.h"
#include "team/page_registry.h"

namespace AppSettings {

// The static is created on first use, so callers do not depend on the initialisation order of
// other files; all of them share the one instance.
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
    // Only the first call sets the drawer, so later calls do not undo the user's choice.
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

// No value can mean either an unknown page or one that needs no permission; `podeAcessar` tells
// the two apart.
std::optional<Permissao> permissionFor(PagesEnum page)
{
    ShellPages::registerAll();
    const auto entry = PageRegistry::find(page);
    return entry ? entry->permission : std::nullopt;
}

QList<PagesEnum> allPages()
{
    ShellPages::registerAll();
    QList<PagesEnum> pages;
    for (const PageEntry &entry : PageRegistry::pages()) {
        pages.append(entry.page);
    }
    return pages;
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
    ShellPages::registerAll();
    const auto entry = PageRegistry::find(page);
    return entry && (!entry->permission || pode(*entry->permission));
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

// A page that is not allowed is ignored silently, and the current page is not set again.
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
    // Without a visible page, as when there is no user, orders is still the answer, so the result
    // alone does not prove access.
    return visible.isEmpty() ? PagesEnum::orders : visible.first();
}

// Leads to the providers page when the user has no active provider and the storefront is not
// reported as `noAr`.
QCoro::Task<> landingCheck()
{
    if (!podeAcessar(PagesEnum::providers)) {
        co_return;
    }
    const auto &user = currentUser().value();
    const bool anyActive =
        user && std::any_of(user->providers.begin(), user->providers.end(),
                            [](const Provider &p) { return p.status == ProviderStatusEnum::active; });
    if (anyActive) {
        co_return;
    }
    // Must finish before the storefront status is read, so that the decision does not rest on the
    // value from before the wait.
    co_await userHeartbeat();
    const auto &storefront = storefrontStatus().value();
    if (!(storefront && storefront->noAr)) {
        // `navigateTo` checks access again, which matters because the user may have changed during
        // the wait.
        navigateTo(PagesEnum::providers);
    }
}

} // namespace AppSettings
