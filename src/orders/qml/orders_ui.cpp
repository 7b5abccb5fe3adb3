/*
 * Connects the order board in QML to the orders subsystem. A change of the shared queue comes in
 * through onQueue, which hands the orders and the latest write to m_board, moves the revision on
 * and emits queueChanged. Requests from QML go out to the controller, the order actions and the
 * alerting, and a stage change answers later through changeStatusFinished under its request
 * number. One timer refreshes the board each minute while the page is open, another moves the
 * clock each second while a countdown is shown. The constructor lends callbacks to the intake and
 * the alerting, and the destructor takes them back.
 */
#include "orders_ui.h"

#include "team/page_registry.h"

#include "core/app_toasts.h"
#include "core/dialog_registry.h"
#include "core/ui_port.h"
#include "orders/intake_loop.h"
#include "orders/order_actions.h"
#include "orders/order_alerting.h"
#include "orders/order_controller.h"
#include "orders/order_journal.h"
#include "orders/order_view.h"
#include "orders/orders_state.h"
#include "qml_singletons.h"
#include "storage/app_state.h"
#include "team/page_registry.h"
#include "theme.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include <algorithm>

namespace {

QCoro::Task<> loadOrders(QPointer<OrdersUi> ui, OrderController *controller, bool *loading)
{
    co_await controller->doGetOrders();
    // The flag is a member of the OrdersUi, so it may be written only while that object lives.
    if (ui) {
        *loading = false;
    }
}

QCoro::Task<> runChange(QPointer<OrdersUi> ui, OrderJournal *journal, int request, Order order,
                        OrderStatusEnum status)
{
    const bool changed = co_await OrderActions::changeStatus(journal, std::move(order), status);
    // The stage change runs to its end even if the OrdersUi goes meanwhile; only the signal is
    // left out.
    if (ui) {
        Q_EMIT ui->changeStatusFinished(request, changed);
    }
}

QCoro::Task<> openOrderDialog(QVariantMap args)
{
    co_await uiPort().openDialog(QStringLiteral("orderDetails"), std::move(args));
}

bool anyWindowShown()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWindow *window) {
        // Qt can report a minimized window as visible, so the window state is tested as well.
        return window->isVisible() && !(window->windowStates() & Qt::WindowMinimized);
    });
}

} // namespace

OrdersUi::OrdersUi(IntakeLoop &intake, OrderController &controller, OrderAlerting &alerting, Theme &theme,
                   QObject *parent)
    : QObject(parent), m_intake(intake), m_controller(controller), m_alerting(alerting), m_theme(theme)
{
    connect(&ordersQueue(), &ObservableNotifier::changed, this, &OrdersUi::onQueue);
    // The pop-up and sound switches are read from the settings, so a change there may alter what
    // the alert properties return.
    connect(&settings(), &ObservableNotifier::changed, this, &OrdersUi::alertChanged);
    connect(&m_intake, &IntakeLoop::stuckChanged, this, &OrdersUi::intakeWarningChanged);
    connect(&m_theme, &Theme::paletteChanged, this, &OrdersUi::onPalette);
    // Remembered so that onPalette can tell a switch between light and dark from other palette
    // changes.
    m_dark = m_theme.dark();
    m_board.setDark(m_dark);
    m_refresh.setInterval(60000);
    connect(&m_refresh, &QTimer::timeout, this, [this] {
        // Times and countdowns are redrawn for a window someone can see;
        // the orders are merged again either way.
        if (!anyWindowShown()) {
            auto reloading = m_intake.reload();
            return;
        }
        refreshNow();
    });
    m_clock = double(QDateTime::currentMSecsSinceEpoch());
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        m_clock = double(QDateTime::currentMSecsSinceEpoch());
        Q_EMIT clockChanged();
    });
    // The changed signal reports only later changes; orders queued before this object existed are
    // taken over here.
    m_board.follow(ordersQueue().value().orders(), ordersWriteSerial(), lastWrittenOrder());

    m_intake.ports().showOrder = [&alerting](qint64 id) { auto showing = alerting.showOrder(id); };
    OrderAlerting::Ports &ports = m_alerting.ports();
    ports.playSound = [this] { playSound(); };
    ports.raiseWindow = [] {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            // The first Quick window without a transient parent is taken, which passes over
            // dialogs that belong to another window.
            if (qobject_cast<QQuickWindow *>(window) && !window->transientParent()) {
                bringForward(window);
                return;
            }
        }
    };
    ports.homeScreenAlive = [this] { return homeAlive(); };
}

void OrdersUi::refreshNow()
{
    // The list is loaded again and merged: notices lost on the way show
    // up, and orders the backend no longer lists leave the board.
    auto reloading = m_intake.reload();
    // Redraws from the orders at hand, without waiting for the reload just started.
    m_board.refresh(ordersQueue().value().orders());
    ++m_revision;
    Q_EMIT queueChanged();
}

OrdersUi::~OrdersUi()
{
    // These callbacks reach this object or the alerting, and the intake and alerting are only
    // borrowed, so a call after this point would use an object that is gone. Both must still be
    // alive here.
    m_intake.ports().showOrder = nullptr;
    OrderAlerting::Ports &ports = m_alerting.ports();
    ports.playSound = nullptr;
    ports.raiseWindow = nullptr;
    ports.homeScreenAlive = nullptr;
}

OrdersUi *OrdersUi::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlSingletons::take<OrdersUi>(engine);
}

void OrdersUi::registerPages()
{
    PageRegistry::registerPage(
        PageRegistry::entry(PagesEnum::orders, QStringLiteral("Pedidos"), QStringLiteral("shopping-basket"),
                            QStringLiteral("Orders/OrderScreen.qml"), 0, Permissao::verPedidos));
}

void OrdersUi::registerDialogs()
{
    const QUrl order(QStringLiteral("qrc:/qt/qml/Quintova/Orders/OrderDialog.qml"));
    // Two names for one QML file; openOrderDialog opens it as orderDetails.
    DialogRegistry::registerDialog(QStringLiteral("orderPopup"), order);
    DialogRegistry::registerDialog(QStringLiteral("orderDetails"), order);
}

bool OrdersUi::bringForward(QWindow *window)
{
    // A window already on screen is left as it is, so it neither jumps to the front nor takes the
    // focus.
    if (window == nullptr || (window->isVisible() && !(window->windowStates() & Qt::WindowMinimized))) {
        return false;
    }
    // Only the minimized flag is cleared, so a maximized window comes back maximized.
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
    return true;
}

void OrdersUi::onQueue()
{
    // The serial and the last written id go along with the list, so the board is told which single
    // order was written last.
    m_board.follow(ordersQueue().value().orders(), ordersWriteSerial(), lastWrittenOrder());
    ++m_revision;
    Q_EMIT queueChanged();
}

bool OrdersUi::empty() const
{
    return ordersQueue().value().orders().isEmpty();
}

void OrdersUi::onPalette()
{
    // The palette can change without a switch between light and dark; then the colours made from
    // m_dark still hold.
    if (m_dark == m_theme.dark()) {
        return;
    }
    m_dark = !m_dark;
    m_board.setDark(m_dark);
    ++m_revision;
    Q_EMIT queueChanged();
    // alertTone() depends on m_dark too, so its readers have to ask again.
    Q_EMIT alertChanged();
}

AlertStateNs::EstadoDoAviso OrdersUi::alertState() const
{
    return OrderAlerting::estadoDoAviso();
}

QString OrdersUi::alertTooltip() const
{
    return OrderAlerting::tooltip(OrderAlerting::estadoDoAviso());
}

QColor OrdersUi::alertTone() const
{
    return OrderAlerting::tone(OrderAlerting::estadoDoAviso(), m_dark);
}

bool OrdersUi::orderPopup() const
{
    return settings().value().orderPopup;
}

bool OrdersUi::soundEnabled() const
{
    return settings().value().soundEnabled;
}

QString OrdersUi::intakeWarning() const
{
    QStringList stuck = m_intake.stuckMarketplaces();
    if (stuck.isEmpty()) {
        return {};
    }
    // The last name is taken off the list and joined with "e": one name gives "A", two give "A e
    // B", three give "A, B e C".
    const QString last = stuck.takeLast();
    const QString names =
        stuck.isEmpty() ? last : stuck.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
    return QStringLiteral("Pedidos de %1 não estão chegando ao Quintova. Continuamos tentando; confira a "
                          "internet e a conexão.")
        .arg(names);
}

void OrdersUi::pageOpened()
{
    // The minute timer stands still while the page is closed, so times on the cards may be old by
    // now.
    m_board.refresh(ordersQueue().value().orders());
    m_refresh.start();
    // Opening the page again while a load is under way starts no second one; loadOrders clears the
    // flag.
    if (!m_loading) {
        m_loading = true;
        auto loading = loadOrders(QPointer<OrdersUi>(this), &m_controller, &m_loading);
    }
}

void OrdersUi::pageClosed()
{
    m_refresh.stop();
}

void OrdersUi::homeOpened()
{
    m_homeAlive = true;
}

void OrdersUi::homeClosed()
{
    // From here the alerting's homeScreenAlive callback answers false.
    m_homeAlive = false;
    m_chime.release();
}

namespace {

// The order as queued now, or else the one the caller carries along, so that a view can go on with
// an order that has left the queue. Ids come from QML as doubles, which hold whole numbers exactly
// up to 2^53. Empty when neither source has an order.
std::optional<Order> queuedOr(double orderId, const QVariant &fallback)
{
    std::optional<Order> order = ordersQueue().value().getOrderById(qint64(orderId));
    if (!order && fallback.canConvert<Order>()) {
        order = fallback.value<Order>();
    }
    return order;
}

// Compares the number from QML with the stages on offer instead of casting it, so a number that is
// no stage never becomes an enum value.
std::optional<OrderStatusEnum> stageOffered(const Order &order, int stage)
{
    for (const OrderStatusEnum offered : OrderActions::statusesAvailable(order)) {
        if (int(offered) == stage) {
            return offered;
        }
    }
    return std::nullopt;
}

} // namespace

OrderView::Detail OrdersUi::detail(double orderId, const QVariant &fallback) const
{
    const std::optional<Order> order = queuedOr(orderId, fallback);
    // With no order to show, QML gets a default Detail rather than an error.
    return order ? OrderView::detail(*order, QDateTime::currentDateTime(), m_dark) : OrderView::Detail();
}

int OrdersUi::changeStatus(double orderId, int stage, const QVariant &fallback)
{
    // Taken before the checks, so a refused change has a number to answer under as well.
    const int request = m_nextRequest++;
    const std::optional<Order> order = queuedOr(orderId, fallback);
    // Only a stage the order offers now: a button left from an earlier
    // stage must not send what the marketplace cannot take.
    const std::optional<OrderStatusEnum> status =
        order ? stageOffered(*order, stage) : std::optional<OrderStatusEnum>();
    if (!status) {
        AppToasts().error(QStringLiteral("Falha na alteração do status do pedido"),
                          order ? QStringLiteral("Essa etapa não está disponível para o pedido")
                                : QStringLiteral("O pedido não está mais na lista"));
        // Queued, so the caller has the returned number before the signal that carries it arrives;
        // emitted at once, the answer would come while changeStatus is still running.
        QMetaObject::invokeMethod(
            this, [this, request] { Q_EMIT changeStatusFinished(request, false); }, Qt::QueuedConnection);
        return request;
    }
    // The order is passed as a copy, so the queue may change while the request is under way.
    auto running = runChange(QPointer<OrdersUi>(this), &m_intake.journal(), request, *order, *status);
    return request;
}

void OrdersUi::openOrder(double orderId)
{
    const std::optional<Order> order = ordersQueue().value().getOrderById(qint64(orderId));
    if (!order) {
        return;
    }
    // The dialog gets the id, not the order; only the title is fixed at this moment.
    QVariantMap args;
    args.insert(QStringLiteral("orderId"), orderId);
    args.insert(QStringLiteral("title"), OrderAlerting::popupTitle(*order));
    auto opening = openOrderDialog(std::move(args));
}

void OrdersUi::openAddress(const QString &address)
{
    if (!QDesktopServices::openUrl(QUrl(address))) {
        Toast toast;
        toast.kind = Toast::Kind::Error;
        toast.title = QStringLiteral("Não foi possível abrir %1").arg(address);
        uiPort().showToast(toast);
    }
}

void OrdersUi::abrirBalcao()
{
    auto opening = m_controller.doAbrirBalcao();
}

QString OrdersUi::remainingText(double milliseconds) const
{
    return OrderView::remainingText(qint64(milliseconds));
}

void OrdersUi::countdownShown(bool shown)
{
    // Counts the countdowns on screen. With two shown, hiding one leaves 1 and the clock runs on;
    // hiding the other gives 0 and stops it. A surplus hide stays at 0, so the next countdown
    // shown still starts the clock.
    m_countdowns = std::max(0, m_countdowns + (shown ? 1 : -1));
    // Only the first countdown starts the timer; starting it again for each further one would put
    // off the next tick.
    if (m_countdowns > 0 && !m_tick.isActive()) {
        // A countdown coming back on screen starts from the time it is now.
        m_clock = double(QDateTime::currentMSecsSinceEpoch());
        Q_EMIT clockChanged();
        m_tick.start();
    } else if (m_countdowns == 0) {
        m_tick.stop();
    }
}

void OrdersUi::toggleOrderPopup()
{
    auto toggling = OrderAlerting::toggleOrderPopup();
}

void OrdersUi::toggleSound()
{
    auto toggling = OrderAlerting::toggleSound();
}

void OrdersUi::playSound()
{
    // The result is dropped: without the chime module the alert simply goes on in silence. This
    // object becomes the owner of the chime.
    m_chime.play(this);
}
