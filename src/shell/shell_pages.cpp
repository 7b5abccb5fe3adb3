/*
 * Runs each feature module's registration function, filling the registry that other shell code,
 * such as the side bar, looks pages up in.
 */
#include "shell/shell_pages.h"

#include "catalog_ui.h"
#include "connections_dialogs.h"
#include "connections_ui.h"
#include "orders_ui.h"
#include "printer_controller.h"
#include "report_controller.h"
#include "store_controller.h"
#include "storefront_cancel.h"
#include "team/page_registry.h"
#include "team_page.h"

namespace ShellPages {

void registerAll()
{
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the calls below, so a nested call to registerAll() would return at once instead
    // of registering everything twice.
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
    TeamPage::registerPages();
    TeamPage::registerDialogs();
}

} // namespace ShellPages
