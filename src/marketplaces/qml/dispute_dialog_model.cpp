/*
 * Drives a dialog in which an iFood cancellation dispute is read, timed and answered. The setters
 * just store what the caller hands over; start() turns it into the dispute, order and connection
 * that the text and list getters read, and then starts the countdown. A one-shot timer re-arms
 * itself through tick() until the deadline passes, after which new answers are refused. An answer
 * goes through begin(), which locks out a second one, and then a static coroutine that asks for a
 * reason or offer where needed, marks the order, calls the connector and reports the outcome. That
 * coroutine works on copies, so it can finish after the dialog is gone.
 */
#include "dispute_dialog_model.h"

#include "cancellation_reasons.h"
#include "core/app_toasts.h"
#include "core/ui_port.h"
#include "evidence_images.h"
#include "kit/app_dates.h"
#include "kit/app_prices.h"
#include "marketplaces/connectors/ifood_service.h"
#include "orders/orders_state.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QTextStream>

#include <cmath>

namespace {

// iFood's deadline is met five seconds early, so that an answer sent at the last moment
// still arrives in time.
constexpr qint64 kMarginMs = 5000;

const QString kReasonTitle = QStringLiteral("Motivo do cancelamento");

// One clock shared by all instances, kept in a function so that it is constructed on first use. An
// empty function means the system time.
DisputeDialogModel::Clock &clockSource()
{
    static DisputeDialogModel::Clock clock;
    return clock;
}

QDateTime now()
{
    return clockSource() ? clockSource()() : QDateTime::currentDateTime();
}

// Cents become a decimal amount before formatting: 1590 gives 15.9.
QString money(qint64 cents)
{
    return AppPrices::doubleToString(cents / 100.0);
}

// A template because items and garnishes are separate types with the same quantity, amountCents
// and reason fields; the caller looks up the name, which differs between them.
template<class Item> DisputeItemRow itemRow(const Item &item, const QString &name)
{
    DisputeItemRow row;
    row.quantity = QStringLiteral("%1x").arg(item.quantity);
    row.name = name;
    row.amount = money(item.amountCents);
    row.reason = item.reason.value_or(QString());
    return row;
}

// Packs an alternative into plain variants for the dialog opened through the UI port.
QVariantMap alternativeArgs(const IfoodDisputeAlternative &alternative)
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), alternative.id);
    map.insert(QStringLiteral("type"), alternative.type);
    map.insert(QStringLiteral("label"), DisputeTexts::alternativeLabel(alternative.type));
    // An invalid variant stands for "no maximum given", which keeps it distinct from a maximum of
    // 0 cents.
    map.insert(QStringLiteral("maxAmountCents"),
               alternative.maxAmountCents ? QVariant(*alternative.maxAmountCents) : QVariant());
    QVariantList minutes;
    for (const qint64 m : alternative.allowedsAdditionalTimeInMinutes)
        minutes.append(m);
    map.insert(QStringLiteral("allowedsAdditionalTimeInMinutes"), minutes);
    map.insert(QStringLiteral("allowedsAdditionalTimeReasons"), alternative.allowedsAdditionalTimeReasons);
    return map;
}

} // namespace

namespace DisputeTexts {

QString actionLabel(const QString &action)
{
    if (action == QLatin1String("CANCELLATION"))
        return QStringLiteral("Cancelamento");
    if (action == QLatin1String("PARTIAL_CANCELLATION"))
        return QStringLiteral("Cancelamento Parcial");
    if (action == QLatin1String("PROPOSED_AMOUNT_REFUND"))
        return QStringLiteral("Reembolso de valor proposto");
    if (action == QLatin1String("PROPOSED_ADDITIONAL_TIME"))
        return QStringLiteral("Adicional de tempo proposto");
    return {};
}

QString alternativeLabel(const QString &type)
{
    if (type == QLatin1String("REFUND"))
        return QStringLiteral("Reembolso");
    if (type == QLatin1String("ADDITIONAL_TIME"))
        return QStringLiteral("Atraso");
    if (type == QLatin1String("BENEFIT"))
        return QStringLiteral("Voucher/Desconto");
    return {};
}

// Unlike the label, the icon has a fallback, so an unknown type still shows a picture.
QString alternativeIcon(const QString &type)
{
    if (type == QLatin1String("REFUND"))
        return QStringLiteral("hand-coins.png");
    if (type == QLatin1String("ADDITIONAL_TIME"))
        return QStringLiteral("circle-plus.png");
    if (type == QLatin1String("BENEFIT"))
        return QStringLiteral("gift.png");
    return QStringLiteral("circle-alert.png");
}

// Negative input counts as 0. Both parts are padded to two digits: 595 gives "09:55", and 3661
// gives "61:01" because minutes are not split into hours.
QString remaining(qint64 seconds)
{
    seconds = std::max<qint64>(seconds, 0);
    return QStringLiteral("Tempo restante: %1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Matches on the marketplace's product id and returns the first line that has it. A missing order
// gives the same fallback text as an unknown id.
QString itemName(const std::optional<Order> &order, const QString &id)
{
    if (order) {
        for (const ProductOrder &line : order->products) {
            if (line.product.providerProductId == id)
                return line.product.name;
        }
    }
    return QStringLiteral("Nome não encontrado");
}

// Options sit inside product lines, so the search goes through the options of each line until one
// matches.
QString garnishName(const std::optional<Order> &order, const QString &id)
{
    if (order) {
        for (const ProductOrder &line : order->products) {
            for (const OptionOrder &option : line.options) {
                if (option.option.providerOptionId == id)
                    return option.option.name;
            }
        }
    }
    return QStringLiteral("Nome não encontrado");
}

} // namespace DisputeTexts

// The timer is one-shot because tick() works out a new interval each time. It is precise because
// coarse timers may fire some percent early or late, which would show as uneven seconds.
DisputeDialogModel::DisputeDialogModel(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DisputeDialogModel::tick);
}

DisputeDialogModel::~DisputeDialogModel() = default;

void DisputeDialogModel::setClock(Clock clock)
{
    clockSource() = std::move(clock);
}

// Like the other setters, this does not re-read the dispute; the displayed content changes at the
// next start().
void DisputeDialogModel::setEvent(const QVariantMap &event)
{
    m_event = event;
    Q_EMIT eventChanged();
}

void DisputeDialogModel::setOrderId(const QVariant &orderId)
{
    m_orderId = orderId;
    Q_EMIT eventChanged();
}

void DisputeDialogModel::setOrder(const QVariant &order)
{
    m_orderArg = order;
    Q_EMIT eventChanged();
}

void DisputeDialogModel::setConnection(const QVariant &connection)
{
    m_connectionArg = connection;
    Q_EMIT eventChanged();
}

// Prefers the queue's order, which may be newer than the copy taken at start(). An order id that
// is not a number skips the lookup and leaves that copy.
std::optional<Order> DisputeDialogModel::currentOrder() const
{
    bool ok = false;
    const qint64 id = m_orderId.toLongLong(&ok);
    if (ok) {
        if (auto queued = ordersQueue().value().getOrderById(id))
            return queued;
    }
    return m_order;
}

// Rebuilds the state from the inputs, so it can be called again for another event. The order has
// to be settled before the connection, which may be taken from it.
void DisputeDialogModel::start()
{
    m_dispute.reset();
    try {
        m_dispute = IfoodHandshakeDispute::fromIfood(QJsonObject::fromVariantMap(m_event));
    } catch (const std::exception &error) {
        QTextStream(stdout) << "Erro ao ler a negociação de cancelamento: " << error.what() << Qt::endl;
    }
    // The queue's copy when it holds the order, else the one given.
    m_order.reset();
    // The type is checked first because value() on a variant of another type could yield a
    // default-constructed order that looks like a real one.
    if (m_orderArg.metaType() == QMetaType::fromType<Order>())
        m_order = m_orderArg.value<Order>();
    // currentOrder() falls back on m_order, so the given order must already be stored there.
    m_order = currentOrder();
    m_connection.reset();
    if (m_connectionArg.metaType() == QMetaType::fromType<Provider>())
        m_connection = m_connectionArg.value<Provider>();
    else if (m_order && m_order->provider)
        m_connection = *m_order->provider;
    if (m_connection) {
        // Done before contentChanged, so that the connection and the image provider are in place
        // when QML asks for the evidence pictures.
        EvidenceImages::rememberConnection(*m_connection);
        // There is no engine when the object was not created by QML. The provider is added once
        // per engine, which takes ownership of it.
        if (QQmlEngine *engine = qmlEngine(this);
            engine && !engine->imageProvider(QLatin1String(EvidenceImages::kProviderName))) {
            engine->addImageProvider(QLatin1String(EvidenceImages::kProviderName), new EvidenceImageProvider);
        }
    }
    Q_EMIT contentChanged();

    m_timer.stop();
    // A deadline 10 minutes away gives 600000 - 5000 = 595000 ms, shown as 09:55. Without a
    // dispute, -1 makes the state expired at once.
    const qint64 countdown = m_dispute ? now().msecsTo(m_dispute->expiresAt) - kMarginMs : -1;
    m_expired = countdown <= 0;
    // The wall clock is read just once, here; from then on the countdown runs on a monotonic
    // timer, so changing the system time does not move it.
    if (!m_expired)
        m_deadline = QDeadlineTimer(countdown, Qt::PreciseTimer);
    tick();
}

void DisputeDialogModel::stop()
{
    m_timer.stop();
}

// Recomputes the remaining time from the deadline instead of counting down, so late timer events
// do not add up. Once expired, the state stays so until start() runs again.
void DisputeDialogModel::tick()
{
    if (!m_expired) {
        const qint64 left = m_deadline.remainingTime();
        if (left <= 0) {
            m_expired = true;
        } else {
            // Shown rounded up, so that 00:00 and the expired look arrive together.
            m_secondsLeft = (left + 999) / 1000;
            // Waits just until the displayed number changes. With 594400 ms left, 595 is shown and
            // the timer runs 400 ms; with exactly 594000 left, 594 is shown and it runs a full
            // 1000 ms.
            const qint64 untilNextSecond = left % 1000;
            m_timer.start(int(untilNextSecond == 0 ? 1000 : untilNextSecond));
        }
    }
    if (m_expired)
        m_timer.stop();
    Q_EMIT countdownChanged();
}

QString DisputeDialogModel::remainingText() const
{
    return m_expired ? QStringLiteral("TEMPO EXPIRADO") : DisputeTexts::remaining(m_secondsLeft);
}

QString DisputeDialogModel::createdAtText() const
{
    return m_dispute ? AppDates::dateTimeToString(m_dispute->createdAt.toLocalTime()) : QString();
}

// Without an order the text ends at the "#".
QString DisputeDialogModel::orderButtonText() const
{
    return QStringLiteral("Ver detalhes do Pedido #") + (m_order ? m_order->displayId : QString());
}

QString DisputeDialogModel::actionLabel() const
{
    return m_dispute ? DisputeTexts::actionLabel(m_dispute->action) : QString();
}

QString DisputeDialogModel::message() const
{
    return m_dispute ? m_dispute->message.value_or(QString()) : QString();
}

QList<DisputeItemRow> DisputeDialogModel::items() const
{
    QList<DisputeItemRow> rows;
    if (m_dispute) {
        for (const IfoodItem &item : m_dispute->items)
            rows.append(itemRow(item, DisputeTexts::itemName(m_order, item.id)));
    }
    return rows;
}

QList<DisputeItemRow> DisputeDialogModel::garnishItems() const
{
    QList<DisputeItemRow> rows;
    if (m_dispute) {
        for (const IfoodGarnishItem &item : m_dispute->garnishItems)
            rows.append(itemRow(item, DisputeTexts::garnishName(m_order, item.id)));
    }
    return rows;
}

// With a connection, the address is built by EvidenceImages from the connection's id and the media
// URL; without one, the plain URL is used.
QStringList DisputeDialogModel::evidenceSources() const
{
    QStringList sources;
    if (m_dispute) {
        for (const IfoodMedia &media : m_dispute->evidences) {
            sources.append(m_connection ? EvidenceImages::source(m_connection->id, media.url) : media.url);
        }
    }
    return sources;
}

QList<DisputeAlternativeRow> DisputeDialogModel::alternatives() const
{
    QList<DisputeAlternativeRow> rows;
    if (m_dispute) {
        for (const IfoodDisputeAlternative &alternative : m_dispute->alternatives) {
            DisputeAlternativeRow row;
            row.type = alternative.type;
            row.label = DisputeTexts::alternativeLabel(alternative.type);
            row.icon = DisputeTexts::alternativeIcon(alternative.type);
            rows.append(row);
        }
    }
    return rows;
}

// Accept and reject are always there, hence the 2. The buttons share 90% of the width: 0.45 each
// with no alternative, 0.3 each with one.
qreal DisputeDialogModel::buttonWidthFactor() const
{
    const qsizetype alternatives = m_dispute ? m_dispute->alternatives.size() : 0;
    return 0.9 / qreal(alternatives + 2);
}

// The index is checked because QML may still ask for a button after the dispute has changed; the
// caller's information color is the fallback.
QColor DisputeDialogModel::alternativeColor(int index, bool darkTheme, const QColor &information) const
{
    if (!m_dispute || index < 0 || index >= m_dispute->alternatives.size())
        return information;
    return m_dispute->alternatives.at(index).color(darkTheme, information);
}

void DisputeDialogModel::setAnswering(bool answering)
{
    if (m_answering == answering)
        return;
    m_answering = answering;
    Q_EMIT answeringChanged();
}

void DisputeDialogModel::accept()
{
    begin(Answer::Accept, -1);
}

void DisputeDialogModel::reject()
{
    begin(Answer::Reject, -1);
}

// The range check here is what lets respond() use at() on the alternatives; accept() and reject()
// pass -1, which is not read for those kinds.
void DisputeDialogModel::chooseAlternative(int index)
{
    if (m_dispute && index >= 0 && index < m_dispute->alternatives.size())
        begin(Answer::Alternative, index);
}

// The common gate of the three answers: nothing starts while another answer runs, after the
// deadline or without a dispute.
void DisputeDialogModel::begin(Answer kind, int alternative)
{
    if (m_answering || m_expired || !m_dispute)
        return;
    // Set before the coroutine starts, so that a second click during the reason dialog is ignored.
    setAnswering(true);
    // Dropping the task does not cancel it; the coroutine runs on by itself.
    auto running = respond(this, kind, alternative, *m_dispute, currentOrder(), m_connection);
}

// Static and fed by value, so that closing the dialog during a wait leaves the dispute, order and
// connection intact and the answer is still sent. Just the final state changes and signals need
// the dialog, through self.
QCoro::Task<> DisputeDialogModel::respond(QPointer<DisputeDialogModel> self, Answer kind, int alternative,
                                          IfoodHandshakeDispute dispute, std::optional<Order> order,
                                          std::optional<Provider> connection)
{
    std::optional<QString> acceptReason;
    QString rejectReason;
    QJsonObject metadata;
    bool collected = true;

    QVariantMap args;
    args.insert(QStringLiteral("title"), kReasonTitle);
    if (kind == Answer::Accept) {
        // A dispute without listed reasons is accepted straight away, and acceptReason stays
        // empty. With reasons, one must be picked, or the answer is given up.
        if (!dispute.acceptCancellationReasons.isEmpty()) {
            args.insert(QStringLiteral("reasons"), dispute.acceptCancellationReasons);
            const QVariant answer =
                co_await uiPort().openDialog(QStringLiteral("ifoodAcceptCancellationReason"), args);
            const QString code = answer.isValid() ? answer.toString() : QString();
            collected = !code.isEmpty();
            acceptReason = code;
        }
    } else if (kind == Answer::Reject) {
        const QVariant answer =
            co_await uiPort().openDialog(QStringLiteral("ifoodRejectCancellationReason"), args);
        rejectReason = answer.isValid() ? answer.toString() : QString();
        // A rejection cannot go without a reason: closing the dialog or returning an empty text
        // gives it up.
        collected = !rejectReason.isEmpty();
    } else {
        args.insert(QStringLiteral("alternative"), alternativeArgs(dispute.alternatives.at(alternative)));
        const QVariant answer =
            co_await uiPort().openDialog(QStringLiteral("ifoodCancellationAlternative"), args);
        // Anything other than an AlternativeOffer, such as the invalid variant of a closed dialog,
        // counts as giving up.
        collected = answer.metaType() == QMetaType::fromType<AlternativeOffer>();
        if (collected)
            metadata = answer.value<AlternativeOffer>().metadata();
    }
    // Given up: no request is sent and no toast shown, but the lock is released so that the user
    // can answer again.
    if (!collected) {
        if (self) {
            self->setAnswering(false);
            Q_EMIT self->answerFinished();
        }
        co_return;
    }

    uiPort().openOverlay(QStringLiteral("Respondendo a solicitação..."));
    bool success = false;
    try {
        if (order) {
            // The order may have changed while the reason dialog was open, so the queue's present
            // copy is stamped rather than the one captured at the click.
            if (order->id) {
                if (auto queued = ordersQueue().value().getOrderById(*order->id))
                    order = queued;
            }
            order->statusChangeSentAt = ProviderIfoodService::now();
            // Published before the request is sent, so the queue already carries the time of the
            // change while the connector is working.
            publishRemoveAndAppend(*order);
        }
        // Thrown inside the try, so a missing connection ends in the same log line and error toast
        // as a failed request.
        if (!connection)
            throw std::runtime_error("Negociação sem conexão do iFood");
        ProviderIfoodService connector;
        if (kind == Answer::Accept) {
            co_await connector.acceptCancellation(dispute.disputeId, *connection, acceptReason);
        } else if (kind == Answer::Reject) {
            co_await connector.rejectCancellation(dispute.disputeId, *connection, rejectReason);
        } else {
            const IfoodDisputeAlternative chosen = dispute.alternatives.at(alternative);
            co_await connector.cancellationAlternative(chosen.id, chosen.type, dispute.disputeId, metadata,
                                                       *connection);
        }
        success = true;
    } catch (const std::exception &error) {
        QTextStream(stdout) << "Erro ao responder a negociação: " << error.what() << Qt::endl;
    }
    // Reached after success and after a caught error alike, so the overlay does not stay open over
    // the screen.
    uiPort().closeOverlay();
    if (success)
        AppToasts().success(QStringLiteral("Solicitação respondida com sucesso!"));
    else
        AppToasts().error(QStringLiteral("Erro ao tentar responder a solicitação!"));
    // The toasts above appear even if the dialog is gone. After a failure the countdown keeps
    // running and the lock is off, so another attempt is possible until the deadline.
    if (self) {
        self->setAnswering(false);
        if (success) {
            self->stop();
            Q_EMIT self->answered();
        }
        Q_EMIT self->answerFinished();
    }
}

// Does nothing without an order that has an id.
void DisputeDialogModel::openOrderDetails()
{
    const std::optional<Order> order = currentOrder();
    if (!order || !order->id)
        return;
    // An order with no provider is labelled as coming from the storefront.
    const QString label =
        Providers::label(order->provider ? order->provider->provider : ProviderEnum::storefront);
    auto running = showOrder(QStringLiteral("Pedido #%1 via %2").arg(order->displayId, label), *order);
}

// Static, with its own copy of the order, so the card can stay open after the dispute dialog has
// been destroyed.
QCoro::Task<> DisputeDialogModel::showOrder(QString title, Order order)
{
    // The card reads the order from the queue and falls back on this copy,
    // since a disputed order may not be on the desk.
    QVariantMap args;
    args.insert(QStringLiteral("orderId"), order.id.value_or(0));
    args.insert(QStringLiteral("title"), title);
    args.insert(QStringLiteral("order"), QVariant::fromValue(order));
    co_await uiPort().openDialog(QStringLiteral("orderDetails"), args);
}
