#pragma once

#include "storefront/store_settings.h"

#include <QDate>
#include <QJsonObject>

#include <optional>

// A named set of weekly hours ("agenda"), optionally limited to a period;
// products and categories that point to it show only at those times.
struct StoreAvailability
{
    std::optional<qint64> id;
    QString name;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QList<StoreHour> hours;
    qint64 usedByItems = 0;
    qint64 usedByCategories = 0;

    static StoreAvailability fromJson(const QJsonObject &json);
    // Name trimmed, dates as calendar dates (or null), the hours in order.
    QJsonObject toJson() const;
    // "seg a sex 11:00–15:00 · sáb 18:00–23:00".
    QString resumo() const;
    // "Em uso em 2 produtos e 1 categoria"; empty when nothing uses it.
    QString usageLine() const;
};

struct CouponReport
{
    qint64 usos = 0;
    qint64 descontoCents = 0;
    qint64 receitaCents = 0;
    qint64 novos = 0;
    qint64 voltaram = 0;
};

// A discount code for storefront customers.
struct StoreCoupon
{
    std::optional<qint64> id;
    QString code;
    QString type = QStringLiteral("fixed");
    std::optional<qint64> valueCents;
    std::optional<qint64> percent;
    std::optional<qint64> maxDiscountCents;
    std::optional<qint64> minOrderCents;
    std::optional<QDateTime> startsAt;
    std::optional<QDateTime> endsAt;
    std::optional<qint64> maxUses;
    bool oncePerCustomer = false;
    bool firstOrderOnly = false;
    bool active = false;
    qint64 uses = 0;
    CouponReport report;

    static StoreCoupon fromJson(const QJsonObject &json);

    bool ehPercentual() const;
    bool ehFreteGratis() const;
    // "Frete grátis", "10% até R$ 20,00", "R$ 15,00".
    QString resumo() const;
    // "mín. R$ 30,00 · 1ª compra · 1 por cliente · 3/10 usos · até 07/04"; empty when none applies.
    QString detailsLine() const;
    // "3 usos · R$ 12,00 em desconto · R$ 90,00 em vendas · 1 cliente novo"; empty without uses.
    QString numbersLine() const;
    // "1 voltou depois" / "{n} voltaram depois".
    QString returnedTag() const;
};

// What the coupon form holds when "Salvar" is pressed; money in cents.
struct CouponDraft
{
    QString code;
    QString type = QStringLiteral("fixed");
    std::optional<qint64> valueCents;
    QString percent;
    std::optional<qint64> maxDiscountCents;
    std::optional<qint64> minOrderCents;
    std::optional<QDate> startsAt;
    std::optional<QDate> endsAt;
    QString maxUses;
    bool oncePerCustomer = true;
    bool firstOrderOnly = false;
    bool active = true;

    // The coupon write form: the value fields of the other types are null.
    QJsonObject toJson() const;
};

// "R$ 1234,56": reais with two decimals and a comma, no thousands separator.
QString storeReais(qint64 cents);
// "2024-03-05", or null.
QJsonValue calendarDate(const std::optional<QDate> &date);
