#pragma once

#include <QtGlobal>

class Database;

// Counter customers of a shop, enough for the customer search to page.
namespace customers_seed {
void run(Database &db, qint64 shopId, int count);
}
