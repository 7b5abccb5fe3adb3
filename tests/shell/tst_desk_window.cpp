#include "shell/app_settings.h"
#include "shell/desk_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>

Q_DECLARE_METATYPE(DeskWindow::CloseAction)

// The desk's window against a real (offscreen) window: what closing does on
// each screen, bringing it forward, and the tray menu. Offscreen there is no
// tray host, which is the minimise fallback.
class TestDeskWindow : public QObject
{
    Q_OBJECT

private:
    QWindow m_window;
    DeskWindow m_desk;
    int m_quits = 0;

    DeskWindow &desk() { return m_desk; }

private Q_SLOTS:
    void initTestCase()
    {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        desk().quitApplication = [this] { ++m_quits; };
        desk().setWindow(&m_window);
        desk().setUpTray();
        m_window.resize(400, 300);
        m_window.show();
    }

    void closeRule_data()
    {
        QTest::addColumn<bool>("onHome");
        QTest::addColumn<bool>("trayShown");
        QTest::addColumn<DeskWindow::CloseAction>("action");
        QTest::newRow("home, tray shown") << true << true << DeskWindow::CloseAction::Hide;
        QTest::newRow("home, no tray") << true << false << DeskWindow::CloseAction::Minimise;
        QTest::newRow("other screen, tray shown") << false << true << DeskWindow::CloseAction::Quit;
        QTest::newRow("other screen, no tray") << false << false << DeskWindow::CloseAction::Quit;
    }

    void closeRule()
    {
        QFETCH(bool, onHome);
        QFETCH(bool, trayShown);
        QFETCH(DeskWindow::CloseAction, action);
        QCOMPARE(DeskWindow::closeAction(onHome, trayShown), action);
    }

    void closingOnHomeWithoutTrayHostMinimises()
    {
        // The probe alone does not make a tray: nothing shows the icon here.
        AppSettings::trayAvailable().set(true);
        AppSettings::onHomeScreen().set(true);
        QVERIFY(!desk().trayShown());

        QVERIFY(!desk().closeRequested());
        QVERIFY(m_window.isVisible());
        QVERIFY(m_window.windowStates() & Qt::WindowMinimized);
        QCOMPARE(m_quits, 0);

        // A later launch brings it back.
        desk().bringForward();
        QVERIFY(m_window.isVisible());
        QVERIFY(!(m_window.windowStates() & Qt::WindowMinimized));

        m_window.hide();
        desk().bringForward();
        QVERIFY(m_window.isVisible());
    }

    void closingElsewhereEndsTheDesk()
    {
        AppSettings::onHomeScreen().set(false);
        QVERIFY(desk().closeRequested());
        QCOMPARE(m_quits, 1);
        m_quits = 0;
    }

    void trayMenu()
    {
        QMenu *menu = desk().trayMenu();
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QString("Abrir Quintova"));
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), QString("Fechar"));

        m_window.hide();
        actions[0]->trigger();
        QVERIFY(m_window.isVisible());

        // "Fechar" ends the desk even on the home screen, and the window's
        // close is no longer held back.
        AppSettings::onHomeScreen().set(true);
        actions[2]->trigger();
        QCOMPARE(m_quits, 1);
        QVERIFY(!m_window.isVisible());
        QVERIFY(desk().closeRequested());
        QCOMPARE(m_quits, 1);
    }
};

QTEST_MAIN(TestDeskWindow)
#include "tst_desk_window.moc"
