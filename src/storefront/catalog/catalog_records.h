#pragma once

#include "storefront/catalog/write_form.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The storefront's catalog as the backend sends it. Records are plain values:
// a loaded catalog is a snapshot, replaced as a whole after every change.

enum class CatalogStatusEnum
{
    available,
    unavailable
};

namespace CatalogStatus {
QString name(CatalogStatusEnum status);
// Any other text, or none, gives available.
CatalogStatusEnum fromName(const std::optional<QString> &name);
} // namespace CatalogStatus

enum class OptionGroupPriceMethodEnum
{
    sum,
    max,
    avg
};

namespace OptionGroupPriceMethod {
QString name(OptionGroupPriceMethodEnum method);
// Any other text, or none, gives sum.
OptionGroupPriceMethodEnum fromName(const std::optional<QString> &name);
} // namespace OptionGroupPriceMethod

struct CatalogOption
{
    std::optional<qint64> id;
    std::optional<qint64> itemId;
    QString name;
    qint64 priceCents = 0;
    qint64 defaultQuantity = 0;
    qint64 maxPermitted = 1;
    CatalogStatusEnum status = CatalogStatusEnum::available;
    std::optional<QString> imageUrl;

    // Set by the option group editor, never read from JSON.
    std::optional<QByteArray> pendingImageBytes;
    std::optional<QString> pendingImageName;
    bool removeImage = false;

    static CatalogOption fromJson(const QJsonObject &json);
    WriteForm toJson() const;
};

struct CatalogOptionGroup
{
    std::optional<qint64> id;
    QString name;
    std::optional<QString> description;
    CatalogStatusEnum status = CatalogStatusEnum::available;
    qint64 minPermitted = 0;
    qint64 maxPermitted = 1;
    OptionGroupPriceMethodEnum priceMethod = OptionGroupPriceMethodEnum::sum;
    QString groupType = QStringLiteral("default");
    std::optional<qint64> usedIn;
    QList<CatalogOption> options;

    static CatalogOptionGroup fromJson(const QJsonObject &json);
    WriteForm toJson() const;
    QString ruleLabel() const;
    // An unsaved copy: no identifiers, no "used_in", the name marked as a copy.
    CatalogOptionGroup duplicate() const;
    // A new group as "Novo grupo" starts it: one empty option.
    static CatalogOptionGroup blank();
};

struct CatalogProduct
{
    qint64 id = 0;
    qint64 categoryId = 0;
    QString name;
    std::optional<QString> description;
    qint64 priceCents = 0;
    std::optional<qint64> originalPriceCents;
    CatalogStatusEnum status = CatalogStatusEnum::available;
    std::optional<QString> imageUrl;
    std::optional<qint64> serving;
    bool suggested = false;
    std::optional<qint64> availabilityId;
    QStringList tags;
    QList<CatalogOptionGroup> optionGroups;

    static CatalogProduct fromJson(const QJsonObject &json);
    bool isAvailable() const { return status == CatalogStatusEnum::available; }
    // The full price is shown struck through only above the price.
    bool onPromotion() const { return originalPriceCents && *originalPriceCents > priceCents; }
};

struct CatalogCategory
{
    qint64 id = 0;
    QString name;
    std::optional<QString> description;
    CatalogStatusEnum status = CatalogStatusEnum::available;
    std::optional<qint64> availabilityId;
    QList<CatalogCategory> children;
    QList<CatalogProduct> items;

    static CatalogCategory fromJson(const QJsonObject &json);
    // Own products, then each child's, depth first.
    QList<CatalogProduct> allProducts() const;
    qsizetype allProductsCount() const;
};

struct CatalogMerchant
{
    QString name;
    std::optional<QString> storefrontUrl;

    static CatalogMerchant fromJson(const QJsonObject &json);
};

// A schedule as the catalog names it; the schedules' own record lives with the
// store settings.
struct CatalogAvailability
{
    std::optional<qint64> id;
    QString name;
    QJsonObject json;

    static CatalogAvailability fromJson(const QJsonObject &json);
};

// Tag value to label, in the order the backend first named each value.
class TagVocabulary
{
public:
    void insert(const QString &value, const QString &label);
    bool isEmpty() const { return m_values.isEmpty(); }
    qsizetype size() const { return m_values.size(); }
    const QStringList &values() const { return m_values; }
    QString label(const QString &value) const { return m_labels.value(value); }

private:
    QStringList m_values;
    QHash<QString, QString> m_labels;
};

struct Catalog
{
    QString name;
    QList<CatalogCategory> categories;
    QList<CatalogOptionGroup> optionGroups;
    CatalogMerchant merchant;
    TagVocabulary tags;
    QList<CatalogAvailability> availabilities;

    // The whole response body of the catalog read, straight from its bytes;
    // throws JsonParseError.
    static Catalog fromJson(QByteArrayView body);
    QList<CatalogProduct> allProducts() const;
};

// The bodies that the category and product forms send.
namespace CatalogWriteForms {

WriteForm category(const QString &name, const QString &description, std::optional<qint64> availabilityId);

struct ProductInput
{
    qint64 categoryId = 0;
    QString name;
    QString description;
    QString priceText;     // as the money field shows it
    QString fullPriceText; // empty: no full price
    QList<qint64> optionGroupIds;
    QStringList tags;
    QString servingText;
    bool suggested = false;
    std::optional<qint64> availabilityId;
    bool removeImage = false;
    QString imageLink;
};
WriteForm product(const ProductInput &input);

} // namespace CatalogWriteForms
