#pragma once

#include "storefront/catalog/catalog_records.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The products tab as one flat list, so that the view creates only the rows
// on screen: per top-level category a header, its own products and, for
// editors, the "Adicionar produto" band. It holds the working copy of the
// categories that a drag reorders at once.
class CatalogRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from CatalogUi")

public:
    enum Kind
    {
        Header,
        Product,
        AddProduct
    };
    Q_ENUM(Kind)

    enum Role
    {
        KindRole = Qt::UserRole + 1,
        CategoryIdRole,
        ProductIdRole,
        NameRole,
        CountRole,
        MetaRole,
        PriceRole,
        FullPriceRole,
        ImageRole,
        AvailableRole,
        FirstRole, // the first product of its section: no divider above
    };
    Q_ENUM(Role)

    explicit CatalogRowsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new snapshot or permission: the working copy follows it.
    void setCategories(const QList<CatalogCategory> &categories, bool withAddRows);
    const QList<CatalogCategory> &categories() const { return m_categories; }

    struct Move
    {
        enum class What
        {
            None,
            Categories,
            Products
        };
        What what = What::None;
        qint64 categoryId = 0;
        QList<qint64> ids; // the whole list in its new order
    };
    // Drops the row at `from` where the row at `to` stands: a header moves its
    // category among the others, a product moves inside its own category.
    Move drop(int from, int to);

    static QString metaLine(const CatalogProduct &product);

private:
    struct Row
    {
        Kind kind;
        int category;
        int product;
        qint64 id = 0; // the category's or the product's: what the row shows
    };
    QList<Row> buildRows() const;
    void rebuild();

    QList<CatalogCategory> m_categories;
    QList<Row> m_rows;
    bool m_withAddRows = false;
};
