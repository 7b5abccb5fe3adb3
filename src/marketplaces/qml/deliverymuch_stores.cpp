/*
 * Keeps the list of Delivery Much stores that QML shows for one connection, and sends changes of a
 * store's status and times. Setting the connection id fills a queue of company ids from the
 * connection's saved data, and a loading pass then fetches them one after another, appending to
 * the shared list. The change flows find a store again by its uuid after the service has answered,
 * mark it busy meanwhile and write the new value once the call has succeeded. The coroutines can
 * outlive the object, so they check a guarded pointer after each wait before touching members.
 */
#include "deliverymuch_stores.h"

#include "accounts/current_user.h"
#include "core/json_reader.h"
#include "core/ui_port.h"
#include "marketplaces/connectors/deliverymuch_service.h"

#include <QPointer>
#include <QTextStream>

namespace {

const QString kChanged = QStringLiteral("Loja alterada com sucesso!");
const QString kFailed = QStringLiteral("Falha ao tentar alterar a loja, tente novamente");

// Returns a copy, so a coroutine can keep using the connection across its waits even if the
// current user changes. Empty when nobody is signed in or the id is unknown.
std::optional<Provider> connectionOf(qint64 id)
{
    if (currentUser().value()) {
        for (const Provider &provider : currentUser().value()->providers) {
            if (provider.id == id) {
                return provider;
            }
        }
    }
    return std::nullopt;
}

void toast(Toast::Kind kind, const QString &title)
{
    Toast toast;
    toast.kind = kind;
    toast.title = title;
    uiPort().showToast(toast);
}

// Flattens a company into the map QML reads; a missing cnpj or image becomes an empty string, so
// those keys hold text either way.
QVariantMap entryOf(const DeliveryMuchCompany &company)
{
    QVariantMap entry;
    entry.insert(QStringLiteral("uuid"), company.uuid);
    entry.insert(QStringLiteral("name"), company.name);
    entry.insert(QStringLiteral("isOnline"), company.isOnline);
    entry.insert(QStringLiteral("deliveryTime"), company.deliveryTime);
    entry.insert(QStringLiteral("pickupTime"), company.pickupTime);
    entry.insert(QStringLiteral("cnpj"), company.cnpj.value_or(QString()));
    entry.insert(QStringLiteral("image"), company.image.value_or(QString()));
    entry.insert(QStringLiteral("busy"), false);
    return entry;
}

} // namespace

DeliveryMuchStores::DeliveryMuchStores(QObject *parent) : QObject(parent)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(3000);
    connect(&m_retry, &QTimer::timeout, this, [this] { auto pass = loadPass(); });
}

// The id arrives as a double and is truncated to an integer. Setting the current id again does
// nothing, so it does not reload the stores.
void DeliveryMuchStores::setConnectionId(double id)
{
    if (qint64(id) == m_connectionId) {
        return;
    }
    m_connectionId = qint64(id);
    m_pending.clear();
    m_stores.clear();
    // Zero loaded stores is what makes loading() true again; storesChanged below announces it.
    m_loaded = 0;
    if (const auto connection = connectionOf(m_connectionId)) {
        m_pending = JsonRead::textList(connection->authData.value(QStringLiteral("companies")).toArray());
    }
    Q_EMIT connectionIdChanged();
    Q_EMIT storesChanged();
    auto pass = loadPass();
}

void DeliveryMuchStores::setRetryDelay(int ms)
{
    m_retry.setInterval(ms);
}

// Fetches the pending ids in order. With three pending and the second failing, two stores are
// appended, the second id stays in m_pending, and the retry timer starts a pass for that id alone.
QCoro::Task<> DeliveryMuchStores::loadPass()
{
    if (m_passRunning || m_pending.isEmpty()) {
        co_return;
    }
    const QPointer<DeliveryMuchStores> self(this);
    const std::optional<Provider> connection = connectionOf(m_connectionId);
    if (!connection) {
        co_return;
    }
    m_passRunning = true;
    // The loop walks a copy because m_pending shrinks as stores arrive.
    const QStringList ids = m_pending;
    bool failed = false;
    for (const QString &uuid : ids) {
        try {
            ProviderDeliveryMuchService service;
            const DeliveryMuchCompany company = co_await service.getCompany(*connection, uuid);
            // The object may have been destroyed during the wait; from here on members are reached
            // through self.
            if (!self) {
                co_return;
            }
            self->m_stores.append(entryOf(company));
            self->m_pending.removeAll(uuid);
            ++self->m_loaded;
            Q_EMIT self->storesChanged();
        } catch (const std::exception &error) {
            QTextStream(stdout) << "Erro ao carregar a loja " << uuid << ": " << error.what() << Qt::endl;
            failed = true;
        }
        if (!self) {
            co_return;
        }
    }
    self->m_passRunning = false;
    // With no store at all the placeholders stay; otherwise the missing ones
    // are tried again.
    if (failed && self->m_loaded > 0) {
        self->m_retry.start();
    }
}

int DeliveryMuchStores::indexOf(const QString &uuid) const
{
    for (int i = 0; i < m_stores.size(); ++i) {
        if (m_stores[i].toMap().value(QStringLiteral("uuid")).toString() == uuid) {
            return i;
        }
    }
    return -1;
}

// The list holds maps by value inside variants, so the entry is taken out, changed and put back. A
// uuid no longer in the list is ignored, which covers a list replaced during a request.
void DeliveryMuchStores::setField(const QString &uuid, const QString &key, const QVariant &value)
{
    const int index = indexOf(uuid);
    if (index < 0) {
        return;
    }
    QVariantMap entry = m_stores[index].toMap();
    entry.insert(key, value);
    m_stores[index] = entry;
    Q_EMIT storesChanged();
}

// " 25 " passes because it is trimmed first; "0", "2.5" and an empty text give the error.
QString DeliveryMuchStores::timeError(const QString &text)
{
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok);
    return ok && minutes >= 1 ? QString() : QStringLiteral("Informe um tempo válido em minutos");
}

void DeliveryMuchStores::setOnline(int index, bool online)
{
    if (index < 0 || index >= m_stores.size()) {
        return;
    }
    // The uuid is passed on instead of the index, since the flow looks the store up again after
    // waiting.
    auto running = statusFlow(m_stores[index].toMap().value(QStringLiteral("uuid")).toString(), online);
}

QCoro::Task<> DeliveryMuchStores::statusFlow(QString uuid, bool online)
{
    const QPointer<DeliveryMuchStores> self(this);
    const std::optional<Provider> connection = connectionOf(m_connectionId);
    setField(uuid, QStringLiteral("busy"), true);
    // Stays false when the connection is missing or the call throws, so both end in the failure
    // toast with isOnline untouched.
    bool ok = false;
    try {
        if (connection) {
            ProviderDeliveryMuchService service;
            co_await service.changeCompanyStatus(*connection, uuid, online);
            ok = true;
        }
    } catch (const std::exception &) {
    }
    if (!self) {
        co_return;
    }
    if (ok) {
        self->setField(uuid, QStringLiteral("isOnline"), online);
    }
    toast(ok ? Toast::Kind::Success : Toast::Kind::Error, ok ? kChanged : kFailed);
    self->setField(uuid, QStringLiteral("busy"), false);
}

// True means that both times were valid and the request was started, not that the service accepted
// it; the outcome comes later as a toast.
bool DeliveryMuchStores::saveTimes(int index, const QString &delivery, const QString &pickup)
{
    if (index < 0 || index >= m_stores.size() || !timeError(delivery).isEmpty() ||
        !timeError(pickup).isEmpty()) {
        return false;
    }
    auto running = timesFlow(m_stores[index].toMap().value(QStringLiteral("uuid")).toString(),
                             delivery.trimmed().toInt(), pickup.trimmed().toInt());
    return true;
}

// Works like statusFlow, with both times sent in one call and written to the entry together after
// it succeeds.
QCoro::Task<> DeliveryMuchStores::timesFlow(QString uuid, int delivery, int pickup)
{
    const QPointer<DeliveryMuchStores> self(this);
    const std::optional<Provider> connection = connectionOf(m_connectionId);
    setField(uuid, QStringLiteral("busy"), true);
    bool ok = false;
    try {
        if (connection) {
            ProviderDeliveryMuchService service;
            co_await service.changeCompanyTimes(*connection, uuid, delivery, pickup);
            ok = true;
        }
    } catch (const std::exception &) {
    }
    if (!self) {
        co_return;
    }
    if (ok) {
        self->setField(uuid, QStringLiteral("deliveryTime"), delivery);
        self->setField(uuid, QStringLiteral("pickupTime"), pickup);
    }
    toast(ok ? Toast::Kind::Success : Toast::Kind::Error, ok ? kChanged : kFailed);
    self->setField(uuid, QStringLiteral("busy"), false);
}
