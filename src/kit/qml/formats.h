#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The text helpers for QML: money, dates, phone and time typing. Dates come in as JS
// Dates (or QDate/QDateTime) and go out as JS Dates at local midnight; "none" is
// undefined.
class Formats : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Formats *create(QQmlEngine *, QJSEngine *);

    // "R$ 1234,56".
    Q_INVOKABLE QString money(qint64 cents) const;
    // Cents read from typed text, or undefined.
    Q_INVOKABLE QVariant parseMoney(const QString &text) const;
    // "R$ 1.234,50" from reais ("R$1.234,50" when compact).
    Q_INVOKABLE QString price(double reais, bool compact = false) const;

    // The money field: "R$ 1.234,56" for cents, and the text after an edit.
    Q_INVOKABLE QString moneyText(qint64 cents) const;
    Q_INVOKABLE QString moneyEdit(const QString &previous, const QString &edited) const;

    Q_INVOKABLE QString dateTime(const QVariant &moment) const;
    Q_INVOKABLE QString date(const QVariant &moment) const;
    Q_INVOKABLE QString time(const QVariant &moment) const;
    // Empty when neither end is given.
    Q_INVOKABLE QString period(const QVariant &start, const QVariant &end) const;
    // In the current theme; a binding should also read Theme.dark to follow a switch.
    Q_INVOKABLE QColor periodColor(const QVariant &start, const QVariant &end) const;

    Q_INVOKABLE QString phone(const QString &text) const;
    Q_INVOKABLE QString timeInput(const QString &text) const;
    // The date field: "12/03/2024" as typed, and the day it names (or undefined).
    Q_INVOKABLE QString dateInput(const QString &text) const;
    Q_INVOKABLE QVariant parseDate(const QString &text) const;

    // "3 / 7" for the third of seven (index from 0).
    Q_INVOKABLE QString counter(int index, int total) const;

    // Helpers shared with the other bridges.
    static std::optional<QDateTime> toDateTime(const QVariant &value);
    static std::optional<QDate> toDate(const QVariant &value);
    static QVariant fromDate(const QDate &date);

private:
    using QObject::QObject;
};
