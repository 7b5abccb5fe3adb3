#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Field checks for QML: the message to show under the field, or an empty text when the
// value is accepted.
class Validators : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Validators *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QString email(const QString &text) const;
    Q_INVOKABLE QString minLength(const QString &text, int n) const;
    Q_INVOKABLE QString required(const QString &text) const;
    Q_INVOKABLE QString requiredInteger(const QString &text) const;
    Q_INVOKABLE QString requiredDecimal(const QString &text) const;
    // min and max are optional days (JS Dates or undefined).
    Q_INVOKABLE QString date(const QString &text, bool required, const QVariant &min = {},
                             const QVariant &max = {}) const;
    // The money field's check: only a required field is checked.
    Q_INVOKABLE QString money(const QString &text, bool required) const;
    // Whether a day may be picked between optional limits (the calendar dialog).
    Q_INVOKABLE bool dayAllowed(const QVariant &day, const QVariant &min, const QVariant &max) const;

private:
    using QObject::QObject;
};
