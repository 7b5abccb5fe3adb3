/*
 * Makes and checks realtime tokens in JWT form: header, claims and signature, each base64url text,
 * joined by dots. issue() signs the encoded header and claims, and verify() recomputes the same
 * signature() over the received text before it reads any claim. Both directions therefore depend
 * on the same secret and on the same issuer text. A token that fails any check gives an empty
 * result with no reason attached.
 */
#include "realtime_token.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sodium.h>

namespace {
// JWT parts carry no trailing '='. This is used for encoding only; the decoders name their own
// flags.
constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
const QString issuer = QStringLiteral("quintova-devserver");

QByteArray encodePart(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(base64url);
}

std::optional<QJsonObject> decodePart(const QByteArray &part)
{
    // With AbortOnBase64DecodingErrors a foreign character makes the result false; without the
    // flag Qt would skip it and decode the rest.
    const auto decoded = QByteArray::fromBase64Encoding(part, QByteArray::Base64UrlEncoding |
                                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // Text that fails to parse gives a null document, so the isObject() test covers broken JSON as
    // well as arrays.
    const QJsonDocument document = QJsonDocument::fromJson(*decoded);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}
} // namespace

RealtimeTokens::RealtimeTokens(QByteArray secret, int lifetimeSeconds)
    : m_secret(std::move(secret)), m_lifetimeSeconds(lifetimeSeconds)
{
}

QString RealtimeTokens::ordersChannel(qint64 userId)
{
    return QStringLiteral("orders-%1").arg(userId);
}

QByteArray RealtimeTokens::signature(const QByteArray &signedPart) const
{
    // The final step writes all 32 bytes, so the buffer needs no initial value. The
    // init/update/final form accepts a key of any length, while the one-shot call expects exactly
    // 32 bytes.
    QByteArray mac(crypto_auth_hmacsha256_BYTES, Qt::Uninitialized);
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char *>(m_secret.constData()),
                                static_cast<size_t>(m_secret.size()));
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char *>(signedPart.constData()),
                                  static_cast<unsigned long long>(signedPart.size()));
    crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char *>(mac.data()));
    return mac;
}

RealtimeTokens::Issued RealtimeTokens::issue(qint64 userId, const QStringList &channels) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime expiresAt = now.addSecs(m_lifetimeSeconds);
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("HS256")},
                             {QStringLiteral("typ"), QStringLiteral("JWT")}};
    const QJsonObject claims{{QStringLiteral("iss"), issuer},
                             {QStringLiteral("sub"), QString::number(userId)},
                             {QStringLiteral("role"), QStringLiteral("authenticated")},
                             {QStringLiteral("iat"), now.toSecsSinceEpoch()},
                             {QStringLiteral("exp"), expiresAt.toSecsSinceEpoch()},
                             {QStringLiteral("channels"), QJsonArray::fromStringList(channels)}};
    const QByteArray signedPart = encodePart(header) + '.' + encodePart(claims);
    const QByteArray token = signedPart + '.' + signature(signedPart).toBase64(base64url);
    // Rebuilt from whole seconds so that the caller sees the same moment as exp: an end at
    // 12:00:00.750 is reported as 12:00:00.
    return {QString::fromLatin1(token), QDateTime::fromSecsSinceEpoch(expiresAt.toSecsSinceEpoch(), Qt::UTC),
            channels};
}

std::optional<RealtimeTokens::Claims> RealtimeTokens::verify(const QString &token) const
{
    const QByteArray text = token.toLatin1();
    const QList<QByteArray> parts = text.split('.');
    if (token.size() > 4096 || parts.size() != 3)
        return std::nullopt;
    const auto given = QByteArray::fromBase64Encoding(parts[2], QByteArray::Base64UrlEncoding |
                                                                    QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray expected = signature(parts[0] + '.' + parts[1]);
    // The sizes must match first, because sodium_memcmp reads expected.size() bytes from both
    // buffers. It compares in constant time.
    if (!given || given.decoded.size() != expected.size() ||
        sodium_memcmp(given.decoded.constData(), expected.constData(),
                      static_cast<size_t>(expected.size())) != 0)
        return std::nullopt;
    // Only after the signature holds: the header must name the one algorithm this server signs with.
    const auto header = decodePart(parts[0]);
    const auto claims = decodePart(parts[1]);
    if (!header || !claims || header->value(QStringLiteral("alg")).toString() != QLatin1String("HS256") ||
        claims->value(QStringLiteral("iss")).toString() != issuer)
        return std::nullopt;
    const QJsonValue exp = claims->value(QStringLiteral("exp"));
    bool numeric = false;
    // sub must be JSON text: a JSON number gives an empty string here, which fails the conversion.
    const qint64 userId = claims->value(QStringLiteral("sub")).toString().toLongLong(&numeric);
    if (!exp.isDouble() || !numeric || userId <= 0)
        return std::nullopt;
    Claims result;
    result.userId = userId;
    result.expiresAt = QDateTime::fromSecsSinceEpoch(exp.toInteger(), Qt::UTC);
    // The second named by exp is already too late: with exp 1000, a check at 1000.0 is refused.
    if (result.expiresAt <= QDateTime::currentDateTimeUtc())
        return std::nullopt;
    // A missing or non-array claim gives an empty list, so the token still verifies but names no
    // channel.
    for (const QJsonValue &channel : claims->value(QStringLiteral("channels")).toArray())
        result.channels << channel.toString();
    return result;
}
