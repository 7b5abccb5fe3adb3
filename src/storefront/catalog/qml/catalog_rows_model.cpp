/*
 * Flattens the categories into one list of rows and answers a view's questions about them. A row
 * holds only positions into m_categories, which data() follows on each read, so the two lists have
 * to match. setCategories() stores a new copy and has rebuild() work out the smallest middle
 * stretch to replace, while drop() reorders that copy in place. drop() also returns the new order
 * of ids, which the caller has to send on, because nothing is saved here.
 */
#include "catalog_rows_model.h"

#include "kit/money.h"
#include "kit/reorder.h"

CatalogRowsModel::CatalogRowsModel(QObject *parent) : QAbstractListModel(parent) {}

int CatalogRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has children only under the invalid root index; any row asked for its own
    // children answers 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> CatalogRowsModel::roleNames() const
{
    // QML delegates read these names, so renaming one breaks the bindings that use it. The map
    // replaces the default roles of the base class instead of adding to them.
    return {{KindRole, "kind"},           {CategoryIdRole, "categoryId"},
            {ProductIdRole, "productId"}, {NameRole, "name"},
            {CountRole, "count"},         {MetaRole, "meta"},
            {PriceRole, "price"},         {FullPriceRole, "fullPrice"},
            {ImageRole, "image"},         {AvailableRole, "available"},
            {FirstRole, "first"}};
}

QString CatalogRowsModel::metaLine(const CatalogProduct &product)
{
    QStringList parts;
    // An absent and an empty description are both skipped, so the line never starts with a bare
    // separator.
    if (product.description && !product.description->isEmpty()) {
        parts.append(*product.description);
    }
    if (product.serving) {
        parts.append(QStringLiteral("Serve %1").arg(*product.serving));
    }
    if (!product.tags.isEmpty()) {
        parts.append(QStringLiteral("%1 selo(s)").arg(product.tags.size()));
    }
    if (product.suggested) {
        parts.append(QStringLiteral("Sugerido no carrinho"));
    }
    if (!product.optionGroups.isEmpty()) {
        parts.append(QStringLiteral("%1 complemento(s)").arg(product.optionGroups.size()));
    }
    // Only the parts that apply are joined: a description "Massa", a serving of 2 and three tags
    // give "Massa · Serve 2 · 3 selo(s)". With none of them the result is an empty string.
    return parts.join(QStringLiteral(" · "));
}

QVariant CatalogRowsModel::data(const QModelIndex &index, int role) const
{
    // The check exists in debug builds only; callers must pass a valid index of this model, since
    // the row is used unchecked below.
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const Row &row = m_rows.at(index.row());
    const CatalogCategory &category = m_categories.at(row.category);
    // These roles depend on the category alone, so they are answered for every kind of row before
    // any product is looked up.
    switch (role) {
    case KindRole:
        return row.kind;
    case CategoryIdRole:
        return category.id;
    case CountRole:
        return int(category.items.size());
    default:
        break;
    }
    // Headers and bands carry -1 as their product, so this block has to return in every case
    // before items.at() below is reached.
    if (row.kind != Product) {
        // Headers and bands answer the product roles with empty values.
        switch (role) {
        case NameRole:
            return row.kind == Header ? category.name : QString();
        case ProductIdRole:
            return -1;
        case AvailableRole:
            return true;
        case FirstRole:
            return false;
        case MetaRole:
        case PriceRole:
        case FullPriceRole:
        case ImageRole:
            return QString();
        default:
            return {};
        }
    }
    const CatalogProduct &product = category.items.at(row.product);
    switch (role) {
    case ProductIdRole:
        return product.id;
    case NameRole:
        return product.name;
    case MetaRole:
        return metaLine(product);
    case PriceRole:
        return Money::format(product.priceCents);
    case FullPriceRole:
        // The dereference relies on onPromotion() being true only when an original price is set.
        return product.onPromotion() ? Money::format(*product.originalPriceCents) : QString();
    case ImageRole:
        return product.imageUrl.value_or(QString());
    case AvailableRole:
        return product.isAvailable();
    case FirstRole:
        return row.product == 0;
    default:
        return {};
    }
}

// Lists the rows in display order. Two categories with two and zero products give header, product,
// product, band, header, band with the add rows on, and four rows with them off.
QList<CatalogRowsModel::Row> CatalogRowsModel::buildRows() const
{
    QList<Row> rows;
    for (int c = 0; c < m_categories.size(); ++c) {
        const CatalogCategory &category = m_categories.at(c);
        // Header and band both carry the category's id, so an id identifies a row only together
        // with its kind; rebuild() compares both.
        rows.append({Header, c, -1, category.id});
        for (int p = 0; p < category.items.size(); ++p) {
            rows.append({Product, c, p, category.items.at(p).id});
        }
        if (m_withAddRows) {
            rows.append({AddProduct, c, -1, category.id});
        }
    }
    return rows;
}

// Counts the equal rows at the start (head) and at the end (tail) and replaces what lies between.
// From header, 1, 2, 3 to header, 1, 4, 3, head is 2 and tail is 1, so row 2 is removed and a new
// row 2 inserted.
void CatalogRowsModel::rebuild()
{
    QList<Row> rows = buildRows();
    // The rows that stay the same at both ends are kept; only those between
    // them are removed and inserted, so that a saved product or a new
    // category leaves the list where the user was.
    const auto same = [](const Row &a, const Row &b) { return a.kind == b.kind && a.id == b.id; };
    const int oldCount = int(m_rows.size());
    const int newCount = int(rows.size());
    int head = 0;
    while (head < oldCount && head < newCount && same(m_rows.at(head), rows.at(head))) {
        ++head;
    }
    int tail = 0;
    // The tail may only use rows that head left over, otherwise a row could be counted twice. For
    // an unchanged list head takes every row, tail stays 0 and nothing is removed or inserted.
    while (tail < oldCount - head && tail < newCount - head &&
           same(m_rows.at(oldCount - 1 - tail), rows.at(newCount - 1 - tail))) {
        ++tail;
    }
    // The kept rows with their new places, for views that read them in between.
    const QList<Row> kept = rows.mid(0, head) + rows.mid(newCount - tail);
    // Qt takes the last row of a range as inclusive, hence the -1, and an empty range must not be
    // announced at all.
    if (oldCount - tail > head) {
        beginRemoveRows({}, head, oldCount - tail - 1);
        m_rows = kept;
        endRemoveRows();
    } else {
        // No row goes away, yet the kept ones still need their new category and product positions.
        m_rows = kept;
    }
    if (newCount - tail > head) {
        beginInsertRows({}, head, newCount - tail - 1);
        m_rows = rows;
        endInsertRows();
    }
    // The rows kept may show new values or sit at new places in the catalog.
    m_rows = std::move(rows);
    // index(0) would be invalid in an empty list. No roles are named in the signal, so views read
    // all of them again.
    if (!m_rows.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    }
}

void CatalogRowsModel::setCategories(const QList<CatalogCategory> &categories, bool withAddRows)
{
    // Both members must be set before rebuild(), which reads them through buildRows(). The given
    // list replaces the working copy whole, including any order a drag gave it.
    m_categories = categories;
    m_withAddRows = withAddRows;
    rebuild();
}

// Changes the working copy and reports what moved. A drop that is out of range, onto itself or not
// allowed returns a Move with What::None and leaves the rows untouched.
CatalogRowsModel::Move CatalogRowsModel::drop(int from, int to)
{
    Move move;
    if (from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size() || from == to) {
        return move;
    }
    const Row source = m_rows.at(from);
    const Row target = m_rows.at(to);
    if (source.kind == Header) {
        // Any row of another category serves as the target: a header of category 0 dropped on a
        // product of category 2 moves from 0 to 2. Its own products and band count as no move.
        if (target.category == source.category) {
            return move;
        }
        m_categories = reorder::moveItem(m_categories, source.category, target.category);
        move.what = Move::What::Categories;
        for (const CatalogCategory &category : m_categories) {
            move.ids.append(category.id);
        }
    } else if (source.kind == Product) {
        // A product cannot change category by dragging.
        if (target.category != source.category) {
            return move;
        }
        CatalogCategory &category = m_categories[source.category];
        const int last = int(category.items.size()) - 1;
        // The header stands for the first place and the band for the last: with four products, a
        // drop on the band gives place 3.
        const int place = target.kind == Header ? 0 : target.kind == AddProduct ? last : target.product;
        // This catches the first product dropped on its own header and the last one dropped on its
        // band.
        if (place == source.product) {
            return move;
        }
        category.items = reorder::moveItem(category.items, source.product, place);
        move.what = Move::What::Products;
        move.categoryId = category.id;
        for (const CatalogProduct &product : category.items) {
            move.ids.append(product.id);
        }
    } else {
        return move;
    }
    // The rows keep their shape when products move; categories change it.
    if (source.kind == Product) {
        // data() finds products by position, so the same rows now show the reordered products and
        // no row has to be inserted or removed.
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    } else {
        beginResetModel();
        m_rows = buildRows();
        endResetModel();
    }
    return move;
}
