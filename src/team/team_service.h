#pragma once

#include "core/base_service.h"
#include "team/team.h"

// The owner's teams and their members on the backend.
class TeamService : public BaseService
{
public:
    using BaseService::BaseService;

    QCoro::Task<QList<Team>> getTeams();
    // The member is created as a cashier with the role.
    QCoro::Task<Team> addMember(qint64 teamId, User user, qint64 roleId);
    QCoro::Task<Team> updateMemberRole(qint64 teamId, qint64 userId, qint64 roleId);
    QCoro::Task<Team> removeMemberFromTeam(qint64 teamId, qint64 userId);

    // The list of GET "teams": an array body, or an object's "data".
    static QList<Team> teamsFrom(const QJsonValue &body);

private:
    QCoro::Task<Team> sendMembers(QByteArray verb, qint64 teamId, QJsonObject body, int success);
};
