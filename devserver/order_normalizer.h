#pragma once

#include <QJsonObject>

// Turns the order JSON that a marketplace (or the desk) sends into the normalised form kept by OrderStore.
// Each reader throws HttpError 422 when a required member is missing or mistyped.
namespace order_normalizer {
// An iFood order detail (merchant API order/v1.0 form).
QJsonObject fromIfood(const QJsonObject &detail);
// The desk's own written order form: prices as numbers under "price", status as an enum name.
QJsonObject fromDesk(const QJsonObject &order);
} // namespace order_normalizer
