#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The side bar's entries for the signed-in user: pages by permission, the
// reports group, the printers and the support link.
class SideBarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lido pela moldura")

public:
    enum Role
    {
        LabelRole = Qt::UserRole + 1,
        IconRole,
        PageRole,
        KindRole,
        MarkedRole,
        ErrorMarkRole,
        ShortcutRole
    };
    Q_ENUM(Role)

    enum class Kind
    {
        Entry,
        Group,
        Child,
        Support
    };

    struct Row
    {
        QString label;
        QString icon;
        int page = -1;
        Kind kind = Kind::Entry;
        bool marked = false;
        bool errorMark = false;

        bool operator==(const Row &) const = default;
    };

    explicit SideBarModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What a tap does: navigate, toggle the group or open the support page.
    Q_INVOKABLE void activate(int row);
    // Ctrl+1…9: the entry at that place among the top-level rows, counted from 1; the
    // reports group opens and shows its first page. False when there is none.
    Q_INVOKABLE bool activateNumber(int number);
    // The top-level row a number reaches, or -1.
    int rowOfNumber(int number) const;
    bool reportsOpen() const { return m_reportsOpen; }

    // The rows for the current state, as the side bar shows them.
    static QList<Row> build(bool reportsOpen);
    const QList<Row> &rows() const { return m_rows; }

private:
    void refresh();

    QList<Row> m_rows;
    bool m_reportsOpen = false;
};
