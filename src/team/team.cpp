/*
 * Builds a Team from one JSON object of the backend, handing the entries of its member and role
 * arrays to User::fromJson and Funcao::fromJson, and finds role names by id among the roles read
 * that way.
 */
#include "team/team.h"

#include "core/json_reader.h"

#include <QJsonArray>

namespace {

// A key holding null counts as missing, which lets the callers fall back to a second key name.
bool present(const QJsonObject &json, const QString &key)
{
    return json.contains(key) && !json.value(key).isNull() && !json.value(key).isUndefined();
}

} // namespace

Team Team::fromJson(const QJsonObject &json)
{
    Team team;
    team.id = JsonRead::requireInt(json, QStringLiteral("id"));
    // The owner's id is required, though not kept.
    if (present(json, QStringLiteral("owner_id"))) {
        JsonRead::requireInt(json, QStringLiteral("owner_id"));
    } else {
        // An owner_id of null also ends up here, while one of the wrong type throws above without
        // user_id being tried.
        JsonRead::requireInt(json, QStringLiteral("user_id"));
    }
    team.name = JsonRead::optString(json, QStringLiteral("name")).value_or(QStringLiteral("Equipe"));
    const QJsonValue owner = json.value(QStringLiteral("owner"));
    if (owner.isObject()) {
        team.ownerName = JsonRead::optString(owner.toObject(), QStringLiteral("name"));
    }
    // "users" wins when both keys are there, even as an empty array. The chosen key is also passed
    // on when the entries are read.
    const QString membersKey =
        present(json, QStringLiteral("users")) ? QStringLiteral("users") : QStringLiteral("members");
    const QJsonValue members = json.value(membersKey);
    if (members.isArray()) {
        for (const QJsonValue &member : members.toArray()) {
            team.members.append(User::fromJson(JsonRead::object(member, membersKey)));
        }
    }
    const QJsonValue roles = json.value(QStringLiteral("available_roles"));
    if (roles.isArray()) {
        for (const QJsonValue &role : roles.toArray()) {
            team.availableRoles.append(
                Funcao::fromJson(JsonRead::object(role, QStringLiteral("available_roles"))));
        }
    }
    return team;
}

std::optional<QString> Team::roleName(std::optional<qint64> funcaoId) const
{
    // A member without a role id gets no name, the same answer as for an id that is not among the
    // available roles.
    if (!funcaoId) {
        return std::nullopt;
    }
    for (const Funcao &role : availableRoles) {
        if (role.id == *funcaoId) {
            return role.name;
        }
    }
    return std::nullopt;
}
