/*
 * Filters what is typed or pasted down to a code and announces it once it has stayed complete for
 * the delay. Typing, pasting and clearing all go through setText, which starts or stops the
 * single-shot timer and withdraws a clipboard offer that the text already matches.
 */
#include "code_entry.h"

#include <QClipboard>
#include <QGuiApplication>

CodeEntry::CodeEntry(QObject *parent) : QObject(parent)
{
    m_submit.setSingleShot(true);
    m_submit.setInterval(kSubmitDelayMs);
    connect(&m_submit, &QTimer::timeout, this, [this] { Q_EMIT submitted(m_text); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            checkClipboard();
        }
    });
}

void CodeEntry::setLength(int length)
{
    if (length > 0 && length != m_length) {
        m_length = length;
        Q_EMIT lengthChanged();
        // Filters the current text again: with "123456" entered, a new length of 4 leaves "1234",
        // which counts as complete and starts the delay.
        setText(m_text);
    }
}

void CodeEntry::setText(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < m_length) {
            digits.append(c);
        }
    }
    // Leaves before touching the timer, so setting the same text again neither restarts the delay
    // nor submits a second time.
    if (digits == m_text) {
        return;
    }
    m_text = digits;
    // A new completion waits its own 300 ms; anything short of it cancels.
    if (m_text.size() == m_length) {
        m_submit.start();
    } else {
        m_submit.stop();
    }
    if (m_text == m_clipboardCode) {
        setClipboardCode(QString());
    }
    Q_EMIT textChanged();
}

QString CodeEntry::offerFor(const QString &clipboard, int length)
{
    const QString trimmed = clipboard.trimmed();
    if (trimmed.size() != length) {
        return {};
    }
    for (QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return {};
        }
    }
    return trimmed;
}

void CodeEntry::checkClipboard()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QString offer = clipboard ? offerFor(clipboard->text(), m_length) : QString();
    // A code that is already in the entry is not offered again.
    setClipboardCode(offer == m_text ? QString() : offer);
}

void CodeEntry::paste()
{
    // The copy is needed because the next step empties m_clipboardCode.
    const QString code = m_clipboardCode;
    if (code.isEmpty()) {
        return;
    }
    setClipboardCode(QString());
    setText(code);
}

void CodeEntry::setClipboardCode(const QString &code)
{
    if (code != m_clipboardCode) {
        m_clipboardCode = code;
        Q_EMIT clipboardCodeChanged();
    }
}
