#pragma once

#include <QJsonObject>
#include <QString>

// Realistic orders of a Brazilian restaurant, in the normalised form that OrderStore keeps.
namespace order_factory {
struct Options
{
    QString status = QStringLiteral("created"); // wire name
    int delivery = -1;                          // 1 delivery, 0 pick-up, -1 either
    int scheduled = -1;                         // 1 scheduled, 0 now, -1 mostly now
    QString merchantName = QStringLiteral("Sabor da Vila");
};
QJsonObject make(const Options &options = {});

QString money(double reais); // "12.50"
} // namespace order_factory
