/*
 * Fills a shop with made-up customers whose names and phones depend only on the loop index, so
 * each run with the same count writes the same data. Running it twice for one shop adds the rows
 * again.
 */
#include "customers_seed.h"

#include "database.h"

#include <QStringList>

namespace customers_seed {

void run(Database &db, qint64 shopId, int count)
{
    const QStringList first{
        QStringLiteral("Ana"),      QStringLiteral("Bruno"),    QStringLiteral("Camila"),
        QStringLiteral("Diego"),    QStringLiteral("Eduarda"),  QStringLiteral("Felipe"),
        QStringLiteral("Gabriela"), QStringLiteral("Henrique"), QStringLiteral("Isabela")};
    const QStringList last{QStringLiteral("Albuquerque Cavalcanti"),
                           QStringLiteral("Barbosa"),
                           QStringLiteral("Costa"),
                           QStringLiteral("Ferreira"),
                           QStringLiteral("Lima"),
                           QStringLiteral("Nascimento"),
                           QStringLiteral("Oliveira")};
    for (int i = 0; i < count; ++i) {
        // The first name changes every step and the last name every nine, giving 63 distinct pairs
        // before repeats. Index 10 gives "Bruno Barbosa".
        const QString name =
            first.at(i % first.size()) + QLatin1Char(' ') + last.at((i / first.size()) % last.size());
        // The number stays between 80000000 and 89999999, always eight digits; index 1 gives
        // 11980007919.
        const QString phone =
            QStringLiteral("119%1").arg(80000000 + i * 7919 % 10000000, 8, 10, QLatin1Char('0'));
        db.insert(
            QStringLiteral(
                "INSERT INTO customers (shop_id, provider_id, name, phone, data) VALUES (?, NULL, ?, ?, "
                "'{}')"),
            {shopId, name, phone});
    }
}

} // namespace customers_seed
