#include "orders/order_view.h"

#include "core/app_config.h"
#include "core/checked_money.h"
#include "core/provider.h"
#include "kit/app_dates.h"
#include "kit/app_prices.h"
#include "kit/phone_input_formatter.h"
#include "orders/order_actions.h"
#include "orders/order_alerting.h"

#include <QColor>
#include <QJsonValue>
#include <QLocale>

#include <algorithm>

namespace OrderView {

namespace {

const QColor kRed(0xFFC62828);
const QColor kAmber(0xFFB26A00);

ProviderEnum providerOf(const Order &order)
{
    return order.provider ? order.provider->provider : ProviderEnum::storefront;
}

QString assetUrl(const QString &path)
{
    return path.isEmpty() ? QString() : QStringLiteral("qrc:/") + path;
}

QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

QVariantMap line(const QString &label, const QString &value, const QColor &color = {})
{
    QVariantMap entry;
    entry.insert(QStringLiteral("label"), label);
    entry.insert(QStringLiteral("value"), value);
    entry.insert(QStringLiteral("color"), color.isValid() ? QVariant(color) : QVariant());
    return entry;
}

bool finished(const Order &order)
{
    return order.status == OrderStatusEnum::cancelled || order.status == OrderStatusEnum::concluded;
}

// The delivery window of a scheduled order still to be served, when it has one.
std::optional<QString> scheduledWindow(const Order &order, const QDateTime &now)
{
    if (!order.isScheduled || (!order.scheduleStartAt && !order.scheduleEndAt)) {
        return std::nullopt;
    }
    return AppDates::formatPeriod(order.scheduleStartAt, order.scheduleEndAt, now);
}

QColor periodColor(const Order &order, const QDateTime &now, bool dark)
{
    return AppDates::periodColorValue(
        AppDates::getPeriodColor(order.scheduleStartAt, order.scheduleEndAt, now), dark);
}

QColor expressColor(const QString &orderStatus, bool dark)
{
    if (orderStatus == u"waiting" || orderStatus == u"cancelled") {
        return dark ? QColor(0xFFFF6B6B) : QColor(0xFFC62828);
    }
    if (orderStatus == u"scheduled") {
        return QColor(0xFFB26A00);
    }
    if (orderStatus == u"pending") {
        return QColor(0xFFC2410C);
    }
    if (orderStatus == u"accepted") {
        return dark ? QColor(0xFF4ADE80) : QColor(0xFF1B873F);
    }
    if (orderStatus == u"collected") {
        return QColor(0xFF6A3FA0);
    }
    if (orderStatus == u"delivered") {
        return dark ? QColor(0xFF64B5F6) : QColor(0xFF0277BD);
    }
    return dark ? QColor(0xFF9A9899) : QColor(0xFF6B6869);
}

// A decimal that may come as a number or as its text form.
std::optional<double> decimal(const QJsonValue &value)
{
    if (value.isDouble()) {
        return value.toDouble();
    }
    bool ok = false;
    const double parsed = value.toString().toDouble(&ok);
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

QVariantMap express(const Order &order, bool dark, bool detailed)
{
    if (!order.entregasExpressasData) {
        return {};
    }
    const QJsonObject &data = *order.entregasExpressasData;
    const QString orderStatus = data.value(QStringLiteral("order_status")).toString();
    const QString status = data.value(QStringLiteral("status")).toString();
    QVariantMap view;
    view.insert(QStringLiteral("text"), status);
    view.insert(QStringLiteral("color"), expressColor(orderStatus, dark));
    view.insert(QStringLiteral("logo"),
                assetUrl(detailed ? QStringLiteral("assets/images/icons/entregas_expressas.png")
                                  : QStringLiteral("assets/images/icons/entregas_expressas_small.png")));
    if (!detailed) {
        return view;
    }
    QVariantList lines;
    if (data.contains(QStringLiteral("id")) && !data.value(QStringLiteral("id")).isNull()) {
        lines.append(
            line(QStringLiteral("ID: "),
                 QStringLiteral("#") + QString::number(data.value(QStringLiteral("id")).toInteger())));
    }
    view.insert(QStringLiteral("hasId"), !lines.isEmpty());
    if (!status.isEmpty()) {
        lines.append(line(QStringLiteral("Status: "), status, expressColor(orderStatus, dark)));
    }
    if (orderStatus != u"Cancelado") {
        const QString courier = data.value(QStringLiteral("courier")).toString();
        if (!courier.isEmpty()) {
            lines.append(line(QStringLiteral("Entregador: "), courier));
        }
        if (const std::optional<double> value = decimal(data.value(QStringLiteral("total_value")))) {
            lines.append(line(QStringLiteral("Valor: "), AppPrices::doubleToString(*value)));
        }
        if (const std::optional<double> distance = decimal(data.value(QStringLiteral("distance")))) {
            lines.append(line(QStringLiteral("Distância: "),
                              QLocale::c().toString(*distance, 'f', 1) + QStringLiteral(" km")));
        }
    }
    view.insert(QStringLiteral("lines"), lines);
    return view;
}

QString phoneDigits(const Order &order)
{
    QString digits;
    for (const QChar c : text(order.customer.phone)) {
        if (c.isDigit()) {
            digits.append(c);
        }
    }
    return digits;
}

} // namespace

QString shortDuration(qint64 seconds)
{
    const qint64 minutes = std::max<qint64>(0, seconds) / 60;
    if (minutes < 60) {
        return QStringLiteral("%1min").arg(minutes);
    }
    return QStringLiteral("%1h%2min").arg(minutes / 60).arg(minutes % 60);
}

QVariantMap prepareCountdown(const Order &order, const QDateTime &now)
{
    if (!order.prepareAt) {
        return {};
    }
    const qint64 seconds = now.secsTo(*order.prepareAt);
    QVariantMap pill;
    if (seconds < 0) {
        pill.insert(QStringLiteral("text"),
                    QStringLiteral("Preparar agora · atrasado ") + shortDuration(-seconds));
    } else if (seconds < 60) {
        pill.insert(QStringLiteral("text"), QStringLiteral("Preparar agora"));
    } else {
        pill.insert(QStringLiteral("text"),
                    QStringLiteral("Preparar às %1 · faltam %2")
                        .arg(AppDates::timeToString(*order.prepareAt), shortDuration(seconds)));
    }
    const bool late = seconds < 60;
    pill.insert(QStringLiteral("color"), late ? kRed : kAmber);
    pill.insert(QStringLiteral("icon"), late ? QStringLiteral("bell-ring") : QStringLiteral("clock"));
    return pill;
}

QString remainingText(qint64 milliseconds)
{
    const qint64 total = std::max<qint64>(0, milliseconds) / 1000;
    const qint64 seconds = total % 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (total > 3600) {
        return two(total / 3600) + u':' + two((total % 3600) / 60) + u':' + two(seconds);
    }
    return two(total / 60) + u':' + two(seconds);
}

std::optional<qint64> confirmationRemaining(const Order &order, const QDateTime &now)
{
    if (order.status != OrderStatusEnum::created || !order.confirmableUntil) {
        return std::nullopt;
    }
    return now.msecsTo(*order.confirmableUntil);
}

QVariantList stageButtons(const QList<OrderStatusEnum> &statuses)
{
    QVariantList buttons;
    for (const OrderStatusEnum status : statuses) {
        QVariantMap button;
        // The value goes back to OrdersUi::changeStatus; the name only
        // labels the button's object.
        button.insert(QStringLiteral("status"), int(status));
        button.insert(QStringLiteral("name"), OrderStatuses::name(status));
        button.insert(QStringLiteral("label"), OrderStatuses::actionLabel(status));
        button.insert(QStringLiteral("color"), OrderStatuses::color(status));
        button.insert(QStringLiteral("icon"), OrderStatuses::actionIcon(status));
        buttons.append(button);
    }
    return buttons;
}

QVariantMap card(const Order &order, const QDateTime &now, bool dark)
{
    QVariantMap view;
    const ProviderEnum provider = providerOf(order);
    view.insert(QStringLiteral("orderId"), order.id.value_or(0));
    view.insert(QStringLiteral("title"),
                order.merchantName && !order.merchantName->isEmpty()
                    ? QStringLiteral("#%1 - %2").arg(order.displayId, *order.merchantName)
                    : QStringLiteral("#%1 ").arg(order.displayId));
    view.insert(QStringLiteral("dialogTitle"), OrderAlerting::popupTitle(order));
    view.insert(QStringLiteral("sending"), order.statusChangeSentAt.has_value());
    view.insert(QStringLiteral("logo"), assetUrl(Providers::logoAsset(provider)));
    view.insert(QStringLiteral("customerName"), order.customer.name);
    view.insert(QStringLiteral("total"), AppPrices::centsToString(order.totalCents));
    view.insert(QStringLiteral("express"), express(order, dark, false));
    const std::optional<QString> window = finished(order) ? std::nullopt : scheduledWindow(order, now);
    if (window) {
        view.insert(QStringLiteral("timeText"), *window);
        view.insert(QStringLiteral("timeColor"), periodColor(order, now, dark));
        view.insert(QStringLiteral("countdown"), prepareCountdown(order, now));
    } else {
        view.insert(QStringLiteral("timeText"), AppDates::dateTimeToString(order.providerCreatedAt));
        view.insert(QStringLiteral("timeColor"), QVariant());
        view.insert(QStringLiteral("countdown"), QVariantMap());
    }
    view.insert(QStringLiteral("buttons"), stageButtons(OrderActions::statusesNoCard(order)));
    return view;
}

QVariantList optionLines(const ProductOrder &line)
{
    QList<OptionOrder> options = line.options;
    const auto groupId = [](const OptionOrder &option) {
        return option.group ? option.group->id.value_or(0) : 0;
    };
    std::stable_sort(options.begin(), options.end(),
                     [&](const OptionOrder &a, const OptionOrder &b) { return groupId(a) < groupId(b); });
    QVariantList lines;
    std::optional<OptionGroup> previous;
    for (const OptionOrder &option : options) {
        QVariantMap entry;
        const bool changed = option.group && (!previous || previous->id != option.group->id);
        entry.insert(QStringLiteral("heading"), changed ? option.group->name : QString());
        previous = option.group;
        const QString prefix = option.quantity >= 2 ? QStringLiteral("%1× ").arg(option.quantity) : QString();
        entry.insert(QStringLiteral("text"), prefix + option.option.name);
        const qint64 amount = CheckedMoney::times(option.unitPriceCents, option.quantity);
        entry.insert(QStringLiteral("price"),
                     amount > 0 ? QStringLiteral("+ ") + AppPrices::centsToString(amount) : QString());
        QVariantList subOptions;
        for (const SubOptionOrder &sub : option.subOptions) {
            QVariantMap subEntry;
            subEntry.insert(QStringLiteral("text"),
                            QStringLiteral("%1x - %2").arg(sub.quantity).arg(sub.subOption.name));
            subEntry.insert(QStringLiteral("price"),
                            AppPrices::centsToString(CheckedMoney::times(sub.unitPriceCents, sub.quantity)));
            subOptions.append(subEntry);
        }
        entry.insert(QStringLiteral("subOptions"), subOptions);
        lines.append(entry);
    }
    return lines;
}

QString callAddress(const Order &order)
{
    const QString digits = phoneDigits(order);
    if (digits.size() <= 9) {
        return {};
    }
    const QString localizer = text(order.customer.phoneLocalizer);
    return QStringLiteral("tel:") + digits +
           (localizer.isEmpty() ? QString() : QStringLiteral(",,") + localizer);
}

QString whatsappAddress(const Order &order, const QString &clickToChatBase)
{
    const QString digits = phoneDigits(order);
    if (digits.size() <= 9 || !text(order.customer.phoneLocalizer).isEmpty() ||
        providerOf(order) == ProviderEnum::ifood) {
        return {};
    }
    return clickToChatBase + QStringLiteral("55") + digits;
}

QVariantMap detail(const Order &order, const QDateTime &now, bool dark)
{
    QVariantMap view = card(order, now, dark);
    view.insert(QStringLiteral("express"), express(order, dark, true));

    QVariantList orderLines;
    QVariantMap status = line(QStringLiteral("Status: "), OrderStatuses::label(order.status),
                              OrderStatuses::color(order.status));
    if (order.status == OrderStatusEnum::cancelled && !text(order.cancellationReason).isEmpty()) {
        status.insert(QStringLiteral("suffix"), QStringLiteral(" - ") + *order.cancellationReason);
    }
    orderLines.append(status);
    if (const std::optional<QString> window = scheduledWindow(order, now)) {
        orderLines.append(line(QStringLiteral("Entrega Agendada: "), *window,
                               finished(order) ? QColor() : periodColor(order, now, dark)));
    }
    orderLines.append(line(QStringLiteral("Data: "), AppDates::dateTimeToString(order.providerCreatedAt)));
    orderLines.append(line(QStringLiteral("Tipo: "), OrderTypes::label(order.orderType).toUpper()));
    if (!text(order.pickupCode).isEmpty()) {
        orderLines.append(line(QStringLiteral("Código de Coleta: "), *order.pickupCode));
    }
    if (order.deliveryAddress) {
        QVariantMap address = line(QStringLiteral("Endereço: "), order.deliveryAddress->description());
        address.insert(QStringLiteral("selectable"), true);
        orderLines.append(address);
    }
    if (!text(order.observation).isEmpty()) {
        QVariantMap observation = line(QStringLiteral("Observacao: "), *order.observation);
        observation.insert(QStringLiteral("selectable"), true);
        orderLines.append(observation);
    }
    if (order.subTotalCents > 0) {
        orderLines.append(
            line(QStringLiteral("Valor dos Itens: "), AppPrices::centsToString(order.subTotalCents)));
    }
    if (order.deliveryAddress || order.deliveryFeeCents > 0) {
        orderLines.append(
            line(QStringLiteral("Taxa de Entrega: "), AppPrices::centsToString(order.deliveryFeeCents)));
    }
    if (order.additionalFeesCents > 0) {
        QVariantMap fees =
            line(QStringLiteral("Taxas Adicionais: "), AppPrices::centsToString(order.additionalFeesCents));
        if (providerOf(order) == ProviderEnum::deliverymuch) {
            fees.insert(
                QStringLiteral("info"),
                QStringLiteral("Taxa paga pelo usuário final diretamente à Delivery Much para despesas "
                               "operacionais e sistêmicas."));
        }
        orderLines.append(fees);
    }
    if (order.benefitsCents > 0) {
        QVariantMap benefits =
            line(QStringLiteral("Descontos: "), AppPrices::centsToString(order.benefitsCents),
                 dark ? QColor(0xFF4ADE80) : QColor(0xFF1B873F));
        if (!text(order.benefitDescription).isEmpty()) {
            benefits.insert(QStringLiteral("suffix"), QStringLiteral(" (%1)").arg(*order.benefitDescription));
        }
        orderLines.append(benefits);
    }
    if (!text(order.paymentMethodDescription).isEmpty()) {
        QVariantMap payment = line(QStringLiteral("Pagamento: "), *order.paymentMethodDescription);
        if (order.trocoCents.value_or(0) > 0) {
            payment.insert(QStringLiteral("suffix"),
                           QStringLiteral(" - Troco para ") + AppPrices::centsToString(*order.trocoCents));
        }
        orderLines.append(payment);
    }
    view.insert(QStringLiteral("orderLines"), orderLines);

    QVariantList customerLines;
    customerLines.append(line(QStringLiteral("Nome: "), order.customer.name));
    if (!text(order.customer.phone).isEmpty()) {
        customerLines.append(
            line(QStringLiteral("Telefone: "), PhoneInputFormatter::format(*order.customer.phone)));
    }
    if (!text(order.customer.phoneLocalizer).isEmpty()) {
        customerLines.append(line(QStringLiteral("Localizador: "), *order.customer.phoneLocalizer));
    }
    if (!text(order.customer.document).isEmpty()) {
        customerLines.append(line(QStringLiteral("Documento: "), *order.customer.document));
    }
    view.insert(QStringLiteral("customerLines"), customerLines);
    view.insert(QStringLiteral("callAddress"), callAddress(order));
    view.insert(QStringLiteral("whatsappAddress"),
                whatsappAddress(order, AppConfig::current().whatsappUrl.toString()));

    QVariantList items;
    for (const ProductOrder &product : order.products) {
        QVariantMap item;
        item.insert(QStringLiteral("image"), text(product.product.imageUrl));
        QString title = QStringLiteral("%1× %2").arg(product.quantity).arg(product.product.name);
        if (!text(product.size).isEmpty()) {
            title += QStringLiteral(" (%1)").arg(*product.size);
        }
        item.insert(QStringLiteral("title"), title);
        item.insert(QStringLiteral("price"),
                    AppPrices::centsToString(CheckedMoney::times(product.unitPriceCents, product.quantity)));
        item.insert(QStringLiteral("observation"), text(product.observation));
        item.insert(QStringLiteral("options"), optionLines(product));
        items.append(item);
    }
    view.insert(QStringLiteral("items"), items);
    view.insert(QStringLiteral("totalText"),
                QStringLiteral("Valor Total: ") + AppPrices::centsToString(order.totalCents));

    const std::optional<qint64> remaining = confirmationRemaining(order, now);
    view.insert(QStringLiteral("confirmationRemaining"), remaining ? QVariant(*remaining) : QVariant());
    view.insert(QStringLiteral("allButtons"), stageButtons(OrderActions::statusesAvailable(order)));
    return view;
}

} // namespace OrderView
