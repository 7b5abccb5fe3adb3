/*
 * Builds the side bar's rows from the page registry, the current screen, the signed-in user and
 * the settings, and serves them to QML. A change of screen, user or settings reaches refresh(),
 * which calls build() again and compares the result with the rows it holds, so views hear only of
 * real differences. Navigation by tap or by number goes through activate(), and the marks follow
 * from the change of screen that results. Numbers count the rows that are not children, in
 * rowOfNumber() and data() alike.
 */
#include "shell/side_bar_model.h"

#include "accounts/current_user.h"
#include "shell/app_settings.h"
#include "storage/app_state.h"
#include "team/page_registry.h"

#include <QDesktopServices>

#include <algorithm>

namespace {

QString kindName(SideBarModel::Kind kind)
{
    switch (kind) {
    case SideBarModel::Kind::Entry:
        return QStringLiteral("entry");
    case SideBarModel::Kind::Group:
        return QStringLiteral("group");
    case SideBarModel::Kind::Child:
        return QStringLiteral("child");
    case SideBarModel::Kind::Support:
        return QStringLiteral("support");
    }
    return {};
}

} // namespace

SideBarModel::SideBarModel(QObject *parent) : QAbstractListModel(parent)
{
    m_rows = build(m_reportsOpen);
    connect(&currentUser(), &ObservableNotifier::changed, this, &SideBarModel::refresh);
    connect(&AppSettings::currentScreen(), &ObservableNotifier::changed, this, &SideBarModel::refresh);
    connect(&settings(), &ObservableNotifier::changed, this, &SideBarModel::refresh);
}

QList<SideBarModel::Row> SideBarModel::build(bool reportsOpen)
{
    const PagesEnum current = AppSettings::currentScreen().value();
    // A page that needs no permission shows even before sign-in.
    QList<PageEntry> entries;
    for (PagesEnum page : AppSettings::allPages()) {
        // A page without a registry entry gets no row. Nothing here listens to the registry, so
        // pages have to be registered before the model is built.
        const auto entry = PageRegistry::find(page);
        if (entry && (!entry->permission || AppSettings::podeAcessar(page))) {
            entries.append(*entry);
        }
    }
    // Stable, so pages with an equal sideBarOrder keep the order of allPages(). The loop below
    // relies on the result: pages of one group share a heading only while they lie next to each
    // other.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PageEntry &a, const PageEntry &b) { return a.sideBarOrder < b.sideBarOrder; });

    QList<Row> rows;
    QString openGroup;
    for (const PageEntry &entry : entries) {
        if (entry.group.isEmpty()) {
            // An ungrouped page ends the run of a group. In the order A, B (group G), C, D (group
            // G), the heading G would come twice, before B and before D.
            openGroup.clear();
            Row row{entry.label, entry.icon, int(entry.page), Kind::Entry, entry.page == current, false};
            if (entry.page == PagesEnum::providers) {
                row.errorMark = currentUser().value() && currentUser().value()->hasExpiredProviders();
            }
            rows.append(row);
            continue;
        }
        if (entry.group != openGroup) {
            openGroup = entry.group;
            // The group is marked while any of its pages is the current one.
            const bool inGroup = std::any_of(entries.begin(), entries.end(), [&](const PageEntry &e) {
                return e.group == entry.group && e.page == current;
            });
            // The heading stays when the group is closed; only its children depend on reportsOpen.
            // Its page is -1 because it stands for no single page.
            rows.append(Row{entry.group, entry.groupIcon, -1, Kind::Group, inGroup, false});
        }
        if (reportsOpen) {
            rows.append(
                Row{entry.label, entry.icon, int(entry.page), Kind::Child, entry.page == current, false});
        }
    }
    if (settings().value().supportUrl) {
        rows.append(Row{QStringLiteral("Suporte"), QStringLiteral("assets/images/icons/support.png"), -1,
                        Kind::Support, false, false});
    }
    return rows;
}

void SideBarModel::refresh()
{
    const QList<Row> next = build(m_reportsOpen);
    if (next == m_rows) {
        return;
    }
    // Same entries: only their marks changed.
    bool sameShape = next.size() == m_rows.size();
    for (qsizetype i = 0; sameShape && i < next.size(); ++i) {
        sameShape = next[i].label == m_rows[i].label && next[i].kind == m_rows[i].kind;
    }
    if (sameShape) {
        m_rows = next;
        // Two empty lists already compared equal above, so the last index is at least 0 here.
        // Unlike a reset, dataChanged lets the view keep its delegates.
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {MarkedRole, ErrorMarkRole});
        return;
    }
    beginResetModel();
    m_rows = next;
    endResetModel();
}

int SideBarModel::rowOfNumber(int number) const
{
    int seen = 0;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // With the rows Entry, Group, Child, Child, Entry, number 3 gives row 4. Zero or a
        // negative number never equals the count and ends in -1.
        if (m_rows[i].kind != Kind::Child && ++seen == number) {
            return int(i);
        }
    }
    return -1;
}

bool SideBarModel::activateNumber(int number)
{
    const int row = rowOfNumber(number);
    if (row < 0) {
        return false;
    }
    if (m_rows[row].kind != Kind::Group) {
        activate(row);
        return true;
    }
    // A group is a page switch too: its first page, with the group open.
    if (!m_reportsOpen) {
        m_reportsOpen = true;
        refresh();
    }
    // Children sit directly below their heading, so opening the group leaves row valid and puts
    // the first page at row + 1. A marked group already holds the current page, and activating the
    // first child could move the user away from it.
    if (row + 1 < m_rows.size() && m_rows[row + 1].kind == Kind::Child && !m_rows[row].marked) {
        activate(row + 1);
    }
    return true;
}

int SideBarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SideBarModel::data(const QModelIndex &index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
        return row.label;
    case IconRole:
        return row.icon;
    case PageRole:
        return row.page;
    case KindRole:
        return kindName(row.kind);
    case MarkedRole:
        return row.marked;
    case ShortcutRole: {
        if (row.kind == Kind::Child) {
            return QString();
        }
        int number = 0;
        // Counts up to and including this row, so the label agrees with what rowOfNumber()
        // resolves. A tenth top-level row gets an empty string.
        for (qsizetype i = 0; i <= index.row(); ++i) {
            number += m_rows[i].kind != Kind::Child ? 1 : 0;
        }
        return number <= 9 ? QStringLiteral("Ctrl+%1").arg(number) : QString();
    }
    case ErrorMarkRole:
        return row.errorMark;
    default:
        return {};
    }
}

QHash<int, QByteArray> SideBarModel::roleNames() const
{
    return {{LabelRole, "label"},      {IconRole, "asset"},    {PageRole, "page"},
            {KindRole, "kind"},        {MarkedRole, "marked"}, {ErrorMarkRole, "errorMark"},
            {ShortcutRole, "shortcut"}};
}

void SideBarModel::activate(int row)
{
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    // A copy, because navigating or refreshing can replace m_rows while this call is still
    // running.
    const Row entry = m_rows.at(row);
    switch (entry.kind) {
    case Kind::Entry:
    case Kind::Child:
        if (!entry.marked) {
            AppSettings::navigateTo(PagesEnum(entry.page));
        }
        return;
    case Kind::Group:
        m_reportsOpen = !m_reportsOpen;
        refresh();
        return;
    case Kind::Support:
        if (const auto url = settings().value().supportUrl) {
            QDesktopServices::openUrl(*url);
        }
        return;
    }
}
