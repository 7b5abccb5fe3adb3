#include "throttle.h"

#include <QDateTime>

#include <algorithm>

void Throttle::forgetOlderThan(std::deque<qint64> &events, qint64 windowMs, qint64 now) const
{
    while (!events.empty() && events.front() <= now - windowMs)
        events.pop_front();
}

int Throttle::retryAfter(const QString &key, int limit, int windowSeconds)
{
    const auto found = m_events.find(key);
    if (found == m_events.end())
        return 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 windowMs = qint64(windowSeconds) * 1000;
    forgetOlderThan(*found, windowMs, now);
    if (found->empty()) {
        m_events.erase(found);
        return 0;
    }
    if (static_cast<qsizetype>(found->size()) < limit)
        return 0;
    // The event that has to leave the window before one more fits.
    const qint64 blocking = (*found)[found->size() - static_cast<size_t>(limit)];
    return static_cast<int>(std::max<qint64>(1, (blocking + windowMs - now + 999) / 1000));
}

void Throttle::count(const QString &key)
{
    auto &events = m_events[key];
    events.push_back(QDateTime::currentMSecsSinceEpoch());
    // A key never needs more than this many events to decide.
    while (events.size() > 1000)
        events.pop_front();
    // Many keys (a spray of addresses): drop those quiet for longer than any window used here.
    if (m_events.size() > 10000) {
        const qint64 quietSince = QDateTime::currentMSecsSinceEpoch() - qint64(24) * 3600 * 1000;
        m_events.removeIf([quietSince](const auto &entry) { return entry.value().back() < quietSince; });
    }
}
