/*
 * Stores routes as lists of path segments and looks requests up by walking them in the order they
 * were added, so the first route fitting both path and method wins. Empty segments are dropped on
 * both sides, which makes "/a/b/" equal to "/a/b".
 */
#include "router.h"

void Router::add(const QString &method, const QString &pattern, Access access, Handler handler,
                 const QString &permission)
{
    m_routes.push_back(Route{method, pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), access, permission,
                             std::move(handler)});
}

bool Router::matches(const Route &route, const QStringList &segments, QStringList *captures)
{
    // Captures are handed over only on a full match: "/shops/{}/orders" against "/shops/7/orders"
    // gives ["7"].
    if (route.segments.size() != segments.size())
        return false;
    QStringList found;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (route.segments[i] == QLatin1String("{}"))
            found << segments[i];
        else if (route.segments[i] != segments[i])
            return false;
    }
    *captures = found;
    return true;
}

Router::Match Router::find(ApiRequest &request) const
{
    const QStringList segments = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    Match match;
    for (const Route &route : m_routes) {
        QStringList captures;
        if (!matches(route, segments, &captures))
            continue;
        if (route.method != request.method) {
            // The search goes on, as a later route may have the same path with the right method.
            match.pathKnown = true;
            continue;
        }
        request.captures = captures;
        // Points into m_routes, so a later add() can invalidate it.
        match.handler = &route.handler;
        match.access = route.access;
        match.permission = route.permission;
        return match;
    }
    return match;
}
