/*
 * Maps dialog names to QML addresses in one process-wide table, created on first use.
 */
#include "core/dialog_registry.h"

#include <QMap>

namespace DialogRegistry {
namespace {

QMap<QString, QUrl> &table()
{
    static QMap<QString, QUrl> entries;
    return entries;
}

} // namespace

void registerDialog(const QString &name, const QUrl &component)
{
    table().insert(name, component);
}

QUrl component(const QString &name)
{
    return table().value(name);
}

QList<QString> names()
{
    // QMap sorts its keys, so names come in key order, not registration order.
    return table().keys();
}

} // namespace DialogRegistry
