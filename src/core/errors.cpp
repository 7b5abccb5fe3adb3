/*
 * Builds the exception types' texts and picks the text to show for a caught error. Each
 * constructor stores a UTF-8 copy, so what() can return a pointer that lives as long as the
 * exception.
 */
#include "core/errors.h"

// m_what is built from toString(), so m_title and m_message must stay declared before it.
CustomException::CustomException(QString title, QString message, std::optional<QString> code)
    : m_title(std::move(title)), m_message(std::move(message)), m_code(std::move(code)),
      m_what(toString().toUtf8())
{
}

QString CustomException::toString() const
{
    return m_title + QStringLiteral(": ") + m_message;
}

NetworkError::NetworkError(int code, QString text)
    : m_code(code), m_text(std::move(text)), m_what(m_text.toUtf8())
{
}

JsonParseError::JsonParseError(QString text) : m_text(std::move(text)), m_what(m_text.toUtf8()) {}

QString errorText(const std::exception &error)
{
    if (auto custom = dynamic_cast<const CustomException *>(&error)) {
        return custom->toString();
    }
    if (auto network = dynamic_cast<const NetworkError *>(&error)) {
        return network->toString();
    }
    if (auto parse = dynamic_cast<const JsonParseError *>(&error)) {
        return parse->toString();
    }
    return QString::fromUtf8(error.what());
}
