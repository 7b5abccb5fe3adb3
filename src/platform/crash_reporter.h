#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <memory>

class QNetworkAccessManager;

// Crash reports: the desk writes one into its state folder when it dies of a
// fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) or of an exception
// nobody caught, and when an unexpected error reaches the top of a
// coroutine (the process goes on then). A report holds the version, the
// build, the system, the current screen, the backtrace and the last
// diagnostic lines (masked); nothing of the session or of the customers.
// The next start sends the reports waiting in the folder to the crash
// endpoint, when one is configured, and deletes each one it accepted.
class CrashReporter
{
public:
    // The folder is "{state home}/{app id}/crash" in the desk.
    CrashReporter(QUrl endpoint, QString folder);
    ~CrashReporter();
    CrashReporter(const CrashReporter &) = delete;
    CrashReporter &operator=(const CrashReporter &) = delete;

    bool enabled() const { return !m_endpoint.isEmpty(); }
    const QUrl &endpoint() const { return m_endpoint; }
    const QString &folder() const { return m_folder; }

    // Installs the handlers of the fatal signals and of std::terminate, with
    // what a report says about this desk formatted now (the handler only
    // copies bytes). One reporter is armed at a time: the last one wins;
    // destroying it puts the previous handlers back.
    void arm(const QString &version, const QString &build);
    void disarm();

    // What the user is looking at, for the reports from now on.
    void setScreen(const QString &screen);

    // An unexpected error that the desk survived: written as a report now,
    // sent at once when an endpoint is configured. The same error at the
    // same place is written once per run (a loop that retries it would
    // write one at every pass).
    void reportError(const QString &where, const std::exception &error);

    // The reports waiting in the folder, oldest first.
    QStringList pendingReports() const;
    // Sends each waiting report (POST, JSON) and deletes those the endpoint
    // accepted (2xx); the others wait for the next start. Never throws;
    // answers how many were accepted.
    QCoro::Task<int> sendPending();

    // A report file as the JSON the endpoint receives: the header's fields,
    // "backtrace" (frames, demangled; those without a dynamic symbol named by
    // addr2line, with file and line, where the module's debug information or
    // full symbol table tells and the module has not changed since the
    // crash) and "log" (lines masked again).
    static QJsonObject toJson(const QByteArray &report);

    // For trying the reports out: "segv", "abort", "exception" (an exception
    // nobody catches) or "fpe". Does nothing for any other text.
    static void forceCrash(const QString &kind);

private:
    QUrl m_endpoint;
    QString m_folder;
    bool m_armed = false;
    bool m_sending = false;
    bool m_sendAgain = false;
    QSet<QString> m_reported;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
