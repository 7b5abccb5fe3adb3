/*
 * Reads the backend's catalog text in one pass into nested records, and turns edited records and
 * inputs into write forms. Each reader starts with the cursor on its value and must consume
 * exactly that value, through a typed read, an ignore helper or skipValue(). Members may come in
 * any order, so required ones are noted in flags and tested once their object has ended. One
 * GroupPool serves a whole document and keeps views into its text. The fromJson() methods that
 * take a QJsonObject write it out as text first, so that the same readers serve both.
 */
#include "storefront/catalog/catalog_records.h"

#include "core/errors.h"
#include "core/json_cursor.h"
#include "core/json_record.h"
#include "kit/money.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Kind = JsonCursor::Kind;

// Strict about the stated types of present values, lenient about absence:
// absent and null give the default, a value of another type fails the whole
// document.
[[noreturn]] void fail(QByteArrayView key, const char *expected)
{
    // Both texts go in with a single arg() call, so a key that itself contains "%2" is not filled
    // in again.
    throw JsonParseError(QStringLiteral("Campo \"%1\" ausente ou inválido (esperado %2)")
                             .arg(QString::fromUtf8(key), QLatin1String(expected)));
}

bool takeNull(JsonCursor &in)
{
    // Looking at the kind does not consume the value: when this returns false the cursor still
    // stands on it for the caller's own read.
    if (in.peek() != Kind::Null) {
        return false;
    }
    in.readLiteral();
    return true;
}

// Null is refused here, which makes this the reader for required ids; optionalInt() takes null out
// first.
qint64 wholeNumber(JsonCursor &in, QByteArrayView key)
{
    if (in.peek() != Kind::Number) {
        fail(key, "um número inteiro");
    }
    const auto number = in.readNumber().whole;
    // A number that has no whole value is treated like a value of the wrong type.
    if (!number) {
        fail(key, "um número inteiro");
    }
    return *number;
}

std::optional<qint64> optionalInt(JsonCursor &in, QByteArrayView key)
{
    if (takeNull(in)) {
        return std::nullopt;
    }
    return wholeNumber(in, key);
}

// Null and "" stay distinct: null gives no value, "" gives an empty text. Callers that don't need
// the difference add value_or().
std::optional<QString> optionalText(JsonCursor &in, QByteArrayView key)
{
    if (takeNull(in)) {
        return std::nullopt;
    }
    if (in.peek() != Kind::String) {
        fail(key, "um texto");
    }
    return in.readString();
}

// Keys that are checked for their type but not kept.
void ignoreInt(JsonCursor &in, QByteArrayView key)
{
    // The result is dropped, but a value of the wrong type still throws.
    optionalInt(in, key);
}

void ignoreText(JsonCursor &in, QByteArrayView key)
{
    if (takeNull(in)) {
        return;
    }
    if (in.peek() != Kind::String) {
        fail(key, "um texto");
    }
    // The type is already settled, so the text is passed over without building a QString.
    in.skipValue();
}

// True only for the JSON value true.
bool strictBool(JsonCursor &in)
{
    if (in.peek() == Kind::True) {
        in.readLiteral();
        return true;
    }
    // An exception to the strict typing: 1, "true" or an object counts as false and does not fail
    // the document.
    in.skipValue();
    return false;
}

// A list's elements, each handed to `element` with the cursor on it; null
// reads as an empty list.
template<class F> void eachElement(JsonCursor &in, QByteArrayView key, F element)
{
    if (takeNull(in)) {
        return;
    }
    if (in.peek() != Kind::Array) {
        fail(key, "uma lista");
    }
    // The callback has to consume its element completely, because next() goes on from where the
    // cursor stands.
    for (JsonCursor::Elements elements(in); elements.next();) {
        element();
    }
}

// An object's members, each handed to `member` with its key.
template<class F> void eachMember(JsonCursor &in, QByteArrayView key, F member)
{
    // Unlike a list, an object may not be null: "merchant": null fails the document.
    if (in.peek() != Kind::Object) {
        fail(key, "um objeto");
    }
    QByteArrayView name;
    for (JsonCursor::Members members(in); members.next(name);) {
        member(name);
    }
}

template<class T, class Read> QList<T> recordsOf(JsonCursor &in, QByteArrayView key, Read read)
{
    QList<T> out;
    // The list's key is handed on as the element's name, so a bad element is reported under it:
    // "options": [5] fails with "options" as the field and an object as the expected type.
    eachElement(in, key, [&] { out.append(read(in, key)); });
    return out;
}

CatalogOption readOption(JsonCursor &in, QByteArrayView where)
{
    CatalogOption option;
    eachMember(in, where, [&](QByteArrayView key) {
        if (key == "id") {
            option.id = optionalInt(in, key);
        } else if (key == "item_id") {
            option.itemId = optionalInt(in, key);
        } else if (key == "name") {
            // value_or() covers a null value only; an absent key never gets here and leaves the
            // record's initial value. A key that occurs twice is read twice, and the later value
            // wins.
            option.name = optionalText(in, key).value_or(QString());
        } else if (key == "price_cents") {
            option.priceCents = optionalInt(in, key).value_or(0);
        } else if (key == "default_quantity") {
            option.defaultQuantity = optionalInt(in, key).value_or(0);
        } else if (key == "max_permitted") {
            // A null limit becomes 1, whereas a null price or default quantity becomes 0.
            option.maxPermitted = optionalInt(in, key).value_or(1);
        } else if (key == "status") {
            // Null or an unknown name reads as available, while a status that is not a text fails.
            option.status = CatalogStatus::fromName(optionalText(in, key));
        } else if (key == "image_url") {
            option.imageUrl = optionalText(in, key);
        } else {
            in.skipValue();
        }
    });
    return option;
}

CatalogOptionGroup readGroup(JsonCursor &in, QByteArrayView where)
{
    CatalogOptionGroup group;
    eachMember(in, where, [&](QByteArrayView key) {
        if (key == "id") {
            group.id = optionalInt(in, key);
        } else if (key == "name") {
            group.name = optionalText(in, key).value_or(QString());
        } else if (key == "description") {
            group.description = optionalText(in, key);
        } else if (key == "status") {
            group.status = CatalogStatus::fromName(optionalText(in, key));
        } else if (key == "min_permitted") {
            group.minPermitted = optionalInt(in, key).value_or(0);
        } else if (key == "max_permitted") {
            group.maxPermitted = optionalInt(in, key).value_or(1);
        } else if (key == "price_method") {
            group.priceMethod = OptionGroupPriceMethod::fromName(optionalText(in, key));
        } else if (key == "group_type") {
            // Null becomes "default", so the record does not end up with an empty group type.
            group.groupType = optionalText(in, key).value_or(QStringLiteral("default"));
        } else if (key == "used_in") {
            group.usedIn = optionalInt(in, key);
        } else if (key == "options") {
            group.options = recordsOf<CatalogOption>(in, key, readOption);
        } else if (key == "uuid") {
            ignoreText(in, key);
        } else if (key == "index") {
            ignoreInt(in, key);
        } else {
            in.skipValue();
        }
    });
    return group;
}

// The groups of one catalog body. The backend writes a shared group out in
// full under every product that uses it: each distinct text is read once and
// its later copies are recognised by their bytes. JSON values delimit
// themselves, so bytes that begin with a group already read are that group;
// and among texts that are no prefix of each other, the only candidate is the
// greatest one not above the rest of the document.
class GroupPool
{
public:
    // Returns the group at the cursor and leaves the cursor behind it, whether the group was
    // parsed or recognised. m_seen has to stay sorted by bytes for the search to work.
    CatalogOptionGroup read(JsonCursor &in, QByteArrayView where)
    {
        if (in.peek() != Kind::Object) {
            return readGroup(in, where); // fails with the key's name
        }
        const QByteArrayView rest = in.rest();
        // Finds the first entry above the rest of the document; a stored text that begins the rest
        // sorts just below it. With {"id":1} and {"id":3} stored, a rest of {"id":3},... makes
        // {"id":3} the candidate, and it matches. A rest of {"id":2},... makes {"id":1} the
        // candidate, which does not match, so the group is parsed and stored between the two.
        auto after =
            std::upper_bound(m_seen.begin(), m_seen.end(), rest,
                             [](QByteArrayView text, const Seen &seen) { return before(text, seen.bytes); });
        if (after != m_seen.begin()) {
            const Seen &candidate = *(after - 1);
            if (rest.startsWith(candidate.bytes)) {
                // Jumps over the whole object without parsing it; the returned group is a copy, so
                // changing it leaves the pool's entry alone.
                in.advance(candidate.bytes.size());
                return candidate.group;
            }
        }
        const qsizetype start = in.offset();
        CatalogOptionGroup group = readGroup(in, where);
        // The iterator is still valid because readGroup() never touches the pool; a reader that
        // added entries in between would invalidate it. The new text belongs at this position
        // although the search used the longer rest, since one complete object's text is never the
        // beginning of a different one's. If readGroup() throws, nothing is stored.
        m_seen.insert(after, Seen{in.slice(start, in.offset()), group});
        return group;
    }

private:
    struct Seen
    {
        // A view into the document's text, not a copy, so the text must outlive the pool.
        QByteArrayView bytes;
        CatalogOptionGroup group;
    };

    // Byte order, as memcmp compares.
    static bool before(QByteArrayView a, QByteArrayView b)
    {
        // Compares the common length first; on a tie the shorter text comes first, so "ab" sorts
        // before "abc". upper_bound depends on this to place a stored prefix below the rest.
        const int order = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
        return order < 0 || (order == 0 && a.size() < b.size());
    }

    std::vector<Seen> m_seen; // in byte order
};

CatalogProduct readProduct(JsonCursor &in, QByteArrayView where, GroupPool &groups)
{
    CatalogProduct product;
    // Flags rather than a test for 0, so that an id sent as 0 still counts as present.
    bool hasId = false;
    bool hasCategory = false;
    eachMember(in, where, [&](QByteArrayView key) {
        if (key == "id") {
            product.id = wholeNumber(in, key);
            hasId = true;
        } else if (key == "category_id") {
            product.categoryId = wholeNumber(in, key);
            hasCategory = true;
        } else if (key == "name") {
            product.name = optionalText(in, key).value_or(QString());
        } else if (key == "description") {
            product.description = optionalText(in, key);
        } else if (key == "price_cents") {
            product.priceCents = optionalInt(in, key).value_or(0);
        } else if (key == "original_price_cents") {
            // Null stays "no original price" here, while a null price_cents above becomes 0.
            product.originalPriceCents = optionalInt(in, key);
        } else if (key == "status") {
            product.status = CatalogStatus::fromName(optionalText(in, key));
        } else if (key == "images") {
            // Only the first image counts; anything but a non-empty list gives none.
            product.imageUrl.reset();
            // More lenient than the other lists: a value that is not a list is skipped and does
            // not fail the product.
            if (in.peek() != Kind::Array) {
                in.skipValue();
                // Leaves only the lambda for this member; the product's remaining members are
                // still read.
                return;
            }
            bool first = true;
            // The later images are walked too, because the cursor has to reach the end of the
            // list.
            for (JsonCursor::Elements images(in); images.next();) {
                if (!first || in.peek() != Kind::Object) {
                    in.skipValue();
                } else {
                    QByteArrayView field;
                    for (JsonCursor::Members image(in); image.next(field);) {
                        // A url that is not a text is passed over without an error, leaving the
                        // product without an image.
                        if (field == "url" && in.peek() == Kind::String) {
                            product.imageUrl = in.readString();
                        } else {
                            in.skipValue();
                        }
                    }
                }
                // Cleared whatever the first element was: [null, {"url": "a"}] gives no image, as
                // the second element is not used in its place.
                first = false;
            }
        } else if (key == "serving") {
            product.serving = optionalInt(in, key);
        } else if (key == "suggested") {
            product.suggested = strictBool(in);
        } else if (key == "availability_id") {
            product.availabilityId = optionalInt(in, key);
        } else if (key == "tags") {
            // Built aside and moved in at the end, so a repeated key replaces the earlier list and
            // does not add to it.
            QStringList tags;
            eachElement(in, key, [&] { tags.append(JsonRecord::textForm(in)); });
            product.tags = std::move(tags);
        } else if (key == "option_groups") {
            QList<CatalogOptionGroup> attached;
            // Goes through the shared pool, since this is where the same group comes up again
            // under many products.
            eachElement(in, key, [&] { attached.append(groups.read(in, key)); });
            product.optionGroups = std::move(attached);
        } else if (key == "uuid" || key == "type" || key == "external_code") {
            ignoreText(in, key);
        } else if (key == "item_id" || key == "index") {
            ignoreInt(in, key);
        } else {
            in.skipValue();
        }
    });
    // Tested only now because the id may be the object's last member.
    if (!hasId) {
        fail("id", "um número inteiro");
    }
    if (!hasCategory) {
        fail("category_id", "um número inteiro");
    }
    return product;
}

CatalogCategory readCategory(JsonCursor &in, QByteArrayView where, GroupPool &groups)
{
    CatalogCategory category;
    bool hasId = false;
    eachMember(in, where, [&](QByteArrayView key) {
        if (key == "id") {
            category.id = wholeNumber(in, key);
            hasId = true;
        } else if (key == "name") {
            category.name = optionalText(in, key).value_or(QString());
        } else if (key == "description") {
            category.description = optionalText(in, key);
        } else if (key == "status") {
            category.status = CatalogStatus::fromName(optionalText(in, key));
        } else if (key == "availability_id") {
            category.availabilityId = optionalInt(in, key);
        } else if (key == "children") {
            // Subcategories are read by this same function to any depth. The lambda is there to
            // pass the pool along, as recordsOf() hands its reader only the cursor and the key;
            // cursor and in are the same object.
            category.children =
                recordsOf<CatalogCategory>(in, key, [&](JsonCursor &cursor, QByteArrayView name) {
                    return readCategory(cursor, name, groups);
                });
        } else if (key == "items") {
            category.items = recordsOf<CatalogProduct>(in, key, [&](JsonCursor &cursor, QByteArrayView name) {
                return readProduct(cursor, name, groups);
            });
        } else if (key == "uuid" || key == "image_url") {
            ignoreText(in, key);
        } else if (key == "parent_id" || key == "index") {
            ignoreInt(in, key);
        } else {
            in.skipValue();
        }
    });
    if (!hasId) {
        fail("id", "um número inteiro");
    }
    return category;
}

CatalogMerchant readMerchant(JsonCursor &in, QByteArrayView where)
{
    CatalogMerchant merchant;
    bool hasId = false;
    eachMember(in, where, [&](QByteArrayView key) {
        if (key == "id") {
            // The id must be present and whole, but its value is not kept.
            wholeNumber(in, key);
            hasId = true;
        } else if (key == "name") {
            merchant.name = optionalText(in, key).value_or(QString());
        } else if (key == "storefront_url") {
            merchant.storefrontUrl = optionalText(in, key);
        } else if (key == "uuid" || key == "slug" || key == "timezone") {
            ignoreText(in, key);
        } else {
            in.skipValue();
        }
    });
    if (!hasId) {
        fail("id", "um número inteiro");
    }
    return merchant;
}

// A schedule keeps its whole object for the store's own record to read.
CatalogAvailability readAvailability(JsonCursor &in, QByteArrayView where)
{
    CatalogAvailability availability;
    // Called for its effect on the cursor, with the result unused; the start offset is taken after
    // it.
    in.peek();
    const qsizetype start = in.offset();
    eachMember(in, where, [&](QByteArrayView key) {
        if (key == "id") {
            availability.id = optionalInt(in, key);
        } else if (key == "name") {
            availability.name = optionalText(in, key).value_or(QString());
        } else {
            in.skipValue();
        }
    });
    // Parses the object's own bytes a second time, so the keys skipped above are kept in json as
    // well. The slice runs from the start offset to the cursor, which stands just behind the
    // object.
    availability.json = QJsonDocument::fromJson(in.slice(start, in.offset()).toByteArray()).object();
    return availability;
}

void readTag(JsonCursor &in, QByteArrayView where, TagVocabulary &tags)
{
    std::optional<QString> value;
    std::optional<QString> label;
    eachMember(in, where, [&](QByteArrayView key) {
        if (key == "value" || key == "label") {
            // Both fields must be texts; null is refused here, unlike in optionalText().
            if (in.peek() != Kind::String) {
                fail(key, "um texto");
            }
            (key == "value" ? value : label) = in.readString();
        } else {
            in.skipValue();
        }
    });
    if (!value) {
        fail("value", "um texto");
    }
    if (!label) {
        fail("label", "um texto");
    }
    // Inserted after the whole object has been read, because label may come before value.
    tags.insert(*value, *label);
}

void readCatalogBody(JsonCursor &in, Catalog &catalog, GroupPool &groups)
{
    bool hasId = false;
    eachMember(in, "catalog", [&](QByteArrayView key) {
        if (key == "id") {
            wholeNumber(in, key);
            hasId = true;
        } else if (key == "name") {
            catalog.name = optionalText(in, key).value_or(QString());
        } else if (key == "categories") {
            catalog.categories =
                recordsOf<CatalogCategory>(in, key, [&](JsonCursor &cursor, QByteArrayView name) {
                    return readCategory(cursor, name, groups);
                });
        } else if (key == "option_groups") {
            // Uses the same pool as the categories, so a group met in either place is recognised
            // in the other, whichever the document lists first.
            catalog.optionGroups = recordsOf<CatalogOptionGroup>(
                in, key, [&](JsonCursor &cursor, QByteArrayView name) { return groups.read(cursor, name); });
        } else if (key == "uuid") {
            ignoreText(in, key);
        } else {
            in.skipValue();
        }
    });
    if (!hasId) {
        fail("id", "um número inteiro");
    }
}

// One record from a whole document holding just that object.
template<class Read> auto readWhole(QByteArrayView text, Read read)
{
    // The text is only viewed, so it has to live until this returns. A temporary from textOf() in
    // the argument does, as it lasts to the end of the caller's full expression.
    JsonCursor in(text);
    auto record = read(in);
    // Called after the record, to hold the document to that single value.
    in.finish();
    return record;
}

QByteArray textOf(const QJsonObject &json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

void appendAll(QList<CatalogProduct> &out, const CatalogCategory &category)
{
    // A category's own products come first, then each child's in order, depth first. Category A
    // with item 1 and child B with item 2 gives 1, 2.
    out.append(category.items);
    for (const CatalogCategory &child : category.children) {
        appendAll(out, child);
    }
}

QJsonValue orNull(const std::optional<qint64> &value)
{
    // The key is still sent, with an explicit null, when there is no value.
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
    // An empty optional compares unequal to any text, so no name at all also gives available.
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
    // Sum leaves the switch for the shared return, so the function returns a text on every path.
    // Without a default label, compilers can warn when a new enumerator is not handled.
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
    // No name and an unknown name both read as sum.
    return OptionGroupPriceMethodEnum::sum;
}
} // namespace OptionGroupPriceMethod

CatalogOption CatalogOption::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) { return readOption(in, "option"); });
}

WriteForm CatalogOption::toJson() const
{
    WriteForm form;
    // An option without an id leaves the key out altogether, whereas an unset item_id is sent as
    // null.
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
    // Sent only when set. Pending image bytes are not part of this form.
    if (removeImage) {
        form.add(QStringLiteral("remove_image"), true);
    }
    return form;
}

CatalogOptionGroup CatalogOptionGroup::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) { return readGroup(in, "option_group"); });
}

WriteForm CatalogOptionGroup::toJson() const
{
    QList<WriteForm> optionForms;
    optionForms.reserve(options.size());
    for (const CatalogOption &option : options) {
        optionForms.append(option.toJson());
    }
    WriteForm form;
    // The group's own id is not written; whoever sends the form has to take it from the record.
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
    // Examples by minimum and maximum: 2 and 2 gives "Escolha 2, obrigatório", 0 and 3 gives "Até
    // 3, opcional", 1 and 3 gives "De 1 a 3, obrigatório". The test for a minimum above 0 sends 0
    // and 0 to the optional wording.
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
    // Without ids the copy and its options no longer point at the stored originals, and toJson()
    // leaves the option ids out. Each option's item_id and image address stay.
    copy.id.reset();
    copy.usedIn.reset();
    copy.name = name + QStringLiteral(" (cópia)");
    // Iterating over the copy's list detaches it from the original's shared data, so the source
    // group keeps its ids and pending images.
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
    // Starts with one empty option, so the list is not empty.
    group.options.append(CatalogOption());
    return group;
}

CatalogProduct CatalogProduct::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) {
        // A pool for this one product; it views the text that textOf() made and ends before that
        // text does.
        GroupPool groups;
        return readProduct(in, "item", groups);
    });
}

CatalogCategory CatalogCategory::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) {
        GroupPool groups;
        return readCategory(in, "category", groups);
    });
}

QList<CatalogProduct> CatalogCategory::allProducts() const
{
    QList<CatalogProduct> out;
    appendAll(out, *this);
    return out;
}

qsizetype CatalogCategory::allProductsCount() const
{
    // Counts down the same tree as allProducts(), so the number equals that list's size without
    // copying any product.
    qsizetype count = items.size();
    for (const CatalogCategory &child : children) {
        count += child.allProductsCount();
    }
    return count;
}

CatalogMerchant CatalogMerchant::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) { return readMerchant(in, "merchant"); });
}

CatalogAvailability CatalogAvailability::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) { return readAvailability(in, "availability"); });
}

void TagVocabulary::insert(const QString &value, const QString &label)
{
    // A repeated value keeps its first place in m_values but takes the newest label: inserting
    // a/X, b/Y, a/Z leaves the order a, b, with Z as the label of a.
    if (!m_labels.contains(value)) {
        m_values.append(value);
    }
    m_labels.insert(value, label);
}

Catalog Catalog::fromJson(QByteArrayView body)
{
    return readWhole(body, [](JsonCursor &in) {
        Catalog catalog;
        // Lives for the whole body, so groups are shared across all categories and the catalog's
        // own list.
        GroupPool groups;
        bool hasCatalog = false;
        bool hasMerchant = false;
        eachMember(in, "body", [&](QByteArrayView key) {
            if (key == "catalog") {
                readCatalogBody(in, catalog, groups);
                hasCatalog = true;
            } else if (key == "merchant") {
                catalog.merchant = readMerchant(in, key);
                hasMerchant = true;
            } else if (key == "available_tags") {
                // Filled aside, so a second "available_tags" key replaces the vocabulary; null
                // gives an empty one.
                TagVocabulary tags;
                eachElement(in, key, [&] { readTag(in, key, tags); });
                catalog.tags = std::move(tags);
            } else if (key == "availabilities") {
                catalog.availabilities = recordsOf<CatalogAvailability>(in, key, readAvailability);
            } else {
                in.skipValue();
            }
        });
        // The catalog and the merchant are required; tags and availabilities may be absent.
        if (!hasCatalog) {
            fail("catalog", "um objeto");
        }
        if (!hasMerchant) {
            fail("merchant", "um objeto");
        }
        return catalog;
    });
}

QList<CatalogProduct> Catalog::allProducts() const
{
    QList<CatalogProduct> out;
    for (const CatalogCategory &category : categories) {
        // Follows the order of the categories, each with its subcategories' products before the
        // next one begins.
        appendAll(out, category);
    }
    return out;
}

namespace CatalogWriteForms {

WriteForm category(const QString &name, const QString &description, std::optional<qint64> availabilityId)
{
    WriteForm form;
    // An empty description is sent as "", while no availability is sent as null.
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
    // toLongLong() clears the flag for empty or non-numeric text, so " 2 " sends 2, while "" and
    // "2,5" send null.
    const qint64 serving = input.servingText.trimmed().toLongLong(&servingOk);
    const QString fullPrice = input.fullPriceText.trimmed();

    WriteForm form;
    // Texts are trimmed here, so callers can pass the raw input. A price that Money::parse() gives
    // no value for goes out as null; a blank full price is sent as null without being parsed.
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
    // A blank link leaves the key out of the form, so nothing is said about the image; removing it
    // is asked for separately through remove_image.
    if (!link.isEmpty()) {
        form.add(QStringLiteral("image_url"), link);
    }
    return form;
}

} // namespace CatalogWriteForms
