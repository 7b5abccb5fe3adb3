#pragma once

#include "printing/impressora.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The configured printers for the printers page, following printers().
class ImpressoraListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("read from Printers.model")

public:
    enum Role
    {
        DescriptionRole = Qt::UserRole + 1,
        NameRole,
        UrlRole,
        PageFormatRole,
        CopiesRole
    };
    Q_ENUM(Role)

    explicit ImpressoraListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Only the rows that changed are removed, inserted or updated.
    void setRows(const QList<Impressora> &rows);
    const QList<Impressora> &rows() const { return m_rows; }

private:
    QList<Impressora> m_rows;
};
