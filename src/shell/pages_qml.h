#pragma once

#include "core/pages_enum.h"
#include "shell/navigator.h"

#include <QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

// The home screen's pages to QML, as Shell.currentPage and Shell.navigateTo
// carry them. QML reaches lower-case enum values only through the enum's
// name: Pages.PagesEnum.orders.
namespace PagesQml {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(PagesNs)
QML_NAMED_ELEMENT(Pages)
} // namespace PagesQml

// The window's screens to QML, as Shell's screen signals carry them:
// Navigator.Login, Navigator.Home and the others.
struct NavigatorQml
{
    Q_GADGET
    QML_FOREIGN(Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_UNCREATABLE("Only the screens' names are for QML.")
};
