#include "core/errors.h"
#include "fuzz_input.h"
#include "orders/order.h"

#include <QDateTime>

namespace {

const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-03-05T12:00:00Z"), Qt::ISODate);

// The list as reading Qt's document of the bytes gives it, order by order;
// a failure as its text ("" for a body Qt refuses).
QString readDocument(const QByteArray &bytes, QList<Order> &orders)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return QString();
    }
    if (!document.isArray()) {
        return QStringLiteral("Lista de pedidos inválida");
    }
    try {
        for (const QJsonValue &value : document.array()) {
            if (!value.isObject()) {
                return QStringLiteral("Campo \"orders\" ausente ou inválido (esperado um objeto)");
            }
            orders.append(Order::fromJson(value.toObject(), kNow));
        }
    } catch (const JsonParseError &fault) {
        return fault.text();
    }
    return QStringLiteral("ok");
}

} // namespace

// The backend's order list read straight from its bytes gives what reading
// Qt's document of the same bytes gives: the same orders, or the same failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    QList<Order> direct;
    QString directOutcome = QStringLiteral("ok");
    try {
        direct = Order::listFromJson(bytes, kNow);
    } catch (const JsonSyntaxError &) {
        directOutcome = QString();
    } catch (const JsonParseError &fault) {
        directOutcome = fault.text();
    }
    QList<Order> viaDocument;
    const QString documentOutcome = readDocument(bytes, viaDocument);
    if (directOutcome != documentOutcome || (directOutcome == QLatin1String("ok") && direct != viaDocument)) {
        __builtin_trap();
    }
    return 0;
}
