#pragma once

#include <QString>

class Database;
struct ServerContext;

// The demo shop: an owner, a cashier, connections of every marketplace, a few orders, and a second shop.
namespace demo_seed {
inline const QString ownerEmail = QStringLiteral("demo@quintova.dev");
inline const QString ownerPassword = QStringLiteral("quintova123");
inline const QString cashierEmail = QStringLiteral("caixa@quintova.dev");
inline const QString cashierPassword = QStringLiteral("caixa1234");
inline const QString otherEmail = QStringLiteral("outra@quintova.dev");
inline const QString otherPassword = QStringLiteral("outra1234");

void run(ServerContext &context);
// The demo owner's id (the demo shop), or 0 when the demo was not seeded.
qint64 shopId(Database &db);
} // namespace demo_seed
