/*
 * Wraps libsodium for password hashes, random tokens and codes, and constant-time comparison,
 * passing text in and out as QString. Passwords get a slow salted hash that only verifyPassword
 * can check, while tokens get a plain digest that the same input always reproduces. sameSecret
 * builds on that digest, and the code generators draw each character through uniform.
 */
#include "security.h"

#include <sodium.h>

namespace security {
bool initialise()
{
    // sodium_init gives 1 when it has already run, so a repeated call still succeeds; only -1 is
    // failure.
    return sodium_init() >= 0;
}

QString hashPassword(const QString &password)
{
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        qFatal("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

// The salt and cost limits are read from the stored text itself, so hashes made with other limits
// still verify.
bool verifyPassword(const QString &hash, const QString &password)
{
    const QByteArray stored = hash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

QString newToken()
{
    QByteArray bytes(32, Qt::Uninitialized);
    randombytes_buf(bytes.data(), static_cast<size_t>(bytes.size()));
    return QString::fromLatin1(bytes.toHex());
}

QString tokenDigest(const QString &token)
{
    const QByteArray utf8 = token.toUtf8();
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(digest.data()), static_cast<size_t>(digest.size()),
                       reinterpret_cast<const unsigned char *>(utf8.constData()),
                       static_cast<unsigned long long>(utf8.size()), nullptr, 0);
    return QString::fromLatin1(digest.toHex());
}

// An empty expected secret matches nothing, not even an empty given one.
bool sameSecret(const QString &given, const QString &expected)
{
    // Digests of equal length, so that neither the length nor the first difference shows in the time.
    const QString a = tokenDigest(given);
    const QString b = tokenDigest(expected);
    return !expected.isEmpty() &&
           sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size()) * sizeof(QChar)) == 0;
}

// randombytes_uniform avoids the bias a plain modulo would give. upperBound must be positive: a
// negative one becomes a huge unsigned limit.
int uniform(int upperBound)
{
    return static_cast<int>(randombytes_uniform(static_cast<uint32_t>(upperBound)));
}

QString digits(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out.append(QChar(u'0' + uniform(10)));
    return out;
}

// The alphabet must not be empty, since at(0) would then be out of range.
QString randomText(int n, const QString &alphabet)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out.append(alphabet.at(uniform(static_cast<int>(alphabet.size()))));
    return out;
}
} // namespace security
