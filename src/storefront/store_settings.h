#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// An ordered map of value to label, as the backend lists time zones, payment
// methods and coupon types.
using LabelledValues = QList<QPair<QString, QString>>;

// The week as the store records name its days, Monday first.
namespace Weekdays {
const QStringList &keys();
// "Segunda" … "Domingo"; the key itself when it is not a day.
QString name(const QString &key);
// "seg" … "dom".
QString shortName(const QString &key);
} // namespace Weekdays

// One opening interval on one weekday; times are "HH:mm".
struct StoreHour
{
    QString dayOfWeek;
    QString startTime;
    QString endTime;

    static StoreHour fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // The end is not after the start (compared as texts): 18:00–02:00, 10:00–10:00.
    bool crossesMidnight() const;

    bool operator==(const StoreHour &) const = default;
};

// One delivery fee rule: a neighbourhood ("neighborhood") or a distance band ("radius").
struct DeliveryArea
{
    QString kind = QStringLiteral("neighborhood");
    std::optional<double> maxDistanceKm;
    std::optional<QString> neighborhood;
    std::optional<QString> city;
    qint64 feeCents = 0;
    std::optional<qint64> minOrderCents;
    std::optional<qint64> deliveryMinutes;
    bool active = true;

    static DeliveryArea fromJson(const QJsonObject &json);
    // Every key, null where there is none; the identifier is never sent.
    QJsonObject toJson() const;
};

struct StorePaymentMethod
{
    QString method;
    std::optional<QString> label;
    std::optional<QString> instructions;
    bool active = true;

    static StorePaymentMethod fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct ActivationStep
{
    QString key;
    QString label;
    bool done = false;
};

// What the store still needs before its storefront goes on the air; the
// backend decides which steps are done.
struct Activation
{
    bool published = false;
    QList<ActivationStep> steps;
    bool canPublish = false;

    static Activation fromJson(const QJsonObject &json);
    QList<ActivationStep> pending() const;
    bool publishedIncomplete() const;
    bool shouldShow() const;
};

// Everything about the storefront that is not its catalog, as the store read
// and save answer it.
struct StoreSettings
{
    QString name;
    std::optional<QString> slug;
    QString storefrontDomain;
    QString timezone = QStringLiteral("America/Sao_Paulo");
    std::optional<QString> description;
    std::optional<QString> notice;
    std::optional<QDateTime> noticeUntil;
    bool noticeActive = false;
    std::optional<QString> brandColor;
    std::optional<QString> logoUrl;
    std::optional<QString> coverUrl;
    std::optional<QString> phone;
    std::optional<QString> whatsapp;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> formattedAddress;
    LabelledValues availableTimezones;
    qint64 minOrderCents = 0;
    std::optional<qint64> preparationMinutes;
    bool acceptsScheduling = false;
    std::optional<qint64> deliveryMinutes;
    QString deliveryFeeMode = QStringLiteral("neighborhood");
    qint64 courierExtraFeeCents = 0;
    bool courierAvailable = false;
    bool mapsAvailable = false;
    std::optional<Activation> activation;
    bool takeoutEnabled = false;
    qint64 takeoutMinOrderCents = 0;
    std::optional<qint64> takeoutPreparationMinutes;
    QList<StoreHour> takeoutHours;
    QList<StoreHour> hours;
    QList<DeliveryArea> deliveryAreas;
    QList<StorePaymentMethod> paymentMethods;
    bool isOpen = false;
    std::optional<QDateTime> nextOpeningAt;
    LabelledValues availablePaymentMethods;

    // Throws JsonParseError when a required object or list is missing or a
    // value has the wrong type. The domain fills in when the body names none.
    static StoreSettings fromJson(const QJsonObject &json, const QString &defaultDomain);

    QList<DeliveryArea> distanceBands() const;
    QList<DeliveryArea> neighborhoods() const;
    bool hasNotice() const;
    bool hasExpiredNotice() const;
    // "https://{slug}.{domain}"; empty without a link name.
    QString storefrontUrl() const;
};
