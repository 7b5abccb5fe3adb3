#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The text holder of a code entry: digits only, up to `length`. A complete
// code is submitted 300 ms after its last digit, unless it changes in
// between; a code of exactly `length` digits on the clipboard is offered for
// pasting.
class CodeEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int length READ length WRITE setLength NOTIFY lengthChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The clipboard's code when it may be pasted, else empty.
    Q_PROPERTY(QString clipboardCode READ clipboardCode NOTIFY clipboardCodeChanged)

public:
    static constexpr int kSubmitDelayMs = 300;

    explicit CodeEntry(QObject *parent = nullptr);

    int length() const { return m_length; }
    void setLength(int length);
    QString text() const { return m_text; }
    // Keeps the digits, up to the length.
    void setText(const QString &text);
    QString clipboardCode() const { return m_clipboardCode; }
    bool submitPending() const { return m_submit.isActive(); }

    // Reads the clipboard again (on appearing, and when the desk comes back
    // to the foreground).
    Q_INVOKABLE void checkClipboard();
    // Puts the offered code in and hides the offer.
    Q_INVOKABLE void paste();
    Q_INVOKABLE void clear() { setText(QString()); }

    // What a clipboard text offers for an entry of that length: the trimmed
    // text when it is exactly that many digits, else nothing.
    static QString offerFor(const QString &clipboard, int length);

Q_SIGNALS:
    void lengthChanged();
    void textChanged();
    void clipboardCodeChanged();
    void submitted(const QString &code);

private:
    void setClipboardCode(const QString &code);

    int m_length = 6;
    QString m_text;
    QString m_clipboardCode;
    QTimer m_submit;
};
