/*
 * Holds one option group while it is edited in QML, as a list model with one row per option beside
 * the group's name and choice limits. load() brings a group in, the setters and invokables change
 * the working fields, and commit() checks them and hands back the edited group, or nothing. The
 * working values sit in their own members next to m_group, which ruleLabel() and description()
 * read directly. The two notify signals follow that split: groupChanged for the loaded group,
 * stateChanged for the fields being edited.
 */
#pragma once

#include "storefront/catalog/catalog_records.h"

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The option group editor's state: the group it was loaded from, the name,
// the rules and one row per option (the rows are the model). Also the
// read-only view's lines of the same group.
class OptionGroupEditor : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The editor comes from CatalogUi")

    Q_PROPERTY(bool shown READ shown NOTIFY groupChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY groupChanged)
    Q_PROPERTY(int revision READ revision NOTIFY groupChanged)
    Q_PROPERTY(QString title READ title NOTIFY groupChanged)
    Q_PROPERTY(QString usedInNotice READ usedInNotice NOTIFY groupChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY stateChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY stateChanged)
    Q_PROPERTY(bool required READ required WRITE setRequired NOTIFY stateChanged)
    Q_PROPERTY(int minimum READ minimum NOTIFY stateChanged)
    Q_PROPERTY(int maximum READ maximum NOTIFY stateChanged)
    Q_PROPERTY(QString maximumText READ maximumText NOTIFY stateChanged)
    Q_PROPERTY(bool minDownEnabled READ minDownEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool minUpEnabled READ minUpEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool maxDownEnabled READ maxDownEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool maxUpEnabled READ maxUpEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool showMaxColumn READ showMaxColumn NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    // The read-only view.
    Q_PROPERTY(QString ruleLabel READ ruleLabel NOTIFY groupChanged)
    Q_PROPERTY(QString description READ description NOTIFY groupChanged)
    Q_PROPERTY(QVariantList viewLines READ viewLines NOTIFY groupChanged)
    Q_PROPERTY(bool viewWithImages READ viewWithImages NOTIFY groupChanged)

public:
    enum Role
    {
        // Custom roles start above Qt::UserRole because Qt keeps the lower numbers for its own
        // roles, such as display and edit.
        NameRole = Qt::UserRole + 1,
        NameErrorRole,
        PriceRole,
        MaxRole,
        ImageRole,
        HasImageRole,
    };
    Q_ENUM(Role)

    explicit OptionGroupEditor(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A different group starts a fresh editor; none hides it.
    void load(std::optional<CatalogOptionGroup> group);
    // The reference points at the editor's own member, so copy the group if it has to survive the
    // next load().
    const std::optional<CatalogOptionGroup> &group() const { return m_group; }

    bool shown() const { return m_group.has_value(); }
    // True only when a group is loaded and carries an id; a group still without one is shown but
    // not saved.
    bool saved() const { return m_group && m_group->id; }
    int revision() const { return m_revision; }
    QString title() const;
    QString usedInNotice() const;
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString nameError() const { return m_nameError; }
    bool required() const { return m_required; }
    void setRequired(bool on);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    QString maximumText() const;
    // The step down stops at 1: a minimum of 2 can still go down, while 1 and 0 cannot.
    bool minDownEnabled() const { return m_min > 1; }
    // The minimum may not pass the maximum: at 2 and 2 this is off until the maximum is raised.
    bool minUpEnabled() const { return m_min < m_max; }
    // The floor depends on the rule. With a minimum and a maximum of 2, a required group cannot go
    // lower, while an optional one can, down to 0.
    bool maxDownEnabled() const { return m_max > (m_required ? m_min : 0); }
    bool maxUpEnabled() const { return m_max < 99; }
    // With one choice allowed in the whole group, a maximum per option has nothing left to limit.
    // Any other maximum, 0 included, shows the column.
    bool showMaxColumn() const { return m_max != 1; }
    int count() const { return int(m_rows.size()); }
    QString ruleLabel() const { return m_group ? m_group->ruleLabel() : QString(); }
    // No group and a group without a description both give an empty string, so QML needs shown to
    // tell them apart.
    QString description() const { return m_group ? m_group->description.value_or(QString()) : QString(); }
    QVariantList viewLines() const;
    bool viewWithImages() const;

    Q_INVOKABLE void stepMinimum(int delta);
    Q_INVOKABLE void stepMaximum(int delta);
    Q_INVOKABLE void addOption();
    Q_INVOKABLE void removeOption(int row);
    Q_INVOKABLE void moveOption(int from, int to);
    Q_INVOKABLE void setOptionName(int row, const QString &text);
    Q_INVOKABLE void setOptionPrice(int row, const QString &text);
    Q_INVOKABLE void setOptionMax(int row, const QString &text);
    // A picked file becomes the option's pending image; false when it cannot be read.
    Q_INVOKABLE bool pickOptionImage(int row, const QUrl &file);
    Q_INVOKABLE void removeOptionImage(int row);

    // Checks the fields (their messages show) and writes the edited values
    // into the group; none when a field is refused.
    std::optional<CatalogOptionGroup> commit();

Q_SIGNALS:
    void groupChanged();
    void stateChanged();

private:
    // One option as a record beside its editable text. Price and maximum are strings, like the
    // arguments of their setters, so a row can hold input that is not a valid number yet.
    struct Row
    {
        CatalogOption option;
        QString name;
        QString price;
        QString max;
        QString nameError;
        QString pendingPreview; // the picked file, shown before it is sent
    };
    void rowChanged(int row);

    // Empty means that no group is being edited, and shown() is then false.
    std::optional<CatalogOptionGroup> m_group;
    QList<Row> m_rows;
    QString m_name;
    // Concerns the group's own name; each row has a separate nameError for its option.
    QString m_nameError;
    // The starting values describe an optional group with at most one choice: minimum 0 and
    // maximum 1 leave the step up of the minimum enabled, its step down disabled and the maximum
    // column hidden.
    bool m_required = false;
    int m_min = 0;
    int m_max = 1;
    int m_revision = 0;
};
