#pragma once

#include "core/pages_enum.h"
#include "team/permissao.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The home screen's pages, each registered by the module that owns it: the
// side bar, the navigation rules and the page host all read this one table.
struct PageEntry
{
    PagesEnum page = PagesEnum::orders;
    // The top bar's title and the side bar's label.
    QString title;
    QString label;
    QString icon;
    // None: every signed-in user may open it.
    std::optional<Permissao> permission;
    // The page's QML; empty shows the "coming soon" placeholder.
    QUrl component;
    // Place in the side bar, and the group the entry folds into (empty: none).
    int sideBarOrder = 0;
    QString group;
    QString groupIcon;
};

namespace PageRegistry {

// An entry whose top bar and side bar say the same title, with the icon
// assets/images/icons/<icon>.png and the QML qrc:/qt/qml/Quintova/<component>
// ("Orders/OrderScreen.qml"); no permission lets every signed-in user open it.
PageEntry entry(PagesEnum page, const QString &title, const QString &icon, const QString &component,
                int sideBarOrder, std::optional<Permissao> permission = std::nullopt);

// A page registered again replaces its earlier entry.
void registerPage(const PageEntry &entry);
// In the pages' own order (the fallback landing order).
QList<PageEntry> pages();
std::optional<PageEntry> find(PagesEnum page);

} // namespace PageRegistry
