#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QTimer;

// The toasts on screen, fed by the UI port: each one closes after `duration`, and a toast
// with an id closes the one showing with the same id.
class ToastListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    enum Role
    {
        KindRole = Qt::UserRole + 1,
        TitleRole,
        DescriptionRole,
        ToastIdRole,
        KeyRole
    };
    Q_ENUM(Role)

    // Listens to the application's port (QmlUiPort) unless told otherwise.
    explicit ToastListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_rows.size()); }
    int duration() const { return m_duration; }
    void setDuration(int ms);

    Q_INVOKABLE void show(const QString &kind, const QString &title, const QString &description,
                          const QString &id);
    // Closes the toast with that key (the KeyRole value), e.g. when it is clicked away.
    Q_INVOKABLE void close(int key);

Q_SIGNALS:
    void countChanged();
    void durationChanged();

private:
    struct Row
    {
        int key;
        QString kind;
        QString title;
        QString description;
        QString id;
        QTimer *timer;
    };

    void removeRow(qsizetype row);

    QList<Row> m_rows;
    int m_nextKey = 1;
    int m_duration = 6000;
};
