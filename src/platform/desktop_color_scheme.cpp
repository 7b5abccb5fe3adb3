/*
 * Tracks the colour scheme setting over D-Bus and announces it through changed(). start()
 * subscribes to the change signal and then asks for the current value; the answer and later
 * signals both end in setFromValue(), which unwraps the value and updates the one stored
 * preference. The request is asynchronous, so the preference keeps its initial value until
 * something arrives. start() and read() both get their connection from busOf(), with the same
 * address and name.
 */
#include "platform/desktop_color_scheme.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <atomic>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// The portal wraps the value in one variant (ReadOne) or two (Read, the
// older method).
QVariant unwrap(QVariant value)
{
    // Each pass peels one layer: a number inside two variants takes two passes, and the third
    // finds a plain value and stops. The limit bounds the work, so a value nested deeper than
    // three layers comes out still wrapped.
    for (int depth = 0; depth < 3; ++depth) {
        if (value.userType() == qMetaTypeId<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
        } else if (value.userType() == qMetaTypeId<QDBusArgument>()) {
            QDBusVariant inner;
            value.value<QDBusArgument>() >> inner;
            value = inner.variant();
        } else {
            break;
        }
    }
    return value;
}

} // namespace

// Receives the portal's SettingChanged signal (group, key, value). The slot
// takes the whole message: Qt 6.4 refuses, without a word, to connect the
// signal to a slot typed (QString, QString, QDBusVariant).
class DesktopColorScheme::Listener : public QObject
{
    Q_OBJECT

public:
    // The scheme is also the QObject parent, so the listener is deleted with it and needs no
    // cleanup of its own.
    explicit Listener(DesktopColorScheme *scheme) : QObject(scheme), m_scheme(scheme) {}

public Q_SLOTS:
    void settingChanged(const QDBusMessage &message)
    {
        const QVariantList arguments = message.arguments();
        // The signal carries other settings too, so the group and key must both match before the
        // value is used.
        if (arguments.size() == 3 && arguments.at(0).toString() == kGroup &&
            arguments.at(1).toString() == kKey) {
            m_scheme->setFromValue(arguments.at(2));
        }
    }

private:
    DesktopColorScheme *m_scheme;
};

DesktopColorScheme::DesktopColorScheme(QString busAddress, QObject *parent)
    : QObject(parent), m_busAddress(std::move(busAddress)), m_listener(new Listener(this))
{
    if (!m_busAddress.isEmpty()) {
        // Connection names are process-wide, so the counter gives each object with its own address
        // a separate connection: the first ends in 0, the next in 1.
        static std::atomic<int> count{0};
        m_connectionName = QStringLiteral("quintova-color-scheme-%1").arg(count++);
    }
}

DesktopColorScheme::~DesktopColorScheme()
{
    // The name is empty when the shared session bus is used, and that connection must stay open
    // for its other users.
    if (!m_connectionName.isEmpty()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
}

namespace {

QDBusConnection busOf(const QString &address, const QString &name)
{
    return address.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection::connectToBus(address, name);
}

} // namespace

void DesktopColorScheme::start()
{
    QDBusConnection bus = busOf(m_busAddress, m_connectionName);
    if (!bus.isConnected()) {
        return;
    }
    // Subscribing comes before asking, so that a change made while the first answer is under way
    // is not missed.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), m_listener,
                SLOT(settingChanged(QDBusMessage)));
    read(QStringLiteral("ReadOne"));
}

void DesktopColorScheme::read(const QString &method)
{
    QDBusConnection bus = busOf(m_busAddress, m_connectionName);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call << kGroup << kKey;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            // Capturing the method name limits the fallback to one step: a failed Read does not
            // ask again. Other errors and the 5000 ms timeout leave the preference as it was.
            setFromValue(reply.arguments().first());
        } else if (method == QLatin1String("ReadOne") &&
                   reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
            // A portal older than ReadOne.
            read(QStringLiteral("Read"));
        }
        // No portal, or none with this setting: light, as before.
    });
}

void DesktopColorScheme::setFromValue(const QVariant &value)
{
    bool ok = false;
    const uint number = unwrap(value).toUInt(&ok);
    // Values outside the enum and failed conversions count as no preference: 1 gives Dark, 3 gives
    // NoPreference. A first answer of 0 emits nothing, because it equals the initial value.
    const Preference preference =
        ok && number <= 2 ? static_cast<Preference>(number) : Preference::NoPreference;
    if (preference != m_preference) {
        m_preference = preference;
        Q_EMIT changed();
    }
}

#include "desktop_color_scheme.moc"
