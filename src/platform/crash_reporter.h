#pragma once

#include <QUrl>

// Reports unexpected errors of the whole application to the crash endpoint.
// With no endpoint configured it records nothing; the reporting transport
// comes with the crash-report service.
class CrashReporter
{
public:
    explicit CrashReporter(QUrl endpoint = {}) : m_endpoint(std::move(endpoint)) {}

    bool enabled() const { return !m_endpoint.isEmpty(); }
    const QUrl &endpoint() const { return m_endpoint; }

private:
    QUrl m_endpoint;
};
