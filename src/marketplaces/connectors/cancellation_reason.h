#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// Closes the waiting overlay and asks the user, in the "Motivo do
// cancelamento" dialog, why the order is cancelled; none when the dialog
// was dismissed or left empty.
QCoro::Task<std::optional<QString>> askCancellationReason();
