#pragma once

#include <QByteArray>
#include <QString>

namespace security {
// Must run once before anything else here; false when libsodium cannot start.
bool initialise();

// Argon2id through libsodium's crypto_pwhash_str (salted, slow on purpose).
QString hashPassword(const QString &password);
bool verifyPassword(const QString &hash, const QString &password);

// 32 random bytes, written as 64 lower-case hex digits.
QString newToken();
// What the database keeps of a token: its BLAKE2b digest, so a copy of the file holds no usable token.
QString tokenDigest(const QString &token);

// Compares two secrets in time that does not depend on where they differ.
bool sameSecret(const QString &given, const QString &expected);

// A random code of n decimal digits (leading zeros kept).
QString digits(int n);
// n random characters taken from the given alphabet.
QString randomText(int n, const QString &alphabet);
int uniform(int upperBound); // 0 .. upperBound-1
} // namespace security
