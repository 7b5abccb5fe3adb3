#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// QJsonObject sorts its keys; stored forms that fix the order of their keys
// are written through this instead.
using OrderedJson = QList<QPair<QString, QJsonValue>>;

QByteArray writeOrderedJson(const OrderedJson &members);

// Compact JSON text of any value, scalars included; empty for undefined.
QByteArray jsonText(const QJsonValue &value);
