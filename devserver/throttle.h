#pragma once

#include <QHash>
#include <QString>

#include <deque>

// Counts events per key over a sliding window, in memory. A key that reached its limit stays
// refused until its oldest counted event leaves the window.
class Throttle
{
public:
    // Seconds until the key may try again, or 0 when it may now.
    int retryAfter(const QString &key, int limit, int windowSeconds);
    void count(const QString &key);
    void clear(const QString &key) { m_events.remove(key); }
    void clearAll() { m_events.clear(); }

private:
    void forgetOlderThan(std::deque<qint64> &events, qint64 windowMs, qint64 now) const;
    QHash<QString, std::deque<qint64>> m_events; // key -> times in ms, oldest first
};
