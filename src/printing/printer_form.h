#pragma once

#include "printing/system_printer.h"

#include <QList>
#include <QString>

#include <optional>

// The printer form's rules, apart from its screen.
namespace PrinterForm {

struct Choices
{
    QList<SystemPrinter> entries;
    int selected = -1; // none chosen yet
};

// The system's printers to choose from. An edited printer is preselected:
// the system's printer of the same name when there is one, else the stored
// record itself, added to the entries so that a printer no longer installed
// still shows as chosen.
Choices choices(const QList<SystemPrinter> &system, const std::optional<SystemPrinter> &editing);

constexpr int kMaxCopies = 99;

// The message under "Quantidade de cópias", or empty when the text is a
// count from 1 to kMaxCopies.
QString copiesError(const QString &text);

} // namespace PrinterForm
