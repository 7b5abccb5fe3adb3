#pragma once

#include <QUrl>

// Reports unexpected errors of the whole application to the crash endpoint.
// With no endpoint configured it records nothing; the reporting transport
// comes with the crash-report service.
class CrashReporter
{
public:
    static void init(const QUrl &endpoint) { instance().m_endpoint = endpoint; }
    static bool enabled() { return !instance().m_endpoint.isEmpty(); }

private:
    static CrashReporter &instance()
    {
        static CrashReporter reporter;
        return reporter;
    }

    QUrl m_endpoint;
};
