/*
 * Builds the test data for a cancellation dispute: a connection, single items and a whole event in
 * the nested map form that the dialog takes as an argument. The event's times are computed from
 * the fixed kNow, so a test that sets the dialog's clock to the same moment gets exact countdowns.
 * The builders return fresh values, so a test may change its copy freely.
 */
#pragma once

#include "core/provider.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>

// An iFood cancellation dispute as the intake loop hands it to its dialog.
namespace DisputeFixture {

// The Z makes this a UTC time, and times derived from it are written out with the Z as well.
inline const QDateTime kNow = QDateTime::fromString("2026-12-14T12:00:00Z", Qt::ISODate);

// The iFood connection a disputed order came through, signed in for the next hour.
inline Provider ifoodConnection()
{
    Provider p;
    p.id = 5;
    p.provider = ProviderEnum::ifood;
    p.status = ProviderStatusEnum::active;
    p.token = "conn-token";
    // Measured from the real clock, not from kNow, so the token is unexpired on whatever day the
    // test runs.
    p.tokenExpiration = QDateTime::currentDateTime().addSecs(3600);
    return p;
}

// The amount is in cents, so 1590 is R$ 15,90. A null reason leaves the key out altogether, so an
// item without a reason differs from one with an empty reason.
inline QJsonObject item(const char *id, int quantity, int cents, const char *reason = nullptr)
{
    QJsonObject amount;
    amount.insert("value", cents);
    QJsonObject json;
    json.insert("id", id);
    json.insert("index", 0);
    json.insert("quantity", quantity);
    json.insert("amount", amount);
    json.insert("parentUniqueId", "u-1");
    if (reason)
        json.insert("reason", reason);
    return json;
}

// An HSD event expiring `secondsLeft` after kNow, with two alternatives.
inline QVariantMap disputeEvent(qint64 secondsLeft, QStringList acceptReasons = {})
{
    QJsonObject refundMax;
    refundMax.insert("value", 2500);
    QJsonObject refund;
    refund.insert("id", "alt-1");
    refund.insert("type", "REFUND");
    refund.insert("maxAmount", refundMax);
    QJsonObject timeMeta;
    timeMeta.insert("allowedsAdditionalTimeInMinutes", QJsonArray{10, 20});
    timeMeta.insert("allowedsAdditionalTimeReasons", QJsonArray{"HIGH_STORE_DEMAND"});
    QJsonObject extraTime;
    extraTime.insert("id", "alt-2");
    extraTime.insert("type", "ADDITIONAL_TIME");
    extraTime.insert("metadata", timeMeta);

    QJsonObject evidence;
    evidence.insert("url", "https://static.example.org/evidence/1.jpg");
    QJsonObject inner;
    // tst_dialogs_ui.cpp publishes an order with the product p-1 but none for p-404, so the event
    // has one item of each kind.
    inner.insert("items", QJsonArray{item("p-1", 2, 1590), item("p-404", 1, 500, "Veio frio")});
    inner.insert("garnishItems", QJsonArray{item("o-1", 1, 200)});
    inner.insert("evidences", QJsonArray{evidence});
    // With no reasons given the key is still there, holding an empty array.
    inner.insert("acceptCancellationReasons", QJsonArray::fromStringList(acceptReasons));

    QJsonObject metadata;
    metadata.insert("disputeId", "d-1");
    metadata.insert("action", "CANCELLATION");
    metadata.insert("message", "Cliente desistiu do pedido");
    metadata.insert("alternatives", QJsonArray{refund, extraTime});
    // With secondsLeft 600 this is 12:10:00Z; a negative value gives a dispute that has already
    // expired.
    metadata.insert("expiresAt", kNow.addSecs(secondsLeft).toString(Qt::ISODate));
    metadata.insert("createdAt", kNow.addSecs(-60).toString(Qt::ISODate));
    metadata.insert("metadata", inner);

    QJsonObject event;
    event.insert("id", "ev-1");
    event.insert("code", "HSD");
    event.insert("orderId", "if-77");
    event.insert("metadata", metadata);
    return event.toVariantMap();
}

} // namespace DisputeFixture
