#include "core/base_controller.h"

#include "core/unexpected_errors.h"

void BaseController::setLoading(bool loading)
{
    // Setting the same value again emits nothing.
    if (m_loading != loading) {
        m_loading = loading;
        Q_EMIT loadingChanged();
        Q_EMIT changed();
    }
}

void BaseController::begin(const CallOptions &options)
{
    if (options.markLoading) {
        setLoading(true);
    }
    if (options.overlay) {
        uiPort().openOverlay(*options.overlay);
    }
}

void BaseController::end(const CallOptions &options)
{
    if (options.overlay) {
        uiPort().closeOverlay();
    }
    if (options.markLoading) {
        setLoading(false);
    }
}

void BaseController::end(const QPointer<BaseController> &self, const CallOptions &options)
{
    if (self) {
        self->end(options);
    } else if (options.overlay) {
        uiPort().closeOverlay();
    }
}

void BaseController::showError(const std::exception &error) const
{
    if (auto custom = dynamic_cast<const CustomException *>(&error)) {
        toasts.error(custom->title(), custom->message());
    } else {
        toasts.error(std::nullopt, errorText(error));
    }
    // Every failure of a screen's operation ends here; one that no operation
    // raises on purpose also becomes a crash report.
    UnexpectedErrors::report(QString::fromLatin1(metaObject()->className()), error);
}

QCoro::Task<bool> BaseController::attempt(std::function<QCoro::Task<>()> call, CallOptions options)
{
    try {
        co_await perform<void>(std::move(call), std::move(options));
        co_return true;
    } catch (const std::exception &) {
        // perform() has already shown the error, so only the outcome is passed on.
        co_return false;
    }
}
