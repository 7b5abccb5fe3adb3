/*
 * Turns the UI port's toast requests into list rows for QML, each with its own timer. show() gives
 * the row a fresh key, and the timer closes it by that key, since row numbers shift as earlier
 * toasts go. Removals all pass through removeRow(), which also disposes of the timer.
 */
#include "kit/qml/toast_list_model.h"

#include "kit/qml/qml_ui_port.h"

#include <QTimer>

ToastListModel::ToastListModel(QObject *parent) : QAbstractListModel(parent)
{
    connect(QmlUiPort::instance(), &QmlUiPort::toastRequested, this, &ToastListModel::show);
}

int ToastListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : count();
}

QVariant ToastListModel::data(const QModelIndex &index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return row.kind;
    case TitleRole:
        return row.title;
    case DescriptionRole:
        return row.description;
    case ToastIdRole:
        return row.id;
    case KeyRole:
        return row.key;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastListModel::roleNames() const
{
    return {{KindRole, "kind"},
            {TitleRole, "title"},
            {DescriptionRole, "description"},
            {ToastIdRole, "toastId"},
            {KeyRole, "key"}};
}

void ToastListModel::setDuration(int ms)
{
    if (ms == m_duration)
        return;
    // Timers already running keep the duration they started with.
    m_duration = ms;
    Q_EMIT durationChanged();
}

void ToastListModel::show(const QString &kind, const QString &title, const QString &description,
                          const QString &id)
{
    if (!id.isEmpty()) {
        // Walks backwards so that removing row i leaves the indices still to be visited unchanged.
        for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
            if (m_rows.at(i).id == id)
                removeRow(i);
        }
    }
    const int key = m_nextKey++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    // With keys 1, 2 and 3 on screen, closing 1 moves 3 from row 2 to row 1, and close(3) still
    // finds it.
    connect(timer, &QTimer::timeout, this, [this, key] { close(key); });
    timer->start(m_duration);

    const auto row = static_cast<int>(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append({key, kind, title, description, id, timer});
    endInsertRows();
    Q_EMIT countChanged();
}

void ToastListModel::close(int key)
{
    // An unknown key does nothing, as when a toast was replaced before its timeout was handled.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).key == key) {
            removeRow(i);
            return;
        }
    }
}

void ToastListModel::removeRow(qsizetype row)
{
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
    QTimer *timer = m_rows.takeAt(row).timer;
    endRemoveRows();
    // This may run inside the timer's own timeout signal, where a plain delete would destroy the
    // sender in mid-emission.
    timer->deleteLater();
    Q_EMIT countChanged();
}
