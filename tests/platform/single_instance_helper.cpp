#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QTextStream>

// A later launch for the single-instance test: claims the lock of the
// application id given first, with the rest as its arguments, and exits with
// 0 when a running desk took them, 1 when it did not answer, 3 when this
// process would have been the desk. QUINTOVA_HANDOVER_TIMEOUT_MS shortens
// the wait.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList given = QCoreApplication::arguments();
    if (given.size() < 2) {
        return 2;
    }
    QStringList arguments{QStringLiteral("quintova")};
    arguments += given.mid(2);
    const int timeout = qEnvironmentVariableIntValue("QUINTOVA_HANDOVER_TIMEOUT_MS");
    SingleInstance instance(given.at(1));
    switch (instance.claim(arguments, timeout > 0 ? timeout : 5000)) {
    case SingleInstance::Role::HandedOver:
        return 0;
    case SingleInstance::Role::Unanswered:
        return 1;
    case SingleInstance::Role::Primary:
        return 3;
    }
    return 2;
}
