#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The server's SQLite store. Every statement goes through exec() with bound values only.
class Database
{
public:
    explicit Database(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Runs a statement with positional "?" values; throws std::runtime_error on failure.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    qint64 insert(const QString &sql, const QVariantList &values = {});

    void transaction();
    void commit();

    // Removes every row, keeping the schema.
    void wipe();

private:
    void createSchema();
    QString m_connection;
};
