/*
 * Holds the rules behind the store settings form: which sections exist and what is still pending
 * in each, how weekly hours are edited, which typed values are accepted, and what JSON each
 * section sends. Hours arrive as a flat list, are grouped by day, pass through one edit and are
 * flattened again. The edit functions take the map by value and return the changed copy, so the
 * caller has to keep the result. The section maps turn form values into objects, trimming texts
 * and choosing between zero and null for blank fields. Apart from constant tables and patterns,
 * nothing is remembered between calls.
 */
#include "storefront/store_form.h"

#include "storefront/store_json.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>

using StoreJson::orNull;

namespace SecoesDaLoja {

// fromName searches this list, so a section left out here can't be found by its name.
QList<SecaoDaLoja> all()
{
    return {SecaoDaLoja::identidade, SecaoDaLoja::local, SecaoDaLoja::entrega, SecaoDaLoja::retirada,
            SecaoDaLoja::pagamento,  SecaoDaLoja::aviso, SecaoDaLoja::cupons,  SecaoDaLoja::agendas};
}

// The enum value is the index into the list, so the enum must count from 0 in this same order.
// Reordering one without the other gives sections each other's names, and a value past the end is
// out of range for at().
QString name(SecaoDaLoja section)
{
    static const QStringList names{QStringLiteral("identidade"), QStringLiteral("local"),
                                   QStringLiteral("entrega"),    QStringLiteral("retirada"),
                                   QStringLiteral("pagamento"),  QStringLiteral("aviso"),
                                   QStringLiteral("cupons"),     QStringLiteral("agendas")};
    return names.at(int(section));
}

// Matches the exact text, case included: "entrega" is found, "Entrega" gives nullopt.
std::optional<SecaoDaLoja> fromName(const QString &text)
{
    for (SecaoDaLoja section : all())
        if (name(section) == text)
            return section;
    return std::nullopt;
}

// The switch has no default, so a compiler that checks enum switches can warn when a new section
// lacks a title. The empty string after it covers values outside the enum.
QString title(SecaoDaLoja section)
{
    switch (section) {
    case SecaoDaLoja::identidade:
        return QStringLiteral("Identidade e link");
    case SecaoDaLoja::local:
        return QStringLiteral("Onde fica a loja");
    case SecaoDaLoja::entrega:
        return QStringLiteral("Entrega");
    case SecaoDaLoja::retirada:
        return QStringLiteral("Retirada");
    case SecaoDaLoja::pagamento:
        return QStringLiteral("Pagamento");
    case SecaoDaLoja::aviso:
        return QStringLiteral("Aviso");
    case SecaoDaLoja::cupons:
        return QStringLiteral("Cupons");
    case SecaoDaLoja::agendas:
        return QStringLiteral("Agendas");
    }
    return {};
}

QString description(SecaoDaLoja section)
{
    switch (section) {
    case SecaoDaLoja::identidade:
        return QStringLiteral("Nome, link, logo, cor e contato");
    case SecaoDaLoja::local:
        return QStringLiteral("Endereço e ponto no mapa");
    case SecaoDaLoja::entrega:
        return QStringLiteral("Taxa, área, tempo e horário");
    case SecaoDaLoja::retirada:
        return QStringLiteral("Balcão, para quem busca");
    case SecaoDaLoja::pagamento:
        return QStringLiteral("O que a loja aceita receber");
    case SecaoDaLoja::aviso:
        return QStringLiteral("Recado em faixa no topo do cardápio");
    case SecaoDaLoja::cupons:
        return QStringLiteral("Desconto para o cliente do cardápio");
    case SecaoDaLoja::agendas:
        return QStringLiteral("Horário de pratos e seções do cardápio");
    }
    return {};
}

QString icon(SecaoDaLoja section)
{
    switch (section) {
    case SecaoDaLoja::identidade:
        return QStringLiteral("assets/images/icons/store.png");
    case SecaoDaLoja::local:
        return QStringLiteral("assets/images/icons/search.png");
    case SecaoDaLoja::entrega:
        return QStringLiteral("assets/images/icons/bike.png");
    case SecaoDaLoja::retirada:
        return QStringLiteral("assets/images/icons/shopping-bag.png");
    case SecaoDaLoja::pagamento:
        return QStringLiteral("assets/images/icons/hand-coins.png");
    case SecaoDaLoja::aviso:
        return QStringLiteral("assets/images/icons/message-circle.png");
    case SecaoDaLoja::cupons:
        return QStringLiteral("assets/images/icons/gift.png");
    case SecaoDaLoja::agendas:
        return QStringLiteral("assets/images/icons/calendar.png");
    }
    return {};
}

// Links a section to the activation steps it can complete. One section may own several keys, and
// the default covers those that own none, so a new section counts as having no steps until it gets
// a case here.
QStringList stepKeys(SecaoDaLoja section)
{
    switch (section) {
    case SecaoDaLoja::identidade:
        return {QStringLiteral("nome"), QStringLiteral("link"), QStringLiteral("contato")};
    case SecaoDaLoja::local:
        return {QStringLiteral("endereco")};
    case SecaoDaLoja::entrega:
        return {QStringLiteral("entrega"), QStringLiteral("horario")};
    case SecaoDaLoja::pagamento:
        return {QStringLiteral("pagamento")};
    default:
        return {};
    }
}

// True when at least one pending step belongs to the section. Without activation data nothing is
// marked, and a section with no step keys is never pending.
bool hasPending(SecaoDaLoja section, const std::optional<Activation> &activation)
{
    if (!activation)
        return false;
    const QStringList keys = stepKeys(section);
    for (const ActivationStep &step : activation->pending())
        if (keys.contains(step.key))
            return true;
    return false;
}

QString subtitle(const std::optional<Activation> &activation)
{
    // Counts distinct keys, not steps: pending steps with keys "nome", "link", "nome" count as 2.
    // Missing activation data leaves the list empty and gives the same sentence as nothing
    // pending.
    QStringList keys;
    if (activation)
        for (const ActivationStep &step : activation->pending())
            if (!keys.contains(step.key))
                keys.append(step.key);
    const qsizetype n = keys.size();
    if (n == 0)
        return QStringLiteral("Tudo configurado. O cardápio está no ar.");
    return QStringLiteral("Faltam %1 %2 para o cardápio ir ao ar.")
        .arg(n)
        .arg(n == 1 ? QStringLiteral("passo") : QStringLiteral("passos"));
}

} // namespace SecoesDaLoja

namespace HoursEdit {
namespace {

// Returns -1 when the day has no entry. An entry may also exist with an empty list, which callers
// looking for hours must tell apart.
qsizetype find(const HoursMap &map, const QString &day)
{
    for (qsizetype i = 0; i < map.size(); ++i)
        if (map[i].first == day)
            return i;
    return -1;
}

// The loop variable is a copy, so the source day's shifts keep their own day name.
QList<StoreHour> copiedTo(const QList<StoreHour> &hours, const QString &day)
{
    QList<StoreHour> out;
    for (StoreHour hour : hours) {
        hour.dayOfWeek = day;
        out.append(hour);
    }
    return out;
}

// Replaces the day's whole list rather than adding to it. A known day keeps its place in the map,
// a new one goes to the end.
void put(HoursMap &map, const QString &day, QList<StoreHour> hours)
{
    const qsizetype at = find(map, day);
    if (at >= 0)
        map[at].second = std::move(hours);
    else
        map.append({day, std::move(hours)});
}

StoreHour evening(const QString &day)
{
    return {day, QStringLiteral("18:00"), QStringLiteral("23:00")};
}

} // namespace

// Days stand in order of first appearance and shifts keep their order within the day. A list of
// Monday, Tuesday, Monday becomes Monday with two shifts, then Tuesday, so flattening it again
// puts the two Mondays side by side.
HoursMap group(const QList<StoreHour> &hours)
{
    HoursMap map;
    for (const StoreHour &hour : hours) {
        const qsizetype at = find(map, hour.dayOfWeek);
        if (at >= 0)
            map[at].second.append(hour);
        else
            map.append({hour.dayOfWeek, {hour}});
    }
    return map;
}

// A day whose list is empty adds nothing here, so it disappears from the flat list just as a
// removed day does.
QList<StoreHour> flatten(const HoursMap &map)
{
    QList<StoreHour> out;
    for (const auto &entry : map)
        out += entry.second;
    return out;
}

QList<StoreHour> ofDay(const HoursMap &map, const QString &day)
{
    const qsizetype at = find(map, day);
    return at >= 0 ? map[at].second : QList<StoreHour>();
}

// Gives the day the hours of the nearest earlier day that has some, or the evening shift when none
// has. Hours the day already had are replaced, since the search looks only at the other six days.
HoursMap turnOn(HoursMap map, const QString &day)
{
    const QStringList &days = Weekdays::keys();
    const qsizetype index = days.indexOf(day);
    // Walks back through the week and wraps around: for index 1 it tries 0, then 6, 5, 4, 3 and 2.
    // Adding 7 keeps the left side of % from going negative, which would give a negative index. An
    // unknown day has index -1 and skips the loop.
    for (int back = 1; index >= 0 && back <= 6; ++back) {
        const QString earlier = days[(index - back + 7) % 7];
        const QList<StoreHour> hours = ofDay(map, earlier);
        if (!hours.isEmpty()) {
            put(map, day, copiedTo(hours, day));
            return map;
        }
    }
    put(map, day, {evening(day)});
    return map;
}

HoursMap turnOff(HoursMap map, const QString &day)
{
    const qsizetype at = find(map, day);
    if (at >= 0)
        map.removeAt(at);
    return map;
}

HoursMap addShift(HoursMap map, const QString &day)
{
    QList<StoreHour> hours = ofDay(map, day);
    // The new shift repeats the day's last one, times included, until setTime changes it. A day
    // without shifts starts with the evening one.
    hours.append(hours.isEmpty() ? evening(day) : hours.last());
    put(map, day, hours);
    return map;
}

// An index out of range removes nothing. Removing the last shift leaves the day in the map with an
// empty list, unlike turnOff, which drops the entry.
HoursMap removeShift(HoursMap map, const QString &day, int index)
{
    QList<StoreHour> hours = ofDay(map, day);
    if (index >= 0 && index < hours.size())
        hours.removeAt(index);
    put(map, day, hours);
    return map;
}

// Overwrites the hours of every other weekday. A day without hours returns the map as it was, so
// repeating it can't clear the week.
HoursMap repeat(HoursMap map, const QString &day)
{
    const QList<StoreHour> hours = ofDay(map, day);
    if (hours.isEmpty())
        return map;
    for (const QString &other : Weekdays::keys())
        if (other != day)
            put(map, other, copiedTo(hours, other));
    return map;
}

HoursMap setTime(HoursMap map, const QString &day, int index, bool start, const QString &text)
{
    const qsizetype at = find(map, day);
    if (at < 0 || index < 0 || index >= map[at].second.size())
        return map;
    // The reference points into this function's own copy of the map. The text is stored as typed,
    // so a half-written time is kept; timeFieldError is the separate check for its format.
    StoreHour &hour = map[at].second[index];
    (start ? hour.startTime : hour.endTime) = text;
    return map;
}

} // namespace HoursEdit

// Wants two digits on each side, from 00:00 to 23:59: "09:30" passes, while "9:30", "24:00" and an
// empty text return the hint.
QString timeFieldError(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    return pattern.match(text).hasMatch() ? QString() : QStringLiteral("hh:mm");
}

bool isColorCode(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    return pattern.match(text).hasMatch();
}

// The colour is optional, so blank text is no error. Spaces around the code are ignored here,
// though isColorCode itself rejects them.
QString brandColorError(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || isColorCode(trimmed) ? QString() : QStringLiteral("Use o formato #RRGGBB");
}

const QStringList &brandPalette()
{
    static const QStringList palette{QStringLiteral("#FC5B32"), QStringLiteral("#E11D48"),
                                     QStringLiteral("#C2410C"), QStringLiteral("#B45309"),
                                     QStringLiteral("#15803D"), QStringLiteral("#0F766E"),
                                     QStringLiteral("#0369A1"), QStringLiteral("#4338CA"),
                                     QStringLiteral("#7E22CE"), QStringLiteral("#1F2937")};
    return palette;
}

// Blank text, decimals such as "12,5" and numbers too large for 64 bits all give nullopt. A
// negative number is still accepted.
std::optional<qint64> integerOrNone(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

namespace StoreSectionMaps {
namespace {

QJsonArray hoursJson(const QList<StoreHour> &hours)
{
    QJsonArray list;
    for (const StoreHour &hour : hours)
        list.append(hour.toJson());
    return list;
}

QJsonValue nullable(const std::optional<qint64> &value)
{
    return orNull(value);
}

} // namespace

// The texts are trimmed, but the colour goes out as given, so the caller passes it already in its
// final form.
QJsonObject identidade(const QString &name, const QString &slug, const QString &description,
                       const std::optional<QString> &brandColor, const QString &phone,
                       const QString &whatsapp)
{
    return {{QStringLiteral("name"), name.trimmed()},
            {QStringLiteral("slug"), slug.trimmed()},
            {QStringLiteral("description"), description.trimmed()},
            {QStringLiteral("brand_color"), orNull(brandColor)},
            {QStringLiteral("phone"), phone.trimmed()},
            {QStringLiteral("whatsapp"), whatsapp.trimmed()}};
}

// A confirmed place wins: the loose coordinates and address are then ignored. The timezone is
// inserted last so that it holds in both cases, replacing any value already under that key.
QJsonObject local(const QString &timezone, const std::optional<PlaceDetails> &confirmed,
                  std::optional<double> latitude, std::optional<double> longitude,
                  const QString &formattedAddress)
{
    QJsonObject map;
    if (confirmed)
        map = confirmed->toAddressFields();
    else
        map = {{QStringLiteral("latitude"), orNull(latitude)},
               {QStringLiteral("longitude"), orNull(longitude)},
               {QStringLiteral("formatted_address"), formattedAddress.trimmed()}};
    map.insert(QStringLiteral("timezone"), timezone);
    return map;
}

QJsonObject entrega(const Delivery &form)
{
    QJsonArray areas;
    for (const NeighborhoodRow &row : form.neighborhoods) {
        // Starts from a copy of the row's area, so fields the form doesn't touch are sent back
        // unchanged. A blank fee likewise keeps the area's earlier fee instead of becoming zero.
        DeliveryArea area = row.area;
        area.neighborhood = row.neighborhood.trimmed();
        if (row.feeCents)
            area.feeCents = *row.feeCents;
        areas.append(area.toJson());
    }
    for (const BandRow &row : form.bands) {
        DeliveryArea area = row.area;
        area.kind = QStringLiteral("radius");
        bool ok = false;
        // Accepts a decimal comma: "2,5" becomes 2.5. Text that still isn't a number, such as
        // "1.234,5", which turns into "1.234.5", is sent as 0.
        const double km =
            QString(row.distance).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        area.maxDistanceKm = ok ? km : 0.0;
        if (row.feeCents)
            area.feeCents = *row.feeCents;
        areas.append(area.toJson());
    }
    // Blank amounts of money become 0, while blank minutes stay unset, so "no estimate" differs
    // from "zero minutes".
    return {{QStringLiteral("hours"), hoursJson(form.hours)},
            {QStringLiteral("delivery_fee_mode"), form.mode},
            {QStringLiteral("min_order_cents"), form.minOrderCents.value_or(0)},
            {QStringLiteral("preparation_minutes"), nullable(integerOrNone(form.preparation))},
            {QStringLiteral("delivery_minutes"), nullable(integerOrNone(form.delivery))},
            {QStringLiteral("accepts_scheduling"), form.acceptsScheduling},
            {QStringLiteral("courier_extra_fee_cents"), form.courierExtraFeeCents.value_or(0)},
            {QStringLiteral("delivery_areas"), areas}};
}

// Turning pickup off sends a minimum order of 0 whatever was typed, but still sends the
// preparation time and hours, so those aren't lost.
QJsonObject retirada(bool enabled, std::optional<qint64> minOrderCents, const QString &preparation,
                     const QList<StoreHour> &hours)
{
    const QJsonObject takeout{{QStringLiteral("enabled"), enabled},
                              {QStringLiteral("min_order_cents"), enabled ? minOrderCents.value_or(0) : 0},
                              {QStringLiteral("preparation_minutes"), nullable(integerOrNone(preparation))},
                              {QStringLiteral("hours"), hoursJson(hours)}};
    return {{QStringLiteral("takeout"), takeout}};
}

QJsonObject pagamento(const QList<StorePaymentMethod> &methods)
{
    QJsonArray list;
    for (const StorePaymentMethod &method : methods)
        list.append(method.toJson());
    return {{QStringLiteral("payment_methods"), list}};
}

QJsonObject aviso(const QString &notice, bool until, std::optional<QDate> date, const QString &time,
                  const QDate &today)
{
    const QString text = notice.trimmed();
    QJsonValue untilValue = QJsonValue::Null;
    // An end time needs both a notice and the switch on; otherwise null is sent. With no date
    // chosen, today is used: for 5 March 2024 and "18:00" the value is "2024-03-05 18:00".
    if (!text.isEmpty() && until)
        untilValue = date.value_or(today).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time;
    return {{QStringLiteral("notice"), text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text)},
            {QStringLiteral("notice_until"), untilValue}};
}

} // namespace StoreSectionMaps

// The order of the checks matters: being open comes first, then a known next opening, then the
// mere presence of hours. The last sentence is reached only when there are no hours at all.
QString openingLine(const StoreSettings &settings)
{
    if (settings.isOpen)
        return QStringLiteral("A loja está aceitando pedidos agora.");
    if (settings.nextOpeningAt) {
        const QDateTime at = *settings.nextOpeningAt;
        // Qt numbers weekdays from 1 for Monday to 7 for Sunday, so Wednesday, 3, reads index 2.
        // This relies on the weekday keys starting at Monday and on the opening time being a valid
        // date.
        const QString day = Weekdays::name(Weekdays::keys().at(at.date().dayOfWeek() - 1));
        return QStringLiteral("Fechada. Abre em %1 às %2.").arg(day, at.toString(QStringLiteral("HH:mm")));
    }
    if (!settings.hours.isEmpty())
        return QStringLiteral("A loja está fechada.");
    return QStringLiteral("Sem horário cadastrado, o cardápio nunca abre. Preencha abaixo.");
}
