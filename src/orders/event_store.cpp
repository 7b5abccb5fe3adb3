/*
 * Keeps polled events in one JSON-lines file per user, so that those not yet handled survive a
 * restart. keep appends a "polled" line for each new event and markHandled a "handled" line; open
 * replays the file into m_pending and m_handled, rewrites it without the outdated lines and
 * returns the events still waiting. Both maps use the key "{connection id}:{marketplace id}", and
 * a key moves from the first to the second once its event is handled.
 */
#include "orders/event_store.h"

#include "accounts/current_user.h"
#include "core/app_config.h"
#include "core/enum_names.h"
#include "platform/desktop_paths.h"
#include "platform/private_files.h"

#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

namespace {

const QString kPolled = QStringLiteral("polled");
const QString kHandled = QStringLiteral("handled");

// Stores the marketplace's own data, because open rebuilds the event from it; of the connection
// only id and name are written, and open takes the rest from the list it is given.
QJsonObject lineOf(const Event &event)
{
    QJsonObject line;
    line.insert(QStringLiteral("kind"), kPolled);
    line.insert(QStringLiteral("id"), event.id);
    line.insert(QStringLiteral("provider_id"), event.provider.id);
    line.insert(QStringLiteral("provider"), enumName(event.provider.provider));
    line.insert(QStringLiteral("data"), event.data);
    line.insert(QStringLiteral("at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    return line;
}

QByteArray bytesOf(const QJsonObject &line)
{
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

EventStore::EventStore(QString folder) : m_folder(std::move(folder)) {}

void EventStore::setFolder(QString folder)
{
    // The maps belong to the file in the old folder, so they are dropped before the path changes.
    close();
    m_folder = std::move(folder);
}

QString EventStore::folder() const
{
    if (!m_folder.isEmpty()) {
        return m_folder;
    }
    return DesktopPaths::stateHome() + QLatin1Char('/') + AppConfig::current().appId +
           QStringLiteral("/events");
}

QString EventStore::path() const
{
    return folder() + QStringLiteral("/%1.jsonl").arg(m_userId);
}

QList<Event> EventStore::open(qint64 userId, const QList<Provider> &connections)
{
    close();
    m_userId = userId;
    QFile file(path());
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            // A line that is not a complete JSON object, such as one cut short by a crash, gives
            // an empty object; its kind matches neither branch and it is skipped.
            const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
            // Must come out the same as Event::key(): provider_id 12 and id "abc" give "12:abc".
            const QString key = line.value(QStringLiteral("provider_id")).toVariant().toString() +
                                QLatin1Char(':') + line.value(QStringLiteral("id")).toString();
            const QString kind = line.value(QStringLiteral("kind")).toString();
            if (kind == kPolled) {
                // Handled is final: a polled line that follows the handled one for the same key
                // does not bring the event back.
                if (!m_handled.contains(key)) {
                    m_pending.insert(key, line);
                }
            } else if (kind == kHandled) {
                m_pending.remove(key);
                m_handled.insert(key, QDateTime::fromString(line.value(QStringLiteral("at")).toString(),
                                                            Qt::ISODateWithMs));
            }
        }
    }
    const QDateTime forgetBefore = QDateTime::currentDateTimeUtc().addSecs(-rememberHandledHours * 3600);
    // Handled keys are kept for a limited time to recognise events polled again; an entry whose
    // time cannot be read would never age, so it goes too. Pending events do not expire.
    m_handled.removeIf(
        [&](const auto &entry) { return !entry.value().isValid() || entry.value() < forgetBefore; });
    // A failed rewrite is only reported: the maps are already filled, and the list returned below
    // is built from them.
    try {
        rewrite();
    } catch (const std::exception &error) {
        QTextStream(stdout) << "Erro ao gravar eventos recebidos: " << error.what() << Qt::endl;
    }

    QList<Event> events;
    for (const QJsonObject &line : std::as_const(m_pending)) {
        const qint64 providerId = line.value(QStringLiteral("provider_id")).toInteger();
        for (const Provider &connection : connections) {
            // An event whose connection is not in the list is not returned, but stays in m_pending
            // and in the file, so a later open with that connection can still deliver it.
            if (connection.id != providerId) {
                continue;
            }
            try {
                if (auto event =
                        Event::fromIfoodEvent(line.value(QStringLiteral("data")).toObject(), connection)) {
                    events.append(*event);
                }
            } catch (const std::exception &) {
                // Kept events were readable when they were kept.
            }
        }
    }
    return events;
}

void EventStore::close()
{
    // Only the memory is cleared; the file stays for the next open.
    m_userId = -1;
    m_pending.clear();
    m_handled.clear();
}

void EventStore::rewrite()
{
    QByteArray bytes;
    for (const QJsonObject &line : std::as_const(m_pending)) {
        bytes += bytesOf(line);
    }
    for (auto it = m_handled.cbegin(); it != m_handled.cend(); ++it) {
        // The connection id is a number, so the first colon is the separator even when the
        // marketplace id has one: "12:a:b" splits into 12 and "a:b".
        const qsizetype colon = it.key().indexOf(QLatin1Char(':'));
        QJsonObject line;
        line.insert(QStringLiteral("kind"), kHandled);
        line.insert(QStringLiteral("provider_id"), it.key().left(colon).toLongLong());
        line.insert(QStringLiteral("id"), it.key().mid(colon + 1));
        line.insert(QStringLiteral("at"), it.value().toString(Qt::ISODateWithMs));
        bytes += bytesOf(line);
    }
    PrivateFiles::ensureFolder(folder());
    PrivateFiles::replaceFile(path(), bytes);
}

QList<Event> EventStore::keep(const QList<Event> &events)
{
    if (!isOpen()) {
        // Opening first loads what earlier runs kept, so the check for known events below covers
        // those too. Without a signed-in user there is no file to choose, and keep throws.
        const auto &user = currentUser().value();
        if (!user) {
            throw std::runtime_error("Nenhum usuário conectado");
        }
        open(user->id, user->providers);
    }
    QList<Event> fresh;
    QByteArray bytes;
    QList<QPair<QString, QJsonObject>> lines;
    for (const Event &event : events) {
        const QString key = event.key();
        // The batch itself is searched as well, because m_pending is filled only after the write
        // and one poll may carry the same event twice.
        if (m_pending.contains(key) || m_handled.contains(key) ||
            std::any_of(lines.cbegin(), lines.cend(), [&](const auto &l) { return l.first == key; })) {
            continue;
        }
        const QJsonObject line = lineOf(event);
        lines.append({key, line});
        bytes += bytesOf(line);
        fresh.append(event);
    }
    if (bytes.isEmpty()) {
        return fresh;
    }
    PrivateFiles::ensureFolder(folder());
    // Written, with a sync asked for, before the events enter m_pending: if this throws, they
    // remain unknown and the next poll takes them as new.
    PrivateFiles::append(path(), bytes, true);
    for (const auto &[key, line] : lines) {
        m_pending.insert(key, line);
    }
    return fresh;
}

void EventStore::markHandled(const Event &event)
{
    if (!isOpen()) {
        return;
    }
    const QString key = event.key();
    // Memory changes before the file does, so even if the write below fails the event counts as
    // handled for as long as the store stays open.
    m_pending.remove(key);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_handled.insert(key, now);
    QJsonObject line;
    line.insert(QStringLiteral("kind"), kHandled);
    line.insert(QStringLiteral("provider_id"), event.provider.id);
    line.insert(QStringLiteral("id"), event.id);
    line.insert(QStringLiteral("at"), now.toString(Qt::ISODateWithMs));
    try {
        // Not synced: should it be lost, the event is only taken again, and
        // the ledger keeps that from alerting or printing twice.
        PrivateFiles::append(path(), bytesOf(line), false);
    } catch (const std::exception &error) {
        QTextStream(stdout) << "Erro ao gravar eventos recebidos: " << error.what() << Qt::endl;
    }
}

bool EventStore::knows(const Event &event) const
{
    const QString key = event.key();
    return m_pending.contains(key) || m_handled.contains(key);
}
