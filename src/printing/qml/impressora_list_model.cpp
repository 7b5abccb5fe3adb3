/*
 * Offers the printers to QML as a flat list and, when a new list arrives, announces just the
 * stretch that differs. setRows() finds that stretch by matching equal rows from both ends, so
 * views can keep what lies outside it.
 */
#include "impressora_list_model.h"

ImpressoraListModel::ImpressoraListModel(QObject *parent) : QAbstractListModel(parent) {}

int ImpressoraListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ImpressoraListModel::data(const QModelIndex &index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const Impressora &row = m_rows.at(index.row());
    switch (role) {
    case DescriptionRole:
        return row.description();
    case NameRole:
        return row.printer.name;
    case UrlRole:
        return row.printer.url;
    case PageFormatRole:
        return PageFormats::name(row.pageFormat);
    case CopiesRole:
        return row.copies;
    default:
        return {};
    }
}

QHash<int, QByteArray> ImpressoraListModel::roleNames() const
{
    return {{DescriptionRole, "description"},
            {NameRole, "name"},
            {UrlRole, "url"},
            {PageFormatRole, "pageFormat"},
            {CopiesRole, "copies"}};
}

void ImpressoraListModel::setRows(const QList<Impressora> &rows)
{
    // The rows before and after the change stay; the ones between go or come.
    qsizetype prefix = 0;
    while (prefix < m_rows.size() && prefix < rows.size() && m_rows[prefix] == rows[prefix])
        ++prefix;
    // Counted only over rows the prefix left, so no row is matched twice: from [A, A] to [A]
    // prefix is 1, suffix stays 0 and row 1 is removed. From [A, B, C] to [A, C] both are 1 and B
    // goes.
    qsizetype suffix = 0;
    while (suffix < m_rows.size() - prefix && suffix < rows.size() - prefix &&
           m_rows[m_rows.size() - 1 - suffix] == rows[rows.size() - 1 - suffix])
        ++suffix;
    const int oldEnd = int(m_rows.size() - suffix);
    const int newEnd = int(rows.size() - suffix);
    const int first = int(prefix);

    // With equal lengths the stretch is updated in place; identical lists leave it empty and emit
    // nothing.
    if (oldEnd - first == newEnd - first) {
        m_rows = rows;
        if (newEnd > first)
            Q_EMIT dataChanged(index(first), index(newEnd - 1));
        return;
    }
    if (oldEnd > first) {
        beginRemoveRows({}, first, oldEnd - 1);
        m_rows.remove(first, oldEnd - first);
        endRemoveRows();
    }
    if (newEnd > first) {
        beginInsertRows({}, first, newEnd - 1);
        // What remains is the shared start and end, so the new rows open up at first and take the
        // same indexes as in rows.
        m_rows.insert(first, newEnd - first, Impressora{});
        for (int i = first; i < newEnd; ++i)
            m_rows[i] = rows[i];
        endInsertRows();
    }
}
