#pragma once

#include <QString>

#include <optional>

// The toasts of one controller, shown through the process-wide UI port.
class AppToasts
{
public:
    void error(std::optional<QString> title = std::nullopt, std::optional<QString> description = std::nullopt,
               std::optional<QString> id = std::nullopt) const;
    void success(std::optional<QString> title = std::nullopt,
                 std::optional<QString> description = std::nullopt,
                 std::optional<QString> id = std::nullopt) const;
};
