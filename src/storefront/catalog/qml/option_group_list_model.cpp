/*
 * Serves option groups to a QML list, building the Portuguese labels in data() each time a role is
 * read. setGroups() replaces the rows under a model reset, while setSelectedId() leaves them in
 * place and announces only the selection role.
 */
#include "option_group_list_model.h"

OptionGroupListModel::OptionGroupListModel(QObject *parent) : QAbstractListModel(parent) {}

int OptionGroupListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, which is a row, has no children.
    return parent.isValid() ? 0 : int(m_groups.size());
}

QHash<int, QByteArray> OptionGroupListModel::roleNames() const
{
    return {{NameRole, "name"},         {RuleRole, "rule"},         {OptionsChipRole, "optionsChip"},
            {UsedChipRole, "usedChip"}, {UsedManyRole, "usedMany"}, {SelectedRole, "selected"}};
}

QVariant OptionGroupListModel::data(const QModelIndex &index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const CatalogOptionGroup &group = m_groups.at(index.row());
    switch (role) {
    case NameRole:
        return group.name;
    case RuleRole:
        return group.ruleLabel();
    case OptionsChipRole:
        return QStringLiteral("%1 opções").arg(group.options.size());
    case UsedChipRole:
        // An unknown count is not zero: none gives an empty chip, 0 gives "Sem uso" and 3 gives
        // "Em 3 produto(s)".
        if (!group.usedIn) {
            return QString();
        }
        return *group.usedIn == 0 ? QStringLiteral("Sem uso")
                                  : QStringLiteral("Em %1 produto(s)").arg(*group.usedIn);
    case UsedManyRole:
        return group.usedIn.value_or(0) > 1;
    case SelectedRole:
        // Two empty optionals compare equal, so without the first test a group with no id would
        // look selected whenever nothing is.
        return m_selected && group.id == m_selected;
    default:
        return {};
    }
}

void OptionGroupListModel::setGroups(const QList<CatalogOptionGroup> &groups)
{
    beginResetModel();
    m_groups = groups;
    endResetModel();
}

void OptionGroupListModel::setSelectedId(std::optional<qint64> id)
{
    if (m_selected == id) {
        return;
    }
    m_selected = id;
    // An empty list has no valid first and last index to announce. Otherwise the whole range is
    // reported, which saves searching for the old and the new row.
    if (!m_groups.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_groups.size()) - 1), {SelectedRole});
    }
}
