#pragma once

#include "core/app_config.h"
#include "dev_server_process.h"

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>

// The reference backend for a test: the demo shop on a free port, the
// desk's configuration pointed at it, and its development control API
// ("/dev/..."), which seeds orders and events and hands out sign-in tokens.
class BackendFixture
{
public:
    static constexpr const char *kOwnerEmail = "demo@quintova.dev";
    static constexpr const char *kOwnerPassword = "quintova123";
    static constexpr const char *kRealtimeKey = "quintova-dev-anon-key";

    // False when the backend is not built (the caller skips) or did not
    // start listening in time.
    bool start(const QString &binary,
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
               const QStringList &extraArguments = {});
    void stop() { m_process.stop(); }

    // "http://127.0.0.1:{port}"; empty until started.
    const QString &baseUrl() const { return m_process.baseUrl(); }
    // The public key that signs its updates, for QUINTOVA_PATCH_KEY.
    const QString &updateKey() const { return m_process.updateKey(); }

    // The defaults with the backend's API, iFood simulator, Delivery Much,
    // courier service and realtime channel all on this backend.
    AppConfig config() const;
    // Makes config() the process's configuration.
    void pointAppConfig() const { AppConfig::setCurrent(config()); }

    // Posts a JSON object to a path of the backend; the answer's object, and
    // its status in status (0 when it did not arrive in time).
    QJsonObject post(const QString &path, const QJsonObject &body = {}, int *status = nullptr) const;
    // A one-time sign-in token for the account, as a sign-in link carries it.
    QString loginToken(const QString &email = QString::fromLatin1(kOwnerEmail)) const;

private:
    DevServerProcess m_process;
};
