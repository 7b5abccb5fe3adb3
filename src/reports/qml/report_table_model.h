#pragma once

#include "reports/report_models.h"

#include <QAbstractListModel>
#include <QColor>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The orders report's rows for the table: each row's twelve cell texts are
// worked out once, when its page arrives, so that scrolling through ten
// thousand rows only hands out ready texts.
class ReportTableModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("read from Reports.orders")

public:
    enum Role
    {
        CellsRole = Qt::UserRole + 1, // the twelve screen texts, in column order
        MerchantRole,                 // the shop under the marketplace, or empty
        StatusColorRole
    };
    Q_ENUM(Role)

    explicit ReportTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(const QList<OrderReport> &orders);
    void clear();
    const QList<OrderReport> &orders() const { return m_orders; }

private:
    struct Row
    {
        QStringList cells;
        QString merchant;
        QColor statusColor;
    };
    QList<OrderReport> m_orders;
    QList<Row> m_rows;
};
