#pragma once

#include <QString>

// Applied to a phone field on every edit; the cursor then goes to the end.
namespace PhoneInputFormatter {

// Keeps at most 11 digits: "11" -> "11", "119876" -> "(11) 9876", "11987654321" -> "(11) 98765-4321".
QString format(const QString &text);

} // namespace PhoneInputFormatter
