#include "shell/side_bar_model.h"

#include "accounts/current_user.h"
#include "shell/app_settings.h"
#include "storage/app_state.h"

#include <QDesktopServices>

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
    using AppSettings::podeAcessar;
    const PagesEnum current = AppSettings::currentScreen().value();
    auto entry = [&](const char *label, const char *icon, PagesEnum page, Kind kind = Kind::Entry) {
        return Row{
            QString::fromUtf8(label), QString::fromLatin1(icon), int(page), kind, page == current, false};
    };

    QList<Row> rows;
    if (podeAcessar(PagesEnum::orders)) {
        rows.append(entry("Pedidos", "assets/images/icons/shopping-basket.png", PagesEnum::orders));
    }
    if (podeAcessar(PagesEnum::providers)) {
        Row row = entry("Conexões", "assets/images/icons/connections.png", PagesEnum::providers);
        row.errorMark = currentUser().value() && currentUser().value()->hasExpiredProviders();
        rows.append(row);
    }
    if (podeAcessar(PagesEnum::teams)) {
        rows.append(entry("Equipe", "assets/images/icons/team.png", PagesEnum::teams));
    }
    if (podeAcessar(PagesEnum::catalog)) {
        rows.append(entry("Cardápio", "assets/images/icons/clipboard-alt.png", PagesEnum::catalog));
    }
    if (podeAcessar(PagesEnum::storeSettings)) {
        rows.append(entry("Minha loja", "assets/images/icons/settings.png", PagesEnum::storeSettings));
    }
    if (podeAcessar(PagesEnum::reportOrders)) {
        const bool inReports = current == PagesEnum::reportOrders || current == PagesEnum::reportAnalytic;
        rows.append(Row{QStringLiteral("Relatórios"), QStringLiteral("assets/images/icons/chart-pie.png"), -1,
                        Kind::Group, inReports, false});
        if (reportsOpen) {
            rows.append(entry("Analítico", "assets/images/icons/chart-pie-alt.png", PagesEnum::reportAnalytic,
                              Kind::Child));
            rows.append(entry("Pedidos", "assets/images/icons/sticky-note.png", PagesEnum::reportOrders,
                              Kind::Child));
        }
    }
    rows.append(entry("Impressoras", "assets/images/icons/printer.png", PagesEnum::printers));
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
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {MarkedRole, ErrorMarkRole});
        return;
    }
    beginResetModel();
    m_rows = next;
    endResetModel();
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
    case ErrorMarkRole:
        return row.errorMark;
    default:
        return {};
    }
}

QHash<int, QByteArray> SideBarModel::roleNames() const
{
    return {{LabelRole, "label"}, {IconRole, "asset"},    {PageRole, "page"},
            {KindRole, "kind"},   {MarkedRole, "marked"}, {ErrorMarkRole, "errorMark"}};
}

void SideBarModel::activate(int row)
{
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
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
