/*
 * Runs the team page's backend calls in two layers. A do... method chooses the options, wraps the
 * request in a callable and awaits it through perform or attempt; the callable starts a static
 * coroutine, which builds a service for that one request. The statics use no controller state, so
 * what they need travels in their parameters.
 */
#include "team/team_controller.h"

#include "team/funcao_service.h"
#include "team/team_service.h"

namespace {

// The values fill CallOptions by position, so their order matters. The texts are decoded as UTF-8
// because they hold accented letters.
BaseController::CallOptions overlay(const char *text, const char *success)
{
    return {QString::fromUtf8(text), QString::fromUtf8(success), false};
}

} // namespace

QCoro::Task<QList<Team>> TeamController::getTeams()
{
    // The service lives in this coroutine's frame and so outlasts the request. Returning the inner
    // task without awaiting it would destroy the service while the request still runs.
    TeamService service;
    co_return co_await service.getTeams();
}

QCoro::Task<FuncoesDaConta> TeamController::getFuncoes()
{
    FuncaoService service;
    co_return co_await service.getFuncoes();
}

QCoro::Task<Funcao> TeamController::saveFuncao(Funcao funcao)
{
    FuncaoService service;
    if (funcao.id == 0) {
        co_return co_await service.createFuncao(std::move(funcao));
    }
    co_return co_await service.updateFuncao(std::move(funcao));
}

QCoro::Task<> TeamController::deleteFuncao(qint64 id)
{
    FuncaoService service;
    co_await service.deleteFuncao(id);
}

QCoro::Task<Team> TeamController::updateMemberRole(qint64 teamId, qint64 userId, qint64 roleId)
{
    TeamService service;
    co_return co_await service.updateMemberRole(teamId, userId, roleId);
}

QCoro::Task<Team> TeamController::addMember(qint64 teamId, User user, qint64 roleId)
{
    TeamService service;
    co_return co_await service.addMember(teamId, std::move(user), roleId);
}

QCoro::Task<Team> TeamController::removeMember(qint64 teamId, qint64 userId)
{
    TeamService service;
    co_return co_await service.removeMemberFromTeam(teamId, userId);
}

QCoro::Task<QList<Team>> TeamController::doGetTeams()
{
    // The lambda is a plain function that returns the task, not a coroutine itself. In the methods
    // below this matters more: captured values are passed as coroutine parameters, which the
    // coroutine's frame keeps, so nothing depends on the lambda's captures after a suspension.
    std::function<QCoro::Task<QList<Team>>()> call = [] { return getTeams(); };
    CallOptions options;
    options.markLoading = true;
    co_return co_await perform<QList<Team>>(std::move(call), std::move(options));
}

QCoro::Task<FuncoesDaConta> TeamController::doGetFuncoes()
{
    std::function<QCoro::Task<FuncoesDaConta>()> call = [] { return getFuncoes(); };
    co_return co_await perform<FuncoesDaConta>(std::move(call));
}

QCoro::Task<Funcao> TeamController::doSaveFuncao(Funcao funcao)
{
    // The same test as in saveFuncao, so the texts match the request: id 0 creates, id 5 updates.
    const bool creating = funcao.id == 0;
    std::function<QCoro::Task<Funcao>()> call = [funcao] { return saveFuncao(funcao); };
    CallOptions options = creating ? overlay("Criando função...", "Função criada!")
                                   : overlay("Salvando função...", "Função salva!");
    co_return co_await perform<Funcao>(std::move(call), std::move(options));
}

QCoro::Task<bool> TeamController::doDeleteFuncao(qint64 id)
{
    std::function<QCoro::Task<>()> call = [id] { return deleteFuncao(id); };
    CallOptions options = overlay("Removendo função...", "Função removida!");
    // deleteFuncao yields no value, so the bool from attempt is the caller's sole result.
    co_return co_await attempt(std::move(call), std::move(options));
}

QCoro::Task<Team> TeamController::doUpdateMemberRole(qint64 teamId, qint64 userId, qint64 roleId)
{
    // All three ids are qint64, so a swapped pair would still compile: keep the order team, user,
    // role.
    std::function<QCoro::Task<Team>()> call = [teamId, userId, roleId] {
        return updateMemberRole(teamId, userId, roleId);
    };
    CallOptions options = overlay("Alterando a função...", "Função alterada!");
    co_return co_await perform<Team>(std::move(call), std::move(options));
}

QCoro::Task<Team> TeamController::doAddMember(qint64 teamId, User user, qint64 roleId)
{
    // The captured user is copied into the call, not moved out, so running the callable again
    // would send the same member.
    std::function<QCoro::Task<Team>()> call = [teamId, user, roleId] {
        return addMember(teamId, user, roleId);
    };
    CallOptions options = overlay("Criando membro...", "Membro adicionado com sucesso!");
    co_return co_await perform<Team>(std::move(call), std::move(options));
}

QCoro::Task<Team> TeamController::doRemoveMemberFromTeam(qint64 teamId, qint64 userId)
{
    std::function<QCoro::Task<Team>()> call = [teamId, userId] { return removeMember(teamId, userId); };
    CallOptions options = overlay("Removendo membro...", "Membro removido da equipe!");
    co_return co_await perform<Team>(std::move(call), std::move(options));
}
