#pragma once

#include "core/pages_enum.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The home screen's pages to QML, as Shell.currentPage and Shell.navigateTo
// carry them. QML reaches lower-case enum values only through the enum's
// name: Pages.PagesEnum.orders.
namespace PagesQml {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(PagesNs)
QML_NAMED_ELEMENT(Pages)
} // namespace PagesQml
