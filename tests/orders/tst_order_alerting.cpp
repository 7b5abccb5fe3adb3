/*
 * Checks how orders are announced: pop-ups that open one after another, the sound, the window
 * raise and the printing, under the user's preferences. The callbacks set in init only count or
 * record, and the holding UI port keeps a pop-up open until the test releases it, so a test can
 * change the queue in the meantime. Orders reach the alerting through global state, the queue and
 * the list of ids to show, which init empties before it sets both preferences on.
 */
#include "accounts/current_user.h"
#include "holding_ui_port.h"
#include "orders/order_alerting.h"
#include "orders/order_journal.h"
#include "orders/order_ledger.h"
#include "orders/orders_state.h"
#include "run_task.h"
#include "storage/app_state.h"
#include "storage/local_storage.h"
#include "test_users.h"
#include "unavailable_keyring.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// No provider is set, which is why the pop-up titles below end in "via Cardápio".
Order order(qint64 id, OrderStatusEnum status = OrderStatusEnum::created)
{
    Order o;
    o.id = id;
    o.displayId = QString::number(id);
    o.status = status;
    return o;
}

} // namespace

class TestOrderAlerting : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QTemporaryDir> m_state;
    // The journal, ledger and alerting are each built from the one before, so this order of
    // declaration destroys the user before what it uses.
    std::unique_ptr<OrderJournal> m_journal;
    std::unique_ptr<OrderLedger> m_ledger;
    std::unique_ptr<OrderAlerting> m_alerting;
    std::unique_ptr<LocalStorage> m_storage;
    int m_sounds = 0;
    int m_raises = 0;
    QList<qint64> m_printed;

    void setPreferences(bool popup, bool sound)
    {
        // Starts from a default Setting, so anything an earlier test toggled is dropped as well.
        Setting setting;
        setting.orderPopup = popup;
        setting.soundEnabled = sound;
        settings().set(setting);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_storage = std::make_unique<LocalStorage>(std::make_unique<UnavailableKeyring>(),
                                                   m_dir.path() + "/storage.json");
        LocalStorage::setInstance(m_storage.get());
        currentUser().set(signedInUser(RoleEnum::cashier, {"orders.view"}));
    }

    // The global instance is a plain pointer to what m_storage owns, so it is cleared while the
    // storage still exists.
    void cleanupTestCase() { LocalStorage::setInstance(nullptr); }

    void init()
    {
        // A day on which the desk has printed nothing yet.
        m_state = std::make_unique<QTemporaryDir>();
        m_journal = std::make_unique<OrderJournal>(m_state->path());
        m_ledger = std::make_unique<OrderLedger>(*m_journal);
        m_alerting = std::make_unique<OrderAlerting>(*m_ledger);
        m_alerting->setPorts({[this] { ++m_sounds; }, [this] { ++m_raises; },
                              [this](const Order &o) { m_printed.append(*o.id); }, [] { return true; }});
        m_sounds = 0;
        m_raises = 0;
        m_printed.clear();
        ordersQueue().set({});
        ordersToShow().set({});
        newOrderPopupOpen().set(false);
        setPreferences(true, true);
    }

    void popUpsOneAtATime()
    {
        HoldingUiPort ui;
        for (qint64 id : {1, 2, 3, 4}) {
            publishReplaceOrAppend(order(id));
        }
        // Runs as far as the open pop-up before returning. The task is kept because it covers the
        // whole chain and ends only when the last pop-up has closed; runTask collects it below.
        auto first = m_alerting->showOrder(1);
        QCOMPARE(ui.open, 1);
        QVERIFY(newOrderPopupOpen().value());
        // Three more arrive while it is open (as the intake queues them);
        // one of them leaves the queue before its turn.
        ordersToShow().set({2, 4, 3});
        // Order 4 leaves the queue but its id stays in ordersToShow, so the alerting has to look
        // an id up when its turn comes. Its place between 2 and 3 shows that a missing order does
        // not end the chain.
        QList<Order> kept = ordersQueue().value().orders();
        kept.removeIf([](const Order &o) { return *o.id == 4; });
        publishReplaceAll(kept);

        ui.release(); // 1 closes, 2 opens
        QCOMPARE(ui.open, 1);
        ui.release(); // 2 closes, 4 is skipped, 3 opens
        QCOMPARE(ui.open, 1);
        ui.release();
        runTask(std::move(first));
        QCOMPARE(ui.open, 0);
        QVERIFY(!newOrderPopupOpen().value());
        QStringList titles;
        for (const QVariantMap &args : ui.openedArgs) {
            titles.append(args.value("title").toString());
        }
        QCOMPARE(titles,
                 (QStringList{"Pedido #1 via Cardápio", "Pedido #2 via Cardápio", "Pedido #3 via Cardápio"}));
        // One sound and one raise for each of 1, 2 and 3, and none for the skipped 4.
        QCOMPARE(m_sounds, 3);
        QCOMPARE(m_raises, 3);
    }

    void preferences()
    {
        HoldingUiPort ui;
        // Pop-ups off: no pop-up, no sound, but a confirmed order still prints.
        setPreferences(false, true);
        publishReplaceOrAppend(order(7, OrderStatusEnum::confirmed));
        // Nothing is released here, so runTask returns only because no pop-up was opened to wait
        // for.
        runTask(m_alerting->showOrder(7));
        QCOMPARE(ui.open, 0);
        QCOMPARE(m_sounds, 0);
        QCOMPARE(m_printed, QList<qint64>{7});
        QCOMPARE(OrderAlerting::estadoDoAviso(), OrderAlerting::EstadoDoAviso::mudo);

        // The sound cannot be switched while pop-ups are off.
        runTask(OrderAlerting::toggleSound());
        QVERIFY(settings().value().soundEnabled);
        // With pop-ups back on, the same toggleSound call now takes effect and turns the sound
        // from true to false.
        runTask(OrderAlerting::toggleOrderPopup());
        runTask(OrderAlerting::toggleSound());
        QCOMPARE(OrderAlerting::estadoDoAviso(), OrderAlerting::EstadoDoAviso::semSom);
        // Toggling also writes to storage: the saved text under "setting" must hold the new value,
        // not just the state in memory.
        QVERIFY(runTask(m_storage->read("setting"))->contains("\"sound_enabled\":false"));

        // Silent pop-up.
        auto showing = m_alerting->showOrder(7);
        QCOMPARE(ui.open, 1);
        QCOMPARE(m_sounds, 0);
        ui.release();
        runTask(std::move(showing));
    }
};

QTEST_GUILESS_MAIN(TestOrderAlerting)
#include "tst_order_alerting.moc"
