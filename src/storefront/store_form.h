#pragma once

#include "storefront/places.h"
#include "storefront/store_settings.h"

#include <QDate>
#include <QJsonObject>
#include <QList>

#include <optional>

// The sections of the store settings page, in their order; the name of each
// value ("identidade", "local", …) is also its identity in the editor.
enum class SecaoDaLoja
{
    identidade,
    local,
    entrega,
    retirada,
    pagamento,
    aviso,
    cupons,
    agendas
};

namespace SecoesDaLoja {
QList<SecaoDaLoja> all();
QString name(SecaoDaLoja section);
std::optional<SecaoDaLoja> fromName(const QString &name);
QString title(SecaoDaLoja section);
QString description(SecaoDaLoja section);
QString icon(SecaoDaLoja section);
// The activation step keys done in that section.
QStringList stepKeys(SecaoDaLoja section);
bool hasPending(SecaoDaLoja section, const std::optional<Activation> &activation);
// "Tudo configurado. …" or "Faltam 3 passos para o cardápio ir ao ar."
QString subtitle(const std::optional<Activation> &activation);
} // namespace SecoesDaLoja

// Weekly hours as a form edits them: each day's intervals, the days in the
// order they were met or turned on. A day without intervals is closed.
using HoursMap = QList<QPair<QString, QList<StoreHour>>>;

namespace HoursEdit {
HoursMap group(const QList<StoreHour> &hours);
QList<StoreHour> flatten(const HoursMap &map);
QList<StoreHour> ofDay(const HoursMap &map, const QString &day);
// Copies the nearest earlier day with intervals (wrapping round the week),
// or 18:00–23:00 when no day has any.
HoursMap turnOn(HoursMap map, const QString &day);
HoursMap turnOff(HoursMap map, const QString &day);
// A copy of the day's last interval, or 18:00–23:00.
HoursMap addShift(HoursMap map, const QString &day);
HoursMap removeShift(HoursMap map, const QString &day, int index);
// Every other weekday gets copies of this day's intervals.
HoursMap repeat(HoursMap map, const QString &day);
HoursMap setTime(HoursMap map, const QString &day, int index, bool start, const QString &text);
} // namespace HoursEdit

// "hh:mm" unless the text is a time of day 00:00 to 23:59; empty when accepted.
QString timeFieldError(const QString &text);
// "Use o formato #RRGGBB" for a non-empty text that is not "#" and six hex digits.
QString brandColorError(const QString &text);
bool isColorCode(const QString &text);
// The brand colour palette, in order.
const QStringList &brandPalette();

// A text read as a decimal integer; none when empty or not a number.
std::optional<qint64> integerOrNone(const QString &text);

// The editable rows of the delivery section; a fee of none keeps the area's.
struct NeighborhoodRow
{
    DeliveryArea area;
    QString neighborhood;
    std::optional<qint64> feeCents;
};
struct BandRow
{
    DeliveryArea area;
    QString distance;
    std::optional<qint64> feeCents;
};

// The maps each section sends to the store save, with their keys.
namespace StoreSectionMaps {
QJsonObject identidade(const QString &name, const QString &slug, const QString &description,
                       const std::optional<QString> &brandColor, const QString &phone,
                       const QString &whatsapp);
QJsonObject local(const QString &timezone, const std::optional<PlaceDetails> &confirmed,
                  std::optional<double> latitude, std::optional<double> longitude,
                  const QString &formattedAddress);
struct Delivery
{
    QList<StoreHour> hours;
    QString mode;
    std::optional<qint64> minOrderCents;
    QString preparation;
    QString delivery;
    bool acceptsScheduling = false;
    std::optional<qint64> courierExtraFeeCents; // none when empty or not on screen
    QList<NeighborhoodRow> neighborhoods;
    QList<BandRow> bands;
};
QJsonObject entrega(const Delivery &form);
QJsonObject retirada(bool enabled, std::optional<qint64> minOrderCents, const QString &preparation,
                     const QList<StoreHour> &hours);
QJsonObject pagamento(const QList<StorePaymentMethod> &methods);
// today fills in a missing date.
QJsonObject aviso(const QString &notice, bool until, std::optional<QDate> date, const QString &time,
                  const QDate &today);
} // namespace StoreSectionMaps

// The delivery section's opening line and whether it reads as open.
QString openingLine(const StoreSettings &settings);
