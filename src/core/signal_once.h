#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <memory>
#include <utility>

// Awaits the next emission of a signal and resumes the coroutine exactly
// once, from the event loop, whatever the sender does: further emissions
// before the coroutine ran are ignored, and a sender destroyed while waited
// for resumes it too. The signal is listened to from construction on, so an
// emission between building the awaiter and awaiting it counts:
//
//     auto finished = signalOnce(job, &Job::finished);
//     job->start(); // may finish at once
//     co_await finished;
//
// co_await answers whether the signal came (false: the sender is gone).
template<class Sender, class Signal> class SignalOnce
{
public:
    SignalOnce(Sender *sender, Signal signal)
    {
        if (!sender) {
            m_state->fired = true;
            return;
        }
        const std::shared_ptr<State> state = m_state;
        state->emitted = QObject::connect(
            sender, signal, sender, [state](auto &&...) { fire(state, true); }, Qt::DirectConnection);
        state->destroyed = QObject::connect(sender, &QObject::destroyed, [state] { fire(state, false); });
    }
    bool await_ready() const noexcept { return m_state->fired; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { m_state->waiting = waiting; }
    bool await_resume() const noexcept { return m_state->came; }

private:
    struct State
    {
        std::coroutine_handle<> waiting;
        QMetaObject::Connection emitted;
        QMetaObject::Connection destroyed;
        bool fired = false;
        bool came = false;
    };

    static void fire(const std::shared_ptr<State> &state, bool came)
    {
        if (state->fired) {
            return;
        }
        state->fired = true;
        state->came = came;
        QObject::disconnect(state->emitted);
        QObject::disconnect(state->destroyed);
        if (state->waiting) {
            QTimer::singleShot(0, [state] {
                if (const auto waiting = std::exchange(state->waiting, nullptr)) {
                    waiting.resume();
                }
            });
        }
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

template<class Sender, class Signal> SignalOnce<Sender, Signal> signalOnce(Sender *sender, Signal signal)
{
    return SignalOnce<Sender, Signal>(sender, signal);
}
