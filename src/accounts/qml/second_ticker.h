#pragma once

#include <QTimer>

#include <functional>

// A beat once a second while started; tests drive their own.
class SecondTicker
{
public:
    virtual ~SecondTicker() = default;
    virtual void start(std::function<void()> onTick) = 0;
    virtual void stop() = 0;
};

class QtSecondTicker final : public SecondTicker
{
public:
    void start(std::function<void()> onTick) override
    {
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, std::move(onTick));
        m_timer.start(1000);
    }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};
