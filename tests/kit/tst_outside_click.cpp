/*
 * Clicks at the centre of named items in a small window and checks where the keyboard focus ends
 * up. initTestCase builds the window from inline QML and installs OutsideClickUnfocus on it once,
 * and every row of click() then uses that same window. Each row first puts the focus back on the
 * "name" field, so rows don't depend on where the one before left it.
 */
#include "kit/qml/outside_click_unfocus.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// A click outside the text field being typed in takes the keyboard focus
// away from it, in every kind of place a user may click.
class TestOutsideClick : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;
    // Declared after the engine, so it is destroyed first: the window goes while the engine that
    // created it still exists.
    std::unique_ptr<QQuickWindow> m_window;

    QQuickItem *item(const char *name) const { return m_window->findChild<QQuickItem *>(name); }
    // Scene coordinates, as mouseClick on the window takes them: "empty" at 250,300 and 100 by 80
    // gives 300,340.
    QPoint centreOf(const char *name) const
    {
        QQuickItem *target = item(name);
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQmlComponent component(&m_engine);
        component.setData(R"(
import QtQuick
import QtQuick.Controls.Basic
Window {
    width: 400; height: 400; visible: true
    TextField { objectName: "name"; x: 10; y: 10; width: 200; height: 40 }
    TextArea { objectName: "notes"; x: 10; y: 60; width: 200; height: 80 }
    Button { objectName: "button"; x: 10; y: 150; width: 120; height: 40; text: "Salvar" }
    Rectangle { objectName: "card"; x: 10; y: 200; width: 200; height: 80; color: "silver"
        MouseArea { anchors.fill: parent }
    }
    Rectangle { objectName: "empty"; x: 250; y: 300; width: 100; height: 80; color: "transparent" }
})",
                          QUrl());
        // create() gives null when the QML has an error, and the check below then prints the
        // component's message.
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        OutsideClickUnfocus::install(m_window.get());
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void click_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("focusAfter"); // empty: no item of the test has it
        QTest::newRow("empty space") << QByteArray("empty") << QByteArray();
        QTest::newRow("a card that takes clicks") << QByteArray("card") << QByteArray();
        QTest::newRow("a button") << QByteArray("button") << QByteArray("button");
        QTest::newRow("another input") << QByteArray("notes") << QByteArray("notes");
        QTest::newRow("the input itself") << QByteArray("name") << QByteArray("name");
    }

    void click()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, focusAfter);
        QQuickItem *name = item("name");
        name->forceActiveFocus();
        QVERIFY(name->hasActiveFocus());

        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(target.constData()));
        if (focusAfter.isEmpty()) {
            // Polled, as the focus may leave after the click has returned; the next check makes
            // sure it did not land in another text input.
            QTRY_VERIFY(!name->hasActiveFocus());
            QVERIFY(!OutsideClickUnfocus::isTextInput(m_window->activeFocusItem()));
        } else {
            // The clicked item may hold the focus already, so the wait gives a late loss of it
            // time to show before the check.
            QTest::qWait(50);
            QVERIFY(item(focusAfter.constData())->hasActiveFocus());
        }
    }
};

QTEST_MAIN(TestOutsideClick)
#include "tst_outside_click.moc"
