/*
 * Stores outgoing mail as rows of the outbox table and reads them back as JSON, newest first;
 * createSchema must have run on the database before the other two functions are used.
 */
#include "outbox.h"

#include "database.h"
#include "server_context.h"

#include <QJsonObject>
#include <QSqlQuery>

#include <cstdio>

namespace outbox {
void createSchema(Database &db)
{
    // NOCASE on email makes the comparison in list ignore ASCII letter case. AUTOINCREMENT never
    // reuses an id, so id order is the order of sending.
    db.exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS outbox (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        email TEXT NOT NULL COLLATE NOCASE,
        subject TEXT NOT NULL,
        body TEXT NOT NULL,
        code TEXT,
        created_at TEXT NOT NULL))"));
}

void send(Database &db, const QString &email, const QString &subject, const QString &body,
          const QString &code)
{
    // An empty code is stored as NULL, which list returns as JSON null and not as "".
    db.exec(
        QStringLiteral("INSERT INTO outbox (email, subject, body, code, created_at) VALUES (?, ?, ?, ?, ?)"),
        {email, subject, body, code.isEmpty() ? QVariant() : QVariant(code), isoNow()});
    std::printf("outbox: \"%s\" to %s\n", qPrintable(subject), qPrintable(email));
    // Piped output is usually block-buffered, so without the flush the line could appear much
    // later.
    std::fflush(stdout);
}

QJsonArray list(Database &db, const QString &email)
{
    // Sorting by id keeps the order even when two messages share a created_at.
    QSqlQuery rows =
        email.isEmpty()
            ? db.exec(QStringLiteral(
                  "SELECT id, email, subject, body, code, created_at FROM outbox ORDER BY id DESC"))
            : db.exec(QStringLiteral("SELECT id, email, subject, body, code, created_at FROM outbox "
                                     "WHERE email = ? ORDER BY id DESC"),
                      {email});
    QJsonArray messages;
    while (rows.next())
        messages.append(QJsonObject{
            {QStringLiteral("id"), rows.value(0).toLongLong()},
            {QStringLiteral("email"), rows.value(1).toString()},
            {QStringLiteral("subject"), rows.value(2).toString()},
            {QStringLiteral("body"), rows.value(3).toString()},
            {QStringLiteral("code"),
             rows.value(4).isNull() ? QJsonValue() : QJsonValue(rows.value(4).toString())},
            {QStringLiteral("created_at"), rows.value(5).toString()},
        });
    return messages;
}
} // namespace outbox
