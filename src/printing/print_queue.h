#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class SystemPrinting;

// Opens once, when the job it belongs to has ended.
class PrintQueueGate : public QObject
{
    Q_OBJECT

public:
    bool isOpen() const { return m_open; }
    void open();

Q_SIGNALS:
    void opened();

private:
    bool m_open = false;
};

// The process's jobs leave one at a time, in the order they were queued. A
// job that fails or runs past its limit ends all the same, so the next one
// always starts.
class PrintQueue
{
public:
    enum class Outcome
    {
        printed,
        refused, // the printer said no, or the print server failed
        timedOut
    };

    explicit PrintQueue(std::chrono::milliseconds limit = std::chrono::seconds(45)) : m_limit(limit) {}

    void setLimit(std::chrono::milliseconds limit) { m_limit = limit; }

    // Waits for every earlier job, then sends this one and waits for its
    // answer, at most the limit.
    QCoro::Task<Outcome> run(SystemPrinting *system, QString url, QByteArray pdf, QString jobName);

    // Whether a job is queued or being sent.
    bool busy() const { return m_tail && !m_tail->isOpen(); }

private:
    std::chrono::milliseconds m_limit;
    std::shared_ptr<PrintQueueGate> m_tail;
};
