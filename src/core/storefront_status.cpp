/*
 * Turns the backend's status object into a StorefrontStatus and derives from it what the screen
 * can say. Reading is lenient: a missing member leaves false, none or an empty list instead of an
 * error. The questions compare the raw reason text or go through the modes, and both the title and
 * the line about the missing mode build on unicaAberta.
 */
#include "core/storefront_status.h"

#include "core/json_reader.h"

namespace {

// "any, stored as its text form": absent and null give none.
std::optional<QString> anyText(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return JsonRead::textForm(value);
}

// Only a JSON true counts; 1, "true", null and an absent key all give false.
bool strictBool(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    return value.isBool() && value.toBool();
}

std::optional<QDateTime> localTime(const QJsonObject &json, const QString &key)
{
    const auto moment = JsonRead::optDateTime(json, key);
    return moment ? std::optional(moment->toLocalTime()) : std::nullopt;
}

} // namespace

StorefrontStatus StorefrontStatus::fromJson(const QJsonObject &json)
{
    StorefrontStatus s;
    s.open = strictBool(json, QStringLiteral("open"));
    // A missing or non-object "activation" becomes an empty object, so the reads below need no
    // check of their own.
    const QJsonObject activation = json.value(QStringLiteral("activation")).toObject();
    s.pendentes = JsonRead::optInt(activation, QStringLiteral("pendentes"));
    s.proximo = anyText(activation, QStringLiteral("proximo"));
    s.aba = anyText(activation, QStringLiteral("aba"));
    // Either place is enough: a false at the top level does not override a true inside
    // "activation".
    s.noAr = strictBool(json, QStringLiteral("no_ar")) || strictBool(activation, QStringLiteral("no_ar"));
    s.reason = anyText(json, QStringLiteral("reason"));
    s.reasonLabel = anyText(json, QStringLiteral("reason_label"));
    s.nextOpeningAt = localTime(json, QStringLiteral("next_opening_at"));
    s.pausedUntil = localTime(json, QStringLiteral("paused_until"));
    s.openUntil = localTime(json, QStringLiteral("open_until"));
    const QJsonObject modes = json.value(QStringLiteral("modalidades")).toObject();
    // Goes in key order, so "delivery" comes before "takeout". A mode whose value is not an object
    // is still added, as closed and without an opening text, and counts towards the size
    // unicaAberta tests.
    for (auto it = modes.begin(); it != modes.end(); ++it) {
        const QJsonObject mode = it.value().toObject();
        s.modalidades.append(
            {it.key(), strictBool(mode, QStringLiteral("aberta")), anyText(mode, QStringLiteral("abre_em"))});
    }
    return s;
}

bool StorefrontStatus::isPaused() const
{
    // An absent reason compares unequal to any text, so none needs no separate test.
    return reason == QLatin1String("paused");
}

bool StorefrontStatus::foraDoHorario() const
{
    return reason == QLatin1String("outside_hours");
}

bool StorefrontStatus::isOffline() const
{
    return reason == QLatin1String("offline");
}

bool StorefrontStatus::podeAbrirAgora() const
{
    return !open && foraDoHorario();
}

std::optional<QString> StorefrontStatus::unicaAberta() const
{
    if (modalidades.size() < 2)
        return std::nullopt;
    std::optional<QString> only;
    for (const ModalidadeStatus &mode : modalidades) {
        if (!mode.aberta)
            continue;
        // A second open mode settles it: no single one is left to name.
        if (only)
            return std::nullopt;
        only = mode.key;
    }
    return only;
}

std::optional<QString> StorefrontStatus::modalidadeQueFalta() const
{
    if (!unicaAberta())
        return std::nullopt;
    for (const ModalidadeStatus &mode : modalidades) {
        // A closed mode without an opening text is passed over, so the first one in key order that
        // has it is named.
        if (mode.aberta || !mode.abreEm)
            continue;
        // Every key but "takeout" is worded as delivery: with takeout open and delivery closed
        // until "19:30", the result is "Entrega abre 19:30".
        const QString name =
            mode.key == QLatin1String("takeout") ? QStringLiteral("Retirada") : QStringLiteral("Entrega");
        return name + QStringLiteral(" abre ") + *mode.abreEm;
    }
    return std::nullopt;
}

QString StorefrontStatus::titulo() const
{
    if (!open)
        return QStringLiteral("Cardápio fechado");
    const auto only = unicaAberta();
    if (only == QLatin1String("takeout"))
        return QStringLiteral("Recebendo só retirada");
    if (only == QLatin1String("delivery"))
        return QStringLiteral("Recebendo só entrega");
    // Also covers a lone mode, several open ones, and a single open mode with another key.
    return QStringLiteral("Recebendo pedidos");
}

// Built on the first call and empty until set. Setting an equal status still emits changed.
Observable<std::optional<StorefrontStatus>> &storefrontStatus()
{
    static Observable<std::optional<StorefrontStatus>> value;
    return value;
}
