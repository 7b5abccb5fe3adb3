#pragma once

#include "http_types.h"

#include <functional>
#include <vector>

// Who may call a route. Bearer routes answer 401 without a valid token of the backend API.
enum class Access
{
    Public,
    Bearer
};

using Handler = std::function<ApiReply(ApiRequest &)>;

// Method + path table. Patterns are paths whose "{}" segments match any one segment;
// the matched texts land in ApiRequest::captures.
class Router
{
public:
    void add(const QString &method, const QString &pattern, Access access, Handler handler,
             const QString &permission = {});

    struct Match
    {
        const Handler *handler = nullptr;
        Access access = Access::Public;
        QString permission;
        bool pathKnown = false; // some route has this path with another method
    };
    Match find(ApiRequest &request) const;

private:
    struct Route
    {
        QString method;
        QStringList segments;
        Access access;
        QString permission;
        Handler handler;
    };
    static bool matches(const Route &route, const QStringList &segments, QStringList *captures);
    std::vector<Route> m_routes;
};
