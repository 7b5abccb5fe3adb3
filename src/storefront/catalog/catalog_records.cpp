#include "storefront/catalog/catalog_records.h"

#include "core/errors.h"
#include "core/json_reader.h"
#include "kit/money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace {

// Strict about the stated types of present values, lenient about absence:
// absent and null give the default, a value of another type fails the whole
// document.
[[noreturn]] void fail(QLatin1StringView key, const char *expected)
{
    throw JsonParseError(QStringLiteral("Campo \"%1\" ausente ou inválido (esperado %2)")
                             .arg(QString(key), QLatin1String(expected)));
}

bool missing(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e15) {
        return std::nullopt;
    }
    return qint64(number);
}

qint64 requiredInt(const QJsonObject &json, QLatin1StringView key)
{
    const auto number = wholeNumber(json.value(key));
    if (!number) {
        fail(key, "um número inteiro");
    }
    return *number;
}

std::optional<qint64> optionalInt(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (missing(value)) {
        return std::nullopt;
    }
    const auto number = wholeNumber(value);
    if (!number) {
        fail(key, "um número inteiro");
    }
    return number;
}

qint64 intOr(const QJsonObject &json, QLatin1StringView key, qint64 fallback)
{
    return optionalInt(json, key).value_or(fallback);
}

std::optional<QString> optionalText(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (missing(value)) {
        return std::nullopt;
    }
    if (!value.isString()) {
        fail(key, "um texto");
    }
    return value.toString();
}

QString textOr(const QJsonObject &json, QLatin1StringView key, const QString &fallback = {})
{
    return optionalText(json, key).value_or(fallback);
}

QJsonArray listOf(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (missing(value)) {
        return {};
    }
    if (!value.isArray()) {
        fail(key, "uma lista");
    }
    return value.toArray();
}

QJsonObject objectIn(const QJsonValue &value, QLatin1StringView key)
{
    if (!value.isObject()) {
        fail(key, "um objeto");
    }
    return value.toObject();
}

template<class T> QList<T> recordsOf(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonArray list = listOf(json, key);
    QList<T> out;
    out.reserve(list.size());
    for (const QJsonValue &element : list) {
        out.append(T::fromJson(objectIn(element, key)));
    }
    return out;
}

void appendAll(QList<CatalogProduct> &out, const CatalogCategory &category)
{
    out.append(category.items);
    for (const CatalogCategory &child : category.children) {
        appendAll(out, child);
    }
}

QJsonValue orNull(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

namespace CatalogStatus {
QString name(CatalogStatusEnum status)
{
    return status == CatalogStatusEnum::unavailable ? QStringLiteral("unavailable")
                                                    : QStringLiteral("available");
}

CatalogStatusEnum fromName(const std::optional<QString> &name)
{
    return name == QLatin1String("unavailable") ? CatalogStatusEnum::unavailable
                                                : CatalogStatusEnum::available;
}
} // namespace CatalogStatus

namespace OptionGroupPriceMethod {
QString name(OptionGroupPriceMethodEnum method)
{
    switch (method) {
    case OptionGroupPriceMethodEnum::max:
        return QStringLiteral("max");
    case OptionGroupPriceMethodEnum::avg:
        return QStringLiteral("avg");
    case OptionGroupPriceMethodEnum::sum:
        break;
    }
    return QStringLiteral("sum");
}

OptionGroupPriceMethodEnum fromName(const std::optional<QString> &name)
{
    if (name == QLatin1String("max")) {
        return OptionGroupPriceMethodEnum::max;
    }
    if (name == QLatin1String("avg")) {
        return OptionGroupPriceMethodEnum::avg;
    }
    return OptionGroupPriceMethodEnum::sum;
}
} // namespace OptionGroupPriceMethod

CatalogOption CatalogOption::fromJson(const QJsonObject &json)
{
    CatalogOption option;
    option.id = optionalInt(json, QLatin1StringView("id"));
    option.itemId = optionalInt(json, QLatin1StringView("item_id"));
    option.name = textOr(json, QLatin1StringView("name"));
    option.priceCents = intOr(json, QLatin1StringView("price_cents"), 0);
    option.defaultQuantity = intOr(json, QLatin1StringView("default_quantity"), 0);
    option.maxPermitted = intOr(json, QLatin1StringView("max_permitted"), 1);
    option.status = CatalogStatus::fromName(optionalText(json, QLatin1StringView("status")));
    option.imageUrl = optionalText(json, QLatin1StringView("image_url"));
    return option;
}

WriteForm CatalogOption::toJson() const
{
    WriteForm form;
    if (id) {
        form.add(QStringLiteral("id"), *id);
    }
    form.add(QStringLiteral("item_id"), orNull(itemId))
        .add(QStringLiteral("name"), name)
        .add(QStringLiteral("price_cents"), priceCents)
        .add(QStringLiteral("default_quantity"), defaultQuantity)
        .add(QStringLiteral("max_permitted"), maxPermitted)
        .add(QStringLiteral("status"), CatalogStatus::name(status))
        .add(QStringLiteral("image_url"), orNull(imageUrl));
    if (removeImage) {
        form.add(QStringLiteral("remove_image"), true);
    }
    return form;
}

CatalogOptionGroup CatalogOptionGroup::fromJson(const QJsonObject &json)
{
    CatalogOptionGroup group;
    group.id = optionalInt(json, QLatin1StringView("id"));
    optionalText(json, QLatin1StringView("uuid"));
    group.name = textOr(json, QLatin1StringView("name"));
    group.description = optionalText(json, QLatin1StringView("description"));
    intOr(json, QLatin1StringView("index"), 0);
    group.status = CatalogStatus::fromName(optionalText(json, QLatin1StringView("status")));
    group.minPermitted = intOr(json, QLatin1StringView("min_permitted"), 0);
    group.maxPermitted = intOr(json, QLatin1StringView("max_permitted"), 1);
    group.priceMethod =
        OptionGroupPriceMethod::fromName(optionalText(json, QLatin1StringView("price_method")));
    group.groupType = textOr(json, QLatin1StringView("group_type"), QStringLiteral("default"));
    group.usedIn = optionalInt(json, QLatin1StringView("used_in"));
    group.options = recordsOf<CatalogOption>(json, QLatin1StringView("options"));
    return group;
}

WriteForm CatalogOptionGroup::toJson() const
{
    QList<WriteForm> optionForms;
    optionForms.reserve(options.size());
    for (const CatalogOption &option : options) {
        optionForms.append(option.toJson());
    }
    WriteForm form;
    form.add(QStringLiteral("name"), name)
        .add(QStringLiteral("description"), orNull(description))
        .add(QStringLiteral("min_permitted"), minPermitted)
        .add(QStringLiteral("max_permitted"), maxPermitted)
        .add(QStringLiteral("price_method"), OptionGroupPriceMethod::name(priceMethod))
        .add(QStringLiteral("group_type"), groupType)
        .add(QStringLiteral("status"), CatalogStatus::name(status))
        .addForms(QStringLiteral("options"), optionForms);
    return form;
}

QString CatalogOptionGroup::ruleLabel() const
{
    if (minPermitted > 0 && minPermitted == maxPermitted) {
        return QStringLiteral("Escolha %1, obrigatório").arg(maxPermitted);
    }
    if (minPermitted < 1) {
        return QStringLiteral("Até %1, opcional").arg(maxPermitted);
    }
    return QStringLiteral("De %1 a %2, obrigatório").arg(minPermitted).arg(maxPermitted);
}

CatalogOptionGroup CatalogOptionGroup::duplicate() const
{
    CatalogOptionGroup copy = *this;
    copy.id.reset();
    copy.usedIn.reset();
    copy.name = name + QStringLiteral(" (cópia)");
    for (CatalogOption &option : copy.options) {
        option.id.reset();
        option.pendingImageBytes.reset();
        option.pendingImageName.reset();
        option.removeImage = false;
    }
    return copy;
}

CatalogOptionGroup CatalogOptionGroup::blank()
{
    CatalogOptionGroup group;
    group.options.append(CatalogOption());
    return group;
}

CatalogProduct CatalogProduct::fromJson(const QJsonObject &json)
{
    CatalogProduct product;
    product.id = requiredInt(json, QLatin1StringView("id"));
    optionalText(json, QLatin1StringView("uuid"));
    optionalInt(json, QLatin1StringView("item_id"));
    product.categoryId = requiredInt(json, QLatin1StringView("category_id"));
    product.name = textOr(json, QLatin1StringView("name"));
    product.description = optionalText(json, QLatin1StringView("description"));
    product.priceCents = intOr(json, QLatin1StringView("price_cents"), 0);
    product.originalPriceCents = optionalInt(json, QLatin1StringView("original_price_cents"));
    intOr(json, QLatin1StringView("index"), 0);
    product.status = CatalogStatus::fromName(optionalText(json, QLatin1StringView("status")));
    textOr(json, QLatin1StringView("type"));
    // Only the first image counts; anything but a non-empty list gives none.
    const QJsonValue images = json.value(QLatin1StringView("images"));
    if (images.isArray() && !images.toArray().isEmpty()) {
        const QJsonValue url = images.toArray().first().toObject().value(QLatin1StringView("url"));
        if (url.isString()) {
            product.imageUrl = url.toString();
        }
    }
    optionalText(json, QLatin1StringView("external_code"));
    product.serving = optionalInt(json, QLatin1StringView("serving"));
    product.suggested = json.value(QLatin1StringView("suggested")) == QJsonValue(true);
    product.availabilityId = optionalInt(json, QLatin1StringView("availability_id"));
    product.tags = JsonRead::textList(listOf(json, QLatin1StringView("tags")));
    product.optionGroups = recordsOf<CatalogOptionGroup>(json, QLatin1StringView("option_groups"));
    return product;
}

CatalogCategory CatalogCategory::fromJson(const QJsonObject &json)
{
    CatalogCategory category;
    category.id = requiredInt(json, QLatin1StringView("id"));
    optionalText(json, QLatin1StringView("uuid"));
    optionalInt(json, QLatin1StringView("parent_id"));
    category.name = textOr(json, QLatin1StringView("name"));
    category.description = optionalText(json, QLatin1StringView("description"));
    optionalText(json, QLatin1StringView("image_url"));
    intOr(json, QLatin1StringView("index"), 0);
    category.status = CatalogStatus::fromName(optionalText(json, QLatin1StringView("status")));
    category.availabilityId = optionalInt(json, QLatin1StringView("availability_id"));
    category.children = recordsOf<CatalogCategory>(json, QLatin1StringView("children"));
    category.items = recordsOf<CatalogProduct>(json, QLatin1StringView("items"));
    return category;
}

QList<CatalogProduct> CatalogCategory::allProducts() const
{
    QList<CatalogProduct> out;
    appendAll(out, *this);
    return out;
}

qsizetype CatalogCategory::allProductsCount() const
{
    qsizetype count = items.size();
    for (const CatalogCategory &child : children) {
        count += child.allProductsCount();
    }
    return count;
}

CatalogMerchant CatalogMerchant::fromJson(const QJsonObject &json)
{
    CatalogMerchant merchant;
    requiredInt(json, QLatin1StringView("id"));
    optionalText(json, QLatin1StringView("uuid"));
    merchant.name = textOr(json, QLatin1StringView("name"));
    optionalText(json, QLatin1StringView("slug"));
    merchant.storefrontUrl = optionalText(json, QLatin1StringView("storefront_url"));
    optionalText(json, QLatin1StringView("timezone"));
    return merchant;
}

CatalogAvailability CatalogAvailability::fromJson(const QJsonObject &json)
{
    CatalogAvailability availability;
    availability.id = optionalInt(json, QLatin1StringView("id"));
    availability.name = textOr(json, QLatin1StringView("name"));
    availability.json = json;
    return availability;
}

void TagVocabulary::insert(const QString &value, const QString &label)
{
    if (!m_labels.contains(value)) {
        m_values.append(value);
    }
    m_labels.insert(value, label);
}

Catalog Catalog::fromJson(const QJsonObject &json)
{
    Catalog catalog;
    const QJsonObject body = objectIn(json.value(QLatin1StringView("catalog")), QLatin1StringView("catalog"));
    requiredInt(body, QLatin1StringView("id"));
    optionalText(body, QLatin1StringView("uuid"));
    catalog.name = textOr(body, QLatin1StringView("name"));
    catalog.categories = recordsOf<CatalogCategory>(body, QLatin1StringView("categories"));
    catalog.optionGroups = recordsOf<CatalogOptionGroup>(body, QLatin1StringView("option_groups"));
    catalog.merchant = CatalogMerchant::fromJson(
        objectIn(json.value(QLatin1StringView("merchant")), QLatin1StringView("merchant")));
    for (const QJsonValue &element : listOf(json, QLatin1StringView("available_tags"))) {
        const QJsonObject tag = objectIn(element, QLatin1StringView("available_tags"));
        catalog.tags.insert(JsonRead::requireString(tag, QStringLiteral("value")),
                            JsonRead::requireString(tag, QStringLiteral("label")));
    }
    catalog.availabilities = recordsOf<CatalogAvailability>(json, QLatin1StringView("availabilities"));
    return catalog;
}

Catalog Catalog::fromJson(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (!document.isObject()) {
        throw JsonParseError(QStringLiteral("Resposta do cardápio ilegível: %1").arg(error.errorString()));
    }
    return fromJson(document.object());
}

QList<CatalogProduct> Catalog::allProducts() const
{
    QList<CatalogProduct> out;
    for (const CatalogCategory &category : categories) {
        appendAll(out, category);
    }
    return out;
}

namespace CatalogWriteForms {

WriteForm category(const QString &name, const QString &description, std::optional<qint64> availabilityId)
{
    WriteForm form;
    form.add(QStringLiteral("name"), name.trimmed())
        .add(QStringLiteral("description"), description.trimmed())
        .add(QStringLiteral("availability_id"), orNull(availabilityId));
    return form;
}

WriteForm product(const ProductInput &input)
{
    QJsonArray groupIds;
    for (qint64 id : input.optionGroupIds) {
        groupIds.append(id);
    }
    QJsonArray tags;
    for (const QString &tag : input.tags) {
        tags.append(tag);
    }
    bool servingOk = false;
    const qint64 serving = input.servingText.trimmed().toLongLong(&servingOk);
    const QString fullPrice = input.fullPriceText.trimmed();

    WriteForm form;
    form.add(QStringLiteral("category_id"), input.categoryId)
        .add(QStringLiteral("name"), input.name.trimmed())
        .add(QStringLiteral("description"), input.description.trimmed())
        .add(QStringLiteral("price_cents"), orNull(Money::parse(input.priceText)))
        .add(QStringLiteral("original_price_cents"),
             fullPrice.isEmpty() ? QJsonValue(QJsonValue::Null) : orNull(Money::parse(fullPrice)))
        .add(QStringLiteral("option_group_ids"), groupIds)
        .add(QStringLiteral("tags"), tags)
        .add(QStringLiteral("serving"), servingOk ? QJsonValue(serving) : QJsonValue(QJsonValue::Null))
        .add(QStringLiteral("suggested"), input.suggested)
        .add(QStringLiteral("availability_id"), orNull(input.availabilityId));
    if (input.removeImage) {
        form.add(QStringLiteral("remove_image"), true);
    }
    const QString link = input.imageLink.trimmed();
    if (!link.isEmpty()) {
        form.add(QStringLiteral("image_url"), link);
    }
    return form;
}

} // namespace CatalogWriteForms
