/*
 * Keeps each shop's menu (categories, items, option groups, options and images) in SQL tables and
 * serves it as JSON over HTTP. The handlers take the shop from the signed-in user, check that the
 * ids they were given belong to that shop, validate the body, write the rows, then read them back
 * to build the reply. A body may be JSON or a multipart form; both are brought to the same nested
 * JSON shape, so one save function covers both. Statements that write by id alone rely on an
 * ownership check made earlier, and the tables must exist before a route runs.
 */
#include "catalog_api.h"

#include "catalog_images.h"
#include "database.h"
#include "router.h"
#include "server_context.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

#include <functional>
#include <map>

namespace catalog_api {
namespace {

// Upper bound for one stored image: 5 * 1024 * 1024 = 5242880 bytes. A file of exactly that size
// is still accepted, since storeImage refuses only larger ones.
constexpr qsizetype maxImageBytes = 5 * 1024 * 1024;

// IF NOT EXISTS lets these statements run against a database that already has the tables, but it
// also means that a column added here does not reach an existing table. No foreign keys are
// declared, so the delete handlers remove dependent rows themselves. Options carry no shop_id;
// their shop is the one of their group, and a link row in catalog_item_groups is tied to a shop
// through its item.
const char *const schema[] = {
    R"(CREATE TABLE IF NOT EXISTS catalog_categories (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL,
        parent_id INTEGER,
        uuid TEXT NOT NULL,
        name TEXT NOT NULL,
        description TEXT,
        status TEXT NOT NULL DEFAULT 'available',
        availability_id INTEGER,
        position INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS catalog_items (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL,
        category_id INTEGER NOT NULL,
        uuid TEXT NOT NULL,
        name TEXT NOT NULL,
        description TEXT,
        price_cents INTEGER NOT NULL,
        original_price_cents INTEGER,
        status TEXT NOT NULL DEFAULT 'available',
        image_url TEXT,
        serving INTEGER,
        suggested INTEGER NOT NULL DEFAULT 0,
        availability_id INTEGER,
        tags TEXT NOT NULL DEFAULT '[]',
        position INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS catalog_option_groups (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL,
        uuid TEXT NOT NULL,
        name TEXT NOT NULL,
        description TEXT,
        status TEXT NOT NULL DEFAULT 'available',
        min_permitted INTEGER NOT NULL DEFAULT 0,
        max_permitted INTEGER NOT NULL DEFAULT 1,
        price_method TEXT NOT NULL DEFAULT 'sum',
        group_type TEXT NOT NULL DEFAULT 'default',
        position INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS catalog_options (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        group_id INTEGER NOT NULL,
        item_id INTEGER,
        name TEXT NOT NULL,
        price_cents INTEGER NOT NULL DEFAULT 0,
        default_quantity INTEGER NOT NULL DEFAULT 0,
        max_permitted INTEGER NOT NULL DEFAULT 1,
        status TEXT NOT NULL DEFAULT 'available',
        image_url TEXT,
        position INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS catalog_item_groups (
        item_id INTEGER NOT NULL,
        group_id INTEGER NOT NULL,
        position INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (item_id, group_id)))",
    R"(CREATE TABLE IF NOT EXISTS catalog_images (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL,
        name TEXT NOT NULL,
        content_type TEXT NOT NULL,
        bytes BLOB NOT NULL))",
};

// One badge an item can carry: value is the key for programs, label the text shown to people. The
// labels hold non-ASCII letters, so they must be read as UTF-8.
struct Tag
{
    const char *value;
    const char *label;
};
// catalogDocument sends this list as available_tags. saveItem does not compare an item's tags with
// it, so removing an entry here leaves the tags already stored on items as they are.
const Tag tags[] = {
    {"mais_pedido", "Mais pedido"}, {"novidade", "Novidade"},     {"vegetariano", "Vegetariano"},
    {"vegano", "Vegano"},           {"sem_gluten", "Sem glúten"}, {"picante", "Picante"},
    {"sem_lactose", "Sem lactose"},
};

// ---- reading bodies: JSON, or the fields of a multipart form ----

// A multipart part: a field's text or a file.
struct Part
{
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray bytes;
    // Set by the presence of a filename attribute, not by the content type. It decides whether
    // readBody puts the part into files or into fields.
    bool isFile = false;
};

// Walks the body from delimiter to delimiter, cutting out one part between each pair, until it
// meets the closing delimiter, which is followed by two more dashes. A part without a blank line
// after its headers, or without a delimiter after it, is answered with 400. If the delimiter does
// not occur at all, the result is an empty list.
QList<Part> parseMultipart(const ApiRequest &request)
{
    // The header is used in its original case because a boundary is case-sensitive; lowercasing it
    // here would make the search in the body fail.
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        throw HttpError(400, QStringLiteral("Formulário sem separador."));
    // Skips the 9 characters of "boundary=". The value may be quoted, in which case only the text
    // between the quotes belongs to it.
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    // In the body each boundary is preceded by two dashes that are not part of the header's value.
    const QByteArray delimiter = "--" + boundary;
    QList<Part> parts;
    qsizetype pos = request.body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (request.body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF
        const qsizetype headersEnd = request.body.indexOf("\r\n\r\n", pos);
        const qsizetype next = request.body.indexOf(delimiter, pos);
        if (headersEnd < 0 || next < 0)
            throw HttpError(400, QStringLiteral("Formulário malformado."));
        Part part;
        for (const QByteArray &line : request.body.mid(pos, headersEnd - pos).split('\n')) {
            const QByteArray header = line.trimmed();
            const QByteArray lower = header.toLower();
            if (lower.startsWith("content-disposition:")) {
                // The \b keeps this from matching inside filename="...": there the letters "name"
                // follow an "e", so no word starts at them. Without it a part that lists filename
                // first would take the file's name as its field name.
                static const QRegularExpression nameRe(QStringLiteral("\\bname=\"([^\"]*)\""));
                static const QRegularExpression fileRe(QStringLiteral("filename=\"([^\"]*)\""));
                const QString text = QString::fromUtf8(header);
                part.name = nameRe.match(text).captured(1);
                const auto file = fileRe.match(text);
                if (file.hasMatch()) {
                    // A part with an empty filename="" also counts as a file, so it never shows up
                    // among the text fields.
                    part.isFile = true;
                    part.fileName = file.captured(1);
                }
            } else if (lower.startsWith("content-type:")) {
                part.contentType = header.mid(13).trimmed();
            }
        }
        // The content starts 4 bytes after headersEnd, past the blank line, and stops 2 bytes
        // before the next delimiter, whose leading CRLF is not content. With headersEnd 100 and
        // next 120 it starts at 104 and has 120 - 100 - 4 - 2 = 14 bytes, leaving the CRLF at 118
        // and 119.
        part.bytes = request.body.mid(headersEnd + 4, next - headersEnd - 4 - 2);
        parts.append(part);
        // Continue at the delimiter just found; the top of the loop then tells whether it opens
        // another part or closes the form.
        pos = next;
    }
    return parts;
}

// "a[b][0]" = v into nested maps; maps whose keys are all numbers become lists.
QJsonValue listify(const QJsonValue &value)
{
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    // An empty object stays an object, since nothing says that it was meant as a list.
    bool numeric = !object.isEmpty();
    // Ordered by number, not by text, because a QJsonObject sorts its keys as strings and would
    // put "10" before "2". Gaps are closed: keys 0, 2 and 10 give a list of three elements.
    std::map<int, QJsonValue> byIndex;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        const int index = it.key().toInt(&ok);
        numeric = numeric && ok;
        // Children are converted first, so that lists nested inside lists or objects are handled
        // at each depth.
        it.value() = listify(it.value());
        if (ok)
            byIndex[index] = it.value();
    }
    // One key that is not a number is enough to keep the whole map an object, for example {"0": x,
    // "name": y}.
    if (!numeric)
        return object;
    QJsonArray list;
    for (const auto &[index, element] : byIndex)
        list.append(element);
    return list;
}

// Stores value under a chain of keys, creating the objects on the way. For the path options, 0,
// name it descends through "options" and "0" and sets "name" in the innermost object. The path
// must have at least one element. A second value for the same path replaces the first.
void setPath(QJsonObject &root, const QStringList &path, const QJsonValue &value)
{
    if (path.size() == 1) {
        root.insert(path.first(), value);
        return;
    }
    // QJsonObject is a value type, so child is a copy; it has to be inserted again below or the
    // change would be lost. A missing key, or one that holds plain text, yields an empty object to
    // start from.
    QJsonObject child = root.value(path.first()).toObject();
    setPath(child, path.mid(1), value);
    root.insert(path.first(), child);
}

// The request body in one shape for both encodings. Files are keyed by the raw field name,
// brackets included, such as options[0][image], while text fields are nested under fields.
struct Body
{
    QJsonObject fields;
    QHash<QString, Part> files;
    bool multipart = false;
};

// Returns JSON bodies as they are and rebuilds the nesting of multipart forms from their bracketed
// field names. Values from a form are all texts, which is why the readers below accept numbers and
// flags written as text.
Body readBody(const ApiRequest &request)
{
    Body body;
    if (!request.header("content-type").toLower().startsWith("multipart/form-data")) {
        body.fields = request.jsonObject();
        return body;
    }
    body.multipart = true;
    QJsonObject nested;
    for (const Part &part : parseMultipart(request)) {
        if (part.isFile) {
            // If two files share a name, the later one replaces the earlier.
            body.files.insert(part.name, part);
            continue;
        }
        // Splits "options[0][name]" into options, 0 and name. An empty pair of brackets gives an
        // empty key, which listify does not count as a number, so a form has to number its list
        // elements: tags[0], tags[1].
        QStringList path;
        const qsizetype bracket = part.name.indexOf(QLatin1Char('['));
        path.append(bracket < 0 ? part.name : part.name.left(bracket));
        if (bracket >= 0) {
            static const QRegularExpression segment(QStringLiteral("\\[([^\\]]*)\\]"));
            auto it = segment.globalMatch(part.name.mid(bracket));
            while (it.hasNext())
                path.append(it.next().captured(1));
        }
        setPath(nested, path, QString::fromUtf8(part.bytes));
    }
    // Lists can be recognised only once all fields are in, because a map is a list only if each of
    // its keys is a number.
    body.fields = listify(nested).toObject();
    return body;
}

// Form fields arrive as texts; JSON as numbers and booleans.
std::optional<qint64> intOf(const QJsonValue &value, const QString &label)
{
    // Absent, null and empty text all mean "not given" and return nullopt, leaving it to the
    // caller to refuse, default or store NULL. The text "1250" and the number 1250 both give 1250.
    // Other text, booleans, lists and objects are answered with 422, naming the field by label.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // The conversion drops a fraction: 12.7 becomes 12.
    if (value.isDouble())
        return qint64(value.toDouble());
    if (value.isString()) {
        if (value.toString().isEmpty())
            return std::nullopt;
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok);
        if (ok)
            return number;
    }
    throw HttpError(422, QStringLiteral("O campo %1 deve ser um número inteiro.").arg(label));
}

// True for the JSON value true and for the texts "1" and "true"; everything else, including an
// absent field, is false. A JSON number 1 is false as well, because toString gives an empty text
// for it.
bool flagOf(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    return value.toString() == QLatin1String("1") || value.toString() == QLatin1String("true");
}

// Absent and null become an empty text, so callers test for "missing" with isEmpty. Numbers are
// refused rather than converted.
QString textOf(const QJsonValue &value, const QString &label)
{
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw HttpError(422, QStringLiteral("O campo %1 deve ser um texto.").arg(label));
    return value.toString();
}

// Absent and null become an empty list. In the save functions that means "no entries", not "leave
// as stored".
QJsonArray listOf(const QJsonValue &value, const QString &label)
{
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw HttpError(422, QStringLiteral("O campo %1 deve ser uma lista.").arg(label));
    return value.toArray();
}

// Allows only the two known states. An absent, null or empty value means available, and so does a
// value that is not a text, since toString returns an empty text for it.
QString statusOf(const QJsonValue &value)
{
    const QString text = value.toString();
    if (value.isUndefined() || value.isNull() || text.isEmpty())
        return QStringLiteral("available");
    if (text != QLatin1String("available") && text != QLatin1String("unavailable"))
        throw HttpError(422, QStringLiteral("Status inválido."));
    return text;
}

// An invalid QVariant is bound as SQL NULL, which keeps "not given" apart from 0.
QVariant nullable(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Empty text is stored as NULL, so the JSON builders report null instead of an empty string.
QVariant nullableText(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// ---- images ----

QString storeImage(Database &db, const ServerContext &context, qint64 shopId, const QString &name,
                   const QByteArray &bytes, QByteArray contentType)
{
    if (bytes.isEmpty())
        throw HttpError(422, QStringLiteral("A imagem está vazia."));
    if (bytes.size() > maxImageBytes)
        throw HttpError(422, QStringLiteral("A imagem deve ter no máximo 5 MB."));
    // The type is determined from the bytes; the content type sent by the client is overwritten
    // with it and does not decide anything.
    const QMimeType sniffed = QMimeDatabase().mimeTypeForData(bytes);
    if (!sniffed.name().startsWith(QLatin1String("image/")))
        throw HttpError(422, QStringLiteral("O arquivo enviado não é uma imagem."));
    contentType = sniffed.name().toLatin1();
    const qint64 id = db.insert(
        QStringLiteral("INSERT INTO catalog_images (shop_id, name, content_type, bytes) VALUES (?, ?, ?, ?)"),
        {shopId, name, QString::fromLatin1(contentType), bytes});
    const QString suffix =
        sniffed.preferredSuffix().isEmpty() ? QString() : QLatin1Char('.') + sniffed.preferredSuffix();
    Q_UNUSED(context);
    // The path holds no host or port; imageAddress adds the base address when the JSON is built.
    // For id 7 and a PNG it is /media/catalog/7.png. The suffix is only for the reader, since
    // serveImage looks up the number alone.
    return QStringLiteral("/media/catalog/%1%2").arg(id).arg(suffix);
}

// The image is found by its id alone, without regard to a shop, because this address is served to
// requests that carry no user.
ApiReply serveImage(Database &db, const QString &segment)
{
    bool ok = false;
    // Takes the part before the first dot: "7.png" gives 7. If it is not a number, id is 0 and the
    // query still runs, but the ok test below answers 404 whatever it finds.
    const qint64 id = segment.section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT content_type, bytes FROM catalog_images WHERE id = ?"), {id});
    if (!ok || !query.next())
        return ApiReply::error(404, QStringLiteral("Imagem não encontrada."));
    ApiReply reply;
    reply.body = query.value(1).toByteArray();
    reply.mimeType = query.value(0).toString().toLatin1();
    // Clients may keep the image for 86400 seconds, which is one day. That fits because a new
    // upload gets a new id and so a new path.
    reply.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("public, max-age=86400")));
    return reply;
}

// ---- the catalog document ----

struct Loaded
{
    QHash<qint64, QJsonObject> groups; // without used_in
    // Group ids in display order, needed because a QHash has no order of its own.
    QList<qint64> groupOrder;
    // Number of item links per group; a group that no item uses has no entry and reads as 0.
    QHash<qint64, qint64> usedIn;
    // Group ids of each item, in the order chosen for that item.
    QHash<qint64, QList<qint64>> itemGroups;
};

// Uploaded images are stored by path, so that they outlive the port of one run.
QJsonValue imageAddress(const QVariant &stored, const QString &base)
{
    if (stored.isNull())
        return QJsonValue();
    // A stored text that starts with a slash is an uploaded image and gets the base address in
    // front; any other text, such as a full address entered by the user, is returned unchanged.
    const QString text = stored.toString();
    return text.startsWith(QLatin1Char('/')) ? base + text : text;
}

// The column numbers follow the option query in loadGroups, where column 1 is the group id and is
// used there. Changing that SELECT means changing the numbers here.
QJsonObject optionJson(const QSqlQuery &q, const QString &base)
{
    QJsonObject option{
        {QStringLiteral("id"), q.value(0).toLongLong()},
        {QStringLiteral("item_id"), q.value(2).isNull() ? QJsonValue() : q.value(2).toLongLong()},
        {QStringLiteral("name"), q.value(3).toString()},
        {QStringLiteral("price_cents"), q.value(4).toLongLong()},
        {QStringLiteral("default_quantity"), q.value(5).toLongLong()},
        {QStringLiteral("max_permitted"), q.value(6).toLongLong()},
        {QStringLiteral("status"), q.value(7).toString()},
        {QStringLiteral("image_url"), imageAddress(q.value(8), base)}};
    return option;
}

// Reads the shop's groups, then their options, then the links between items and groups, and joins
// them in memory. Three queries are enough however many items the shop has.
Loaded loadGroups(Database &db, qint64 shopId, const QString &base)
{
    Loaded loaded;
    QSqlQuery groups =
        db.exec(QStringLiteral("SELECT id, uuid, name, description, status, min_permitted, "
                               "max_permitted, price_method, group_type, position "
                               "FROM catalog_option_groups WHERE shop_id = ? ORDER BY position, id"),
                {shopId});
    while (groups.next()) {
        const qint64 id = groups.value(0).toLongLong();
        loaded.groupOrder.append(id);
        loaded.groups.insert(
            id, QJsonObject{{QStringLiteral("id"), id},
                            {QStringLiteral("uuid"), groups.value(1).toString()},
                            {QStringLiteral("name"), groups.value(2).toString()},
                            {QStringLiteral("description"),
                             groups.value(3).isNull() ? QJsonValue() : groups.value(3).toString()},
                            {QStringLiteral("index"), groups.value(9).toLongLong()},
                            {QStringLiteral("status"), groups.value(4).toString()},
                            {QStringLiteral("min_permitted"), groups.value(5).toLongLong()},
                            {QStringLiteral("max_permitted"), groups.value(6).toLongLong()},
                            {QStringLiteral("price_method"), groups.value(7).toString()},
                            {QStringLiteral("group_type"), groups.value(8).toString()},
                            {QStringLiteral("options"), QJsonArray()}});
    }
    QSqlQuery options = db.exec(
        QStringLiteral("SELECT o.id, o.group_id, o.item_id, o.name, o.price_cents, o.default_quantity, "
                       "o.max_permitted, o.status, o.image_url FROM catalog_options o "
                       "JOIN catalog_option_groups g ON g.id = o.group_id WHERE g.shop_id = ? "
                       "ORDER BY o.group_id, o.position, o.id"),
        {shopId});
    // Options are collected per group and inserted in one go, since a JSON array inside an object
    // cannot be appended to without taking it out and putting it back. The query's order by
    // position is kept within each array.
    QHash<qint64, QJsonArray> byGroup;
    while (options.next())
        byGroup[options.value(1).toLongLong()].append(optionJson(options, base));
    for (auto it = byGroup.begin(); it != byGroup.end(); ++it) {
        // The check matters because operator[] on a QHash would create an empty group for an
        // unknown id.
        if (loaded.groups.contains(it.key()))
            loaded.groups[it.key()].insert(QStringLiteral("options"), it.value());
    }
    QSqlQuery links = db.exec(QStringLiteral("SELECT l.item_id, l.group_id FROM catalog_item_groups l "
                                             "JOIN catalog_items i ON i.id = l.item_id WHERE i.shop_id = ? "
                                             "ORDER BY l.item_id, l.position"),
                              {shopId});
    while (links.next()) {
        const qint64 group = links.value(1).toLongLong();
        loaded.itemGroups[links.value(0).toLongLong()].append(group);
        // Only links of this shop's items are counted, because the query joins on the items'
        // shop_id.
        loaded.usedIn[group] += 1;
    }
    return loaded;
}

// Adds the usage count to a copy of the stored group, so loaded stays unchanged and the same group
// can be embedded in several items.
QJsonObject groupJson(const Loaded &loaded, qint64 id)
{
    QJsonObject group = loaded.groups.value(id);
    group.insert(QStringLiteral("used_in"), loaded.usedIn.value(id));
    return group;
}

// itemJson reads these columns by number, from id as 0 to position as 13. Add new columns at the
// end, or renumber the reads there.
const char *const itemColumns =
    "id, category_id, uuid, name, description, price_cents, original_price_cents, "
    "status, image_url, serving, suggested, availability_id, tags, position";

// Needs q to stand on a row selected with itemColumns, and loaded to come from the same shop. The
// item's groups are embedded in full, options included, so a client can show the item without
// looking up anything else.
QJsonObject itemJson(const QSqlQuery &q, const Loaded &loaded, const QString &base)
{
    const qint64 id = q.value(0).toLongLong();
    QJsonArray images;
    if (!q.value(8).isNull())
        images.append(QJsonObject{{QStringLiteral("url"), imageAddress(q.value(8), base)}});
    QJsonArray groups;
    for (qint64 group : loaded.itemGroups.value(id))
        groups.append(groupJson(loaded, group));
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("uuid"), q.value(2).toString()},
        {QStringLiteral("item_id"), id},
        {QStringLiteral("category_id"), q.value(1).toLongLong()},
        {QStringLiteral("name"), q.value(3).toString()},
        {QStringLiteral("description"), q.value(4).isNull() ? QJsonValue() : q.value(4).toString()},
        {QStringLiteral("price_cents"), q.value(5).toLongLong()},
        {QStringLiteral("original_price_cents"),
         q.value(6).isNull() ? QJsonValue() : q.value(6).toLongLong()},
        {QStringLiteral("index"), q.value(13).toLongLong()},
        {QStringLiteral("status"), q.value(7).toString()},
        {QStringLiteral("type"), QStringLiteral("default")},
        {QStringLiteral("images"), images},
        {QStringLiteral("external_code"), QJsonValue()},
        {QStringLiteral("serving"), q.value(9).isNull() ? QJsonValue() : q.value(9).toLongLong()},
        {QStringLiteral("suggested"), q.value(10).toInt() == 1},
        {QStringLiteral("availability_id"), q.value(11).isNull() ? QJsonValue() : q.value(11).toLongLong()},
        {QStringLiteral("tags"), QJsonDocument::fromJson(q.value(12).toByteArray()).array()},
        {QStringLiteral("option_groups"), groups},
    };
}

// A category as read from its row, before children and items are attached. An empty parent marks a
// top-level category.
struct CategoryRow
{
    qint64 id = 0;
    std::optional<qint64> parent;
    QJsonObject json;
};

// Builds one category with its whole subtree by calling itself for each child. A category without
// children or items gets empty arrays rather than missing keys. The recursion ends only if the
// parent links contain no cycle.
QJsonObject categoryJson(const CategoryRow &row, const QHash<qint64, QList<qint64>> &children,
                         const QHash<qint64, CategoryRow> &rows, const QHash<qint64, QJsonArray> &items)
{
    QJsonObject json = row.json;
    QJsonArray list;
    for (qint64 child : children.value(row.id))
        list.append(categoryJson(rows.value(child), children, rows, items));
    json.insert(QStringLiteral("children"), list);
    json.insert(QStringLiteral("items"), items.value(row.id));
    return json;
}

// Reads by number the columns listed in categoryColumns below. children and items are left out
// here and added by categoryJson.
QJsonObject categoryRowJson(const QSqlQuery &q)
{
    return QJsonObject{
        {QStringLiteral("id"), q.value(0).toLongLong()},
        {QStringLiteral("uuid"), q.value(2).toString()},
        {QStringLiteral("parent_id"), q.value(1).isNull() ? QJsonValue() : q.value(1).toLongLong()},
        {QStringLiteral("name"), q.value(3).toString()},
        {QStringLiteral("description"), q.value(4).isNull() ? QJsonValue() : q.value(4).toString()},
        {QStringLiteral("image_url"), QJsonValue()},
        {QStringLiteral("index"), q.value(7).toLongLong()},
        {QStringLiteral("status"), q.value(5).toString()},
        {QStringLiteral("availability_id"), q.value(6).isNull() ? QJsonValue() : q.value(6).toLongLong()},
    };
}

const char *const categoryColumns =
    "id, parent_id, uuid, name, description, status, availability_id, position";

// Assembles the full menu of one shop: items grouped by category, categories nested by parent, all
// option groups, and the shop's own data. The other category replies are cut out of this document,
// so a change of shape here reaches them too.
QJsonObject catalogDocument(Database &db, const ServerContext &context, qint64 shopId)
{
    const Loaded loaded = loadGroups(db, shopId, context.baseUrl);
    QHash<qint64, QJsonArray> items;
    QSqlQuery itemRows = db.exec(QStringLiteral("SELECT %1 FROM catalog_items WHERE shop_id = ? "
                                                "ORDER BY category_id, position, id")
                                     .arg(QLatin1String(itemColumns)),
                                 {shopId});
    while (itemRows.next())
        items[itemRows.value(1).toLongLong()].append(itemJson(itemRows, loaded, context.baseUrl));

    // The rows are gathered first and nested afterwards, because the order by position can bring a
    // child before its parent.
    QHash<qint64, CategoryRow> rows;
    QHash<qint64, QList<qint64>> children;
    QList<qint64> top;
    QSqlQuery categories = db.exec(QStringLiteral("SELECT %1 FROM catalog_categories WHERE shop_id = ? "
                                                  "ORDER BY position, id")
                                       .arg(QLatin1String(categoryColumns)),
                                   {shopId});
    while (categories.next()) {
        CategoryRow row;
        row.id = categories.value(0).toLongLong();
        if (!categories.value(1).isNull())
            row.parent = categories.value(1).toLongLong();
        row.json = categoryRowJson(categories);
        rows.insert(row.id, row);
        // Ids are appended in query order, so siblings and top-level categories come out sorted by
        // position and then id.
        if (row.parent)
            children[*row.parent].append(row.id);
        else
            top.append(row.id);
    }
    QJsonArray tree;
    for (qint64 id : top)
        tree.append(categoryJson(rows.value(id), children, rows, items));
    QJsonArray groups;
    for (qint64 id : loaded.groupOrder)
        groups.append(groupJson(loaded, id));

    // A shop without a row in stores still gets a document, under a default name.
    QSqlQuery shop = db.exec(QStringLiteral("SELECT name FROM stores WHERE shop_id = ?"), {shopId});
    const QString shopName = shop.next() ? shop.value(0).toString() : QStringLiteral("Minha loja");
    // Form D splits an accented letter into the base letter and a mark, and the filter then
    // removes the mark but keeps the letter: "Açaí do Zé" becomes "acai-do-ze". Without that step
    // the accented letters would vanish whole. Each space gives its own hyphen, so "Pão & Cia"
    // becomes "pao--cia".
    const QString slug = shopName.toLower()
                             .normalized(QString::NormalizationForm_D)
                             .remove(QRegularExpression(QStringLiteral("[^a-z0-9 ]")))
                             .replace(QLatin1Char(' '), QLatin1Char('-'));
    QJsonArray tagList;
    for (const Tag &tag : tags)
        tagList.append(QJsonObject{{QStringLiteral("value"), QString::fromUtf8(tag.value)},
                                   {QStringLiteral("label"), QString::fromUtf8(tag.label)}});
    return QJsonObject{
        {QStringLiteral("catalog"),
         QJsonObject{{QStringLiteral("id"), shopId},
                     {QStringLiteral("uuid"), QStringLiteral("catalog-%1").arg(shopId)},
                     {QStringLiteral("name"), QStringLiteral("Cardápio")},
                     {QStringLiteral("categories"), tree},
                     {QStringLiteral("option_groups"), groups}}},
        {QStringLiteral("merchant"),
         QJsonObject{
             {QStringLiteral("id"), shopId},
             {QStringLiteral("uuid"), QStringLiteral("merchant-%1").arg(shopId)},
             {QStringLiteral("name"), shopName},
             {QStringLiteral("slug"), slug},
             {QStringLiteral("storefront_url"), QStringLiteral("https://cardapio.quintova.com.br/") + slug},
             {QStringLiteral("timezone"), QStringLiteral("America/Sao_Paulo")}}},
        {QStringLiteral("available_tags"), tagList},
        {QStringLiteral("availabilities"), QJsonArray()},
    };
}

// ---- ownership checks ----

qint64 captureId(const ApiRequest &request, int index = 0)
{
    bool ok = false;
    const qint64 id = request.captures.value(index).toLongLong(&ok);
    if (!ok)
        throw HttpError(404, QStringLiteral("Registro não encontrado."));
    return id;
}

// Throws 404 unless the category exists in this shop. A category of another shop gets the same
// answer as one that does not exist. The later statements filter by id alone, so this has to run
// before them; the same holds for requireItem and requireGroup.
void requireCategory(Database &db, qint64 shopId, qint64 id)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalog_categories WHERE id = ? AND shop_id = ?"),
                  {id, shopId})
            .toInt() == 0)
        throw HttpError(404, QStringLiteral("Categoria não encontrada."));
}

void requireItem(Database &db, qint64 shopId, qint64 id)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalog_items WHERE id = ? AND shop_id = ?"),
                  {id, shopId})
            .toInt() == 0)
        throw HttpError(404, QStringLiteral("Produto não encontrado."));
}

void requireGroup(Database &db, qint64 shopId, qint64 id)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalog_option_groups WHERE id = ? AND shop_id = ?"),
                  {id, shopId})
            .toInt() == 0)
        throw HttpError(404, QStringLiteral("Grupo de complementos não encontrado."));
}

// ---- categories ----

QJsonObject categoryById(Database &db, const ServerContext &context, qint64 shopId, qint64 id)
{
    const QJsonObject document = catalogDocument(db, context, shopId);
    // A std::function with a name is used because the lambda has to call itself for the children.
    std::function<std::optional<QJsonObject>(const QJsonArray &)> find =
        [&](const QJsonArray &list) -> std::optional<QJsonObject> {
        for (const QJsonValue &value : list) {
            const QJsonObject category = value.toObject();
            if (category.value(QStringLiteral("id")).toInteger() == id)
                return category;
            if (auto inner = find(category.value(QStringLiteral("children")).toArray()))
                return inner;
        }
        return std::nullopt;
    };
    return find(document.value(QStringLiteral("catalog"))
                    .toObject()
                    .value(QStringLiteral("categories"))
                    .toArray())
        .value_or(QJsonObject());
}

// Creates a category when id is empty and answers 201, otherwise updates it and answers 200.
// Validation comes before the write. An update writes name, description and availability, and
// leaves status and position as they are.
ApiReply saveCategory(Database &db, const ServerContext &context, ApiRequest &request,
                      std::optional<qint64> id)
{
    const qint64 shopId = request.user().shopId;
    const QJsonObject body = request.jsonObject();
    const QString name = textOf(body.value(QStringLiteral("name")), QStringLiteral("nome")).trimmed();
    if (name.isEmpty())
        throw HttpError(422, QStringLiteral("Informe o nome da categoria."));
    const QString description =
        textOf(body.value(QStringLiteral("description")), QStringLiteral("descrição")).trimmed();
    const auto availability = intOf(body.value(QStringLiteral("availability_id")), QStringLiteral("agenda"));
    const auto parent = intOf(body.value(QStringLiteral("parent_id")), QStringLiteral("categoria pai"));
    // A parent must belong to the same shop, or the new category would be attached to a tree of
    // another one.
    if (parent)
        requireCategory(db, shopId, *parent);
    if (id) {
        requireCategory(db, shopId, *id);
        db.exec(QStringLiteral("UPDATE catalog_categories SET name = ?, description = ?, availability_id = ? "
                               "WHERE id = ?"),
                {name, nullableText(description), nullable(availability), *id});
        return ApiReply::json(categoryById(db, context, shopId, *id));
    }
    // Places the category after the existing ones: positions 0, 1 and 2 give 3, and with none
    // COALESCE gives -1 + 1 = 0. The count runs over the whole shop, not per parent, which still
    // keeps siblings in order of creation.
    const qint64 position =
        db.scalar(QStringLiteral(
                      "SELECT COALESCE(MAX(position), -1) + 1 FROM catalog_categories WHERE shop_id = ?"),
                  {shopId})
            .toLongLong();
    const qint64 created = db.insert(
        QStringLiteral("INSERT INTO catalog_categories (shop_id, parent_id, uuid, name, description, "
                       "availability_id, position) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {shopId, nullable(parent), newUuid(), name, nullableText(description), nullable(availability),
         position});
    return ApiReply::json(categoryById(db, context, shopId, created), 201);
}

// Deletes a category together with its subcategories and their items, deepest level first. It
// checks no ownership and opens no transaction; the DELETE route does both before calling it.
void deleteCategoryTree(Database &db, qint64 id)
{
    QSqlQuery children =
        db.exec(QStringLiteral("SELECT id FROM catalog_categories WHERE parent_id = ?"), {id});
    // The ids are copied out before the recursion, so the query is not being read while rows of
    // its table are deleted.
    QList<qint64> ids;
    while (children.next())
        ids.append(children.value(0).toLongLong());
    for (qint64 child : ids)
        deleteCategoryTree(db, child);
    // The links must go before the items, because the subquery finds them through the items that
    // still exist.
    db.exec(QStringLiteral("DELETE FROM catalog_item_groups WHERE item_id IN "
                           "(SELECT id FROM catalog_items WHERE category_id = ?)"),
            {id});
    db.exec(QStringLiteral("DELETE FROM catalog_items WHERE category_id = ?"), {id});
    db.exec(QStringLiteral("DELETE FROM catalog_categories WHERE id = ?"), {id});
}

// Reads the "ids" array of a reorder request. An absent or non-list value is answered with 422,
// and so is an element written as text, unlike in intOf. An empty list is valid and changes
// nothing.
QList<qint64> idList(const QJsonObject &body)
{
    const QJsonValue value = body.value(QStringLiteral("ids"));
    if (!value.isArray())
        throw HttpError(422, QStringLiteral("Informe a lista de ids."));
    QList<qint64> ids;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isDouble())
            throw HttpError(422, QStringLiteral("A lista de ids deve ter números inteiros."));
        ids.append(qint64(element.toDouble()));
    }
    return ids;
}

// ---- items ----

ApiReply itemReply(Database &db, const ServerContext &context, qint64 shopId, qint64 id, int status = 200)
{
    const Loaded loaded = loadGroups(db, shopId, context.baseUrl);
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1 FROM catalog_items WHERE id = ?").arg(QLatin1String(itemColumns)), {id});
    q.next();
    return ApiReply::json(itemJson(q, loaded, context.baseUrl), status);
}

// Creates or replaces an item from JSON or a form. Apart from the image, an update treats the body
// as the complete item: an absent description, serving or group list is cleared, not kept. Status
// is not touched by an update; the PATCH route changes it.
ApiReply saveItem(Database &db, const ServerContext &context, ApiRequest &request, std::optional<qint64> id)
{
    const qint64 shopId = request.user().shopId;
    const Body body = readBody(request);
    const QJsonObject &f = body.fields;
    // A multipart body aimed at an existing item must state _method PUT, otherwise the answer is
    // 405. JSON bodies and new items skip this test.
    if (body.multipart && id && f.value(QStringLiteral("_method")).toString() != QLatin1String("PUT"))
        throw HttpError(405, QStringLiteral("Método não permitido."));
    if (id)
        requireItem(db, shopId, *id);
    const auto categoryId = intOf(f.value(QStringLiteral("category_id")), QStringLiteral("categoria"));
    if (!categoryId)
        throw HttpError(422, QStringLiteral("Informe a categoria do produto."));
    requireCategory(db, shopId, *categoryId);
    const QString name = textOf(f.value(QStringLiteral("name")), QStringLiteral("nome")).trimmed();
    if (name.isEmpty())
        throw HttpError(422, QStringLiteral("Informe o nome do produto."));
    const QString description =
        textOf(f.value(QStringLiteral("description")), QStringLiteral("descrição")).trimmed();
    const auto price = intOf(f.value(QStringLiteral("price_cents")), QStringLiteral("preço"));
    // The price is required and must be at least 1 cent; 0 is refused like a missing value.
    if (!price || *price <= 0)
        throw HttpError(422, QStringLiteral("Informe o preço do produto."));
    const auto fullPrice =
        intOf(f.value(QStringLiteral("original_price_cents")), QStringLiteral("preço cheio"));
    const auto serving = intOf(f.value(QStringLiteral("serving")), QStringLiteral("serve"));
    const auto availability = intOf(f.value(QStringLiteral("availability_id")), QStringLiteral("agenda"));
    QList<qint64> groups;
    for (const QJsonValue &value :
         listOf(f.value(QStringLiteral("option_group_ids")), QStringLiteral("grupos"))) {
        const auto group = intOf(value, QStringLiteral("grupos"));
        // Empty entries are skipped, and each remaining group must belong to the shop before it
        // can be linked.
        if (group) {
            requireGroup(db, shopId, *group);
            groups.append(*group);
        }
    }
    QJsonArray tagList;
    for (const QJsonValue &value : listOf(f.value(QStringLiteral("tags")), QStringLiteral("selos")))
        tagList.append(value.isString() ? value.toString() : QString::number(value.toInteger()));

    // The image has three outcomes: a file or an address replaces it, remove_image clears it, and
    // with neither the stored one stays. changeImage tells the last two apart, as imageUrl is
    // empty in both. A file wins over an address, and an address over remove_image.
    std::optional<QString> imageUrl;
    bool changeImage = false;
    if (body.files.contains(QStringLiteral("image"))) {
        const Part &file = body.files.value(QStringLiteral("image"));
        // This runs after the field checks, so a form refused for its name or price does not leave
        // an unused image row. It also runs before the transaction below.
        imageUrl = storeImage(db, context, shopId, file.fileName, file.bytes, file.contentType);
        changeImage = true;
    } else if (!textOf(f.value(QStringLiteral("image_url")), QStringLiteral("imagem")).trimmed().isEmpty()) {
        imageUrl = f.value(QStringLiteral("image_url")).toString().trimmed();
        changeImage = true;
    } else if (flagOf(f.value(QStringLiteral("remove_image")))) {
        changeImage = true;
    }

    const QVariant imageValue = imageUrl ? QVariant(*imageUrl) : QVariant();
    // Tags are kept as compact JSON text in one column, which itemJson parses again.
    const QString tagsText = QString::fromUtf8(QJsonDocument(tagList).toJson(QJsonDocument::Compact));
    qint64 itemId = 0;
    db.transaction();
    if (id) {
        itemId = *id;
        // Must be read before the UPDATE, which overwrites category_id.
        const qint64 oldCategory =
            db.scalar(QStringLiteral("SELECT category_id FROM catalog_items WHERE id = ?"), {itemId})
                .toLongLong();
        db.exec(QStringLiteral(
                    "UPDATE catalog_items SET category_id = ?, name = ?, description = ?, price_cents = ?, "
                    "original_price_cents = ?, serving = ?, suggested = ?, availability_id = ?, tags = ? "
                    "WHERE id = ?"),
                {*categoryId, name, nullableText(description), *price, nullable(fullPrice), nullable(serving),
                 flagOf(f.value(QStringLiteral("suggested"))) ? 1 : 0, nullable(availability), tagsText,
                 itemId});
        // An item that changes category goes to the end of the new one. The UPDATE above has
        // already moved it, so its own old position takes part in MAX: with positions 0 and 1
        // there and an old position of 4, it gets 5, which is still last. Within the same category
        // the position stays.
        if (oldCategory != *categoryId)
            db.exec(QStringLiteral(
                        "UPDATE catalog_items SET position = (SELECT COALESCE(MAX(position), -1) + 1 FROM "
                        "catalog_items WHERE category_id = ?) WHERE id = ?"),
                    {*categoryId, itemId});
        if (changeImage)
            db.exec(QStringLiteral("UPDATE catalog_items SET image_url = ? WHERE id = ?"),
                    {imageValue, itemId});
    } else {
        const qint64 position =
            db.scalar(QStringLiteral(
                          "SELECT COALESCE(MAX(position), -1) + 1 FROM catalog_items WHERE category_id = ?"),
                      {*categoryId})
                .toLongLong();
        itemId = db.insert(
            QStringLiteral(
                "INSERT INTO catalog_items (shop_id, category_id, uuid, name, description, price_cents, "
                "original_price_cents, status, image_url, serving, suggested, availability_id, tags, "
                "position) VALUES (?, ?, ?, ?, ?, ?, ?, 'available', ?, ?, ?, ?, ?, ?)"),
            {shopId, *categoryId, newUuid(), name, nullableText(description), *price, nullable(fullPrice),
             imageValue, nullable(serving), flagOf(f.value(QStringLiteral("suggested"))) ? 1 : 0,
             nullable(availability), tagsText, position});
    }
    // Links are deleted and written again, which covers added, removed and reordered groups in one
    // step.
    db.exec(QStringLiteral("DELETE FROM catalog_item_groups WHERE item_id = ?"), {itemId});
    for (qsizetype i = 0; i < groups.size(); ++i)
        db.exec(QStringLiteral("INSERT OR IGNORE INTO catalog_item_groups (item_id, group_id, position) "
                               "VALUES (?, ?, ?)"),
                {itemId, groups.at(i), i});
    db.commit();
    return itemReply(db, context, shopId, itemId, id ? 200 : 201);
}

// ---- option groups ----

ApiReply groupReply(Database &db, const ServerContext &context, qint64 shopId, qint64 id, int status)
{
    const Loaded loaded = loadGroups(db, shopId, context.baseUrl);
    return ApiReply::json(groupJson(loaded, id), status);
}

// Creates or replaces a group together with its options. Options sent with a known id are updated,
// the others are inserted, and stored ones that the body does not mention are deleted. A body
// without options therefore empties the group.
ApiReply saveGroup(Database &db, const ServerContext &context, ApiRequest &request, std::optional<qint64> id)
{
    const qint64 shopId = request.user().shopId;
    const Body body = readBody(request);
    const QJsonObject &f = body.fields;
    if (body.multipart && id && f.value(QStringLiteral("_method")).toString() != QLatin1String("PUT"))
        throw HttpError(405, QStringLiteral("Método não permitido."));
    if (id)
        requireGroup(db, shopId, *id);
    const QString name = textOf(f.value(QStringLiteral("name")), QStringLiteral("nome")).trimmed();
    if (name.isEmpty())
        throw HttpError(422, QStringLiteral("Informe o nome do grupo."));
    const QString description =
        textOf(f.value(QStringLiteral("description")), QStringLiteral("descrição")).trimmed();
    const qint64 minimum =
        intOf(f.value(QStringLiteral("min_permitted")), QStringLiteral("mínimo")).value_or(0);
    const qint64 maximum =
        intOf(f.value(QStringLiteral("max_permitted")), QStringLiteral("máximo")).value_or(1);
    // A maximum of 0 turns the comparison off: a minimum of 2 is refused with maximum 1 but
    // accepted with maximum 0. Negative values are refused in either field.
    if (minimum < 0 || maximum < 0 || (maximum > 0 && minimum > maximum))
        throw HttpError(422, QStringLiteral("O mínimo não pode passar do máximo."));
    // The default applies when the field is absent or not a text. An empty text is not replaced
    // and fails the check below.
    QString method = f.value(QStringLiteral("price_method")).toString(QStringLiteral("sum"));
    if (method != QLatin1String("sum") && method != QLatin1String("max") && method != QLatin1String("avg"))
        throw HttpError(422, QStringLiteral("Forma de preço inválida."));
    const QString groupType = f.value(QStringLiteral("group_type")).toString(QStringLiteral("default"));
    const QString status = statusOf(f.value(QStringLiteral("status")));
    const QJsonArray options = listOf(f.value(QStringLiteral("options")), QStringLiteral("opções"));

    db.transaction();
    qint64 groupId = 0;
    if (id) {
        groupId = *id;
        db.exec(QStringLiteral(
                    "UPDATE catalog_option_groups SET name = ?, description = ?, status = ?, "
                    "min_permitted = ?, max_permitted = ?, price_method = ?, group_type = ? WHERE id = ?"),
                {name, nullableText(description), status, minimum, maximum, method, groupType, groupId});
    } else {
        const qint64 position = db.scalar(QStringLiteral("SELECT COALESCE(MAX(position), -1) + 1 FROM "
                                                         "catalog_option_groups WHERE shop_id = ?"),
                                          {shopId})
                                    .toLongLong();
        groupId = db.insert(
            QStringLiteral("INSERT INTO catalog_option_groups (shop_id, uuid, name, description, "
                           "status, min_permitted, max_permitted, price_method, group_type, position) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {shopId, newUuid(), name, nullableText(description), status, minimum, maximum, method, groupType,
             position});
    }
    // Ids of the options in the request, updated and new alike. What is in the table but not in
    // this list is removed at the end.
    QList<qint64> kept;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QJsonObject option = options.at(i).toObject();
        const QString optionName =
            textOf(option.value(QStringLiteral("name")), QStringLiteral("nome")).trimmed();
        if (optionName.isEmpty())
            throw HttpError(422, QStringLiteral("Informe o nome de cada opção."));
        auto optionId = intOf(option.value(QStringLiteral("id")), QStringLiteral("id"));
        // An id counts only if the option already belongs to this group, so a request cannot alter
        // options elsewhere. For a group just created no option matches, and all of them are
        // inserted.
        if (optionId &&
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalog_options WHERE id = ? AND group_id = ?"),
                      {*optionId, groupId})
                    .toInt() == 0)
            optionId.reset(); // an option of another group is created anew
        QVariant image =
            nullableText(textOf(option.value(QStringLiteral("image_url")), QStringLiteral("imagem")));
        // Files keep their raw field name, so the third option's image is looked up as
        // options[2][image]. The lookup uses the position in the list, and listify closes gaps, so
        // the form has to number its options from 0 without holes. An uploaded file wins over
        // image_url and remove_image.
        const QString filePart = QStringLiteral("options[%1][image]").arg(i);
        if (body.files.contains(filePart)) {
            const Part &file = body.files.value(filePart);
            image = storeImage(db, context, shopId, file.fileName, file.bytes, file.contentType);
        } else if (flagOf(option.value(QStringLiteral("remove_image")))) {
            image = QVariant();
        }
        // The order matches both statements below: the UPDATE appends the option id for its WHERE
        // clause, and the INSERT puts the group id in front. The last value is the list index, so
        // the order in the request becomes the display order.
        const QVariantList values{
            nullable(intOf(option.value(QStringLiteral("item_id")), QStringLiteral("item"))),
            optionName,
            intOf(option.value(QStringLiteral("price_cents")), QStringLiteral("preço")).value_or(0),
            intOf(option.value(QStringLiteral("default_quantity")), QStringLiteral("quantidade")).value_or(0),
            intOf(option.value(QStringLiteral("max_permitted")), QStringLiteral("máximo")).value_or(1),
            statusOf(option.value(QStringLiteral("status"))),
            image,
            i,
        };
        if (optionId) {
            QVariantList update = values;
            update.append(*optionId);
            db.exec(QStringLiteral(
                        "UPDATE catalog_options SET item_id = ?, name = ?, price_cents = ?, "
                        "default_quantity = ?, max_permitted = ?, status = ?, image_url = ?, position = ? "
                        "WHERE id = ?"),
                    update);
            kept.append(*optionId);
        } else {
            QVariantList insert{groupId};
            insert.append(values);
            kept.append(
                db.insert(QStringLiteral("INSERT INTO catalog_options (group_id, item_id, name, price_cents, "
                                         "default_quantity, max_permitted, status, image_url, position) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          insert));
        }
    }
    // With 4, 5 and 6 stored and a request that sends 4, 6 and a new option, kept holds 4, 6 and
    // the new id, so only 5 is dropped. The ids are collected first and deleted after the query
    // has been read through.
    QSqlQuery existing =
        db.exec(QStringLiteral("SELECT id FROM catalog_options WHERE group_id = ?"), {groupId});
    QList<qint64> dropped;
    while (existing.next())
        if (!kept.contains(existing.value(0).toLongLong()))
            dropped.append(existing.value(0).toLongLong());
    for (qint64 option : dropped)
        db.exec(QStringLiteral("DELETE FROM catalog_options WHERE id = ?"), {option});
    db.commit();
    return groupReply(db, context, shopId, groupId, id ? 200 : 201);
}

} // namespace

// Has to run before the routes are used, because they expect the tables to exist. Running it again
// is harmless to stored rows, thanks to IF NOT EXISTS.
void createSchema(Database &db)
{
    for (const char *statement : schema)
        db.exec(QString::fromLatin1(statement));
}

// Empties the catalog tables for all shops but keeps the tables themselves. The names are put into
// the text because SQL does not allow a table name as a bound value; they come only from this
// fixed list. DELETE leaves SQLite's AUTOINCREMENT counters alone, so new rows continue with
// higher ids.
void wipe(Database &db)
{
    for (const char *table : {"catalog_categories", "catalog_items", "catalog_option_groups",
                              "catalog_options", "catalog_item_groups", "catalog_images"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
}

// Connects addresses to the functions above. The handlers hold references to context and its
// database, so both must outlive the router, and context.db must be set before this call.
void registerRoutes(Router &router, ServerContext &context)
{
    Database &db = *context.db;
    const QString view = QStringLiteral("catalog.view");
    const QString edit = QStringLiteral("catalog.edit");

    // Open to requests without a user, unlike the /api routes below.
    router.add(QStringLiteral("GET"), QStringLiteral("/media/catalog/{}"), Access::Public,
               [&db](ApiRequest &r) { return serveImage(db, r.captures.value(0)); });
    router.add(
        QStringLiteral("GET"), QStringLiteral("/api/catalog"), Access::Bearer,
        [&db, &context](ApiRequest &r) {
            // The shop comes from the signed-in user and not from the request, so a client cannot
            // ask for another shop's catalog.
            return ApiReply::json(catalogDocument(db, context, r.user().shopId));
        },
        view);

    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/categories"), Access::Bearer,
        [&db, &context](ApiRequest &r) { return saveCategory(db, context, r, std::nullopt); }, edit);
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/categories/reorder"), Access::Bearer,
        [&db](ApiRequest &r) {
            const QList<qint64> ids = idList(r.jsonObject());
            db.transaction();
            // The index in the list becomes the position: ids 9, 4, 7 get 0, 1 and 2. Categories
            // not in the list keep their old position, and an id sent twice ends up with the later
            // one.
            for (qsizetype i = 0; i < ids.size(); ++i) {
                requireCategory(db, r.user().shopId, ids.at(i));
                db.exec(QStringLiteral("UPDATE catalog_categories SET position = ? WHERE id = ?"),
                        {i, ids.at(i)});
            }
            db.commit();
            return ApiReply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Ordem salva.")}});
        },
        edit);
    router.add(
        QStringLiteral("PUT"), QStringLiteral("/api/catalog/categories/{}"), Access::Bearer,
        [&db, &context](ApiRequest &r) { return saveCategory(db, context, r, captureId(r)); }, edit);
    router.add(
        QStringLiteral("DELETE"), QStringLiteral("/api/catalog/categories/{}"), Access::Bearer,
        [&db](ApiRequest &r) {
            const qint64 id = captureId(r);
            // Only the root of the subtree is checked; deleteCategoryTree follows the parent links
            // from there without checking again.
            requireCategory(db, r.user().shopId, id);
            db.transaction();
            deleteCategoryTree(db, id);
            db.commit();
            return ApiReply::json(
                QJsonObject{{QStringLiteral("message"), QStringLiteral("Categoria excluída.")}});
        },
        edit);

    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/items"), Access::Bearer,
        [&db, &context](ApiRequest &r) { return saveItem(db, context, r, std::nullopt); }, edit);
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/items/reorder"), Access::Bearer,
        [&db](ApiRequest &r) {
            const QJsonObject body = r.jsonObject();
            const auto category =
                intOf(body.value(QStringLiteral("category_id")), QStringLiteral("categoria"));
            if (!category)
                throw HttpError(422, QStringLiteral("Informe a categoria."));
            requireCategory(db, r.user().shopId, *category);
            const QList<qint64> ids = idList(body);
            db.transaction();
            for (qsizetype i = 0; i < ids.size(); ++i) {
                // Checking the category is enough here, since the category itself was checked
                // against the shop above. It also keeps an item of another category from getting a
                // position that means nothing there.
                if (db.scalar(QStringLiteral(
                                  "SELECT COUNT(*) FROM catalog_items WHERE id = ? AND category_id = ?"),
                              {ids.at(i), *category})
                        .toInt() == 0)
                    throw HttpError(422, QStringLiteral("Produto fora desta categoria."));
                db.exec(QStringLiteral("UPDATE catalog_items SET position = ? WHERE id = ?"), {i, ids.at(i)});
            }
            db.commit();
            return ApiReply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Ordem salva.")}});
        },
        edit);
    // A multipart update arrives as POST with "_method" PUT.
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/items/{}"), Access::Bearer,
        [&db, &context](ApiRequest &r) { return saveItem(db, context, r, captureId(r)); }, edit);
    router.add(
        QStringLiteral("PUT"), QStringLiteral("/api/catalog/items/{}"), Access::Bearer,
        [&db, &context](ApiRequest &r) { return saveItem(db, context, r, captureId(r)); }, edit);
    router.add(
        QStringLiteral("PATCH"), QStringLiteral("/api/catalog/items/{}"), Access::Bearer,
        [&db, &context](ApiRequest &r) {
            const qint64 id = captureId(r);
            requireItem(db, r.user().shopId, id);
            const QJsonObject body = r.jsonObject();
            // Only the status can be changed this way, for switching an item on or off without
            // sending all of it. Other fields are ignored, and a body without status changes
            // nothing but still returns the item.
            if (body.contains(QStringLiteral("status")))
                db.exec(QStringLiteral("UPDATE catalog_items SET status = ? WHERE id = ?"),
                        {statusOf(body.value(QStringLiteral("status"))), id});
            return itemReply(db, context, r.user().shopId, id);
        },
        edit);
    router.add(
        QStringLiteral("DELETE"), QStringLiteral("/api/catalog/items/{}"), Access::Bearer,
        [&db](ApiRequest &r) {
            const qint64 id = captureId(r);
            requireItem(db, r.user().shopId, id);
            // The links go with the item, as no foreign key removes them; left behind, they would
            // point to an item that no longer exists.
            db.exec(QStringLiteral("DELETE FROM catalog_item_groups WHERE item_id = ?"), {id});
            db.exec(QStringLiteral("DELETE FROM catalog_items WHERE id = ?"), {id});
            return ApiReply::json(
                QJsonObject{{QStringLiteral("message"), QStringLiteral("Produto excluído.")}});
        },
        edit);

    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/option-groups"), Access::Bearer,
        [&db, &context](ApiRequest &r) { return saveGroup(db, context, r, std::nullopt); }, edit);
    // Takes a group update sent as a form, which saveGroup accepts only with _method PUT, as for
    // items.
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/option-groups/{}"), Access::Bearer,
        [&db, &context](ApiRequest &r) { return saveGroup(db, context, r, captureId(r)); }, edit);
    router.add(
        QStringLiteral("PUT"), QStringLiteral("/api/catalog/option-groups/{}"), Access::Bearer,
        [&db, &context](ApiRequest &r) { return saveGroup(db, context, r, captureId(r)); }, edit);
    router.add(
        QStringLiteral("DELETE"), QStringLiteral("/api/catalog/option-groups/{}"), Access::Bearer,
        [&db](ApiRequest &r) {
            const qint64 id = captureId(r);
            requireGroup(db, r.user().shopId, id);
            // Removes the links to items, then the options, then the group, in one transaction.
            // The items themselves stay and merely lose this group.
            db.transaction();
            db.exec(QStringLiteral("DELETE FROM catalog_item_groups WHERE group_id = ?"), {id});
            db.exec(QStringLiteral("DELETE FROM catalog_options WHERE group_id = ?"), {id});
            db.exec(QStringLiteral("DELETE FROM catalog_option_groups WHERE id = ?"), {id});
            db.commit();
            return ApiReply::json(
                QJsonObject{{QStringLiteral("message"), QStringLiteral("Grupo de complementos excluído.")}});
        },
        edit);
}
} // namespace catalog_api
