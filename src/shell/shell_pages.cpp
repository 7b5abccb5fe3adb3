#include "shell/shell_pages.h"

#include "connections_dialogs.h"
#include "orders_ui.h"
#include "printer_controller.h"
#include "storefront_cancel.h"
#include "team/page_registry.h"
#include "team_page.h"

#include <tuple>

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
    placeholder(PagesEnum::providers, "Conexões", "Conexões", "assets/images/icons/connections.png",
                Permissao::gerenciarConexoes, 10);
    placeholder(PagesEnum::catalog, "Cardápio", "Cardápio", "assets/images/icons/clipboard-alt.png",
                Permissao::verCardapio, 30);
    placeholder(PagesEnum::storeSettings, "Minha loja", "Minha loja", "assets/images/icons/settings.png",
                Permissao::configurarLoja, 40);
    for (const auto &[page, title, label, icon, order] :
         {std::tuple{PagesEnum::reportAnalytic, "Relatório analítico", "Analítico",
                     "assets/images/icons/chart-pie-alt.png", 50},
          std::tuple{PagesEnum::reportOrders, "Relatório de pedidos", "Pedidos",
                     "assets/images/icons/sticky-note.png", 51}}) {
        PageEntry entry;
        entry.page = page;
        entry.title = QString::fromUtf8(title);
        entry.label = QString::fromUtf8(label);
        entry.icon = QString::fromLatin1(icon);
        entry.permission = Permissao::verRelatorios;
        entry.sideBarOrder = order;
        entry.group = QStringLiteral("Relatórios");
        entry.groupIcon = QStringLiteral("assets/images/icons/chart-pie.png");
        PageRegistry::registerPage(entry);
    }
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
    StorefrontCancel::registerDialogs();
    PrinterController::registerPages();
    TeamPage::registerPages();
    TeamPage::registerDialogs();
    registerShellPages();
}

} // namespace ShellPages
