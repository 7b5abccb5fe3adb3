#include "store_api.h"

#include "database.h"
#include "router.h"
#include "server_context.h"
#include "storefront_status.h"

#include <QFile>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>

#include <cmath>

namespace store_api {
namespace {

const QStringList kDays{QStringLiteral("monday"),   QStringLiteral("tuesday"), QStringLiteral("wednesday"),
                        QStringLiteral("thursday"), QStringLiteral("friday"),  QStringLiteral("saturday"),
                        QStringLiteral("sunday")};
const QStringList kDayNames{QStringLiteral("segunda"), QStringLiteral("terça"), QStringLiteral("quarta"),
                            QStringLiteral("quinta"),  QStringLiteral("sexta"), QStringLiteral("sábado"),
                            QStringLiteral("domingo")};

QJsonArray labelled(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    QJsonArray list;
    for (const auto &[value, label] : entries)
        list.append(QJsonObject{{QStringLiteral("value"), QString::fromUtf8(value)},
                                {QStringLiteral("label"), QString::fromUtf8(label)}});
    return list;
}

const QJsonArray &timezones()
{
    static const QJsonArray list = labelled({{"America/Sao_Paulo", "Brasília (São Paulo, Rio, Minas, Sul)"},
                                             {"America/Bahia", "Bahia"},
                                             {"America/Fortaleza", "Nordeste (Fortaleza, Recife, Natal)"},
                                             {"America/Belem", "Pará e Amapá"},
                                             {"America/Manaus", "Amazonas"},
                                             {"America/Cuiaba", "Mato Grosso"},
                                             {"America/Campo_Grande", "Mato Grosso do Sul"},
                                             {"America/Porto_Velho", "Rondônia"},
                                             {"America/Rio_Branco", "Acre"},
                                             {"America/Noronha", "Fernando de Noronha"}});
    return list;
}

const QJsonArray &paymentMethods()
{
    static const QJsonArray list = labelled({{"pix_key", "Pix (chave da loja)"},
                                             {"cash", "Dinheiro"},
                                             {"credit_card", "Cartão de crédito na entrega"},
                                             {"debit_card", "Cartão de débito na entrega"},
                                             {"meal_voucher", "Vale-refeição"}});
    return list;
}

const QJsonArray &couponTypes()
{
    static const QJsonArray list =
        labelled({{"fixed", "Valor fixo"}, {"percent", "Percentual"}, {"free_delivery", "Frete grátis"}});
    return list;
}

bool inList(const QJsonArray &list, const QString &value)
{
    for (const QJsonValue &entry : list)
        if (entry.toObject().value(QStringLiteral("value")).toString() == value)
            return true;
    return false;
}

QString labelOf(const QJsonArray &list, const QString &value)
{
    for (const QJsonValue &entry : list)
        if (entry.toObject().value(QStringLiteral("value")).toString() == value)
            return entry.toObject().value(QStringLiteral("label")).toString();
    return value;
}

[[noreturn]] void refuse(const QString &message)
{
    throw HttpError(422, message);
}

// ---- the stored document of a shop ----

QJsonObject defaultDocument(const QString &name)
{
    return {
        {QStringLiteral("merchant"),
         QJsonObject{{QStringLiteral("name"), name},
                     {QStringLiteral("slug"), QJsonValue()},
                     {QStringLiteral("timezone"), QStringLiteral("America/Sao_Paulo")}}},
        {QStringLiteral("profile"), QJsonObject()},
        {QStringLiteral("channel"),
         QJsonObject{{QStringLiteral("min_order_cents"), 0},
                     {QStringLiteral("accepts_scheduling"), false},
                     {QStringLiteral("delivery_fee_mode"), QStringLiteral("neighborhood")},
                     {QStringLiteral("courier_extra_fee_cents"), 0}}},
        {QStringLiteral("takeout"), QJsonObject{{QStringLiteral("enabled"), false},
                                                {QStringLiteral("min_order_cents"), 0},
                                                {QStringLiteral("hours"), QJsonArray()}}},
        {QStringLiteral("hours"), QJsonArray()},
        {QStringLiteral("delivery_areas"), QJsonArray()},
        {QStringLiteral("payment_methods"), QJsonArray()},
    };
}

std::optional<QJsonObject> storedDocument(Database &db, qint64 shopId)
{
    const QVariant doc =
        db.scalar(QStringLiteral("SELECT doc FROM store_profiles WHERE shop_id = ?"), {shopId});
    if (!doc.isValid())
        return std::nullopt;
    return QJsonDocument::fromJson(doc.toString().toUtf8()).object();
}

QJsonObject document(Database &db, qint64 shopId)
{
    if (auto doc = storedDocument(db, shopId))
        return *doc;
    const QString name =
        db.scalar(QStringLiteral("SELECT name FROM stores WHERE shop_id = ?"), {shopId}).toString();
    return defaultDocument(name);
}

void storeDocument(Database &db, qint64 shopId, const QJsonObject &doc)
{
    db.exec(QStringLiteral("INSERT INTO store_profiles (shop_id, doc) VALUES (?, ?) "
                           "ON CONFLICT(shop_id) DO UPDATE SET doc = excluded.doc"),
            {shopId, QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact))});
    const QString name =
        doc.value(QStringLiteral("merchant")).toObject().value(QStringLiteral("name")).toString();
    db.exec(QStringLiteral("UPDATE stores SET name = ? WHERE shop_id = ?"), {name, shopId});
}

bool courierAvailable(Database &db, qint64 shopId)
{
    return db.scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM users u JOIN courier_tokens c ON c.token = u.entregas_token "
                         "WHERE u.id = ?"),
                     {shopId})
               .toInt() > 0;
}

QTimeZone zoneOf(const QJsonObject &doc)
{
    const QTimeZone zone(doc.value(QStringLiteral("merchant"))
                             .toObject()
                             .value(QStringLiteral("timezone"))
                             .toString()
                             .toUtf8());
    return zone.isValid() ? zone : QTimeZone("America/Sao_Paulo");
}

// The notice's end, "yyyy-MM-dd HH:mm" in the store's zone.
QDateTime noticeEnd(const QJsonObject &doc)
{
    const QString text =
        doc.value(QStringLiteral("profile")).toObject().value(QStringLiteral("notice_until")).toString();
    QDateTime end = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!end.isValid())
        return {};
    end.setTimeZone(zoneOf(doc));
    return end;
}

// ---- activation ----

struct Step
{
    const char *key;
    const char *label;
    const char *aba;
};

QJsonArray activationSteps(Database &db, qint64 shopId, const QJsonObject &doc)
{
    const QJsonObject merchant = doc.value(QStringLiteral("merchant")).toObject();
    const QJsonObject profile = doc.value(QStringLiteral("profile")).toObject();
    const QJsonObject channel = doc.value(QStringLiteral("channel")).toObject();
    const QString mode = channel.value(QStringLiteral("delivery_fee_mode")).toString();
    bool deliveryDone = mode == QLatin1String("courier");
    for (const QJsonValue &area : doc.value(QStringLiteral("delivery_areas")).toArray()) {
        const QString kind = area.toObject().value(QStringLiteral("kind")).toString();
        if ((mode == QLatin1String("distance")) == (kind == QLatin1String("radius")))
            deliveryDone = true;
    }
    bool products = false;
    try {
        products = db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalog_items WHERE shop_id = ?"), {shopId})
                       .toInt() > 0;
    } catch (const std::exception &) {
        products = true; // no catalog kept here: nothing to ask for
    }
    const std::pair<Step, bool> steps[] = {
        {{"nome", "Dê um nome à loja", "identidade"},
         !merchant.value(QStringLiteral("name")).toString().trimmed().isEmpty()},
        {{"link", "Escolha o link do cardápio", "identidade"},
         !merchant.value(QStringLiteral("slug")).toString().isEmpty()},
        {{"endereco", "Informe onde fica a loja", "local"},
         profile.value(QStringLiteral("latitude")).isDouble() ||
             !profile.value(QStringLiteral("formatted_address")).toString().trimmed().isEmpty()},
        {{"horario", "Cadastre o horário de entrega", "entrega"},
         !doc.value(QStringLiteral("hours")).toArray().isEmpty()},
        {{"entrega", "Defina a taxa de entrega", "entrega"}, deliveryDone},
        {{"pagamento", "Escolha as formas de pagamento", "pagamento"},
         !doc.value(QStringLiteral("payment_methods")).toArray().isEmpty()},
        {{"produtos", "Cadastre um produto", "produtos"}, products},
    };
    QJsonArray list;
    for (const auto &[step, done] : steps)
        list.append(QJsonObject{{QStringLiteral("key"), QString::fromLatin1(step.key)},
                                {QStringLiteral("label"), QString::fromUtf8(step.label)},
                                {QStringLiteral("done"), done},
                                {QStringLiteral("tab"), QString::fromLatin1(step.aba)}});
    return list;
}

// ---- the store read ----

QJsonObject storeBody(ServerContext &context, qint64 shopId)
{
    Database &db = *context.db;
    QJsonObject body = document(db, shopId);
    QJsonObject merchant = body.value(QStringLiteral("merchant")).toObject();
    merchant.insert(QStringLiteral("storefront_domain"), QStringLiteral("cardapio.quintova.dev"));
    const QString slug = merchant.value(QStringLiteral("slug")).toString();
    merchant.insert(QStringLiteral("storefront_url"),
                    slug.isEmpty()
                        ? QJsonValue()
                        : QJsonValue(QStringLiteral("https://%1.cardapio.quintova.dev").arg(slug)));
    body.insert(QStringLiteral("merchant"), merchant);

    QJsonObject profile = body.value(QStringLiteral("profile")).toObject();
    const bool hasNotice = !profile.value(QStringLiteral("notice")).toString().isEmpty();
    const QDateTime end = noticeEnd(body);
    profile.insert(QStringLiteral("notice_active"),
                   hasNotice && (!end.isValid() || end > QDateTime::currentDateTime()));
    if (end.isValid())
        profile.insert(QStringLiteral("notice_until"), end.toString(Qt::ISODate));
    body.insert(QStringLiteral("profile"), profile);

    const QJsonArray steps = activationSteps(db, shopId, body);
    int done = 0;
    for (const QJsonValue &step : steps)
        done += step.toObject().value(QStringLiteral("done")).toBool() ? 1 : 0;
    body.insert(QStringLiteral("activation"),
                QJsonObject{{QStringLiteral("published"), true},
                            {QStringLiteral("steps"), steps},
                            {QStringLiteral("done_count"), done},
                            {QStringLiteral("total"), steps.size()},
                            {QStringLiteral("can_publish"), done == steps.size()}});
    body.insert(QStringLiteral("available_timezones"), timezones());
    body.insert(QStringLiteral("available_payment_methods"), paymentMethods());
    body.insert(QStringLiteral("courier_available"), courierAvailable(db, shopId));
    body.insert(QStringLiteral("maps_available"), true);
    const QJsonObject status = storefront::status(db, shopId);
    body.insert(QStringLiteral("is_open"), status.value(QStringLiteral("open")).toBool());
    if (status.contains(QStringLiteral("next_opening_at")))
        body.insert(QStringLiteral("next_opening_at"), status.value(QStringLiteral("next_opening_at")));
    return body;
}

// ---- validation of what a section sends ----

bool isTime(const QJsonValue &value)
{
    static const QRegularExpression pattern(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    return value.isString() && pattern.match(value.toString()).hasMatch();
}

QJsonArray checkedHours(const QJsonValue &value, const QString &what)
{
    if (!value.isArray())
        refuse(QStringLiteral("Envie os horários %1 como uma lista.").arg(what));
    QJsonArray out;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonObject hour = entry.toObject();
        const QString day = hour.value(QStringLiteral("day_of_week")).toString();
        const qsizetype index = kDays.indexOf(day);
        if (index < 0)
            refuse(QStringLiteral("Dia da semana inválido nos horários %1.").arg(what));
        if (!isTime(hour.value(QStringLiteral("start_time"))) ||
            !isTime(hour.value(QStringLiteral("end_time"))))
            refuse(QStringLiteral("Horário inválido na %1 (%2). Use hh:mm.").arg(kDayNames.at(index), what));
        out.append(QJsonObject{{QStringLiteral("day_of_week"), day},
                               {QStringLiteral("start_time"), hour.value(QStringLiteral("start_time"))},
                               {QStringLiteral("end_time"), hour.value(QStringLiteral("end_time"))}});
    }
    return out;
}

// A whole number, or (from a form) its digits; none for null or absent.
std::optional<qint64> wholeNumber(const QJsonValue &value, const QString &label)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().toLongLong(&ok);
        if (!ok)
            refuse(QStringLiteral("%1 deve ser um número inteiro.").arg(label));
        return n;
    }
    const double n = value.toDouble(-1.5);
    if (!value.isDouble() || std::trunc(n) != n)
        refuse(QStringLiteral("%1 deve ser um número inteiro.").arg(label));
    return qint64(n);
}

qint64 nonNegative(const QJsonValue &value, const QString &label)
{
    const auto n = wholeNumber(value, label).value_or(0);
    if (n < 0)
        refuse(QStringLiteral("%1 não pode ser negativo.").arg(label));
    return n;
}

QJsonValue minutes(const QJsonValue &value, const QString &label)
{
    const auto n = wholeNumber(value, label);
    if (!n)
        return QJsonValue();
    if (*n < 0 || *n > 600)
        refuse(QStringLiteral("%1 deve ficar entre 0 e 600 minutos.").arg(label));
    return *n;
}

QString text(const QJsonValue &value, const QString &label, int max)
{
    if (value.isNull() || value.isUndefined())
        return {};
    if (!value.isString())
        refuse(QStringLiteral("%1 deve ser um texto.").arg(label));
    const QString trimmed = value.toString().trimmed();
    if (trimmed.size() > max)
        refuse(QStringLiteral("%1 pode ter até %2 caracteres.").arg(label).arg(max));
    return trimmed;
}

QJsonValue orNull(const QString &value)
{
    return value.isEmpty() ? QJsonValue() : QJsonValue(value);
}

bool flag(const QJsonValue &value, const QString &label)
{
    if (value.isBool())
        return value.toBool();
    if (value.isString() &&
        (value.toString() == QLatin1String("1") || value.toString() == QLatin1String("0")))
        return value.toString() == QLatin1String("1");
    refuse(QStringLiteral("%1 deve ser verdadeiro ou falso.").arg(label));
}

QJsonValue phone(const QJsonValue &value, const QString &label)
{
    const QString shown = text(value, label, 30);
    const QString digits = QString(shown).remove(QRegularExpression(QStringLiteral("\\D")));
    if (shown.isEmpty())
        return QJsonValue();
    if (digits.size() < 10 || digits.size() > 11)
        refuse(QStringLiteral("%1 inválido: use DDD e número.").arg(label));
    return shown;
}

void applyIdentity(Database &db, qint64 shopId, const QJsonObject &in, QJsonObject &doc)
{
    QJsonObject merchant = doc.value(QStringLiteral("merchant")).toObject();
    QJsonObject profile = doc.value(QStringLiteral("profile")).toObject();
    if (in.contains(QStringLiteral("name"))) {
        const QString name = text(in.value(QStringLiteral("name")), QStringLiteral("O nome da loja"), 80);
        if (name.isEmpty())
            refuse(QStringLiteral("Informe o nome da loja."));
        merchant.insert(QStringLiteral("name"), name);
    }
    if (in.contains(QStringLiteral("slug"))) {
        const QString slug = text(in.value(QStringLiteral("slug")), QStringLiteral("O link"), 40);
        static const QRegularExpression pattern(QStringLiteral("^[a-z0-9](?:[a-z0-9-]*[a-z0-9])?$"));
        if (!slug.isEmpty() && (!pattern.match(slug).hasMatch() || slug.size() < 3))
            refuse(QStringLiteral(
                "O link precisa ter de 3 a 40 letras minúsculas, números ou hífens, sem hífen nas "
                "pontas."));
        if (!slug.isEmpty()) {
            QSqlQuery others = db.exec(
                QStringLiteral("SELECT shop_id, doc FROM store_profiles WHERE shop_id <> ?"), {shopId});
            while (others.next()) {
                const QJsonObject other =
                    QJsonDocument::fromJson(others.value(1).toString().toUtf8()).object();
                if (other.value(QStringLiteral("merchant"))
                        .toObject()
                        .value(QStringLiteral("slug"))
                        .toString() == slug)
                    refuse(QStringLiteral("Este link já é de outra loja. Escolha outro."));
            }
        }
        merchant.insert(QStringLiteral("slug"), orNull(slug));
    }
    if (in.contains(QStringLiteral("description")))
        profile.insert(QStringLiteral("description"), orNull(text(in.value(QStringLiteral("description")),
                                                                  QStringLiteral("A descrição"), 300)));
    if (in.contains(QStringLiteral("brand_color"))) {
        const QString color = text(in.value(QStringLiteral("brand_color")), QStringLiteral("A cor"), 7);
        static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
        if (!color.isEmpty() && !hex.match(color).hasMatch())
            refuse(QStringLiteral("A cor deve estar no formato #RRGGBB."));
        profile.insert(QStringLiteral("brand_color"), orNull(color));
    }
    if (in.contains(QStringLiteral("phone")))
        profile.insert(QStringLiteral("phone"),
                       phone(in.value(QStringLiteral("phone")), QStringLiteral("Telefone")));
    if (in.contains(QStringLiteral("whatsapp")))
        profile.insert(QStringLiteral("whatsapp"),
                       phone(in.value(QStringLiteral("whatsapp")), QStringLiteral("WhatsApp")));
    doc.insert(QStringLiteral("merchant"), merchant);
    doc.insert(QStringLiteral("profile"), profile);
}

void applyLocation(const QJsonObject &in, QJsonObject &doc)
{
    QJsonObject merchant = doc.value(QStringLiteral("merchant")).toObject();
    QJsonObject profile = doc.value(QStringLiteral("profile")).toObject();
    if (in.contains(QStringLiteral("timezone"))) {
        const QString zone = in.value(QStringLiteral("timezone")).toString();
        if (!inList(timezones(), zone))
            refuse(QStringLiteral("Escolha um fuso horário da lista."));
        merchant.insert(QStringLiteral("timezone"), zone);
    }
    const QJsonValue lat = in.value(QStringLiteral("latitude"));
    const QJsonValue lng = in.value(QStringLiteral("longitude"));
    if (in.contains(QStringLiteral("latitude")) || in.contains(QStringLiteral("longitude"))) {
        const bool none = (lat.isNull() || lat.isUndefined()) && (lng.isNull() || lng.isUndefined());
        if (!none) {
            if (!lat.isDouble() || !lng.isDouble() || std::fabs(lat.toDouble()) > 90 ||
                std::fabs(lng.toDouble()) > 180)
                refuse(QStringLiteral("O ponto no mapa é inválido."));
            profile.insert(QStringLiteral("latitude"), lat.toDouble());
            profile.insert(QStringLiteral("longitude"), lng.toDouble());
        } else {
            profile.remove(QStringLiteral("latitude"));
            profile.remove(QStringLiteral("longitude"));
        }
    }
    if (in.contains(QStringLiteral("formatted_address")))
        profile.insert(
            QStringLiteral("formatted_address"),
            orNull(text(in.value(QStringLiteral("formatted_address")), QStringLiteral("O endereço"), 200)));
    for (const char *key :
         {"street", "number", "complement", "neighborhood", "city", "state", "postal_code"}) {
        const QString name = QString::fromLatin1(key);
        if (in.contains(name))
            profile.insert(name, orNull(text(in.value(name), QStringLiteral("O endereço"), 120)));
    }
    doc.insert(QStringLiteral("merchant"), merchant);
    doc.insert(QStringLiteral("profile"), profile);
}

QJsonArray checkedAreas(const QJsonValue &value)
{
    if (!value.isArray())
        refuse(QStringLiteral("Envie as áreas de entrega como uma lista."));
    QJsonArray out;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonObject area = entry.toObject();
        const QString kind = area.value(QStringLiteral("kind")).toString(QStringLiteral("neighborhood"));
        QJsonObject kept{
            {QStringLiteral("id"), out.size() + 1},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("fee_cents"),
             nonNegative(area.value(QStringLiteral("fee_cents")), QStringLiteral("A taxa"))},
            {QStringLiteral("min_order_cents"),
             area.value(QStringLiteral("min_order_cents")).isNull()
                 ? QJsonValue()
                 : QJsonValue(nonNegative(area.value(QStringLiteral("min_order_cents")),
                                          QStringLiteral("O pedido mínimo")))},
            {QStringLiteral("delivery_minutes"),
             minutes(area.value(QStringLiteral("delivery_minutes")), QStringLiteral("O tempo de entrega"))},
            {QStringLiteral("city"),
             orNull(text(area.value(QStringLiteral("city")), QStringLiteral("A cidade"), 80))},
            {QStringLiteral("active"), area.value(QStringLiteral("active")).toBool(true)}};
        if (kind == QLatin1String("radius")) {
            const QJsonValue km = area.value(QStringLiteral("max_distance_km"));
            if (!km.isDouble() || km.toDouble() <= 0 || km.toDouble() > 100)
                refuse(QStringLiteral("Cada faixa precisa de uma distância entre 0 e 100 km."));
            kept.insert(QStringLiteral("max_distance_km"), km.toDouble());
            kept.insert(QStringLiteral("neighborhood"), QJsonValue());
        } else if (kind == QLatin1String("neighborhood")) {
            const QString name =
                text(area.value(QStringLiteral("neighborhood")), QStringLiteral("O bairro"), 80);
            if (name.isEmpty())
                refuse(QStringLiteral("Informe o nome de cada bairro atendido."));
            kept.insert(QStringLiteral("neighborhood"), name);
            kept.insert(QStringLiteral("max_distance_km"), QJsonValue());
        } else {
            refuse(QStringLiteral("Tipo de área de entrega desconhecido: %1.").arg(kind));
        }
        out.append(kept);
    }
    return out;
}

void applyDelivery(Database &db, qint64 shopId, const QJsonObject &in, QJsonObject &doc)
{
    QJsonObject channel = doc.value(QStringLiteral("channel")).toObject();
    if (in.contains(QStringLiteral("hours")))
        doc.insert(QStringLiteral("hours"),
                   checkedHours(in.value(QStringLiteral("hours")), QStringLiteral("de entrega")));
    if (in.contains(QStringLiteral("delivery_fee_mode"))) {
        const QString mode = in.value(QStringLiteral("delivery_fee_mode")).toString();
        if (mode != QLatin1String("neighborhood") && mode != QLatin1String("distance") &&
            mode != QLatin1String("courier"))
            refuse(QStringLiteral("Escolha como calcular a taxa de entrega."));
        if (mode == QLatin1String("courier") && !courierAvailable(db, shopId))
            refuse(QStringLiteral("A loja ainda não está conectada ao Entregas Expressas."));
        channel.insert(QStringLiteral("delivery_fee_mode"), mode);
    }
    if (in.contains(QStringLiteral("min_order_cents")))
        channel.insert(
            QStringLiteral("min_order_cents"),
            nonNegative(in.value(QStringLiteral("min_order_cents")), QStringLiteral("O pedido mínimo")));
    if (in.contains(QStringLiteral("preparation_minutes")))
        channel.insert(QStringLiteral("preparation_minutes"),
                       minutes(in.value(QStringLiteral("preparation_minutes")), QStringLiteral("O preparo")));
    if (in.contains(QStringLiteral("delivery_minutes")))
        channel.insert(QStringLiteral("delivery_minutes"),
                       minutes(in.value(QStringLiteral("delivery_minutes")), QStringLiteral("A entrega")));
    if (in.contains(QStringLiteral("accepts_scheduling")))
        channel.insert(
            QStringLiteral("accepts_scheduling"),
            flag(in.value(QStringLiteral("accepts_scheduling")), QStringLiteral("Pedidos agendados")));
    if (in.contains(QStringLiteral("courier_extra_fee_cents")))
        channel.insert(
            QStringLiteral("courier_extra_fee_cents"),
            nonNegative(in.value(QStringLiteral("courier_extra_fee_cents")), QStringLiteral("O acréscimo")));
    if (in.contains(QStringLiteral("delivery_areas")))
        doc.insert(QStringLiteral("delivery_areas"),
                   checkedAreas(in.value(QStringLiteral("delivery_areas"))));
    doc.insert(QStringLiteral("channel"), channel);
}

void applyTakeout(const QJsonObject &in, QJsonObject &doc)
{
    if (!in.contains(QStringLiteral("takeout")))
        return;
    if (!in.value(QStringLiteral("takeout")).isObject())
        refuse(QStringLiteral("Envie a retirada como um objeto."));
    const QJsonObject t = in.value(QStringLiteral("takeout")).toObject();
    QJsonObject takeout = doc.value(QStringLiteral("takeout")).toObject();
    takeout.insert(QStringLiteral("enabled"),
                   flag(t.value(QStringLiteral("enabled")), QStringLiteral("Retirada")));
    takeout.insert(QStringLiteral("min_order_cents"), nonNegative(t.value(QStringLiteral("min_order_cents")),
                                                                  QStringLiteral("O pedido mínimo")));
    takeout.insert(QStringLiteral("preparation_minutes"),
                   minutes(t.value(QStringLiteral("preparation_minutes")), QStringLiteral("O preparo")));
    if (t.contains(QStringLiteral("hours")))
        takeout.insert(QStringLiteral("hours"),
                       checkedHours(t.value(QStringLiteral("hours")), QStringLiteral("de retirada")));
    doc.insert(QStringLiteral("takeout"), takeout);
}

void applyPayments(const QJsonObject &in, QJsonObject &doc)
{
    if (!in.contains(QStringLiteral("payment_methods")))
        return;
    if (!in.value(QStringLiteral("payment_methods")).isArray())
        refuse(QStringLiteral("Envie as formas de pagamento como uma lista."));
    QJsonArray out;
    QStringList seen;
    for (const QJsonValue &entry : in.value(QStringLiteral("payment_methods")).toArray()) {
        const QJsonObject m = entry.toObject();
        const QString method = m.value(QStringLiteral("method")).toString();
        if (!inList(paymentMethods(), method))
            refuse(QStringLiteral("Forma de pagamento desconhecida: %1.").arg(method));
        if (seen.contains(method))
            continue;
        seen.append(method);
        const QString instructions =
            text(m.value(QStringLiteral("instructions")), QStringLiteral("As instruções"), 140);
        if (method == QLatin1String("pix_key") && instructions.isEmpty())
            refuse(QStringLiteral("Informe a chave Pix que o cliente vai copiar."));
        out.append(QJsonObject{{QStringLiteral("method"), method},
                               {QStringLiteral("label"), labelOf(paymentMethods(), method)},
                               {QStringLiteral("instructions"), orNull(instructions)},
                               {QStringLiteral("active"), m.value(QStringLiteral("active")).toBool(true)}});
    }
    doc.insert(QStringLiteral("payment_methods"), out);
}

void applyNotice(const QJsonObject &in, QJsonObject &doc)
{
    if (!in.contains(QStringLiteral("notice")) && !in.contains(QStringLiteral("notice_until")))
        return;
    QJsonObject profile = doc.value(QStringLiteral("profile")).toObject();
    const QString notice = text(in.value(QStringLiteral("notice")), QStringLiteral("O aviso"), 160);
    profile.insert(QStringLiteral("notice"), orNull(notice));
    const QJsonValue until = in.value(QStringLiteral("notice_until"));
    if (notice.isEmpty() || until.isNull() || until.isUndefined()) {
        profile.insert(QStringLiteral("notice_until"), QJsonValue());
    } else {
        const QDateTime end = QDateTime::fromString(until.toString(), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!end.isValid())
            refuse(QStringLiteral("Data do aviso inválida: use aaaa-mm-dd hh:mm."));
        QDateTime zoned = end;
        zoned.setTimeZone(zoneOf(doc));
        if (zoned < QDateTime::currentDateTime())
            refuse(QStringLiteral("A data de saída do aviso já passou."));
        profile.insert(QStringLiteral("notice_until"), until.toString());
    }
    doc.insert(QStringLiteral("profile"), profile);
}

// ---- multipart bodies ----

struct Upload
{
    QByteArray bytes;
    QString fileName;
    QByteArray type;
};

// Sets "a[b][0]" in a JSON tree built from form field names.
void place(QJsonObject &root, const QStringList &path, const QString &value)
{
    std::function<QJsonValue(QJsonValue, int)> put = [&](QJsonValue node, int at) -> QJsonValue {
        if (at == path.size())
            return value;
        bool isIndex = false;
        const int index = path[at].toInt(&isIndex);
        if (isIndex) {
            QJsonArray list = node.toArray();
            while (list.size() <= index)
                list.append(QJsonValue());
            list[index] = put(list[index], at + 1);
            return list;
        }
        QJsonObject object = node.toObject();
        object.insert(path[at], put(object.value(path[at]), at + 1));
        return object;
    };
    root = put(root, 0).toObject();
}

QJsonObject parseMultipart(const ApiRequest &request, QHash<QString, Upload> &files)
{
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        throw HttpError(400, QStringLiteral("Formulário sem separador."));
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray marker = "--" + boundary;
    QJsonObject fields;
    const QList<QByteArray> parts =
        request.body.split('\n').isEmpty() ? QList<QByteArray>() : QList<QByteArray>();
    Q_UNUSED(parts);
    qsizetype pos = request.body.indexOf(marker);
    while (pos >= 0) {
        pos += marker.size();
        if (request.body.mid(pos, 2) == "--")
            break;
        pos = request.body.indexOf("\r\n", pos) + 2;
        const qsizetype headerEnd = request.body.indexOf("\r\n\r\n", pos);
        const qsizetype next = request.body.indexOf(marker, headerEnd);
        if (headerEnd < 0 || next < 0)
            break;
        const QByteArray headers = request.body.mid(pos, headerEnd - pos);
        QByteArray content = request.body.mid(headerEnd + 4, next - headerEnd - 4);
        if (content.endsWith("\r\n"))
            content.chop(2);
        static const QRegularExpression nameRe(QStringLiteral("name=\"([^\"]*)\""));
        static const QRegularExpression fileRe(QStringLiteral("filename=\"([^\"]*)\""));
        static const QRegularExpression typeRe(QStringLiteral("(?i)content-type:\\s*([^\\r\\n]+)"));
        const QString headerText = QString::fromUtf8(headers);
        const QString name = nameRe.match(headerText).captured(1);
        const auto file = fileRe.match(headerText);
        if (file.hasMatch()) {
            files.insert(name, {content, file.captured(1), typeRe.match(headerText).captured(1).toUtf8()});
        } else {
            QStringList path{name.section(QLatin1Char('['), 0, 0)};
            static const QRegularExpression keyRe(QStringLiteral("\\[([^\\]]*)\\]"));
            auto keys = keyRe.globalMatch(name);
            while (keys.hasNext())
                path.append(keys.next().captured(1));
            place(fields, path, QString::fromUtf8(content));
        }
        pos = next;
    }
    return fields;
}

QString storeImage(ServerContext &context, qint64 shopId, const Upload &upload)
{
    QByteArray type = upload.type;
    if (!type.startsWith("image/"))
        type = QMimeDatabase().mimeTypeForFileNameAndData(upload.fileName, upload.bytes).name().toUtf8();
    if (!type.startsWith("image/"))
        refuse(QStringLiteral("Envie uma imagem (PNG, JPG ou WebP)."));
    if (upload.bytes.size() > 5 * 1024 * 1024)
        refuse(QStringLiteral("A imagem pode ter até 5 MB."));
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    context.db->exec(
        QStringLiteral("INSERT INTO store_images (key, shop_id, mime, data) VALUES (?, ?, ?, ?)"),
        {key, shopId, QString::fromUtf8(type), upload.bytes});
    return context.baseUrl + QStringLiteral("/media/store/") + key;
}

// ---- coupons ----

QJsonObject couponJson(const QSqlQuery &q)
{
    QJsonObject coupon = QJsonDocument::fromJson(q.value(1).toString().toUtf8()).object();
    coupon.insert(QStringLiteral("id"), q.value(0).toLongLong());
    coupon.insert(QStringLiteral("type_label"),
                  labelOf(couponTypes(), coupon.value(QStringLiteral("type")).toString()));
    coupon.insert(QStringLiteral("uses"), q.value(2).toLongLong());
    coupon.insert(QStringLiteral("report"), QJsonDocument::fromJson(q.value(3).toString().toUtf8()).object());
    return coupon;
}

QDate calendarDay(const QJsonValue &value, const QString &label)
{
    if (value.isNull() || value.isUndefined())
        return {};
    const QDate day = QDate::fromString(value.toString(), Qt::ISODate);
    if (!day.isValid())
        refuse(QStringLiteral("%1 inválida: use aaaa-mm-dd.").arg(label));
    return day;
}

QJsonObject checkedCoupon(Database &db, qint64 shopId, const QJsonObject &in, std::optional<qint64> id)
{
    const QString code = in.value(QStringLiteral("code")).toString().trimmed();
    static const QRegularExpression codeRe(QStringLiteral("^[A-Za-z0-9._-]{1,40}$"));
    if (code.isEmpty())
        refuse(QStringLiteral("Informe o código do cupom."));
    if (!codeRe.match(code).hasMatch())
        refuse(QStringLiteral("O código só pode ter letras, números, ponto, sublinhado e hífen."));
    QSqlQuery same = db.exec(QStringLiteral("SELECT id, doc FROM store_coupons WHERE shop_id = ?"), {shopId});
    while (same.next()) {
        const QString other = QJsonDocument::fromJson(same.value(1).toString().toUtf8())
                                  .object()
                                  .value(QStringLiteral("code"))
                                  .toString();
        if ((!id || same.value(0).toLongLong() != *id) && other.compare(code, Qt::CaseInsensitive) == 0)
            refuse(QStringLiteral("Já existe um cupom com o código %1.").arg(code));
    }
    const QString type = in.value(QStringLiteral("type")).toString();
    if (!inList(couponTypes(), type))
        refuse(QStringLiteral("Escolha o tipo de desconto."));
    QJsonObject out{{QStringLiteral("code"), code}, {QStringLiteral("type"), type}};
    out.insert(QStringLiteral("value_cents"), QJsonValue());
    out.insert(QStringLiteral("percent"), QJsonValue());
    out.insert(QStringLiteral("max_discount_cents"), QJsonValue());
    if (type == QLatin1String("fixed")) {
        const auto value =
            wholeNumber(in.value(QStringLiteral("value_cents")), QStringLiteral("O valor do desconto"));
        if (!value || *value <= 0)
            refuse(QStringLiteral("Informe o valor do desconto."));
        out.insert(QStringLiteral("value_cents"), *value);
    } else if (type == QLatin1String("percent")) {
        const auto percent = wholeNumber(in.value(QStringLiteral("percent")), QStringLiteral("O percentual"));
        if (!percent || *percent < 1 || *percent > 99)
            refuse(QStringLiteral("O percentual deve ficar entre 1 e 99."));
        const auto cap =
            wholeNumber(in.value(QStringLiteral("max_discount_cents")), QStringLiteral("O desconto máximo"));
        if (!cap || *cap <= 0)
            refuse(QStringLiteral("Informe o desconto máximo do cupom percentual."));
        out.insert(QStringLiteral("percent"), *percent);
        out.insert(QStringLiteral("max_discount_cents"), *cap);
    }
    const auto minimum =
        wholeNumber(in.value(QStringLiteral("min_order_cents")), QStringLiteral("O pedido mínimo"));
    if (minimum && *minimum < 0)
        refuse(QStringLiteral("O pedido mínimo não pode ser negativo."));
    out.insert(QStringLiteral("min_order_cents"), minimum ? QJsonValue(*minimum) : QJsonValue());
    const QDate starts = calendarDay(in.value(QStringLiteral("starts_at")), QStringLiteral("Data de início"));
    const QDate ends = calendarDay(in.value(QStringLiteral("ends_at")), QStringLiteral("Data de fim"));
    if (starts.isValid() && ends.isValid() && ends < starts)
        refuse(QStringLiteral("O cupom não pode terminar antes de começar."));
    out.insert(QStringLiteral("starts_at"),
               starts.isValid() ? QJsonValue(starts.toString(Qt::ISODate)) : QJsonValue());
    out.insert(QStringLiteral("ends_at"),
               ends.isValid() ? QJsonValue(ends.toString(Qt::ISODate)) : QJsonValue());
    const auto uses = wholeNumber(in.value(QStringLiteral("max_uses")), QStringLiteral("O limite de usos"));
    if (uses && *uses < 1)
        refuse(QStringLiteral("O limite de usos deve ser pelo menos 1."));
    out.insert(QStringLiteral("max_uses"), uses ? QJsonValue(*uses) : QJsonValue());
    for (const char *key : {"once_per_customer", "first_order_only", "active"})
        out.insert(QString::fromLatin1(key), in.value(QString::fromLatin1(key)).toBool(false));
    return out;
}

// ---- schedules ----

QJsonObject usageOf(Database &db, qint64 id)
{
    qint64 items = 0;
    qint64 categories = 0;
    try {
        items =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalog_items WHERE availability_id = ?"), {id})
                .toLongLong();
        categories =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalog_categories WHERE availability_id = ?"),
                      {id})
                .toLongLong();
    } catch (const std::exception &) {
    }
    return {{QStringLiteral("items"), items}, {QStringLiteral("categories"), categories}};
}

QJsonObject availabilityJson(Database &db, const QSqlQuery &q)
{
    QJsonObject a = QJsonDocument::fromJson(q.value(1).toString().toUtf8()).object();
    a.insert(QStringLiteral("id"), q.value(0).toLongLong());
    a.insert(QStringLiteral("used_by"), usageOf(db, q.value(0).toLongLong()));
    return a;
}

QJsonObject checkedAvailability(const QJsonObject &in)
{
    const QString name = text(in.value(QStringLiteral("name")), QStringLiteral("O nome da agenda"), 60);
    if (name.isEmpty())
        refuse(QStringLiteral("Informe o nome da agenda."));
    const QDate start = calendarDay(in.value(QStringLiteral("start_date")), QStringLiteral("Data de início"));
    const QDate end = calendarDay(in.value(QStringLiteral("end_date")), QStringLiteral("Data de fim"));
    if (start.isValid() && end.isValid() && end < start)
        refuse(QStringLiteral("A agenda não pode terminar antes de começar."));
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("start_date"),
         start.isValid() ? QJsonValue(start.toString(Qt::ISODate)) : QJsonValue()},
        {QStringLiteral("end_date"), end.isValid() ? QJsonValue(end.toString(Qt::ISODate)) : QJsonValue()},
        {QStringLiteral("hours"),
         checkedHours(in.value(QStringLiteral("hours")), QStringLiteral("da agenda"))}};
}

qint64 idOf(const ApiRequest &request)
{
    bool ok = false;
    const qint64 id = request.captures.value(0).toLongLong(&ok);
    if (!ok)
        throw HttpError(404, QStringLiteral("Registro não encontrado."));
    return id;
}

// ---- the address service ----

struct Street
{
    QString street;
    QString neighborhood;
    QString city;
    QString state;
    QString postalCode;
    double latitude = 0;
    double longitude = 0;
    int firstNumber = 0; // 0: the street has no numbers
    int lastNumber = 0;
    bool approximate = false;
};

QString folded(QString text)
{
    text = text.normalized(QString::NormalizationForm_D);
    text.remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}]")));
    return text.toLower().simplified();
}

const QList<Street> &gazetteer()
{
    static const QList<Street> streets = [] {
        QList<Street> list;
        QFile file(QStringLiteral(":/devserver/gazetteer.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return list;
        QTextStream in(&file);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
                continue;
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() < 8)
                continue;
            Street s{f[0], f[1], f[2], f[3], f[4], f[5].toDouble(), f[6].toDouble()};
            if (f[7] != QLatin1String("-")) {
                s.firstNumber = f[7].section(QLatin1Char('-'), 0, 0).toInt();
                s.lastNumber = f[7].section(QLatin1Char('-'), 1, 1).toInt();
            }
            s.approximate = f.size() > 8 && f[8] == QLatin1String("approx");
            list.append(s);
        }
        return list;
    }();
    return streets;
}

QString streetLine(const Street &s, const QString &number)
{
    const QString head = number.isEmpty() ? s.street : s.street + QStringLiteral(", ") + number;
    return QStringLiteral("%1 - %2, %3 - %4, %5").arg(head, s.neighborhood, s.city, s.state, s.postalCode);
}

// The point of a house number: along the street, a little per hundred.
QPair<double, double> pointOf(const Street &s, int number)
{
    if (s.firstNumber == 0 || number <= 0)
        return {s.latitude, s.longitude};
    const double along = double(std::clamp(number, s.firstNumber, s.lastNumber) - s.firstNumber) /
                         std::max(1, s.lastNumber - s.firstNumber);
    return {s.latitude + (along - 0.5) * 0.006, s.longitude + (along - 0.5) * 0.004};
}

QJsonObject details(const Street &s, const QString &number)
{
    bool numeric = false;
    const int n = number.toInt(&numeric);
    const bool hasNumber = numeric && s.firstNumber > 0 && n >= s.firstNumber && n <= s.lastNumber;
    const auto [lat, lng] = pointOf(s, hasNumber ? n : 0);
    QString precision = QStringLiteral("GEOMETRIC_CENTER");
    if (s.approximate)
        precision = QStringLiteral("APPROXIMATE");
    else if (hasNumber)
        precision = QStringLiteral("ROOFTOP");
    return {{QStringLiteral("formatted_address"), streetLine(s, hasNumber ? number : QString())},
            {QStringLiteral("latitude"), lat},
            {QStringLiteral("longitude"), lng},
            {QStringLiteral("street"), s.street},
            {QStringLiteral("number"), hasNumber ? QJsonValue(number) : QJsonValue()},
            {QStringLiteral("neighborhood"), s.neighborhood},
            {QStringLiteral("city"), s.city},
            {QStringLiteral("state"), s.state},
            {QStringLiteral("postal_code"), s.postalCode},
            {QStringLiteral("has_number"), hasNumber},
            {QStringLiteral("precision"), precision}};
}

// "Rua Augusta 1500, São Paulo": the words of the street, city or
// neighbourhood, and a house number when one is typed.
QPair<QStringList, QString> queryWords(const QString &query)
{
    QStringList words;
    QString number;
    for (const QString &word :
         folded(query).split(QRegularExpression(QStringLiteral("[\\s,.-]+")), Qt::SkipEmptyParts)) {
        bool numeric = false;
        word.toInt(&numeric);
        if (numeric && number.isEmpty())
            number = word;
        else if (!numeric)
            words.append(word);
    }
    return {words, number};
}

bool matches(const Street &s, const QStringList &words)
{
    const QString haystack = folded(s.street + QLatin1Char(' ') + s.neighborhood + QLatin1Char(' ') + s.city +
                                    QLatin1Char(' ') + s.state);
    for (const QString &word : words)
        if (!haystack.contains(word))
            return false;
    return !words.isEmpty();
}

} // namespace

void createSchema(Database &db)
{
    for (const char *statement : {
             R"(CREATE TABLE IF NOT EXISTS store_profiles (
                 shop_id INTEGER PRIMARY KEY,
                 doc TEXT NOT NULL))",
             R"(CREATE TABLE IF NOT EXISTS store_images (
                 key TEXT PRIMARY KEY,
                 shop_id INTEGER NOT NULL,
                 mime TEXT NOT NULL,
                 data BLOB NOT NULL))",
             R"(CREATE TABLE IF NOT EXISTS store_coupons (
                 id INTEGER PRIMARY KEY AUTOINCREMENT,
                 shop_id INTEGER NOT NULL,
                 doc TEXT NOT NULL,
                 uses INTEGER NOT NULL DEFAULT 0,
                 report TEXT NOT NULL DEFAULT '{}'))",
             R"(CREATE TABLE IF NOT EXISTS store_availabilities (
                 id INTEGER PRIMARY KEY AUTOINCREMENT,
                 shop_id INTEGER NOT NULL,
                 doc TEXT NOT NULL))",
         })
        db.exec(QString::fromUtf8(statement));
}

void wipe(Database &db)
{
    for (const char *table : {"store_profiles", "store_images", "store_coupons", "store_availabilities"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
}

std::optional<OpeningHours> openingHours(Database &db, qint64 shopId)
{
    const auto doc = storedDocument(db, shopId);
    if (!doc)
        return std::nullopt;
    OpeningHours hours;
    hours.zone = zoneOf(*doc);
    hours.delivery = doc->value(QStringLiteral("hours")).toArray();
    const QJsonObject takeout = doc->value(QStringLiteral("takeout")).toObject();
    if (takeout.value(QStringLiteral("enabled")).toBool())
        hours.takeout = takeout.value(QStringLiteral("hours")).toArray();
    return hours;
}

void setDailyHours(Database &db, qint64 shopId, const QJsonObject &windows)
{
    auto doc = storedDocument(db, shopId);
    if (!doc)
        return;
    auto week = [](const QJsonObject &window) {
        QJsonArray list;
        const QString open = window.value(QStringLiteral("open")).toString();
        const QString close = window.value(QStringLiteral("close")).toString();
        if (!isTime(open) || !isTime(close))
            return list;
        for (const QString &day : kDays)
            list.append(QJsonObject{{QStringLiteral("day_of_week"), day},
                                    {QStringLiteral("start_time"), open},
                                    {QStringLiteral("end_time"), close}});
        return list;
    };
    doc->insert(QStringLiteral("hours"), week(windows.value(QStringLiteral("delivery")).toObject()));
    QJsonObject takeout = doc->value(QStringLiteral("takeout")).toObject();
    takeout.insert(QStringLiteral("enabled"), windows.contains(QStringLiteral("takeout")));
    takeout.insert(QStringLiteral("hours"), week(windows.value(QStringLiteral("takeout")).toObject()));
    doc->insert(QStringLiteral("takeout"), takeout);
    storeDocument(db, shopId, *doc);
}

QJsonObject activationSummary(Database &db, qint64 shopId)
{
    const auto doc = storedDocument(db, shopId);
    if (!doc)
        return {{QStringLiteral("pendentes"), 0}, {QStringLiteral("no_ar"), true}};
    int pending = 0;
    QJsonObject first;
    for (const QJsonValue &value : activationSteps(db, shopId, *doc)) {
        const QJsonObject step = value.toObject();
        if (step.value(QStringLiteral("done")).toBool())
            continue;
        if (pending++ == 0)
            first = step;
    }
    QJsonObject summary{{QStringLiteral("pendentes"), pending}, {QStringLiteral("no_ar"), true}};
    if (pending > 0) {
        summary.insert(QStringLiteral("proximo"), first.value(QStringLiteral("label")));
        summary.insert(QStringLiteral("aba"), first.value(QStringLiteral("tab")));
    }
    return summary;
}

void registerRoutes(Router &router, ServerContext &context)
{
    ServerContext *ctx = &context;
    Database &db = *context.db;

    router.add(QStringLiteral("GET"), QStringLiteral("/api/catalog/store"), Access::Bearer,
               [ctx](ApiRequest &request) { return ApiReply::json(storeBody(*ctx, request.user().shopId)); });

    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/store"), Access::Bearer,
        [ctx](ApiRequest &request) {
            const qint64 shop = request.user().shopId;
            QHash<QString, Upload> files;
            const bool multipart = request.header("content-type").toLower().startsWith("multipart/form-data");
            const QJsonObject in = multipart ? parseMultipart(request, files) : request.jsonObject();
            QJsonObject doc = document(*ctx->db, shop);
            applyIdentity(*ctx->db, shop, in, doc);
            applyLocation(in, doc);
            applyDelivery(*ctx->db, shop, in, doc);
            applyTakeout(in, doc);
            applyPayments(in, doc);
            applyNotice(in, doc);
            QJsonObject profile = doc.value(QStringLiteral("profile")).toObject();
            for (const char *part : {"logo", "cover"}) {
                const QString name = QString::fromLatin1(part);
                if (files.contains(name))
                    profile.insert(name + QStringLiteral("_url"), storeImage(*ctx, shop, files.value(name)));
            }
            doc.insert(QStringLiteral("profile"), profile);
            storeDocument(*ctx->db, shop, doc);
            return ApiReply::json(storeBody(*ctx, shop));
        },
        QStringLiteral("store.edit"));

    router.add(QStringLiteral("GET"), QStringLiteral("/media/store/{}"), Access::Public,
               [&db](ApiRequest &request) {
                   QSqlQuery q = db.exec(QStringLiteral("SELECT mime, data FROM store_images WHERE key = ?"),
                                         {request.captures.value(0)});
                   if (!q.next())
                       throw HttpError(404, QStringLiteral("Imagem não encontrada."));
                   ApiReply reply;
                   reply.body = q.value(1).toByteArray();
                   reply.mimeType = q.value(0).toString().toUtf8();
                   return reply;
               });

    // Places: the session token only groups a search with its details.
    router.add(QStringLiteral("GET"), QStringLiteral("/api/catalog/places/search"), Access::Bearer,
               [](ApiRequest &request) {
                   const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
                   if (request.query.queryItemValue(QStringLiteral("session_token")).isEmpty())
                       refuse(QStringLiteral("Busca de endereço sem sessão."));
                   const auto [words, number] = queryWords(q);
                   QJsonArray results;
                   const QList<Street> &streets = gazetteer();
                   for (int i = 0; i < streets.size() && results.size() < 6; ++i) {
                       if (!matches(streets[i], words))
                           continue;
                       const QString id = number.isEmpty() ? QStringLiteral("gz-%1").arg(i)
                                                           : QStringLiteral("gz-%1-%2").arg(i).arg(number);
                       results.append(
                           QJsonObject{{QStringLiteral("place_id"), id},
                                       {QStringLiteral("description"), streetLine(streets[i], number)}});
                   }
                   return ApiReply::json(QJsonObject{{QStringLiteral("results"), results}});
               });
    router.add(QStringLiteral("GET"), QStringLiteral("/api/catalog/places/details"), Access::Bearer,
               [](ApiRequest &request) {
                   const QStringList id =
                       request.query.queryItemValue(QStringLiteral("place_id")).split(QLatin1Char('-'));
                   bool ok = false;
                   const int index = id.value(1).toInt(&ok);
                   if (id.value(0) != QLatin1String("gz") || !ok || index < 0 || index >= gazetteer().size())
                       throw HttpError(404, QStringLiteral("Endereço não encontrado."));
                   return ApiReply::json(details(gazetteer().at(index), id.value(2)));
               });
    router.add(QStringLiteral("GET"), QStringLiteral("/api/catalog/places/geocode"), Access::Bearer,
               [](ApiRequest &request) {
                   const QString address =
                       request.query.queryItemValue(QStringLiteral("address"), QUrl::FullyDecoded);
                   const QStringList parts = address.split(QLatin1Char(','));
                   const QString street = folded(parts.value(0));
                   const QString numberPart = parts.value(1).trimmed();
                   const QString rest = folded(parts.mid(2).join(QLatin1Char(' ')));
                   for (const Street &s : gazetteer()) {
                       if (folded(s.street) != street || !rest.contains(folded(s.city)))
                           continue;
                       QJsonObject found =
                           details(s, numberPart.compare(QLatin1String("s/n"), Qt::CaseInsensitive) == 0
                                          ? QString()
                                          : numberPart);
                       // A number the street has is placed between its ends.
                       if (found.value(QStringLiteral("has_number")).toBool() && !s.approximate)
                           found.insert(QStringLiteral("precision"), QStringLiteral("RANGE_INTERPOLATED"));
                       found.remove(QStringLiteral("has_number"));
                       return ApiReply::json(found);
                   }
                   throw HttpError(404, QStringLiteral("Endereço não encontrado."));
               });

    router.add(QStringLiteral("GET"), QStringLiteral("/api/catalog/coupons"), Access::Bearer,
               [&db](ApiRequest &request) {
                   QSqlQuery q = db.exec(
                       QStringLiteral(
                           "SELECT id, doc, uses, report FROM store_coupons WHERE shop_id = ? ORDER BY id"),
                       {request.user().shopId});
                   QJsonArray coupons;
                   while (q.next())
                       coupons.append(couponJson(q));
                   return ApiReply::json(QJsonObject{{QStringLiteral("coupons"), coupons},
                                                     {QStringLiteral("available_types"), couponTypes()}});
               });
    auto saveCoupon = [&db](ApiRequest &request, std::optional<qint64> id) {
        const qint64 shop = request.user().shopId;
        const QJsonObject coupon = checkedCoupon(db, shop, request.jsonObject(), id);
        const QString doc = QString::fromUtf8(QJsonDocument(coupon).toJson(QJsonDocument::Compact));
        if (id) {
            if (db.exec(QStringLiteral("UPDATE store_coupons SET doc = ? WHERE id = ? AND shop_id = ?"),
                        {doc, *id, shop})
                    .numRowsAffected() == 0)
                throw HttpError(404, QStringLiteral("Cupom não encontrado."));
        } else {
            id = db.insert(QStringLiteral("INSERT INTO store_coupons (shop_id, doc) VALUES (?, ?)"),
                           {shop, doc});
        }
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT id, doc, uses, report FROM store_coupons WHERE id = ?"), {*id});
        q.next();
        return ApiReply::json(couponJson(q), request.method == QLatin1String("POST") ? 201 : 200);
    };
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/coupons"), Access::Bearer,
        [saveCoupon](ApiRequest &request) { return saveCoupon(request, std::nullopt); },
        QStringLiteral("store.edit"));
    router.add(
        QStringLiteral("PUT"), QStringLiteral("/api/catalog/coupons/{}"), Access::Bearer,
        [saveCoupon](ApiRequest &request) { return saveCoupon(request, idOf(request)); },
        QStringLiteral("store.edit"));
    router.add(
        QStringLiteral("DELETE"), QStringLiteral("/api/catalog/coupons/{}"), Access::Bearer,
        [&db](ApiRequest &request) {
            if (db.exec(QStringLiteral("DELETE FROM store_coupons WHERE id = ? AND shop_id = ?"),
                        {idOf(request), request.user().shopId})
                    .numRowsAffected() == 0)
                throw HttpError(404, QStringLiteral("Cupom não encontrado."));
            return ApiReply::json(
                QJsonObject{{QStringLiteral("message"), QStringLiteral("Cupom removido.")}});
        },
        QStringLiteral("store.edit"));

    router.add(QStringLiteral("GET"), QStringLiteral("/api/catalog/availabilities"), Access::Bearer,
               [&db](ApiRequest &request) {
                   QSqlQuery q =
                       db.exec(QStringLiteral(
                                   "SELECT id, doc FROM store_availabilities WHERE shop_id = ? ORDER BY id"),
                               {request.user().shopId});
                   QJsonArray list;
                   while (q.next())
                       list.append(availabilityJson(db, q));
                   return ApiReply::json(QJsonObject{{QStringLiteral("availabilities"), list}});
               });
    auto saveAvailability = [&db](ApiRequest &request, std::optional<qint64> id) {
        const qint64 shop = request.user().shopId;
        const QString doc = QString::fromUtf8(
            QJsonDocument(checkedAvailability(request.jsonObject())).toJson(QJsonDocument::Compact));
        if (id) {
            if (db.exec(
                      QStringLiteral("UPDATE store_availabilities SET doc = ? WHERE id = ? AND shop_id = ?"),
                      {doc, *id, shop})
                    .numRowsAffected() == 0)
                throw HttpError(404, QStringLiteral("Agenda não encontrada."));
        } else {
            id = db.insert(QStringLiteral("INSERT INTO store_availabilities (shop_id, doc) VALUES (?, ?)"),
                           {shop, doc});
        }
        QSqlQuery q = db.exec(QStringLiteral("SELECT id, doc FROM store_availabilities WHERE id = ?"), {*id});
        q.next();
        return ApiReply::json(availabilityJson(db, q), request.method == QLatin1String("POST") ? 201 : 200);
    };
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/availabilities"), Access::Bearer,
        [saveAvailability](ApiRequest &request) { return saveAvailability(request, std::nullopt); },
        QStringLiteral("store.edit"));
    router.add(
        QStringLiteral("PUT"), QStringLiteral("/api/catalog/availabilities/{}"), Access::Bearer,
        [saveAvailability](ApiRequest &request) { return saveAvailability(request, idOf(request)); },
        QStringLiteral("store.edit"));
    router.add(
        QStringLiteral("DELETE"), QStringLiteral("/api/catalog/availabilities/{}"), Access::Bearer,
        [&db](ApiRequest &request) {
            const qint64 id = idOf(request);
            if (db.exec(QStringLiteral("DELETE FROM store_availabilities WHERE id = ? AND shop_id = ?"),
                        {id, request.user().shopId})
                    .numRowsAffected() == 0)
                throw HttpError(404, QStringLiteral("Agenda não encontrada."));
            // What used it shows at any time again.
            for (const char *table : {"catalog_items", "catalog_categories"}) {
                try {
                    db.exec(QStringLiteral("UPDATE %1 SET availability_id = NULL WHERE availability_id = ?")
                                .arg(QString::fromLatin1(table)),
                            {id});
                } catch (const std::exception &) {
                }
            }
            return ApiReply::json(
                QJsonObject{{QStringLiteral("message"), QStringLiteral("Agenda removida.")}});
        },
        QStringLiteral("store.edit"));
}

void seedDemo(ServerContext &context, qint64 shopId)
{
    Database &db = *context.db;
    QJsonObject doc = document(db, shopId);
    QJsonArray week;
    for (const QString &day : kDays) {
        week.append(QJsonObject{{QStringLiteral("day_of_week"), day},
                                {QStringLiteral("start_time"), QStringLiteral("11:00")},
                                {QStringLiteral("end_time"), QStringLiteral("23:00")}});
    }
    QJsonArray takeoutWeek;
    for (const QString &day : kDays)
        takeoutWeek.append(QJsonObject{{QStringLiteral("day_of_week"), day},
                                       {QStringLiteral("start_time"), QStringLiteral("10:00")},
                                       {QStringLiteral("end_time"), QStringLiteral("22:00")}});
    QJsonObject merchant = doc.value(QStringLiteral("merchant")).toObject();
    merchant.insert(QStringLiteral("slug"), QStringLiteral("sabor-da-vila"));
    doc.insert(QStringLiteral("merchant"), merchant);
    doc.insert(QStringLiteral("profile"),
               QJsonObject{{QStringLiteral("description"),
                            QStringLiteral("Marmitas, lanches e pizzas feitos na hora")},
                           {QStringLiteral("phone"), QStringLiteral("(19) 3232-4455")},
                           {QStringLiteral("whatsapp"), QStringLiteral("(19) 99876-5432")},
                           {QStringLiteral("brand_color"), QStringLiteral("#C2410C")},
                           {QStringLiteral("street"), QStringLiteral("Rua Coronel Quirino")},
                           {QStringLiteral("number"), QStringLiteral("1200")},
                           {QStringLiteral("neighborhood"), QStringLiteral("Cambuí")},
                           {QStringLiteral("city"), QStringLiteral("Campinas")},
                           {QStringLiteral("state"), QStringLiteral("SP")},
                           {QStringLiteral("latitude"), -22.893204},
                           {QStringLiteral("longitude"), -47.053112},
                           {QStringLiteral("formatted_address"),
                            QStringLiteral("Rua Coronel Quirino, 1200 - Cambuí, Campinas - SP, 13025-000")}});
    doc.insert(QStringLiteral("channel"),
               QJsonObject{{QStringLiteral("min_order_cents"), 2000},
                           {QStringLiteral("preparation_minutes"), 20},
                           {QStringLiteral("delivery_minutes"), 25},
                           {QStringLiteral("accepts_scheduling"), false},
                           {QStringLiteral("delivery_fee_mode"), QStringLiteral("neighborhood")},
                           {QStringLiteral("courier_extra_fee_cents"), 0}});
    doc.insert(QStringLiteral("takeout"), QJsonObject{{QStringLiteral("enabled"), true},
                                                      {QStringLiteral("min_order_cents"), 0},
                                                      {QStringLiteral("preparation_minutes"), 15},
                                                      {QStringLiteral("hours"), takeoutWeek}});
    doc.insert(QStringLiteral("hours"), week);
    QJsonArray areas;
    for (const auto &[name, fee] :
         {std::pair{"Cambuí", 500}, std::pair{"Centro", 700}, std::pair{"Guanabara", 800}})
        areas.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("neighborhood")},
                                 {QStringLiteral("neighborhood"), QString::fromUtf8(name)},
                                 {QStringLiteral("city"), QStringLiteral("Campinas")},
                                 {QStringLiteral("fee_cents"), fee},
                                 {QStringLiteral("active"), true}});
    areas.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("radius")},
                             {QStringLiteral("max_distance_km"), 3},
                             {QStringLiteral("fee_cents"), 600},
                             {QStringLiteral("active"), true}});
    doc.insert(QStringLiteral("delivery_areas"), areas);
    doc.insert(
        QStringLiteral("payment_methods"),
        QJsonArray{QJsonObject{{QStringLiteral("method"), QStringLiteral("pix_key")},
                               {QStringLiteral("instructions"), QStringLiteral("pix@sabordavila.com.br")},
                               {QStringLiteral("active"), true}},
                   QJsonObject{{QStringLiteral("method"), QStringLiteral("cash")},
                               {QStringLiteral("active"), true}}});
    storeDocument(db, shopId, doc);

    const QJsonObject coupon{{QStringLiteral("code"), QStringLiteral("PRIMEIRA10")},
                             {QStringLiteral("type"), QStringLiteral("percent")},
                             {QStringLiteral("value_cents"), QJsonValue()},
                             {QStringLiteral("percent"), 10},
                             {QStringLiteral("max_discount_cents"), 2000},
                             {QStringLiteral("min_order_cents"), 4000},
                             {QStringLiteral("starts_at"), QJsonValue()},
                             {QStringLiteral("ends_at"), QJsonValue()},
                             {QStringLiteral("max_uses"), 100},
                             {QStringLiteral("once_per_customer"), true},
                             {QStringLiteral("first_order_only"), true},
                             {QStringLiteral("active"), true}};
    const QJsonObject report{{QStringLiteral("usos"), 3},
                             {QStringLiteral("desconto_cents"), 1250},
                             {QStringLiteral("receita_cents"), 15480},
                             {QStringLiteral("novos"), 3},
                             {QStringLiteral("voltaram"), 1}};
    db.exec(QStringLiteral("INSERT INTO store_coupons (shop_id, doc, uses, report) VALUES (?, ?, 3, ?)"),
            {shopId, QString::fromUtf8(QJsonDocument(coupon).toJson(QJsonDocument::Compact)),
             QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact))});
    QJsonArray lunch;
    for (const QString &day : kDays.mid(0, 5))
        lunch.append(QJsonObject{{QStringLiteral("day_of_week"), day},
                                 {QStringLiteral("start_time"), QStringLiteral("11:00")},
                                 {QStringLiteral("end_time"), QStringLiteral("15:00")}});
    const QJsonObject schedule{{QStringLiteral("name"), QStringLiteral("Almoço executivo")},
                               {QStringLiteral("start_date"), QJsonValue()},
                               {QStringLiteral("end_date"), QJsonValue()},
                               {QStringLiteral("hours"), lunch}};
    db.exec(QStringLiteral("INSERT INTO store_availabilities (shop_id, doc) VALUES (?, ?)"),
            {shopId, QString::fromUtf8(QJsonDocument(schedule).toJson(QJsonDocument::Compact))});
}

} // namespace store_api
