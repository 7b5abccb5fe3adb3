/*
 * Lets QML fields run the kit's checks. The message methods forward to AppValidator or MoneyEntry
 * and pass the optional result through shown(), which makes an absent message an empty text.
 * dayAllowed() compares days itself.
 */
#include "kit/qml/validators.h"

#include "kit/app_validator.h"
#include "kit/money_entry.h"
#include "kit/qml/formats.h"

#include <QQmlEngine>

Validators *Validators::create(QQmlEngine *engine, QJSEngine *)
{
    // One object per engine, parented to it; there is no state to share between engines.
    return new Validators(engine);
}

namespace {
QString shown(const AppValidator::Result &result)
{
    return result.value_or(QString());
}
} // namespace

QString Validators::email(const QString &text) const
{
    return shown(AppValidator::email(text));
}

QString Validators::minLength(const QString &text, int n) const
{
    return shown(AppValidator::minLength(text, n));
}

QString Validators::required(const QString &text) const
{
    return shown(AppValidator::required(text));
}

QString Validators::requiredInteger(const QString &text) const
{
    return shown(AppValidator::requiredInteger(text));
}

QString Validators::requiredDecimal(const QString &text) const
{
    return shown(AppValidator::requiredDecimal(text));
}

QString Validators::date(const QString &text, bool required, const QVariant &min, const QVariant &max) const
{
    return shown(AppValidator::date(text, required, Formats::toDate(min), Formats::toDate(max)));
}

QString Validators::money(const QString &text, bool required) const
{
    // An optional field is accepted whatever it holds.
    return required ? shown(MoneyEntry::required(text)) : QString();
}

bool Validators::dayAllowed(const QVariant &day, const QVariant &min, const QVariant &max) const
{
    const auto d = Formats::toDate(day);
    // A value that gives no day is refused even without limits.
    if (!d)
        return false;
    const auto lo = Formats::toDate(min);
    const auto hi = Formats::toDate(max);
    // Both limits are inclusive and a missing one leaves its side open: with min 10 May and no
    // max, 10 May passes and 9 May does not.
    return (!lo || *d >= *lo) && (!hi || *d <= *hi);
}
