/*
 * Sends the team requests and turns their answers into Team records, checking the status before
 * anything is parsed. The three member changes go through sendMembers and differ in verb, body and
 * expected status; what they return is the team as the backend answered it. A single team or a
 * list may come bare or wrapped in "data".
 */
#include "team/team_service.h"

#include "core/json_reader.h"

#include <QJsonDocument>

namespace {

// The updated team: the body's "data" when it has a non-null one, else the body.
Team teamFrom(const HttpResponse &response)
{
    const QJsonValue body = response.requireJson();
    if (body.isObject()) {
        const QJsonValue data = body.toObject().value(QStringLiteral("data"));
        if (!data.isNull() && !data.isUndefined()) {
            return Team::fromJson(JsonRead::object(data, QStringLiteral("data")));
        }
    }
    return Team::fromJson(JsonRead::object(body, QStringLiteral("resposta")));
}

} // namespace

// Null or missing "data", or a body that is neither array nor object, gives an empty list: {}
// means no teams, while {"data":5} throws.
QList<Team> TeamService::teamsFrom(const QJsonValue &body)
{
    QJsonArray list;
    if (body.isArray()) {
        list = body.toArray();
    } else if (body.isObject()) {
        const QJsonValue data = body.toObject().value(QStringLiteral("data"));
        if (data.isArray()) {
            list = data.toArray();
        } else if (!data.isNull() && !data.isUndefined()) {
            throw JsonParseError(QStringLiteral("data não é uma lista"));
        }
    }
    QList<Team> teams;
    for (const QJsonValue &team : list) {
        teams.append(Team::fromJson(JsonRead::object(team, QStringLiteral("teams"))));
    }
    return teams;
}

QCoro::Task<QList<Team>> TeamService::getTeams()
{
    const HttpResponse response = co_await get(QStringLiteral("teams"));
    // The status has to be checked first: teamsFrom reads an object without "data" as no teams, so
    // an error body would pass for an empty list.
    ensureStatus(response, {200});
    co_return teamsFrom(response.json());
}

// The member is named in the JSON body, for DELETE too, so the three verbs share one path, such as
// teams/12/members for team 12. Exactly one status counts as success: 201 for POST, 200 for the
// others.
QCoro::Task<Team> TeamService::sendMembers(QByteArray verb, qint64 teamId, QJsonObject body, int success)
{
    const HttpResponse response =
        co_await send(std::move(verb), QStringLiteral("teams/%1/members").arg(teamId), QUrlQuery(),
                      QJsonDocument(body).toJson(QJsonDocument::Compact), QByteArray("application/json"));
    ensureStatus(response, {success});
    co_return teamFrom(response);
}

QCoro::Task<Team> TeamService::addMember(qint64 teamId, User user, qint64 roleId)
{
    QJsonObject body = user.toJsonObject();
    // Inserted after the user's own fields, so these two values replace any the user's JSON has
    // under the same keys.
    body.insert(QStringLiteral("role"), QStringLiteral("cashier"));
    body.insert(QStringLiteral("role_id"), roleId);
    co_return co_await sendMembers("POST", teamId, body, 201);
}

QCoro::Task<Team> TeamService::updateMemberRole(qint64 teamId, qint64 userId, qint64 roleId)
{
    QJsonObject body;
    body.insert(QStringLiteral("user_id"), userId);
    body.insert(QStringLiteral("role_id"), roleId);
    co_return co_await sendMembers("PUT", teamId, body, 200);
}

QCoro::Task<Team> TeamService::removeMemberFromTeam(qint64 teamId, qint64 userId)
{
    QJsonObject body;
    body.insert(QStringLiteral("user_id"), userId);
    co_return co_await sendMembers("DELETE", teamId, body, 200);
}
