/*
 * Wraps one SQLite connection behind a small set of calls that turn failed statements into
 * exceptions. Opening a Database creates the tables its schema lists, and later statements find
 * the connection again by its stored name instead of through a kept handle. scalar(), insert(),
 * createSchema() and wipe() are all built on exec(), so they share its binding and error handling.
 * A transaction covers whatever runs on the same object between transaction() and commit().
 */
#include "database.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

#include <stdexcept>

namespace {
// Run from top to bottom at every start, one statement per entry because the SQLite driver
// prepares a single statement at a time. The orders index must come after its table. IF NOT EXISTS
// leaves an existing table untouched, so a column added here does not reach a database file that
// already has that table. NOCASE on the email columns makes addresses that differ only in ASCII
// case count as the same key.
const char *const schema[] = {
    R"(CREATE TABLE IF NOT EXISTS users (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT NOT NULL,
        email TEXT NOT NULL UNIQUE COLLATE NOCASE,
        password_hash TEXT NOT NULL,
        role TEXT NOT NULL,
        shop_id INTEGER,
        role_id INTEGER,
        device_token TEXT,
        entregas_token TEXT,
        created_at TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS roles (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL,
        name TEXT NOT NULL,
        permissions TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS api_tokens (
        token_hash TEXT PRIMARY KEY,
        user_id INTEGER NOT NULL,
        kind TEXT NOT NULL,
        expires_at TEXT,
        revoked INTEGER NOT NULL DEFAULT 0,
        created_at TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS password_codes (
        email TEXT PRIMARY KEY COLLATE NOCASE,
        code TEXT NOT NULL,
        expires_at TEXT NOT NULL,
        attempts INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS stores (
        shop_id INTEGER PRIMARY KEY,
        name TEXT NOT NULL,
        hours TEXT NOT NULL,
        paused INTEGER NOT NULL DEFAULT 0,
        paused_until TEXT,
        open_until TEXT))",
    R"(CREATE TABLE IF NOT EXISTS providers (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL,
        provider TEXT NOT NULL,
        status TEXT NOT NULL,
        token TEXT,
        token_expires_at TEXT,
        refresh_token TEXT,
        auth_data TEXT NOT NULL DEFAULT '{}',
        secret TEXT,
        created_at TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS customers (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL,
        provider_id INTEGER,
        provider_customer_id TEXT,
        name TEXT NOT NULL,
        phone TEXT,
        phone_localizer TEXT,
        document TEXT,
        data TEXT))",
    R"(CREATE TABLE IF NOT EXISTS orders (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL,
        provider_id INTEGER,
        customer_id INTEGER,
        display_id TEXT NOT NULL,
        provider_order_id TEXT,
        status TEXT NOT NULL,
        cancellation_reason TEXT,
        document TEXT NOT NULL,
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL))",
    "CREATE INDEX IF NOT EXISTS orders_shop ON orders(shop_id, created_at)",
    R"(CREATE TABLE IF NOT EXISTS balcao_links (
        token_hash TEXT PRIMARY KEY,
        shop_id INTEGER NOT NULL,
        theme TEXT,
        expires_at TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS ifood_orders (
        id TEXT PRIMARY KEY,
        provider_id INTEGER NOT NULL,
        state TEXT NOT NULL,
        detail TEXT NOT NULL,
        created_at TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS ifood_events (
        seq INTEGER PRIMARY KEY AUTOINCREMENT,
        id TEXT NOT NULL UNIQUE,
        provider_id INTEGER NOT NULL,
        order_id TEXT,
        body TEXT NOT NULL,
        acknowledged INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS ifood_tokens (
        token TEXT PRIMARY KEY,
        kind TEXT NOT NULL,
        provider_id INTEGER NOT NULL,
        expires_at TEXT))",
    R"(CREATE TABLE IF NOT EXISTS ifood_codes (
        user_code TEXT PRIMARY KEY,
        authorization_code TEXT NOT NULL UNIQUE,
        provider_id INTEGER NOT NULL,
        expires_at TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS ifood_disputes (
        id TEXT PRIMARY KEY,
        order_id TEXT NOT NULL,
        provider_id INTEGER NOT NULL,
        state TEXT NOT NULL,
        body TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS dm_companies (
        uuid TEXT PRIMARY KEY,
        provider_id INTEGER NOT NULL,
        name TEXT NOT NULL,
        is_online INTEGER NOT NULL,
        delivery_time INTEGER NOT NULL,
        pickup_time INTEGER NOT NULL,
        cnpj TEXT,
        image TEXT))",
    R"(CREATE TABLE IF NOT EXISTS courier_tokens (
        token TEXT PRIMARY KEY))",
};

// The tables wipe() empties. Each must exist by the time wipe() runs, since a DELETE on an unknown
// table fails to prepare and exec() throws. A new table has to be added here as well as to the
// schema, or its rows survive a wipe. The names are pasted into the SQL, because a table name
// cannot be a bound value, so they must stay fixed literals.
const char *const tables[] = {"users",
                              "roles",
                              "api_tokens",
                              "password_codes",
                              "stores",
                              "providers",
                              "customers",
                              "orders",
                              "balcao_links",
                              "ifood_orders",
                              "ifood_events",
                              "ifood_tokens",
                              "ifood_codes",
                              "ifood_disputes",
                              "dm_companies",
                              "courier_tokens",
                              "catalog_categories",
                              "catalog_items",
                              "catalog_option_groups",
                              "catalog_options",
                              "catalog_item_groups",
                              "catalog_images",
                              "outbox"};
} // namespace

// Qt keeps connections in a registry keyed by name, and adding a name twice replaces the earlier
// connection. A fresh UUID lets several Database objects exist side by side.
Database::Database(const QString &path) : m_connection(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // SQLite creates a missing file but not its folders, so they are made first. The special
    // in-memory name has no folder to make.
    if (path != QLatin1String(":memory:"))
        QDir().mkpath(QFileInfo(path).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open())
        throw std::runtime_error("cannot open database: " + db.lastError().text().toStdString());
    // SQLite holds this setting per connection and does not save it in the file, so it is set at
    // every opening.
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    createSchema();
}

Database::~Database()
{
    {
        // The inner block destroys this handle before removeDatabase() runs; Qt warns that the
        // connection is still in use if a handle outlives that call. For the same reason, queries
        // returned by exec() should be gone before the Database is destroyed.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlQuery Database::exec(const QString &sql, const QVariantList &values)
{
    // The false argument stops Qt from reopening a closed connection during the lookup.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.prepare(sql))
        throw std::runtime_error("sql prepare failed: " + query.lastError().text().toStdString());
    // Values are bound in list order, the first to the first "?", so the list must follow the
    // order of the placeholders in the SQL.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error("sql failed: " + query.lastError().text().toStdString());
    // The query comes back positioned before the first row, so callers must call next() before
    // reading a value.
    return query;
}

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    // Having no row gives an invalid QVariant, which lets callers use isValid() to test whether a
    // row exists.
    if (query.next())
        return query.value(0);
    return {};
}

// Returns the rowid SQLite gave the new row, which is the id column in tables with an INTEGER
// PRIMARY KEY.
qint64 Database::insert(const QString &sql, const QVariantList &values)
{
    return exec(sql, values).lastInsertId().toLongLong();
}

// Statements sent through exec() join this transaction because they use the same named connection.
// SQLite does not nest transactions, so one must end before the next begins.
void Database::transaction()
{
    QSqlDatabase::database(m_connection, false).transaction();
}

void Database::commit()
{
    QSqlDatabase::database(m_connection, false).commit();
}

void Database::createSchema()
{
    for (const char *statement : schema)
        exec(QString::fromUtf8(statement));
}

// Outside a transaction each DELETE commits on its own, so a failure partway leaves the earlier
// tables already empty.
void Database::wipe()
{
    for (const char *table : tables)
        exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    // SQLite keeps the last id of each AUTOINCREMENT table here. Clearing it makes ids start from
    // 1 again, so an id held from before the wipe may later name a different row.
    exec(QStringLiteral("DELETE FROM sqlite_sequence"));
}
