#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The date field's typing: digits only, with the slashes put in as the user types.
namespace DateEntry {

// At most 8 digits written as day/month/year: "1" -> "1", "123" -> "12/3", "12345" -> "12/34/5",
// "12032024" -> "12/03/2024".
QString format(const QString &text);

// The day a fully typed "dd/MM/yyyy" names; none for anything else (31/02/2024 included).
std::optional<QDate> parse(const QString &text);

} // namespace DateEntry
