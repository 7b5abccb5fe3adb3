/*
 * Checks field texts one at a time and answers with a Portuguese message or none. Emptiness is
 * tested before form, so an empty field gets the shared empty message rather than a format
 * complaint. The numeric checks fold unreadable text and zero into that same message. No state is
 * kept between calls beyond the compiled patterns.
 */
#include "kit/app_validator.h"

#include "kit/app_dates.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace AppValidator {

namespace {

QString emptyMessage()
{
    return QStringLiteral("⚠ Esse campo não pode estar vazio");
}

// The C locale goes first, so "1.234" reads as 1.234 and not as 1234. "1.234,5" fails there and
// the Brazilian locale reads it as 1234.5.
std::optional<double> readDecimal(const QString &text)
{
    bool ok = false;
    double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(text.trimmed(), &ok);
    // The conversion can succeed with an infinity or NaN, which must not count as a usable number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

Result email(const QString &text)
{
    // \w stays ASCII (no Unicode option), "-" is put last so it cannot read as a range, and
    // \z because "$" would also accept a trailing newline.
    static const QRegularExpression pattern(QStringLiteral("^[\\w.-]+@([\\w-]+\\.)+[\\w]+\\z"));
    if (text.isEmpty())
        return emptyMessage();
    if (!pattern.match(text).hasMatch())
        return QStringLiteral("Por favor, insira um endereço de e-mail válido.");
    return std::nullopt;
}

Validator minLength(int n)
{
    // `n` is captured by value, so the check stays valid after this call returns.
    return [n](const QString &text) { return minLength(text, n); };
}

Result minLength(const QString &text, int n)
{
    if (text.isEmpty())
        return emptyMessage();
    if (text.size() < n)
        return QStringLiteral("⚠ Por favor, digite pelo menos %1 caracteres.").arg(n);
    return std::nullopt;
}

Result required(const QString &text)
{
    if (text.isEmpty())
        return emptyMessage();
    return std::nullopt;
}

Result requiredInteger(const QString &text)
{
    bool ok = false;
    // A number too large for 64 bits also clears `ok` and ends in the empty message.
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value == 0)
        return emptyMessage();
    return std::nullopt;
}

Result requiredDecimal(const QString &text)
{
    // A text that is no number at all gets the same answer as an empty one: the field
    // holds nothing usable.
    const std::optional<double> value = readDecimal(text);
    if (!value || *value == 0)
        return emptyMessage();
    return std::nullopt;
}

Result date(const QString &text, bool required, std::optional<QDate> min, std::optional<QDate> max)
{
    // An optional empty field is accepted here, before `min` and `max` are looked at.
    if (text.isEmpty())
        return required ? Result(emptyMessage()) : std::nullopt;

    static const QRegularExpression shape(QStringLiteral("^([0-9]{2})/([0-9]{2})/([0-9]{4})\\z"));
    const QRegularExpressionMatch match = shape.match(text);
    const QDate day = match.hasMatch() ? QDate(match.captured(3).toInt(), match.captured(2).toInt(),
                                               match.captured(1).toInt())
                                       : QDate();
    // Covers both a wrong shape and an impossible day such as 31/02/2024.
    if (!day.isValid())
        return QStringLiteral("⚠ Data inválida");
    if (min && day < *min)
        return QStringLiteral("Não pode ser anterior a %1").arg(AppDates::dateToString(*min));
    if (max && day > *max)
        return QStringLiteral("Não pode ser após %1").arg(AppDates::dateToString(*max));
    return std::nullopt;
}

} // namespace AppValidator
