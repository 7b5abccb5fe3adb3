/*
 * Builds the display values of the order cards from an order, a moment and the theme flag, keeping
 * nothing between calls. The full view starts from the compact one, swaps its express part for the
 * detailed form, then adds lines for the order, the customer and the products. The moment is
 * passed in, so the schedule window, its colour and both countdowns of one view agree on the same
 * now. Most optional facts drop their line when they are absent instead of printing a blank value.
 */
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

// The preparation pill uses these two shades in both themes, since prepareCountdown takes no theme
// flag.
const QColor kRed(0xFFC62828);
const QColor kAmber(0xFFB26A00);

// An order without a provider counts as a storefront one, so the logo and the provider checks
// below need no empty case.
ProviderEnum providerOf(const Order &order)
{
    return order.provider ? order.provider->provider : ProviderEnum::storefront;
}

// An empty path stays empty; with the prefix it would become a bare "qrc:/" that no longer tests
// as empty.
QString assetUrl(const QString &path)
{
    return path.isEmpty() ? QString() : QStringLiteral("qrc:/") + path;
}

// Folds absent and empty into one case. Callers test text(x).isEmpty() and may then dereference x,
// since a non-empty result proves that it holds a value.
QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// The default colour is an invalid QColor, which InfoLine::colored() reports as having no colour
// of its own.
InfoLine line(const QString &label, const QString &value, const QColor &color = {})
{
    InfoLine entry;
    entry.label = label;
    entry.value = value;
    entry.color = color;
    return entry;
}

bool finished(const Order &order)
{
    return order.status == OrderStatusEnum::cancelled || order.status == OrderStatusEnum::concluded;
}

// The delivery window of a scheduled order still to be served, when it has one.
std::optional<QString> scheduledWindow(const Order &order, const QDateTime &now)
{
    // One known end is enough to make a window. The stage is not looked at here, so callers decide
    // what a finished order shows.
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

// Matches the raw "order_status" text exactly, case included. An unknown or missing value falls
// through to the grey at the end, and some states keep one shade for both themes.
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
    // For anything but a string, toString() gives an empty text, which fails to parse, so null or
    // an object ends as none. The parse expects a decimal point: "3.5" gives 3.5, "3,5" gives
    // none.
    bool ok = false;
    const double parsed = value.toString().toDouble(&ok);
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

// Serves both cards: the compact one leaves early with the pill's text, colour and small logo, and
// the detailed one goes on to collect the lines. Without express data the default view comes back,
// with shown false.
ExpressView express(const Order &order, bool dark, bool detailed)
{
    if (!order.entregasExpressasData) {
        return {};
    }
    const QJsonObject &data = *order.entregasExpressasData;
    const QString orderStatus = data.value(QStringLiteral("order_status")).toString();
    const QString status = data.value(QStringLiteral("status")).toString();
    ExpressView view;
    view.shown = true;
    view.text = status;
    view.color = expressColor(orderStatus, dark);
    view.logo = assetUrl(detailed ? QStringLiteral("assets/images/icons/entregas_expressas.png")
                                  : QStringLiteral("assets/images/icons/entregas_expressas_small.png"));
    if (!detailed) {
        return view;
    }
    QList<InfoLine> lines;
    if (data.contains(QStringLiteral("id")) && !data.value(QStringLiteral("id")).isNull()) {
        lines.append(
            line(QStringLiteral("ID: "),
                 QStringLiteral("#") + QString::number(data.value(QStringLiteral("id")).toInteger())));
    }
    // Must stay right after the ID line: at this point the list can hold nothing else, so
    // non-empty means that an id was found. A line added above would make it true for deliveries
    // without one.
    view.hasId = !lines.isEmpty();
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
        // The C locale fixes the decimal point on every system: 2.44 shows as "2.4 km". A distance
        // that is missing or does not parse leaves the line out.
        if (const std::optional<double> distance = decimal(data.value(QStringLiteral("distance")))) {
            lines.append(line(QStringLiteral("Distância: "),
                              QLocale::c().toString(*distance, 'f', 1) + QStringLiteral(" km")));
        }
    }
    view.lines = lines;
    return view;
}

// Drops spaces and punctuation, so "(11) 2345-6789" counts as ten digits in the length checks of
// the call and WhatsApp addresses.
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
    // Negative input counts as zero, and leftover seconds are dropped: 119 gives "1min", 3600
    // gives "1h0min" and 3900 gives "1h5min".
    const qint64 minutes = std::max<qint64>(0, seconds) / 60;
    if (minutes < 60) {
        return QStringLiteral("%1min").arg(minutes);
    }
    return QStringLiteral("%1h%2min").arg(minutes / 60).arg(minutes % 60);
}

PrepareCountdown prepareCountdown(const Order &order, const QDateTime &now)
{
    if (!order.prepareAt) {
        return {};
    }
    const qint64 seconds = now.secsTo(*order.prepareAt);
    PrepareCountdown pill;
    pill.shown = true;
    // The sign is flipped before the call because shortDuration turns negatives into zero: -90
    // seconds reads "atrasado 1min".
    if (seconds < 0) {
        pill.text = QStringLiteral("Preparar agora · atrasado ") + shortDuration(-seconds);
    } else if (seconds < 60) {
        pill.text = QStringLiteral("Preparar agora");
    } else {
        pill.text = QStringLiteral("Preparar às %1 · faltam %2")
                        .arg(AppDates::timeToString(*order.prepareAt), shortDuration(seconds));
    }
    // The last minute already takes the late look although its text names no delay: 59 seconds
    // gives red and the bell, 60 gives amber and the clock.
    const bool late = seconds < 60;
    pill.color = late ? kRed : kAmber;
    pill.icon = late ? QStringLiteral("bell-ring") : QStringLiteral("clock");
    return pill;
}

QString remainingText(qint64 milliseconds)
{
    // A passed deadline stays at "00:00" instead of counting below zero, and part seconds are
    // dropped: 59999 ms gives "00:59".
    const qint64 total = std::max<qint64>(0, milliseconds) / 1000;
    const qint64 seconds = total % 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Exactly 3600 seconds still takes the short form and reads "60:00"; 3661 reads "01:01:01".
    if (total > 3600) {
        return two(total / 3600) + u':' + two((total % 3600) / 60) + u':' + two(seconds);
    }
    return two(total / 60) + u':' + two(seconds);
}

// Not clamped: a passed deadline comes back as a negative number, which differs from none, so the
// full card goes on reporting it as a running confirmation.
std::optional<qint64> confirmationRemaining(const Order &order, const QDateTime &now)
{
    if (order.status != OrderStatusEnum::created || !order.confirmableUntil) {
        return std::nullopt;
    }
    return now.msecsTo(*order.confirmableUntil);
}

// Takes everything about a stage from OrderStatuses, so the compact and the full list show the
// same stage alike.
QList<StageButton> stageButtons(const QList<OrderStatusEnum> &statuses)
{
    QList<StageButton> buttons;
    for (const OrderStatusEnum status : statuses) {
        StageButton button;
        button.status = int(status);
        button.name = OrderStatuses::name(status);
        button.label = OrderStatuses::actionLabel(status);
        button.color = OrderStatuses::color(status);
        button.icon = OrderStatuses::actionIcon(status);
        buttons.append(button);
    }
    return buttons;
}

Card card(const Order &order, const QDateTime &now, bool dark)
{
    Card view;
    const ProviderEnum provider = providerOf(order);
    view.present = true;
    // A double holds whole numbers exactly up to 2^53; an order without an id gets 0.
    view.orderId = double(order.id.value_or(0));
    // Both values go into a single arg() call, so a "%2" inside the display id stays plain text
    // instead of being replaced by the merchant's name.
    view.title = order.merchantName && !order.merchantName->isEmpty()
                     ? QStringLiteral("#%1 - %2").arg(order.displayId, *order.merchantName)
                     : QStringLiteral("#%1 ").arg(order.displayId);
    view.dialogTitle = OrderAlerting::popupTitle(order);
    view.sending = order.statusChangeSentAt.has_value();
    view.logo = assetUrl(Providers::logoAsset(provider));
    view.customerName = order.customer.name;
    view.total = AppPrices::centsToString(order.totalCents);
    view.express = express(order, dark, false);
    // A finished order is handled as if it had no window: it shows its creation time, with no
    // period colour. The countdown is filled only beside a window, so a preparation time alone
    // brings no pill on the card.
    const std::optional<QString> window = finished(order) ? std::nullopt : scheduledWindow(order, now);
    if (window) {
        view.timeText = *window;
        view.timeColor = periodColor(order, now, dark);
        view.countdown = prepareCountdown(order, now);
    } else {
        view.timeText = AppDates::dateTimeToString(order.providerCreatedAt);
    }
    view.buttons = stageButtons(OrderActions::statusesNoCard(order));
    return view;
}

QList<OptionLine> optionLines(const ProductOrder &line)
{
    // Sorting needs a copy, since the product line is const and its own order must stay as it
    // came.
    QList<OptionOrder> options = line.options;
    const auto groupId = [](const OptionOrder &option) {
        return option.group ? option.group->id.value_or(0) : 0;
    };
    // The sort must be stable so that options of one group keep their incoming order. Options with
    // no group, or whose group has no id, sort as 0.
    std::stable_sort(options.begin(), options.end(),
                     [&](const OptionOrder &a, const OptionOrder &b) { return groupId(a) < groupId(b); });
    QList<OptionLine> lines;
    std::optional<OptionGroup> previous;
    for (const OptionOrder &option : options) {
        OptionLine entry;
        // Sorting first puts equal groups side by side, so each change is met once: groups 7, 3, 7
        // become 3, 7, 7, with headings on the first two lines. An option without a group gets
        // none.
        const bool changed = option.group && (!previous || previous->id != option.group->id);
        entry.heading = changed ? option.group->name : QString();
        previous = option.group;
        // A quantity of one goes without a prefix, while the sub-options below show theirs even at
        // one.
        const QString prefix = option.quantity >= 2 ? QStringLiteral("%1× ").arg(option.quantity) : QString();
        entry.text = prefix + option.option.name;
        // Covers the whole quantity: 2 at 100 cents give 200, shown after a plus sign. Zero leaves
        // the price empty, whereas a sub-option prints its price even at zero.
        const qint64 amount = CheckedMoney::times(option.unitPriceCents, option.quantity);
        entry.price = amount > 0 ? QStringLiteral("+ ") + AppPrices::centsToString(amount) : QString();
        for (const SubOptionOrder &sub : option.subOptions) {
            SubOptionLine subEntry;
            subEntry.text = QStringLiteral("%1x - %2").arg(sub.quantity).arg(sub.subOption.name);
            subEntry.price = AppPrices::centsToString(CheckedMoney::times(sub.unitPriceCents, sub.quantity));
            entry.subOptions.append(subEntry);
        }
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
    // Commas in a tel: address are dialling pauses, so the localizer is keyed in after the number
    // itself.
    const QString localizer = text(order.customer.phoneLocalizer);
    return QStringLiteral("tel:") + digits +
           (localizer.isEmpty() ? QString() : QStringLiteral(",,") + localizer);
}

QString whatsappAddress(const Order &order, const QString &clickToChatBase)
{
    const QString digits = phoneDigits(order);
    // Besides the length rule shared with callAddress, a localizer or the one excluded provider
    // rules the chat button out.
    if (digits.size() <= 9 || !text(order.customer.phoneLocalizer).isEmpty() ||
        providerOf(order) == ProviderEnum::ifood) {
        return {};
    }
    // The pieces are joined with no separator, so the base must end exactly where the number
    // begins.
    return clickToChatBase + QStringLiteral("55") + digits;
}

Detail detail(const Order &order, const QDateTime &now, bool dark)
{
    Detail view;
    view.card = card(order, now, dark);
    // Replaces the compact express part that card() has just built, so it must follow that call,
    // whose assignment would otherwise overwrite the detailed one.
    view.card.express = express(order, dark, true);

    QList<InfoLine> &orderLines = view.orderLines;
    InfoLine status = line(QStringLiteral("Status: "), OrderStatuses::label(order.status),
                           OrderStatuses::color(order.status));
    // A reason stored on an order in another stage is not shown.
    if (order.status == OrderStatusEnum::cancelled && !text(order.cancellationReason).isEmpty()) {
        status.suffix = QStringLiteral(" - ") + *order.cancellationReason;
    }
    orderLines.append(status);
    // Unlike the compact card, the full one keeps the window of a finished order and only drops
    // its colour.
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
        InfoLine address = line(QStringLiteral("Endereço: "), order.deliveryAddress->description());
        address.selectable = true;
        orderLines.append(address);
    }
    if (!text(order.observation).isEmpty()) {
        InfoLine observation = line(QStringLiteral("Observacao: "), *order.observation);
        observation.selectable = true;
        orderLines.append(observation);
    }
    if (order.subTotalCents > 0) {
        orderLines.append(
            line(QStringLiteral("Valor dos Itens: "), AppPrices::centsToString(order.subTotalCents)));
    }
    // An address alone is enough for this line, so a free delivery shows a fee of zero; without an
    // address the fee must be positive.
    if (order.deliveryAddress || order.deliveryFeeCents > 0) {
        orderLines.append(
            line(QStringLiteral("Taxa de Entrega: "), AppPrices::centsToString(order.deliveryFeeCents)));
    }
    if (order.additionalFeesCents > 0) {
        InfoLine fees =
            line(QStringLiteral("Taxas Adicionais: "), AppPrices::centsToString(order.additionalFeesCents));
        if (providerOf(order) == ProviderEnum::deliverymuch) {
            fees.info =
                QStringLiteral("Taxa paga pelo usuário final diretamente à Delivery Much para despesas "
                               "operacionais e sistêmicas.");
        }
        orderLines.append(fees);
    }
    if (order.benefitsCents > 0) {
        InfoLine benefits = line(QStringLiteral("Descontos: "), AppPrices::centsToString(order.benefitsCents),
                                 dark ? QColor(0xFF4ADE80) : QColor(0xFF1B873F));
        if (!text(order.benefitDescription).isEmpty()) {
            benefits.suffix = QStringLiteral(" (%1)").arg(*order.benefitDescription);
        }
        orderLines.append(benefits);
    }
    if (!text(order.paymentMethodDescription).isEmpty()) {
        InfoLine payment = line(QStringLiteral("Pagamento: "), *order.paymentMethodDescription);
        // The change note hangs on the payment line, so it is not shown without a payment
        // description. Absent and zero amounts are treated alike, which keeps the dereference to
        // orders that hold a value.
        if (order.trocoCents.value_or(0) > 0) {
            payment.suffix = QStringLiteral(" - Troco para ") + AppPrices::centsToString(*order.trocoCents);
        }
        orderLines.append(payment);
    }

    QList<InfoLine> &customerLines = view.customerLines;
    // The name line is unconditional; the three after it need a text that is not empty.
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
    // Both addresses start from the raw phone, not from the formatted text shown above.
    view.callAddress = callAddress(order);
    view.whatsappAddress = whatsappAddress(order, AppConfig::current().whatsappUrl.toString());

    for (const ProductOrder &product : order.products) {
        ItemLine item;
        item.image = text(product.product.imageUrl);
        QString title = QStringLiteral("%1× %2").arg(product.quantity).arg(product.product.name);
        if (!text(product.size).isEmpty()) {
            title += QStringLiteral(" (%1)").arg(*product.size);
        }
        item.title = title;
        // Made from the product's unit price and quantity alone: 3 at 1000 cents give 3000. Option
        // amounts are not added here but stand on their own lines.
        item.price = AppPrices::centsToString(CheckedMoney::times(product.unitPriceCents, product.quantity));
        item.observation = text(product.observation);
        item.options = optionLines(product);
        view.items.append(item);
    }
    // Taken from the order as it stands, not summed from the lines above.
    view.totalText = QStringLiteral("Valor Total: ") + AppPrices::centsToString(order.totalCents);

    const std::optional<qint64> remaining = confirmationRemaining(order, now);
    // Tells a missing deadline from one with no time left, as both put 0 in the number below.
    view.confirming = remaining.has_value();
    view.confirmationRemaining = double(remaining.value_or(0));
    // Comes from a different rule than the compact card's buttons, so the two lists may differ.
    view.allButtons = stageButtons(OrderActions::statusesAvailable(order));
    return view;
}

} // namespace OrderView
