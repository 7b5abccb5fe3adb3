#include "shell/shell_pages.h"

#include "catalog_ui.h"
#include "connections_dialogs.h"
#include "connections_ui.h"
#include "orders_ui.h"
#include "printer_controller.h"
#include "store_controller.h"
#include "report_controller.h"
#include "storefront_cancel.h"
#include "team/page_registry.h"

namespace ShellPages {
namespace {

void placeholder(PagesEnum page, const char *title, const char *label, const char *icon, Permissao permission,
                 int sideBarOrder)
{
    PageEntry entry;
    entry.page = page;
    entry.title = QString::fromUtf8(title);
    entry.label = QString::fromUtf8(label);
    entry.icon = QString::fromLatin1(icon);
    entry.permission = permission;
    entry.sideBarOrder = sideBarOrder;
    PageRegistry::registerPage(entry);
}

void registerShellPages()
{
    placeholder(PagesEnum::teams, "Equipe", "Equipe", "assets/images/icons/team.png",
                Permissao::gerenciarEquipe, 20);
}

} // namespace

void registerAll()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    OrdersUi::registerPages();
    OrdersUi::registerDialogs();
    ConnectionsDialogs::registerDialogs();
    ConnectionsUi::registerPages();
    StorefrontCancel::registerDialogs();
    PrinterController::registerPages();
    CatalogUi::registerPages();
    StoreController::registerPages();
    ReportController::registerPages();
    registerShellPages();
}

} // namespace ShellPages
