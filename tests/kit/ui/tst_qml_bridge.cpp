/*
 * Exercises the C++ objects that QML binds to, with no QML loaded: the tests play the QML host
 * themselves. Dialog tests listen to dialogRequested, note the id it carries and hand a value back
 * through answerDialog, while runTask drives the waiting coroutine to its result. Toast tests show
 * toasts through the port or the model and read the model's rows back by role. The port and the
 * theme are process-wide singletons, so a test has to drop its connections and cleanup() puts the
 * shared settings back.
 */
#include "kit/qml/formats.h"
#include "kit/qml/qml_ui_port.h"
#include "kit/qml/theme.h"
#include "kit/qml/toast_list_model.h"
#include "kit/qml/validators.h"
#include "run_task.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <vector>

// The C++ side of the QML kit: the port's dialog round trip, the toast list, the theme
// and the helpers QML calls.
class TestQmlBridge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, also after a failed one, so a
    // dark theme or an installed port does not leak into the next test.
    void cleanup()
    {
        Theme::instance()->setMode(QStringLiteral("system"));
        setUiPort(nullptr);
    }

    // With nobody connected to dialogRequested the task must finish by itself with an invalid
    // QVariant, since no answer could ever arrive. This relies on the other tests having
    // disconnected their handlers from the shared port.
    void dialogWithoutHostIsDismissed()
    {
        QmlUiPort *port = QmlUiPort::instance();
        const QVariant answer = runTask(port->openDialog(QStringLiteral("confirm"), {}));
        QVERIFY(!answer.isValid());
    }

    void dialogAnswersMatchTheirRequest()
    {
        QmlUiPort *port = QmlUiPort::instance();
        setUiPort(port);
        QList<int> requests;
        QVariantMap lastArgs;
        // The receiver is the test object, which outlives this function, while the lambda holds
        // references to locals. The connection therefore has to be cut before the function ends.
        auto connection = connect(port, &QmlUiPort::dialogRequested, this,
                                  [&](int id, const QString &name, const QVariantMap &args) {
                                      QCOMPARE(name, QStringLiteral("confirm"));
                                      requests.append(id);
                                      lastArgs = args;
                                  });
        // Two dialogs open at once; the second is answered first, and a stray answer for
        // an unknown request and a repeated answer change nothing.
        auto first = uiPort().confirm(QStringLiteral("Excluir"), QStringLiteral("Tem certeza?"),
                                      QStringLiteral("Excluir item"), true);
        // The fourth argument is left out here, which is what the check for destructive being
        // false looks at. The handler overwrites lastArgs on each request, so it describes this
        // second dialog: its first argument, "Sair", arrives as confirmLabel.
        auto second = uiPort().confirm(QStringLiteral("Sair"), QStringLiteral("m"), QStringLiteral("t"));
        // Both requests are out before either task is run: a QCoro task starts when it is called
        // and goes on until its first suspension, so the signal is emitted inside confirm().
        QCOMPARE(requests.size(), 2);
        QCOMPARE(lastArgs.value(QStringLiteral("confirmLabel")).toString(), QStringLiteral("Sair"));
        QCOMPARE(lastArgs.value(QStringLiteral("destructive")).toBool(), false);

        port->answerDialog(requests.at(1) + 100, true);
        // The answer comes before runTask waits for the second dialog, so it must be kept for the
        // task. The repeated answer of true that follows must not replace this false.
        port->answerDialog(requests.at(1), false);
        port->answerDialog(requests.at(1), true);
        QCOMPARE(runTask(std::move(second)), std::optional<bool>(false));

        // The opposite order from the second dialog: the timer fires once runTask spins the event
        // loop, so this answer reaches a task that is already being waited for.
        QTimer::singleShot(0, port, [&] { port->answerDialog(requests.at(0), true); });
        QCOMPARE(runTask(std::move(first)), std::optional<bool>(true));
        disconnect(connection);
    }

    void answersInOneTurnResumeEachWaiterOnce()
    {
        // Three dialogs wait; the host answers all of them, twice, within
        // one event-loop turn. Each waiter gets its own answer, once (run
        // under valgrind or ASan, a second resume is a use after free).
        QmlUiPort *port = QmlUiPort::instance();
        setUiPort(port);
        QList<int> requests;
        auto connection = connect(port, &QmlUiPort::dialogRequested, this,
                                  [&](int id, const QString &, const QVariantMap &) { requests.append(id); });
        // The tasks are kept alive here while their coroutines are suspended; runTask later takes
        // them out one by one.
        std::vector<QCoro::Task<QVariant>> waiting;
        for (int i = 0; i < 3; ++i) {
            waiting.push_back(port->openDialog(QStringLiteral("reason"), {}));
        }
        QCOMPARE(requests.size(), 3);
        // Round 0 answers in the order r2-0, r1-0, r0-0, and round 1 then offers r2-1, r1-1, r0-1
        // for the same ids. The waiters are collected from 0 to 2, so the result must depend on
        // the id and not on the order of answering.
        QTimer::singleShot(0, port, [&] {
            for (int round = 0; round < 2; ++round) {
                for (int i = 2; i >= 0; --i) {
                    port->answerDialog(requests.at(i), QStringLiteral("r%1-%2").arg(i).arg(round));
                }
            }
        });
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(runTask(std::move(waiting[i]), 2000), QVariant(QStringLiteral("r%1-0").arg(i)));
        }
        // The late announcements of answers already taken resume nobody.
        QTest::qWait(20);
        disconnect(connection);
    }

    // The "false" row keeps a plain false from being taken for a dismissal: it must come back as a
    // valid QVariant.
    void dialogAnsweredWhileRequestedAndNullDismisses_data()
    {
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QVariant>("received");
        QTest::newRow("value") << QVariant(QStringLiteral("motivo")) << QVariant(QStringLiteral("motivo"));
        QTest::newRow("false") << QVariant(false) << QVariant(false);
        // A JavaScript null reaches C++ as a valid QVariant holding nullptr, and undefined as an
        // invalid one. Both must end as the invalid QVariant that means dismissed.
        QTest::newRow("null") << QVariant::fromValue(nullptr) << QVariant();
        QTest::newRow("undefined") << QVariant() << QVariant();
    }
    void dialogAnsweredWhileRequestedAndNullDismisses()
    {
        QFETCH(QVariant, given);
        QFETCH(QVariant, received);
        QmlUiPort *port = QmlUiPort::instance();
        // The answer is given inside the emission of dialogRequested, before openDialog has begun
        // to wait. A port that started listening only after emitting would miss it and hang.
        auto connection =
            connect(port, &QmlUiPort::dialogRequested, this,
                    [&](int id, const QString &, const QVariantMap &) { port->answerDialog(id, given); });
        const QVariant answer = runTask(port->openDialog(QStringLiteral("reason"), {}), 2000);
        // Disconnected before the comparison, because a failing QCOMPARE returns at once and would
        // leave a handler that refers to dead locals.
        disconnect(connection);
        QCOMPARE(answer, received);
    }

    // The overlay is not counted: a second open replaces the text, and a single close hides it
    // however often it was opened.
    void overlayIsOneAtATime()
    {
        QmlUiPort *port = QmlUiPort::instance();
        QSignalSpy changed(port, &QmlUiPort::overlayChanged);
        port->openOverlay(QStringLiteral("Salvando..."));
        port->openOverlay(QStringLiteral("Enviando..."));
        QVERIFY(port->overlayVisible());
        QCOMPARE(port->overlayText(), QStringLiteral("Enviando..."));
        port->closeOverlay();
        port->closeOverlay();
        QVERIFY(!port->overlayVisible());
        // Three changes: the first open, the new text and the first close. The second close finds
        // nothing open and must not signal.
        QCOMPARE(changed.count(), 3);
    }

    void toastsWithTheSameIdReplaceEachOther()
    {
        ToastListModel model;
        // The tester follows the model's signals and fails the test when row insertions or
        // removals do not agree with the row count.
        QAbstractItemModelTester tester(&model);
        QmlUiPort *port = QmlUiPort::instance();
        port->showToast(
            {Toast::Kind::Error, QStringLiteral("Falha"), QStringLiteral("um"), QStringLiteral("x")});
        port->showToast({Toast::Kind::Success, QStringLiteral("Ok"), std::nullopt, std::nullopt});
        port->showToast(
            {Toast::Kind::Error, QStringLiteral("Falha"), QStringLiteral("dois"), QStringLiteral("x")});
        port->showToast({Toast::Kind::Success, QStringLiteral("Ok"), std::nullopt, std::nullopt});
        // Four toasts leave three rows, newest first. "dois" takes the place of "um" because both
        // carry the id "x", and it moves above the first "Ok" instead of keeping the old row. The
        // two "Ok" toasts have no id, so they do not replace each other.
        QCOMPARE(model.count(), 3);
        const auto at = [&](int row, int role) { return model.data(model.index(row), role).toString(); };
        QCOMPARE(at(0, ToastListModel::KindRole), QStringLiteral("success"));
        QCOMPARE(at(1, ToastListModel::DescriptionRole), QStringLiteral("dois"));
        QCOMPARE(at(1, ToastListModel::KindRole), QStringLiteral("error"));
        QCOMPARE(at(2, ToastListModel::TitleRole), QStringLiteral("Ok"));
    }

    void toastsCloseAfterTheirDuration()
    {
        ToastListModel model;
        QAbstractItemModelTester tester(&model);
        // Far apart, so that a loaded machine still sees "a" leave first.
        model.setDuration(1000);
        model.show(QStringLiteral("error"), QStringLiteral("a"), {}, {});
        QTest::qWait(500);
        model.show(QStringLiteral("error"), QStringLiteral("b"), {}, {});
        // "a" is due at about 1000 ms and "b", shown 500 ms later, at about 1500 ms. The 3000 is
        // an upper limit for polling, not a fixed wait.
        QTRY_COMPARE_WITH_TIMEOUT(model.count(), 1, 3000);
        QCOMPARE(model.data(model.index(0), ToastListModel::TitleRole).toString(), QStringLiteral("b"));
        QTRY_COMPARE_WITH_TIMEOUT(model.count(), 0, 3000);
    }

    void themeSwitchesThePalette()
    {
        Theme *theme = Theme::instance();
        QSignalSpy palette(theme, &Theme::paletteChanged);
        QCOMPARE(theme->mode(), QStringLiteral("system"));
        QVERIFY(!theme->dark()); // offscreen: no desktop scheme, so light
        QCOMPARE(theme->primary(), QColor(0xC4, 0x44, 0x1F));
        // An invalid QVariant stands for a button without a colour of its own; the label then
        // follows the theme, white in light mode and dark brown in dark mode.
        QCOMPARE(theme->buttonLabelColor(QVariant()), QColor(Qt::white));

        theme->setMode(QStringLiteral("dark"));
        QVERIFY(theme->dark());
        QCOMPARE(palette.count(), 1);
        QCOMPARE(theme->primary(), QColor(0xFF, 0x8A, 0x5C));
        QCOMPARE(theme->background(), QColor(0x14, 0x15, 0x16));
        QCOMPARE(theme->text(), QColor(0xE8, 0xE6, 0xE6));
        QCOMPARE(theme->buttonLabelColor(QVariant()), QColor(0x2B, 0x14, 0x08));
        // A transparent button takes the theme's text colour, while an opaque one gets a label
        // that contrasts with it: dark on the yellow, white on the red. The colour may come as a
        // QColor or as a string.
        QCOMPARE(theme->buttonLabelColor(QColor(Qt::transparent)), QColor(0xE8, 0xE6, 0xE6));
        QCOMPARE(theme->buttonLabelColor(QStringLiteral("#FFEB3B")), QColor(0x2E, 0x2C, 0x2D));
        QCOMPARE(theme->buttonLabelColor(QColor(0xC6, 0x28, 0x28)), QColor(Qt::white));

        // An unknown mode falls back to "system" instead of keeping the dark mode set before.
        theme->setMode(QStringLiteral("sepia"));
        QCOMPARE(theme->mode(), QStringLiteral("system"));
        QVERIFY(!theme->dark());
        QCOMPARE(theme->surface(), QColor(Qt::white));
    }

    void dateBridgeKeepsTheLocalDay()
    {
        Formats formats;
        const QVariant parsed = formats.parseDate(QStringLiteral("01/03/2024"));
        // The parsed value is the start of the day in local time. Midnight in UTC would show as
        // 29/02/2024 west of Greenwich once formatted.
        QCOMPARE(parsed.toDateTime(), QDate(2024, 3, 1).startOfDay());
        QCOMPARE(formats.date(parsed), QStringLiteral("01/03/2024"));
        QVERIFY(!formats.parseDate(QStringLiteral("31/02/2024")).isValid());
        // The index counts from zero and the text from one, so index 0 of 3 reads "1 / 3".
        QCOMPARE(formats.counter(0, 3), QStringLiteral("1 / 3"));

        Validators validators;
        const QVariant min = formats.parseDate(QStringLiteral("10/03/2024"));
        const QVariant max = formats.parseDate(QStringLiteral("20/03/2024"));
        // Both limits belong to the range: the 10th and the 20th pass, the 9th and the 21st do
        // not. An invalid QVariant as a limit leaves that side open, which is why the 21st is
        // allowed without a maximum.
        QCOMPARE(validators.date(QStringLiteral("09/03/2024"), true, min, max),
                 QStringLiteral("Não pode ser anterior a 10/03/2024"));
        QCOMPARE(validators.date(QStringLiteral("20/03/2024"), true, min, max), QString());
        QVERIFY(validators.dayAllowed(QDate(2024, 3, 10), min, max));
        QVERIFY(!validators.dayAllowed(QDate(2024, 3, 21), min, max));
        QVERIFY(validators.dayAllowed(QDate(2024, 3, 21), min, QVariant()));
        // A price of zero counts as not filled in, so it is an error only where the flag asks for
        // a price.
        QCOMPARE(validators.money(QStringLiteral("R$ 0,00"), true), QStringLiteral("Informe o preço"));
        QCOMPARE(validators.money(QStringLiteral("R$ 0,00"), false), QString());
    }
};

// The Q_OBJECT class is declared in this source file, so the output of moc has to be included at
// its end.
QTEST_MAIN(TestQmlBridge)
#include "tst_qml_bridge.moc"
