#pragma once

#include <QString>

// The program started as the counter window: the order-entry page in a web
// view under its own title bar, and nothing else of the desk.
namespace BalcaoProcess {

// The address to open when the arguments start the counter window; empty
// otherwise.
QString windowAddress(int argc, char *argv[]);
// Runs the counter window until it is closed; answers the exit code.
int run(int argc, char *argv[], const QString &address);

} // namespace BalcaoProcess
