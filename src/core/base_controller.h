#pragma once

#include "core/app_toasts.h"
#include "core/errors.h"
#include "core/ui_port.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <type_traits>

struct ControllerCallOptions
{
    std::optional<QString> overlay;      // waiting overlay text
    std::optional<QString> successTitle; // success toast, where the operation has one
    bool markLoading = false;
};

// The base of every screen controller: one way to wrap a service call in the
// loading mark, the waiting overlay and the toasts.
class BaseController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    using QObject::QObject;

    bool loading() const { return m_loading; }

    using CallOptions = ControllerCallOptions;

    // Shows a failure as an error toast: a CustomException with its title and
    // message, anything else with no title and its text form.
    void showError(const std::exception &error) const;

Q_SIGNALS:
    void loadingChanged();
    // The controller's state changed; screens rebuild from it.
    void changed();

protected:
    void setLoading(bool loading);

    // Runs the call inside the pattern and passes a failure on after showing it.
    // The call should be a plain lambda that returns a coroutine's task, its
    // arguments copied into the coroutine's parameters; keep it and the
    // options in named variables and move them in. GCC 12 destroys a
    // std::function temporary built inside a co_await expression twice, and
    // a coroutine lambda keeps referring to its captures.
    template<class T> QCoro::Task<T> perform(std::function<QCoro::Task<T>()> call, CallOptions options = {});

    // Same, but a failure gives none (or false for calls without a result).
    template<class T>
    QCoro::Task<std::optional<T>> attempt(std::function<QCoro::Task<T>()> call, CallOptions options = {});
    QCoro::Task<bool> attempt(std::function<QCoro::Task<>()> call, CallOptions options = {});

    AppToasts toasts;

private:
    void begin(const CallOptions &options);
    void end(const CallOptions &options);
    // The end of a call whose controller may be gone (dropped at sign-out
    // while it waited): the overlay still closes, nothing else is touched.
    static void end(const QPointer<BaseController> &self, const CallOptions &options);

    bool m_loading = false;
};

template<class T>
QCoro::Task<T> BaseController::perform(std::function<QCoro::Task<T>()> call, CallOptions options)
{
    const QPointer<BaseController> self(this);
    begin(options);
    try {
        if constexpr (std::is_void_v<T>) {
            co_await call();
            end(self, options);
            if (self && options.successTitle) {
                self->toasts.success(options.successTitle);
            }
        } else {
            T result = co_await call();
            end(self, options);
            if (self && options.successTitle) {
                self->toasts.success(options.successTitle);
            }
            co_return result;
        }
    } catch (const std::exception &error) {
        end(self, options);
        if (self) {
            self->showError(error);
        }
        throw;
    }
}

template<class T>
QCoro::Task<std::optional<T>> BaseController::attempt(std::function<QCoro::Task<T>()> call,
                                                      CallOptions options)
{
    try {
        co_return co_await perform<T>(std::move(call), std::move(options));
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}
