/*
 * Keeps a fixed table of cancellation reason codes with their Portuguese labels, checks what is
 * typed in the dialogs, and builds the alternative offers that are turned into JSON metadata. The
 * functions in the CancellationReasons namespace do the work, and the CancellationTexts singleton
 * forwards to them for QML. On the way it adapts types: a missing error becomes an empty string,
 * and an undefined number becomes an empty optional. No call depends on an earlier one, since the
 * only shared data is the constant table and the code list derived from it.
 */
#include "cancellation_reasons.h"

#include "kit/app_prices.h"

#include <QQmlEngine>

QJsonObject AlternativeOffer::metadata() const
{
    // The flag alone decides which fields are read, so an amount left in a time offer is ignored,
    // and so are minutes left in a value offer.
    if (extraTime) {
        return QJsonObject{{QStringLiteral("additionalTimeInMinutes"), minutes},
                           {QStringLiteral("additionalTimeReason"), reasonCode}};
    }
    // The cents are sent as digit text and are not divided: 1234 goes out as "1234", not "12.34".
    // The minutes above go out as a JSON number.
    const QJsonObject amount{{QStringLiteral("value"), QString::number(amountCents)},
                             {QStringLiteral("currency"), QStringLiteral("BRL")}};
    return QJsonObject{{QStringLiteral("amount"), amount}};
}

namespace {

struct Reason
{
    const char *code;
    const char *label;
};

// The order of the rows is the order of knownCodes() and offered(). Codes are read as Latin-1 and
// labels as UTF-8, so accents belong in labels only.
const Reason kReasons[] = {
    {"HIGH_STORE_DEMAND", "Alta demanda na loja."},
    {"STORE_SYSTEM_ISSUES", "Problemas de sistema na loja."},
    {"LACK_OF_DRIVERS", "Falta de entregadores."},
    {"OPERATIONAL_ISSUES", "Problemas operacionais."},
    {"ORDER_OUT_FOR_DELIVERY", "Pedido saiu para entrega."},
    {"DRIVER_IS_ALREADY_AT_THE_ADDRESS", "Entregador já está no endereço."},
    {"OTHER_REASONS", "Outros motivos."},
};

// Lower case without diacritics, so that "acucar" finds "Açúcar".
QString folded(const QString &text)
{
    // Form D splits "ç" into "c" and a combining cedilla, and the loop then drops the mark.
    // Without this step the accented letter would be one character and would stay.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain.toCaseFolded();
}

std::optional<qint64> centsOf(const QVariant &value)
{
    // A missing value has to stay distinct from 0, because checkAmount refuses the first as a
    // required field and lets the second through.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 cents = value.toLongLong(&ok);
    return ok ? std::optional(cents) : std::nullopt;
}

} // namespace

namespace CancellationReasons {

const QStringList &knownCodes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList codes = [] {
        QStringList all;
        for (const Reason &reason : kReasons)
            all.append(QString::fromLatin1(reason.code));
        return all;
    }();
    return codes;
}

QString label(const QString &code)
{
    for (const Reason &reason : kReasons) {
        if (code == QLatin1String(reason.code))
            return QString::fromUtf8(reason.label);
    }
    return {};
}

QStringList offered(const QStringList &allowed)
{
    QStringList result;
    // Walking the known codes instead of `allowed` gives the table's order and drops duplicates:
    // OTHER_REASONS, LACK_OF_DRIVERS, LACK_OF_DRIVERS comes back as LACK_OF_DRIVERS,
    // OTHER_REASONS.
    for (const QString &code : knownCodes()) {
        if (allowed.contains(code))
            result.append(code);
    }
    return result;
}

std::optional<QString> checkText(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Campo obrigatório");
    if (text.size() < 5)
        return QStringLiteral("Digite pelo menos 5 caracteres");
    return std::nullopt;
}

std::optional<QString> checkAmount(std::optional<qint64> cents, std::optional<qint64> maxCents)
{
    if (!cents)
        return QStringLiteral("Campo obrigatório");
    // The maximum itself is accepted: with a limit of 2500, 2500 passes and 2501 is refused.
    // Without a limit this check is skipped.
    if (maxCents && *cents > *maxCents)
        return QStringLiteral("Valor máximo excedido");
    return std::nullopt;
}

AlternativeOffer amountOffer(qint64 cents)
{
    AlternativeOffer offer;
    offer.amountCents = cents;
    return offer;
}

AlternativeOffer timeOffer(qint64 minutes, const QString &reasonCode)
{
    AlternativeOffer offer;
    offer.extraTime = true;
    offer.minutes = minutes;
    offer.reasonCode = reasonCode;
    return offer;
}

bool matchesSearch(const QString &text, const QString &query)
{
    const QString haystack = folded(text);
    // The query is folded like the text, and word order does not matter: "loja ALTA" finds "Alta
    // demanda na loja.". A blank query yields no words and so matches everything.
    const QStringList words = folded(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (!haystack.contains(word))
            return false;
    }
    return true;
}

} // namespace CancellationReasons

CancellationTexts *CancellationTexts::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine becomes the parent, so the singleton is destroyed with it.
    return new CancellationTexts(engine);
}

QString CancellationTexts::label(const QString &code) const
{
    return CancellationReasons::label(code);
}

QStringList CancellationTexts::offered(const QStringList &allowed) const
{
    return CancellationReasons::offered(allowed);
}

QString CancellationTexts::checkText(const QString &text) const
{
    return CancellationReasons::checkText(text).value_or(QString());
}

QString CancellationTexts::checkAmount(const QVariant &cents, const QVariant &maxCents) const
{
    return CancellationReasons::checkAmount(centsOf(cents), centsOf(maxCents)).value_or(QString());
}

AlternativeOffer CancellationTexts::amountOffer(qint64 cents) const
{
    return CancellationReasons::amountOffer(cents);
}

AlternativeOffer CancellationTexts::timeOffer(qint64 minutes, const QString &reasonCode) const
{
    return CancellationReasons::timeOffer(minutes, reasonCode);
}

bool CancellationTexts::matchesSearch(const QString &text, const QString &query) const
{
    return CancellationReasons::matchesSearch(text, query);
}

QString CancellationTexts::money(qint64 cents) const
{
    // Dividing by 100.0 keeps the cents: 2550 gives 25.5, where an integer division would give 25.
    return AppPrices::doubleToString(cents / 100.0);
}
