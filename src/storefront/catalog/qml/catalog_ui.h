#pragma once

#include "catalog_rows_model.h"
#include "option_group_editor.h"
#include "option_group_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class CatalogController;
class StoreController;
class QQmlEngine;
class QJSEngine;

// What the "Cardápio" page reads and calls: the catalog as the two tabs
// show it, the forms' starting values and their saves, the option group
// editor, and whether the user may edit. The store's link and its setup
// notice come from the store settings that StoreController holds.
class CatalogUi : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool canEdit READ canEdit NOTIFY permissionChanged)
    Q_PROPERTY(bool skeleton READ skeleton NOTIFY catalogChanged)
    Q_PROPERTY(bool hasCategories READ hasCategories NOTIFY catalogChanged)
    Q_PROPERTY(QString title READ title NOTIFY catalogChanged)
    Q_PROPERTY(QString storefrontUrl READ storefrontUrl NOTIFY noticeChanged)
    Q_PROPERTY(QString suggestionsText READ suggestionsText NOTIFY catalogChanged)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeChanged)
    Q_PROPERTY(CatalogRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(OptionGroupListModel *groups READ groups CONSTANT)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY catalogChanged)
    Q_PROPERTY(OptionGroupEditor *editor READ editor CONSTANT)
    Q_PROPERTY(QStringList tagValues READ tagValues NOTIFY catalogChanged)
    Q_PROPERTY(QStringList tagLabels READ tagLabels NOTIFY catalogChanged)
    // One map per option group: id, name, rule, options (names joined).
    Q_PROPERTY(QVariantList groupChoices READ groupChoices NOTIFY catalogChanged)
    // One map per schedule: id, name; for the schedule picker.
    Q_PROPERTY(QVariantList availabilities READ availabilities NOTIFY catalogChanged)

public:
    CatalogUi(CatalogController *controller, StoreController *store, QObject *parent = nullptr);
    static CatalogUi *create(QQmlEngine *engine, QJSEngine *);
    // The catalog page in the page registry.
    static void registerPages();

    bool canEdit() const;
    bool skeleton() const;
    bool hasCategories() const;
    QString title() const;
    QString storefrontUrl() const;
    QString suggestionsText() const;
    QString noticeText() const;
    CatalogRowsModel *rows() { return &m_rows; }
    OptionGroupListModel *groups() { return &m_groups; }
    int groupCount() const { return int(m_groups.groups().size()); }
    OptionGroupEditor *editor() { return &m_editor; }
    QStringList tagValues() const;
    QStringList tagLabels() const;
    QVariantList groupChoices() const;
    QVariantList availabilities() const;

    Q_INVOKABLE void pageOpened();
    Q_INVOKABLE void openStoreSettings();
    // A drag ended: the row at `from` was dropped on the row at `to`.
    Q_INVOKABLE void dropRow(int from, int to);
    Q_INVOKABLE void toggleProduct(double productId);
    Q_INVOKABLE void deleteProduct(double productId);
    Q_INVOKABLE void deleteCategory(double categoryId);

    // The forms' starting values; an id of -1 is a new record.
    Q_INVOKABLE QVariantMap categoryForm(double categoryId) const;
    Q_INVOKABLE void saveCategory(double categoryId, const QString &name, const QString &description,
                                  double availabilityId);
    Q_INVOKABLE QVariantMap productForm(double productId) const;
    // The form's map: categoryId, name, description, price, fullPrice, groupIds,
    // tags, serving, suggested, availabilityId (-1 none), removeImage,
    // imageLink, imageFile (a local file URL, or empty).
    Q_INVOKABLE void saveProduct(double productId, const QVariantMap &form);

    Q_INVOKABLE void newGroup();
    Q_INVOKABLE void selectGroup(int index);
    Q_INVOKABLE void duplicateGroup(int index);
    Q_INVOKABLE void closeGroup();
    Q_INVOKABLE void saveGroup();
    Q_INVOKABLE void deleteGroup();

Q_SIGNALS:
    void permissionChanged();
    void catalogChanged();
    void noticeChanged();
    // A form's save ended; the form closes itself on success.
    void categorySaved(bool ok);
    void productSaved(bool ok);

private:
    void catalogReplaced();
    void showGroup(std::optional<CatalogOptionGroup> group);
    std::optional<CatalogProduct> findProduct(qint64 id) const;
    std::optional<CatalogCategory> findCategory(qint64 id) const;
    QCoro::Task<> runDeleteProduct(CatalogProduct product);
    QCoro::Task<> runDeleteCategory(qint64 id, QString name, qsizetype count);
    QCoro::Task<> runSaveCategory(QString name, QString description, std::optional<qint64> availability,
                                  std::optional<qint64> id);
    QCoro::Task<> runSaveProduct(WriteForm form, std::optional<QByteArray> bytes, std::optional<QString> name,
                                 std::optional<qint64> id);
    QCoro::Task<> runToggle(CatalogProduct product);
    QCoro::Task<> runSaveGroup(CatalogOptionGroup group);
    QCoro::Task<> runDeleteGroup(qint64 id, QString name, qint64 usedIn);

    CatalogController *m_controller;
    StoreController *m_store;
    CatalogRowsModel m_rows;
    OptionGroupListModel m_groups;
    OptionGroupEditor m_editor;
};
