#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The dialogs logic opens by name through the UI port, each registered by the
// module that owns its QML. The window's dialog host reads this table.
namespace DialogRegistry {

// A name registered again points at the new QML.
void registerDialog(const QString &name, const QUrl &component);
// Empty when the name is not registered.
QUrl component(const QString &name);
QList<QString> names();

} // namespace DialogRegistry
