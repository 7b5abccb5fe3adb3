#pragma once

#include "core/base_controller.h"
#include "team/funcao.h"
#include "team/team.h"

#include <QList>

// The team page's backend operations wrapped in the controller pattern:
// waiting overlay, success toast, error toast. The loading mark is set while
// the teams load.
class TeamController : public BaseController
{
    Q_OBJECT

public:
    using BaseController::BaseController;

    // Each passes a failure on after its error toast, but doDeleteFuncao,
    // which answers false.
    QCoro::Task<QList<Team>> doGetTeams();
    QCoro::Task<FuncoesDaConta> doGetFuncoes();
    // Creates a role with id 0, updates any other.
    QCoro::Task<Funcao> doSaveFuncao(Funcao funcao);
    QCoro::Task<bool> doDeleteFuncao(qint64 id);
    QCoro::Task<Team> doUpdateMemberRole(qint64 teamId, qint64 userId, qint64 roleId);
    QCoro::Task<Team> doAddMember(qint64 teamId, User user, qint64 roleId);
    QCoro::Task<Team> doRemoveMemberFromTeam(qint64 teamId, qint64 userId);

private:
    static QCoro::Task<QList<Team>> getTeams();
    static QCoro::Task<FuncoesDaConta> getFuncoes();
    static QCoro::Task<Funcao> saveFuncao(Funcao funcao);
    static QCoro::Task<> deleteFuncao(qint64 id);
    static QCoro::Task<Team> updateMemberRole(qint64 teamId, qint64 userId, qint64 roleId);
    static QCoro::Task<Team> addMember(qint64 teamId, User user, qint64 roleId);
    static QCoro::Task<Team> removeMember(qint64 teamId, qint64 userId);
};
