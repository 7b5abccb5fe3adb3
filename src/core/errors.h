#pragma once

#include <QString>

#include <exception>
#include <optional>

// The one error type a failed backend or marketplace operation raises. Its
// message is what the user reads; the code is machine-readable where an
// operation asks for it.
class CustomException : public std::exception
{
public:
    static inline const QString kDefaultTitle =
        QStringLiteral("Ocorreu um erro ao processar sua solicitação");
    static inline const QString kDefaultMessage = QStringLiteral(
        "Por favor, tente novamente ou entre em contato com o suporte se o problema persistir.");

    CustomException(QString title, QString message, std::optional<QString> code = std::nullopt);

    const QString &title() const { return m_title; }
    const QString &message() const { return m_message; }
    const std::optional<QString> &code() const { return m_code; }

    // "{title}: {message}"
    QString toString() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_title;
    QString m_message;
    std::optional<QString> m_code;
    QByteArray m_what;
};

// The transport failed before any HTTP status arrived (no network, name
// resolution, TLS, connection refused).
class NetworkError : public std::exception
{
public:
    NetworkError(int code, QString text);

    int code() const { return m_code; }
    const QString &text() const { return m_text; }
    QString toString() const { return m_text; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_code;
    QString m_text;
    QByteArray m_what;
};

// A JSON document broke a required key or type.
class JsonParseError : public std::exception
{
public:
    explicit JsonParseError(QString text);

    const QString &text() const { return m_text; }
    QString toString() const { return m_text; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_text;
    QByteArray m_what;
};

// The text is not JSON at all (as opposed to a document that breaks a key).
class JsonSyntaxError : public JsonParseError
{
public:
    using JsonParseError::JsonParseError;
};

// The user-facing text of any error: a CustomException's text form, the
// transport's message, or what() of anything else.
QString errorText(const std::exception &error);
