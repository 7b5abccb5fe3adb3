#pragma once

#include "storefront/catalog/catalog_records.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The "Complementos" tab's list: one entry per option group, in catalog order.
class OptionGroupListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Groups come from CatalogUi")

public:
    enum Role
    {
        NameRole = Qt::UserRole + 1,
        RuleRole,
        OptionsChipRole,
        UsedChipRole, // empty when the backend did not count
        UsedManyRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    explicit OptionGroupListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setGroups(const QList<CatalogOptionGroup> &groups);
    // The shown group's identifier; an unsaved group matches no entry.
    void setSelectedId(std::optional<qint64> id);
    const QList<CatalogOptionGroup> &groups() const { return m_groups; }

private:
    QList<CatalogOptionGroup> m_groups;
    std::optional<qint64> m_selected;
};
