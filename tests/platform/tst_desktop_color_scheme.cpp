#include "platform/desktop_color_scheme.h"
#include "theme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The settings portal as a desktop offers it: "ReadOne" (or only the older
// "Read") answers the colour scheme, and SettingChanged announces a change.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint scheme = 0;

public Q_SLOTS:
    QDBusVariant ReadOne(const QString &group, const QString &key)
    {
        Q_UNUSED(group)
        Q_UNUSED(key)
        return QDBusVariant(QVariant::fromValue(scheme));
    }

Q_SIGNALS:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
};

// A portal older than ReadOne: Read wraps the value in two variants.
class OldPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint scheme = 0;

public Q_SLOTS:
    QDBusVariant Read(const QString &group, const QString &key)
    {
        Q_UNUSED(group)
        Q_UNUSED(key)
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme))));
    }
};

class TestDesktopColorScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void followsThePortalLive();
    void olderPortal();
    void lightWithoutPortal();

private:
    QDBusConnection connect(const QString &name) { return QDBusConnection::connectToBus(m_address, name); }
    void changeSetting(FakePortal &portal, const QString &group, const QString &key, uint value)
    {
        Q_EMIT portal.SettingChanged(group, key, QDBusVariant(QVariant::fromValue(value)));
    }

    QTemporaryDir m_dir;
    QProcess m_bus;
    QString m_address;
};

// A private session bus, started by the test, with nothing on it but what
// the test registers (no service can be started on demand).
void TestDesktopColorScheme::initTestCase()
{
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                       "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
            .arg(m_dir.path())
            .toUtf8());
    file.close();
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address=1"),
                 QStringLiteral("--nofork")});
    if (!m_bus.waitForStarted()) {
        QSKIP("dbus-daemon is not installed");
    }
    QTRY_VERIFY(m_bus.canReadLine());
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
}

void TestDesktopColorScheme::cleanupTestCase()
{
    m_bus.terminate();
    m_bus.waitForFinished(5000);
}

void TestDesktopColorScheme::followsThePortalLive()
{
    QDBusConnection desktop = connect(QStringLiteral("desktop"));
    QVERIFY(desktop.isConnected());
    FakePortal portal;
    portal.scheme = 1;
    QVERIFY(desktop.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    // The theme's "Automático" follows the preference, as the desk wires it.
    Theme *theme = Theme::instance();
    theme->setMode(QStringLiteral("system"));
    DesktopColorScheme scheme(m_address);
    QObject::connect(&scheme, &DesktopColorScheme::changed, theme,
                     [&] { theme->setDesktopDark(scheme.dark()); });
    scheme.start();
    QTRY_COMPARE(scheme.preference(), DesktopColorScheme::Preference::Dark);
    QVERIFY(theme->dark());

    changeSetting(portal, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);
    QTRY_COMPARE(scheme.preference(), DesktopColorScheme::Preference::Light);
    QVERIFY(!theme->dark());

    // Other settings, and values the portal does not define, change nothing
    // or read as no preference (light).
    changeSetting(portal, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 1);
    changeSetting(portal, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 1);
    changeSetting(portal, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
    QTRY_VERIFY(theme->dark());
    QCOMPARE(scheme.preference(), DesktopColorScheme::Preference::Dark);
    changeSetting(portal, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 7);
    QTRY_COMPARE(scheme.preference(), DesktopColorScheme::Preference::NoPreference);
    QVERIFY(!theme->dark());

    // A mode chosen by the user wins over the desktop.
    changeSetting(portal, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
    QTRY_VERIFY(theme->dark());
    theme->setMode(QStringLiteral("light"));
    QVERIFY(!theme->dark());
    theme->setMode(QStringLiteral("system"));
    QVERIFY(theme->dark());

    desktop.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    desktop.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    theme->setDesktopDark(false);
}

void TestDesktopColorScheme::olderPortal()
{
    QDBusConnection desktop = connect(QStringLiteral("old-desktop"));
    OldPortal portal;
    portal.scheme = 1;
    QVERIFY(desktop.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    DesktopColorScheme scheme(m_address);
    scheme.start();
    QTRY_COMPARE(scheme.preference(), DesktopColorScheme::Preference::Dark);

    desktop.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("old-desktop"));
}

// No portal on the bus, or no bus at all: light, and the start goes on.
void TestDesktopColorScheme::lightWithoutPortal()
{
    DesktopColorScheme scheme(m_address);
    QSignalSpy changed(&scheme, &DesktopColorScheme::changed);
    scheme.start();
    QTest::qWait(300);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!scheme.dark());

    DesktopColorScheme noBus(QStringLiteral("unix:path=/nonexistent"));
    noBus.start();
    QVERIFY(!noBus.dark());
}

QTEST_GUILESS_MAIN(TestDesktopColorScheme)
#include "tst_desktop_color_scheme.moc"
