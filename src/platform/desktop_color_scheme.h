#pragma once

#include <QObject>
#include <QString>

// The desktop's dark or light preference, as the settings portal
// (org.freedesktop.portal.Settings, "org.freedesktop.appearance"
// "color-scheme") tells it on the session bus, followed live through the
// portal's SettingChanged signal. Light while no portal answers.
class DesktopColorScheme : public QObject
{
    Q_OBJECT

public:
    // The portal's values: 0 no preference, 1 prefers dark, 2 prefers light.
    enum class Preference
    {
        NoPreference = 0,
        Dark = 1,
        Light = 2
    };
    Q_ENUM(Preference)

    // The session bus, or the bus at that D-Bus address.
    explicit DesktopColorScheme(QString busAddress = {}, QObject *parent = nullptr);
    ~DesktopColorScheme() override;

    // Asks the portal (without waiting: the answer arrives as a change).
    void start();

    Preference preference() const { return m_preference; }
    bool dark() const { return m_preference == Preference::Dark; }

Q_SIGNALS:
    void changed();

private:
    class Listener;
    void read(const QString &method);
    void setFromValue(const QVariant &value);

    QString m_busAddress;
    QString m_connectionName;
    Listener *m_listener = nullptr;
    Preference m_preference = Preference::NoPreference;
};
