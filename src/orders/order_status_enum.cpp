/*
 * Keeps the wire name, Portuguese texts, colour and icon of each order stage in one constant
 * table. Lookups by stage go through row(), which uses the enum value as the table index, while
 * fromName() goes the other way and searches the wire names. name() alone bypasses the table and
 * asks the enum itself.
 */
#include "orders/order_status_enum.h"

#include "core/enum_names.h"

#include <array>

namespace OrderStatuses {

namespace {

struct StageRow
{
    OrderStatusEnum status;
    const char *wireName;
    const char *label;
    QRgb color;
    const char *actionLabel;
    const char *actionIcon;
};

// One row per stage, in enum order.
constexpr std::array<StageRow, 8> kStages{{
    {OrderStatusEnum::created, "created", "Recebido", 0xFF0277BD, "Criar", "circle-plus"},
    {OrderStatusEnum::confirmed, "confirmed", "Confirmado", 0xFF1B873F, "Confirmar", "circle-check"},
    {OrderStatusEnum::finishingPreparation, "finishing_preparation", "Em preparo", 0xFFB26A00, "Preparar",
     "cooking-pot"},
    {OrderStatusEnum::findingDeliveryman, "finding_deliveryman", "Buscar entregador", 0xFFC2410C,
     "Buscar Entregador", "search"},
    {OrderStatusEnum::readyPickup, "ready_pickup", "Aguardando Retirada", 0xFF00695C, "Pronto P/ Coleta",
     "shopping-bag"},
    {OrderStatusEnum::dispatched, "dispatched", "Enviado", 0xFF4A4FBF, "Enviar", "bike"},
    {OrderStatusEnum::concluded, "concluded", "Concluído", 0xFF6A3FA0, "Finalizar", "check"},
    {OrderStatusEnum::cancelled, "cancelled", "Cancelado", 0xFFC62828, "Cancelar", "x"},
}};

// Position and enum value must agree: readyPickup is 4, so its row has to be the fifth. A new
// stage needs its row at the matching place; a value past the table makes at() throw
// std::out_of_range.
const StageRow &row(OrderStatusEnum status)
{
    return kStages.at(std::size_t(status));
}

} // namespace

QList<OrderStatusEnum> all()
{
    QList<OrderStatusEnum> out;
    for (const StageRow &stage : kStages) {
        out.append(stage.status);
    }
    return out;
}

std::optional<OrderStatusEnum> fromName(const QString &wireName)
{
    for (const StageRow &stage : kStages) {
        // The match is exact and case-sensitive, so "Created" finds nothing.
        if (wireName == QLatin1String(stage.wireName)) {
            return stage.status;
        }
    }
    return std::nullopt;
}

QString apiValue(OrderStatusEnum status)
{
    return QString::fromLatin1(row(status).wireName);
}

QString name(OrderStatusEnum status)
{
    return enumName(status);
}

QString label(OrderStatusEnum status)
{
    // Read as UTF-8 because labels such as "Concluído" hold accented letters.
    return QString::fromUtf8(row(status).label);
}

QColor color(OrderStatusEnum status)
{
    return QColor::fromRgba(row(status).color);
}

QString actionLabel(OrderStatusEnum status)
{
    return QString::fromUtf8(row(status).actionLabel);
}

QString actionIcon(OrderStatusEnum status)
{
    return QString::fromLatin1(row(status).actionIcon);
}

} // namespace OrderStatuses
