#include "core/signal_once.h"
#include "run_task.h"

#include <QCoroTask>
#include <QTest>

#include <memory>

class Sender : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void done(int value);
};

namespace {

// Counts its resumptions: a second one would count (and, the frame being
// gone, touch freed memory under ASan or valgrind).
QCoro::Task<bool> waitOnce(Sender *sender, int *resumed)
{
    const bool came = co_await signalOnce(sender, &Sender::done);
    ++*resumed;
    co_return came;
}

QCoro::Task<bool> startThenWait(Sender *sender, int *resumed)
{
    auto finished = signalOnce(sender, &Sender::done);
    Q_EMIT sender->done(1); // the sender finishes at once, before the wait
    const bool came = co_await finished;
    ++*resumed;
    co_return came;
}

} // namespace

// An awaited signal resumes its coroutine exactly once, whatever the sender
// does.
class TestSignalOnce : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emittedManyTimesInOneTurn()
    {
        Sender sender;
        int resumed = 0;
        auto waiting = waitOnce(&sender, &resumed);
        Q_EMIT sender.done(1);
        Q_EMIT sender.done(2);
        QCOMPARE(resumed, 0); // from the event loop, not from the emission
        QVERIFY(runTask(std::move(waiting)));
        Q_EMIT sender.done(3);
        QTest::qWait(20);
        QCOMPARE(resumed, 1);
    }

    void emittedBeforeTheWait()
    {
        Sender sender;
        int resumed = 0;
        QVERIFY(runTask(startThenWait(&sender, &resumed)));
        QCOMPARE(resumed, 1);
    }

    void senderDestroyedWhileWaitedFor()
    {
        auto sender = std::make_unique<Sender>();
        int resumed = 0;
        auto waiting = waitOnce(sender.get(), &resumed);
        sender.reset();
        QVERIFY(!runTask(std::move(waiting), 2000));
        QCOMPARE(resumed, 1);
    }

    void senderAlreadyGone()
    {
        int resumed = 0;
        QVERIFY(!runTask(waitOnce(nullptr, &resumed)));
        QCOMPARE(resumed, 1);
    }
};

QTEST_GUILESS_MAIN(TestSignalOnce)
#include "tst_signal_once.moc"
