#pragma once

#include <QtQml/QQmlExtensionPlugin>

// The desk's QML modules are static plugins; a program that shows the desk's
// screens (the desk itself, the screen tests) includes this once, in one
// source file, to bring every module in.
Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_OrdersPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_PrintingPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorefrontPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorePlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ConnectionsPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ReportsPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_TeamPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_AccountsPlugin)
