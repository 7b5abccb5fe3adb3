/*
 * Holds the table of pages in one function-local list, kept sorted by page enum with at most one
 * entry for each page. Modules add entries through registerPage, and readers receive copies.
 */
#include "team/page_registry.h"

#include <algorithm>

namespace PageRegistry {
namespace {

QList<PageEntry> &table()
{
    // Created on first use, so a registration that runs during static initialisation still finds a
    // constructed list.
    static QList<PageEntry> entries;
    return entries;
}

} // namespace

PageEntry entry(PagesEnum page, const QString &title, const QString &icon, const QString &component,
                int sideBarOrder, std::optional<Permissao> permission)
{
    PageEntry made;
    made.page = page;
    made.title = title;
    made.label = title;
    made.icon = QStringLiteral("assets/images/icons/") + icon + QStringLiteral(".png");
    made.permission = permission;
    made.component = QUrl(QStringLiteral("qrc:/qt/qml/Quintova/") + component);
    made.sideBarOrder = sideBarOrder;
    return made;
}

void registerPage(const PageEntry &entry)
{
    auto &entries = table();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const PageEntry &e) { return e.page == entry.page; });
    if (it != entries.end()) {
        *it = entry;
        return;
    }
    // Finds the first entry with a greater page value. With pages 1 and 4 held, page 2 goes
    // between them; the search depends on the table already being sorted.
    const auto at = std::upper_bound(entries.begin(), entries.end(), entry.page,
                                     [](PagesEnum page, const PageEntry &e) { return page < e.page; });
    entries.insert(at, entry);
}

QList<PageEntry> pages()
{
    return table();
}

std::optional<PageEntry> find(PagesEnum page)
{
    for (const PageEntry &entry : table()) {
        if (entry.page == page) {
            return entry;
        }
    }
    return std::nullopt;
}

} // namespace PageRegistry
