/*
 * Connects the QML page to the catalog and store controllers. Getters read the controllers'
 * current values on each call, and the change signals tell QML when to read again.
 * catalogReplaced() passes each new catalog, together with the user's edit right, to the row and
 * group models. Calls that change the catalog check canEdit() first and then start a coroutine,
 * whose outcome shows up as a signal, a closed group editor or a new catalog. Group edits live in
 * m_editor until saveGroup() commits them.
 */
#include "catalog_ui.h"

#include "accounts/current_user.h"
#include "core/navigation_port.h"
#include "core/ui_port.h"
#include "qml_singletons.h"
#include "store_controller.h"
#include "storefront/catalog/catalog_controller.h"
#include "team/page_registry.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>

namespace {

// With nobody signed in every permission is refused.
bool userCan(Permissao permission)
{
    const auto &user = currentUser().value();
    return user && user->pode(permission);
}

// QML passes ids as doubles and uses a negative number for "none": -1 gives nullopt, while 0 and
// 42 are kept as ids.
std::optional<qint64> idOrNone(double value)
{
    return value < 0 ? std::nullopt : std::optional<qint64>(qint64(value));
}

// An empty QVariant reaches QML as undefined, which a script can tell apart from an id of 0.
QVariant orUndefined(const std::optional<qint64> &value)
{
    return value ? QVariant(double(*value)) : QVariant();
}

} // namespace

// Both controllers are kept as plain pointers and never deleted here, so they must outlive this
// object.
CatalogUi::CatalogUi(CatalogController *controller, StoreController *store, QObject *parent)
    : QObject(parent), m_controller(controller), m_store(store)
{
    connect(&m_controller->catalog(), &ObservableNotifier::changed, this, &CatalogUi::catalogReplaced);
    connect(m_controller, &CatalogController::catalogLoadingChanged, this, &CatalogUi::catalogChanged);
    connect(m_store, &StoreController::settingsChanged, this, &CatalogUi::noticeChanged);
    // A change of user can change the edit right, and with it the "add product" bands, so the rows
    // are built again along with the two permission-dependent signals.
    connect(&currentUser(), &ObservableNotifier::changed, this, [this] {
        catalogReplaced();
        Q_EMIT permissionChanged();
        Q_EMIT noticeChanged();
    });
    // A catalog may already be loaded by now, and its change signal would not come again for this
    // object.
    catalogReplaced();
}

// The QML engine calls this factory for the singleton, because the constructor needs controllers
// that the engine cannot supply.
CatalogUi *CatalogUi::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlSingletons::take<CatalogUi>(engine);
}

void CatalogUi::registerPages()
{
    PageRegistry::registerPage(
        PageRegistry::entry(PagesEnum::catalog, QStringLiteral("Cardápio"), QStringLiteral("clipboard-alt"),
                            QStringLiteral("Catalog/CatalogScreen.qml"), 30, Permissao::verCardapio));
}

// Editing is a separate right from verCardapio, the one registerPages() passes for the page.
bool CatalogUi::canEdit() const
{
    return userCan(Permissao::editarCardapio);
}

bool CatalogUi::skeleton() const
{
    // True only while loading with nothing to show yet; a reload keeps the present catalog on
    // screen. This is why the constructor also forwards catalogLoadingChanged as catalogChanged.
    return m_controller->catalogLoading() && !m_controller->catalog().value();
}

bool CatalogUi::hasCategories() const
{
    // False both before a catalog arrives and for an empty one; skeleton() tells the first load
    // apart.
    const auto &catalog = m_controller->catalog().value();
    return catalog && !catalog->categories.isEmpty();
}

QString CatalogUi::title() const
{
    const auto &catalog = m_controller->catalog().value();
    return catalog ? catalog->merchant.name : QStringLiteral("Cardápio");
}

QString CatalogUi::storefrontUrl() const
{
    const auto &store = m_store->storeSettings();
    return store ? store->storefrontUrl() : QString();
}

QString CatalogUi::suggestionsText() const
{
    const auto &catalog = m_controller->catalog().value();
    if (!catalog) {
        return {};
    }
    // Counts over allProducts() rather than the visible rows. No suggestion gives an empty text,
    // one gives the singular sentence and more give the plural with the number.
    qsizetype count = 0;
    for (const CatalogProduct &product : catalog->allProducts()) {
        count += product.suggested ? 1 : 0;
    }
    if (count == 0) {
        return {};
    }
    if (count == 1) {
        return QStringLiteral(
            "1 produto sugerido no carrinho. O cardápio mostra até 3 por vez, na ordem desta lista.");
    }
    return QStringLiteral(
               "%1 produtos sugeridos no carrinho. O cardápio mostra 3 por vez, na ordem desta lista.")
        .arg(count);
}

QString CatalogUi::noticeText() const
{
    // Read from the store settings' activation checklist.
    const auto &store = m_store->storeSettings();
    // The notice needs loaded settings, an activation checklist in them and a user who may
    // configure the store; if one is missing the text is empty. Since the last condition depends
    // on the user, the constructor emits noticeChanged on a change of user too.
    if (!store || !store->activation || !userCan(Permissao::configurarLoja)) {
        return {};
    }
    const Activation &activation = *store->activation;
    if (!activation.shouldShow()) {
        return {};
    }
    // A published store that can publish lists what is still pending, by label if it is a single
    // item: one step labelled "Logo" gives "Falta 1 item para completar sua loja: Logo." Any other
    // state gets the general sentence below.
    if (activation.published && activation.canPublish) {
        const QList<ActivationStep> pending = activation.pending();
        return pending.size() == 1
                   ? QStringLiteral("Falta 1 item para completar sua loja: %1.").arg(pending.first().label)
                   : QStringLiteral("Faltam %1 itens para completar sua loja.").arg(pending.size());
    }
    return QStringLiteral("Falta configurar a loja para o cardápio funcionar.");
}

QStringList CatalogUi::tagValues() const
{
    const auto &catalog = m_controller->catalog().value();
    return catalog ? catalog->tags.values() : QStringList();
}

// Walks the same values() as tagValues(), so the label at a position belongs to the value at that
// position. Keep the two in step.
QStringList CatalogUi::tagLabels() const
{
    QStringList labels;
    const auto &catalog = m_controller->catalog().value();
    if (catalog) {
        for (const QString &value : catalog->tags.values()) {
            labels.append(catalog->tags.label(value));
        }
    }
    return labels;
}

QVariantList CatalogUi::groupChoices() const
{
    QVariantList list;
    const auto &catalog = m_controller->catalog().value();
    if (!catalog) {
        return list;
    }
    for (const CatalogOptionGroup &group : catalog->optionGroups) {
        QStringList names;
        for (const CatalogOption &option : group.options) {
            names.append(option.name);
        }
        // The id is undefined for a group that has none, so QML should test for it before using it
        // as a number.
        list.append(QVariantMap{{QStringLiteral("id"), orUndefined(group.id)},
                                {QStringLiteral("name"), group.name},
                                {QStringLiteral("rule"), group.ruleLabel()},
                                {QStringLiteral("options"), names.join(QStringLiteral(" · "))}});
    }
    return list;
}

QVariantList CatalogUi::availabilities() const
{
    QVariantList list;
    const auto &catalog = m_controller->catalog().value();
    if (!catalog) {
        return list;
    }
    for (const CatalogAvailability &availability : catalog->availabilities) {
        list.append(QVariantMap{{QStringLiteral("id"), orUndefined(availability.id)},
                                {QStringLiteral("name"), availability.name}});
    }
    return list;
}

// Runs on a new catalog, on a change of user and once at construction. The models are filled
// before the signal, because groupCount() reads m_groups when QML reacts to catalogChanged.
void CatalogUi::catalogReplaced()
{
    const auto &catalog = m_controller->catalog().value();
    m_rows.setCategories(catalog ? catalog->categories : QList<CatalogCategory>(), canEdit());
    m_groups.setGroups(catalog ? catalog->optionGroups : QList<CatalogOptionGroup>());
    // The group editor closes only when the catalog goes away. A mere reload leaves it open, so
    // text being typed is not lost.
    if (!catalog) {
        showGroup(std::nullopt);
    }
    Q_EMIT catalogChanged();
}

void CatalogUi::pageOpened()
{
    m_store->pageOpened(); // the settings, unless they are here or loading
    // The returned value is not used; the page updates through the changed signal connected in the
    // constructor.
    auto catalog = m_controller->doGetCatalog();
}

void CatalogUi::openStoreSettings()
{
    // The port's function may be unset, in which case the call does nothing.
    if (navigationPort().toPage) {
        navigationPort().toPage(PagesEnum::storeSettings);
    }
}

void CatalogUi::dropRow(int from, int to)
{
    if (!canEdit()) {
        return;
    }
    // The model takes the new order first, so the list already shows it when the request starts.
    // The request carries the complete list of ids, not just the moved one, and What::None sends
    // nothing.
    const CatalogRowsModel::Move move = m_rows.drop(from, to);
    if (move.what == CatalogRowsModel::Move::What::Categories) {
        auto request = m_controller->doReorderCategories(move.ids);
    } else if (move.what == CatalogRowsModel::Move::What::Products) {
        auto request = m_controller->doReorderProducts(move.categoryId, move.ids);
    }
}

// Returns a copy, so that a caller can hold on to the product while the catalog is replaced. An
// unknown id, such as the -1 of a new record, gives nullopt.
std::optional<CatalogProduct> CatalogUi::findProduct(qint64 id) const
{
    const auto &catalog = m_controller->catalog().value();
    if (catalog) {
        for (const CatalogProduct &product : catalog->allProducts()) {
            if (product.id == id) {
                return product;
            }
        }
    }
    return std::nullopt;
}

std::optional<CatalogCategory> CatalogUi::findCategory(qint64 id) const
{
    // Searches the rows model's working copy, not the controller's catalog. A drag may have
    // changed the order there, which does not matter for a search by id.
    for (const CatalogCategory &category : m_rows.categories()) {
        if (category.id == id) {
            return category;
        }
    }
    return std::nullopt;
}

// The product is taken by value because the coroutine outlives toggleProduct(), whose local
// variable a reference would point to. The run functions below take their arguments by value for
// the same reason.
QCoro::Task<> CatalogUi::runToggle(CatalogProduct product)
{
    try {
        co_await m_controller->doToggleProduct(product);
    } catch (const std::exception &) {
        // Already reported; the list stays as it was.
    }
}

void CatalogUi::toggleProduct(double productId)
{
    const std::optional<CatalogProduct> product = findProduct(qint64(productId));
    if (product && canEdit()) {
        // A QCoro task starts at once and goes on after its Task object is destroyed, so leaving
        // this function does not cancel the request.
        auto running = runToggle(*product);
    }
}

QCoro::Task<> CatalogUi::runDeleteProduct(CatalogProduct product)
{
    const QString message = QStringLiteral("O produto \"%1\" será excluído do cardápio.").arg(product.name);
    // The coroutine waits here for the user. The answer is optional, and a missing one counts as a
    // no, so only an explicit yes deletes.
    const std::optional<bool> confirmed = co_await uiPort().confirm(QStringLiteral("Excluir"), message,
                                                                    QStringLiteral("Excluir produto"), true);
    if (confirmed.value_or(false)) {
        co_await m_controller->doDeleteProduct(product);
    }
}

void CatalogUi::deleteProduct(double productId)
{
    const std::optional<CatalogProduct> product = findProduct(qint64(productId));
    if (product && canEdit()) {
        auto running = runDeleteProduct(*product);
    }
}

// Receives the values read before the dialog opened, so a catalog that arrives meanwhile does not
// change what the message says or which id is deleted. The count serves the message only: 0 picks
// the sentence without products.
QCoro::Task<> CatalogUi::runDeleteCategory(qint64 id, QString name, qsizetype count)
{
    const QString message =
        count > 0 ? QStringLiteral("A categoria \"%1\" e os %2 produto(s) dela serão excluídos.")
                        .arg(name)
                        .arg(count)
                  : QStringLiteral("A categoria \"%1\" será excluída.").arg(name);
    const std::optional<bool> confirmed = co_await uiPort().confirm(
        QStringLiteral("Excluir"), message, QStringLiteral("Excluir categoria"), true);
    if (confirmed.value_or(false)) {
        co_await m_controller->doDeleteCategory(id);
    }
}

void CatalogUi::deleteCategory(double categoryId)
{
    const std::optional<CatalogCategory> category = findCategory(qint64(categoryId));
    if (category && canEdit()) {
        auto running = runDeleteCategory(category->id, category->name, category->allProductsCount());
    }
}

QVariantMap CatalogUi::categoryForm(double categoryId) const
{
    const std::optional<CatalogCategory> category = findCategory(qint64(categoryId));
    // An id that is not found gives the blank form of a new category, with the same keys as a
    // filled one, so QML can read either without checks.
    if (!category) {
        return {{QStringLiteral("name"), QString()},
                {QStringLiteral("description"), QString()},
                {QStringLiteral("availabilityId"), -1}};
    }
    // A category without a schedule reports -1, which saveCategory() turns back into "none"
    // through idOrNone().
    return {{QStringLiteral("name"), category->name},
            {QStringLiteral("description"), category->description.value_or(QString())},
            {QStringLiteral("availabilityId"),
             category->availabilityId ? double(*category->availabilityId) : -1.0}};
}

QCoro::Task<> CatalogUi::runSaveCategory(QString name, QString description,
                                         std::optional<qint64> availability, std::optional<qint64> id)
{
    const bool ok = co_await m_controller->doSaveCategory(name, description, availability, id);
    // Emitted for true and false alike, so the form learns of a refused save too.
    Q_EMIT categorySaved(ok);
}

void CatalogUi::saveCategory(double categoryId, const QString &name, const QString &description,
                             double availabilityId)
{
    if (!canEdit()) {
        return;
    }
    // A negative category id becomes nullopt, which marks a new category, and a negative
    // availability means no schedule.
    auto running = runSaveCategory(name, description, idOrNone(availabilityId), idOrNone(categoryId));
}

QVariantMap CatalogUi::productForm(double productId) const
{
    const std::optional<CatalogProduct> product = findProduct(qint64(productId));
    // The blank form of a new product. The prices are left undefined rather than 0, so the form
    // can show empty fields.
    if (!product) {
        return {{QStringLiteral("name"), QString()},      {QStringLiteral("description"), QString()},
                {QStringLiteral("price"), QVariant()},    {QStringLiteral("fullPrice"), QVariant()},
                {QStringLiteral("serving"), QString()},   {QStringLiteral("groupIds"), QVariantList()},
                {QStringLiteral("tags"), QStringList()},  {QStringLiteral("suggested"), false},
                {QStringLiteral("availabilityId"), -1.0}, {QStringLiteral("image"), QString()}};
    }
    QVariantList groupIds;
    for (const CatalogOptionGroup &group : product->optionGroups) {
        // Groups are referred to by id, so one without an id is left out of the selection.
        if (group.id) {
            groupIds.append(double(*group.id));
        }
    }
    // The price leaves as a number in cents, 1250 for 12,50, whereas saveProduct() reads the price
    // back as text. A product without an original price gives an undefined fullPrice.
    return {
        {QStringLiteral("name"), product->name},
        {QStringLiteral("description"), product->description.value_or(QString())},
        {QStringLiteral("price"), double(product->priceCents)},
        {QStringLiteral("fullPrice"), orUndefined(product->originalPriceCents)},
        {QStringLiteral("serving"), product->serving ? QString::number(*product->serving) : QString()},
        {QStringLiteral("groupIds"), groupIds},
        {QStringLiteral("tags"), product->tags},
        {QStringLiteral("suggested"), product->suggested},
        {QStringLiteral("availabilityId"), product->availabilityId ? double(*product->availabilityId) : -1.0},
        {QStringLiteral("image"), product->imageUrl.value_or(QString())}};
}

QCoro::Task<> CatalogUi::runSaveProduct(WriteForm form, std::optional<QByteArray> bytes,
                                        std::optional<QString> name, std::optional<qint64> id)
{
    const bool ok = co_await m_controller->doSaveProduct(form, bytes, name, id);
    Q_EMIT productSaved(ok);
}

void CatalogUi::saveProduct(double productId, const QVariantMap &form)
{
    if (!canEdit()) {
        return;
    }
    // A key missing from the map reads as an invalid QVariant and so becomes an empty text, an
    // empty list, false or 0.
    CatalogWriteForms::ProductInput input;
    input.categoryId = qint64(form.value(QStringLiteral("categoryId")).toDouble());
    input.name = form.value(QStringLiteral("name")).toString();
    input.description = form.value(QStringLiteral("description")).toString();
    input.priceText = form.value(QStringLiteral("price")).toString();
    input.fullPriceText = form.value(QStringLiteral("fullPrice")).toString();
    for (const QVariant &id : form.value(QStringLiteral("groupIds")).toList()) {
        input.optionGroupIds.append(qint64(id.toDouble()));
    }
    input.tags = form.value(QStringLiteral("tags")).toStringList();
    input.servingText = form.value(QStringLiteral("serving")).toString();
    input.suggested = form.value(QStringLiteral("suggested")).toBool();
    // The default of -1 matters: without it a missing key would read as 0, which idOrNone()
    // accepts as a real id.
    input.availabilityId = idOrNone(form.value(QStringLiteral("availabilityId"), -1).toDouble());
    input.removeImage = form.value(QStringLiteral("removeImage")).toBool();
    input.imageLink = form.value(QStringLiteral("imageLink")).toString();

    std::optional<QByteArray> bytes;
    std::optional<QString> fileName;
    const QUrl file(form.value(QStringLiteral("imageFile")).toString());
    if (!file.isEmpty()) {
        QFile picked(file.isLocalFile() ? file.toLocalFile() : file.toString());
        // The bytes and the name are set together or not at all, so a name never goes out without
        // its picture.
        if (picked.open(QIODevice::ReadOnly)) {
            bytes = picked.readAll();
            // QFile::fileName() returns the path the file was opened with; QFileInfo cuts it down
            // to the last part.
            fileName = QFileInfo(picked.fileName()).fileName();
        }
    }
    auto running = runSaveProduct(CatalogWriteForms::product(input), bytes, fileName, idOrNone(productId));
}

// The single way into and out of the group editor: a group opens it, nullopt closes it. The
// selection in the list follows the group's id, so a group without one leaves nothing selected.
void CatalogUi::showGroup(std::optional<CatalogOptionGroup> group)
{
    // The id has to be read before the group is moved into the editor on the next line.
    m_groups.setSelectedId(group ? group->id : std::nullopt);
    m_editor.load(std::move(group));
}

void CatalogUi::newGroup()
{
    showGroup(CatalogOptionGroup::blank());
}

void CatalogUi::selectGroup(int index)
{
    // The index comes from QML and may be -1 or out of date after a reload, in which case the
    // editor stays as it is.
    if (index >= 0 && index < m_groups.groups().size()) {
        showGroup(m_groups.groups().at(index));
    }
}

void CatalogUi::duplicateGroup(int index)
{
    if (index >= 0 && index < m_groups.groups().size() && canEdit()) {
        // The duplicate goes to the editor only; nothing is stored until saveGroup() runs.
        showGroup(m_groups.groups().at(index).duplicate());
    }
}

void CatalogUi::closeGroup()
{
    showGroup(std::nullopt);
}

QCoro::Task<> CatalogUi::runSaveGroup(CatalogOptionGroup group)
{
    // load() raises the revision every time the editor gets another group or is closed. If it is 5
    // here and the user opens a different group during the save, it is 6 afterwards and that group
    // stays open.
    const int revision = m_editor.revision();
    const bool ok = co_await m_controller->doSaveOptionGroup(group);
    if (ok && m_editor.revision() == revision) {
        showGroup(std::nullopt);
    }
}

void CatalogUi::saveGroup()
{
    if (!canEdit()) {
        return;
    }
    // commit() gives nothing when no group is open or a name is missing; in the latter case it has
    // already marked the fields in error.
    std::optional<CatalogOptionGroup> group = m_editor.commit();
    if (group) {
        auto running = runSaveGroup(*group);
    }
}

// The use count only shapes the warning. After a successful delete the editor closes, since its
// group no longer exists.
QCoro::Task<> CatalogUi::runDeleteGroup(qint64 id, QString name, qint64 usedIn)
{
    const QString message = usedIn != 0
                                ? QStringLiteral("O grupo \"%1\" será removido de %2 produto(s) e excluído.")
                                      .arg(name)
                                      .arg(usedIn)
                                : QStringLiteral("O grupo \"%1\" será excluído.").arg(name);
    const std::optional<bool> confirmed =
        co_await uiPort().confirm(QStringLiteral("Excluir"), message, QStringLiteral("Excluir grupo"), true);
    if (!confirmed.value_or(false)) {
        co_return;
    }
    const bool ok = co_await m_controller->doDeleteOptionGroup(id);
    if (ok) {
        showGroup(std::nullopt);
    }
}

void CatalogUi::deleteGroup()
{
    const auto &group = m_editor.group();
    // A group without an id was never stored, so there is nothing to delete. The editor's group is
    // only referenced here, and its values are copied into the coroutine's arguments before the
    // dialog can let it change.
    if (group && group->id && canEdit()) {
        auto running = runDeleteGroup(*group->id, group->name, group->usedIn.value_or(0));
    }
}
