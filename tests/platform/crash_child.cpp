// A desk that crashes: arms the crash reports over the folder given, prints
// a few diagnostic lines (some with what a report must not carry) and dies
// the way asked ("segv", "abort", "fpe", "exception").
#include "platform/crash_reporter.h"
#include "platform/diagnostic_tail.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

int main(int argc, char *argv[])
{
    DiagnosticTail::start();
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        return 2;
    }
    CrashReporter reporter({}, QString::fromLocal8Bit(argv[1]));
    reporter.arm(QStringLiteral("9.8.7"), QStringLiteral("42"));
    reporter.setScreen(QStringLiteral("Home/orders"));
    QTextStream(stdout) << "Carregando pedidos" << Qt::endl;
    QTextStream(stdout) << "Erro ao processar pedido de maria.silva@example.com, telefone (31) 99876-5432"
                        << Qt::endl;
    QTextStream(stderr)
        << "Requisição com Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.segredo e token=abc123def" << Qt::endl;
    QTextStream(stdout) << "Último passo antes da falha" << Qt::endl;
    // The lines reach the tail through its pipe.
    QThread::msleep(300);
    CrashReporter::forceCrash(QString::fromLocal8Bit(argv[2]));
    return 0;
}
