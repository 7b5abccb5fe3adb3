#pragma once

#include <QString>

// Applied to a time field on every edit; the cursor then goes to the end.
namespace TimeInputFormatter {

// Keeps at most 4 digits: "9" -> "9", "123" -> "12:3", "2975" -> "23:59" (hours capped at 23,
// minutes at 59).
QString format(const QString &text);

} // namespace TimeInputFormatter
