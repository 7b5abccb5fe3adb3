/*
 * Packs a controller's error and success texts into a Toast of the matching kind and passes it to
 * the UI port, looked up at the time of the call.
 */
#include "core/app_toasts.h"

#include "core/ui_port.h"

void AppToasts::error(std::optional<QString> title, std::optional<QString> description,
                      std::optional<QString> id) const
{
    uiPort().showToast({Toast::Kind::Error, std::move(title), std::move(description), std::move(id)});
}

void AppToasts::success(std::optional<QString> title, std::optional<QString> description,
                        std::optional<QString> id) const
{
    uiPort().showToast({Toast::Kind::Success, std::move(title), std::move(description), std::move(id)});
}
