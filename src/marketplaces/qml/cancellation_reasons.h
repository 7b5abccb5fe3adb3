#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

// What the shop offers instead of a cancellation, as the alternative's dialog answers it:
// a value (a refund, a voucher) or extra time with the reason of the delay.
struct AlternativeOffer
{
    Q_GADGET
    QML_VALUE_TYPE(alternativeOffer)
    Q_PROPERTY(bool extraTime MEMBER extraTime)
    Q_PROPERTY(qint64 amountCents MEMBER amountCents)
    Q_PROPERTY(qint64 minutes MEMBER minutes)
    Q_PROPERTY(QString reasonCode MEMBER reasonCode)

public:
    bool extraTime = false;
    qint64 amountCents = 0;
    qint64 minutes = 0;
    QString reasonCode;

    // The metadata iFood takes: {"amount": {"value": "1234", "currency": "BRL"}} for a
    // value, {"additionalTimeInMinutes": 20, "additionalTimeReason": code} for time.
    QJsonObject metadata() const;
    bool operator==(const AlternativeOffer &) const = default;
};

// The reasons and checks shared by the cancellation dialogs and the dispute answers.
namespace CancellationReasons {

// The reason codes the desk knows, in the order the drop-downs list them.
const QStringList &knownCodes();
// "Alta demanda na loja." for "HIGH_STORE_DEMAND"; empty for an unknown code.
QString label(const QString &code);
// The known codes that appear in `allowed`, in the table's order; unknown codes are left out.
QStringList offered(const QStringList &allowed);

// A typed reason: "Campo obrigatório" when empty, "Digite pelo menos 5 caracteres" when shorter.
std::optional<QString> checkText(const QString &text);
// A money alternative's value: "Campo obrigatório" when nothing readable was typed,
// "Valor máximo excedido" above the maximum (when there is one).
std::optional<QString> checkAmount(std::optional<qint64> cents, std::optional<qint64> maxCents);

// An offer of a value, and one of extra time.
AlternativeOffer amountOffer(qint64 cents);
AlternativeOffer timeOffer(qint64 minutes, const QString &reasonCode);

// Whether a listed text matches what was typed in the search field: every typed word
// appears in it, ignoring case and accents.
bool matchesSearch(const QString &text, const QString &query);

} // namespace CancellationReasons

// The same helpers for the dialogs' QML.
class CancellationTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static CancellationTexts *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QString label(const QString &code) const;
    Q_INVOKABLE QStringList offered(const QStringList &allowed) const;
    Q_INVOKABLE QString checkText(const QString &text) const;
    // `cents` and `maxCents` may be undefined.
    Q_INVOKABLE QString checkAmount(const QVariant &cents, const QVariant &maxCents) const;
    Q_INVOKABLE AlternativeOffer amountOffer(qint64 cents) const;
    Q_INVOKABLE AlternativeOffer timeOffer(qint64 minutes, const QString &reasonCode) const;
    Q_INVOKABLE bool matchesSearch(const QString &text, const QString &query) const;
    // "R$ 25,00" for 2500 cents.
    Q_INVOKABLE QString money(qint64 cents) const;

private:
    using QObject::QObject;
};
