#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The money field's typing: digits enter from the right, as on a cash register.
namespace MoneyEntry {

// "R$ 1.234,56": a full stop between thousands, a comma before two decimals.
QString text(qint64 cents);

// What the field shows after an edit turned `previous` into `edited`. Typed or pasted digits
// join the amount at the right wherever the cursor stood; deleting a digit drops it, and
// deleting a separator drops the last digit. An edit that removes text and leaves no amount
// empties the field, so that deleting from "R$ 0,01" ends on the hint, not on "R$ 0,00".
QString edit(const QString &previous, const QString &edited);

// The check of a required money field: "Informe o preço" unless the text reads as more than
// zero cents.
std::optional<QString> required(const QString &text);

} // namespace MoneyEntry
