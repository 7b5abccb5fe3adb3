#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// Field checks: none when the value is accepted, else the message shown under the field.
namespace AppValidator {

using Result = std::optional<QString>;
using Validator = std::function<Result(const QString &)>;

Result email(const QString &text);
Validator minLength(int n);
Result minLength(const QString &text, int n);

Result required(const QString &text);
// Accepts a text that reads as a whole number other than 0.
Result requiredInteger(const QString &text);
// Accepts a text that reads as a finite number other than 0, with "," or "." as the
// decimal separator ("12,5", "12.5", "1.234,5").
Result requiredDecimal(const QString &text);

// "dd/MM/yyyy" naming an existing day within [min, max].
Result date(const QString &text, bool required, std::optional<QDate> min = std::nullopt,
            std::optional<QDate> max = std::nullopt);

} // namespace AppValidator
