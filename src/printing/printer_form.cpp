/*
 * Decides which printers the form lists, which one is preselected and whether the typed copies
 * count is acceptable; both functions depend only on their arguments.
 */
#include "printing/printer_form.h"

namespace PrinterForm {

Choices choices(const QList<SystemPrinter> &system, const std::optional<SystemPrinter> &editing)
{
    Choices result{system, -1};
    if (!editing)
        return result;
    for (qsizetype i = 0; i < system.size(); ++i) {
        if (system[i].name == editing->name) {
            result.selected = int(i);
            return result;
        }
    }
    // With two system printers and no match, the stored one lands at index 2 and is selected.
    result.entries.append(*editing);
    result.selected = int(result.entries.size() - 1);
    return result;
}

QString copiesError(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Por favor, digite a quantidade de cópias");
    // Letters, fractions and numbers too big for qlonglong leave whole false; 0 and -3 parse and
    // fall to the last check.
    bool whole = false;
    const qlonglong copies = trimmed.toLongLong(&whole);
    // A runaway count would hold the one print queue for hours.
    if (!whole || copies > kMaxCopies)
        return QStringLiteral("Por favor, digite um número válido");
    if (copies < 1)
        return QStringLiteral("A quantidade de cópias deve ser maior que 0");
    return {};
}

} // namespace PrinterForm
