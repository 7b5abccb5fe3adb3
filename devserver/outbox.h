#pragma once

#include <QJsonArray>
#include <QString>

class Database;

// The backend's e-mail, kept in the database instead of being sent: the
// control API reads it ("GET /dev/outbox").
namespace outbox {
void createSchema(Database &db);
void send(Database &db, const QString &email, const QString &subject, const QString &body,
          const QString &code = {});
// The messages to the address (every message without one), newest first.
QJsonArray list(Database &db, const QString &email);
} // namespace outbox
