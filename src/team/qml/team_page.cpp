/*
 * Backs the team screen: it turns teams and roles into variant lists for QML and runs the actions
 * on them. Actions arrive as list indexes, are checked against the held lists, and continue in
 * coroutines that ask through dialogs, call the controller and then refresh what changed. The role
 * form and the member form each keep a draft here, filled before the dialog opens and read again
 * on submit. A generation counter, raised by clear(), keeps late load answers from refilling a
 * page that was emptied.
 */
#include "team_page.h"

#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "core/dialog_registry.h"
#include "core/ui_port.h"
#include "qml_singletons.h"
#include "team/page_registry.h"
#include "team/team_controller.h"

#include <QVariantMap>

namespace {

QString firstCharacter(const QString &name)
{
    const QString trimmed = name.trimmed();
    // A blank name still gives the avatar a character.
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}

QString roleOption(const Funcao &role)
{
    return role.name + QStringLiteral(" — ") + FuncaoTexts::permissions(role.permissions.size());
}

} // namespace

TeamPage::TeamPage(TeamController *controller, QObject *parent) : QObject(parent), m_controller(controller)
{
    connect(m_controller, &BaseController::loadingChanged, this, &TeamPage::loadingChanged);
    // Ownership is derived from the current user, so any change of user may change it.
    connect(&currentUser(), &ObservableNotifier::changed, this, &TeamPage::ownerChanged);
    // Ending the session empties the lists just as closing the page does.
    connect(&SessionEvents::instance(), &SessionEvents::sessionCleared, this, &TeamPage::clear);
}

TeamPage *TeamPage::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlSingletons::take<TeamPage>(engine);
}

void TeamPage::registerPages()
{
    PageRegistry::registerPage(
        PageRegistry::entry(PagesEnum::teams, QStringLiteral("Equipe"), QStringLiteral("team"),
                            QStringLiteral("Team/TeamsScreen.qml"), 20, Permissao::gerenciarEquipe));
}

void TeamPage::registerDialogs()
{
    const auto add = [](const char *name, const char *file) {
        DialogRegistry::registerDialog(
            QString::fromLatin1(name),
            QUrl(QStringLiteral("qrc:/qt/qml/Quintova/Team/") + QString::fromLatin1(file)));
    };
    add("teamRoleForm", "RoleFormDialog.qml");
    add("teamMemberForm", "MemberFormDialog.qml");
    add("teamNotice", "TeamNoticeDialog.qml");
}

bool TeamPage::isOwner() const
{
    const auto &user = currentUser().value();
    // An account with role "user" counts as owner, as does an admin. A cashier, or no signed-in
    // user, does not.
    return user && (user->role == RoleEnum::user || user->role == RoleEnum::admin);
}

bool TeamPage::loading() const
{
    return m_controller->loading();
}

// With a single team the line explains what membership means; from two teams on, it names each
// owner so that the teams can be told apart.
QString TeamPage::teamSubtitle(const Team &team, qsizetype teamCount)
{
    if (teamCount >= 2) {
        return QStringLiteral("Equipe de ") + team.ownerName.value_or(QStringLiteral("outro lojista"));
    }
    return QStringLiteral("Quem entra aqui enxerga os pedidos da loja. O que faz com eles é a função.");
}

QString TeamPage::memberLine(const User &member, const Team &team)
{
    // The role name is looked up in the member's own team, not in m_roles, which is loaded only
    // for owners.
    return member.email + QStringLiteral(" • ") +
           team.roleName(member.funcaoId).value_or(QStringLiteral("Sem função"));
}

// Rows must stay in the order of m_teams and its members, because QML sends their positions back
// to addPerson, changeRole and removePerson.
QVariantList TeamPage::teams() const
{
    QVariantList list;
    for (const Team &team : m_teams) {
        QVariantList members;
        for (const User &member : team.members) {
            members.append(QVariantMap{{QStringLiteral("id"), member.id},
                                       {QStringLiteral("name"), member.name},
                                       {QStringLiteral("initial"), firstCharacter(member.name)},
                                       {QStringLiteral("line"), memberLine(member, team)}});
        }
        list.append(QVariantMap{{QStringLiteral("id"), team.id},
                                {QStringLiteral("subtitle"), teamSubtitle(team, m_teams.size())},
                                {QStringLiteral("members"), members}});
    }
    return list;
}

// Row positions are the indexes that editRole and deleteRole expect.
QVariantList TeamPage::roles() const
{
    QVariantList list;
    for (const Funcao &role : m_roles) {
        list.append(QVariantMap{{QStringLiteral("id"), role.id},
                                {QStringLiteral("name"), role.name},
                                {QStringLiteral("line"), FuncaoTexts::permissions(role.permissions.size()) +
                                                             QStringLiteral(" • ") +
                                                             FuncaoTexts::people(role.membersCount)},
                                {QStringLiteral("membersCount"), role.membersCount}});
    }
    return list;
}

QVariantList TeamPage::roleFormGroups() const
{
    // Groups in the order they first occur, permissions in list order.
    QStringList order;
    // A hash has no dependable order, which is why the group names are also kept in a separate
    // list.
    QHash<QString, QVariantList> groups;
    for (const PermissaoDisponivel &permission : m_available) {
        if (!order.contains(permission.group)) {
            order.append(permission.group);
        }
        // The checked state comes from the draft in m_roleForm, so it follows toggles that are not
        // saved yet.
        groups[permission.group].append(
            QVariantMap{{QStringLiteral("key"), permission.key},
                        {QStringLiteral("label"), permission.label},
                        {QStringLiteral("description"), permission.description},
                        {QStringLiteral("checked"), m_roleForm.permissions.contains(permission.key)}});
    }
    QVariantList list;
    for (const QString &group : order) {
        list.append(
            QVariantMap{{QStringLiteral("name"), group}, {QStringLiteral("permissions"), groups[group]}});
    }
    return list;
}

// Positions match m_memberRoles, which submitMemberForm indexes with the chosen option.
QStringList TeamPage::memberFormRoles() const
{
    QStringList options;
    for (const Funcao &role : m_memberRoles) {
        options.append(roleOption(role));
    }
    return options;
}

void TeamPage::pageOpened()
{
    // The task is not awaited; the load carries on after this method returns.
    auto loading = reloadAll();
}

void TeamPage::pageClosed()
{
    clear();
}

void TeamPage::clear()
{
    // Must change before any pending load resumes. A load started at generation 3 finds 4
    // afterwards and drops its answer.
    ++m_generation;
    m_teams.clear();
    m_roles.clear();
    m_available.clear();
    Q_EMIT teamsChanged();
    Q_EMIT rolesChanged();
}

QCoro::Task<> TeamPage::reloadAll()
{
    // Both start at once; each replaces its list when it arrives.
    auto teams = loadTeams();
    // Only owners see roles with their head counts, so others skip this request.
    if (isOwner()) {
        co_await loadRoles();
    }
    // Waits for the teams as well, so a caller that awaits this method resumes when both loads
    // have ended.
    co_await std::move(teams);
}

QCoro::Task<> TeamPage::loadTeams()
{
    // Taken before the wait, to be compared once the answer is in.
    const quint64 generation = m_generation;
    try {
        QList<Team> teams = co_await m_controller->doGetTeams();
        if (generation == m_generation) {
            m_teams = teams;
            Q_EMIT teamsChanged();
        }
    } catch (const std::exception &) {
        // The controller showed the error; the list stays as it was.
    }
}

QCoro::Task<> TeamPage::loadRoles()
{
    const quint64 generation = m_generation;
    try {
        FuncoesDaConta funcoes = co_await m_controller->doGetFuncoes();
        if (generation == m_generation) {
            // Roles and offered permissions are replaced together, so the form's groups and the
            // role rows come from the same answer.
            m_roles = funcoes.data;
            m_available = funcoes.availablePermissions;
            Q_EMIT rolesChanged();
        }
    } catch (const std::exception &) {
    }
}

void TeamPage::editRole(int roleIndex)
{
    Funcao copy;
    // An index outside the list, such as -1, leaves the empty role with id 0, which opens the form
    // for a new one.
    if (roleIndex >= 0 && roleIndex < m_roles.size()) {
        const Funcao &role = m_roles.at(roleIndex);
        copy.id = role.id;
        copy.name = role.name;
        copy.permissions = role.permissions;
    }
    auto opening = openRoleForm(copy);
}

QCoro::Task<> TeamPage::openRoleForm(Funcao copy)
{
    const bool creating = copy.id == 0;
    // Set before the dialog opens, because roleFormGroups() reads the draft to mark the checked
    // permissions.
    m_roleForm = copy;
    Q_EMIT roleFormChanged();
    QVariantMap args;
    args.insert(QStringLiteral("title"),
                creating ? QStringLiteral("Nova função") : QStringLiteral("Editar função"));
    const QVariant answer = co_await uiPort().openDialog(QStringLiteral("teamRoleForm"), args);
    // Any answer that does not convert to true, such as a dismissed dialog, leaves the lists
    // alone.
    if (answer.toBool()) {
        co_await reloadAll();
    }
}

void TeamPage::toggleFormPermission(const QString &key, bool on)
{
    // One toggle may switch several keys through the "requires" links, so the whole form is
    // announced as changed.
    m_roleForm.alternar(key, on, m_available);
    Q_EMIT roleFormChanged();
}

void TeamPage::submitRoleForm(const QString &name)
{
    // Works on a copy, so the typed name does not enter the draft and a failed save leaves the
    // permissions as they were.
    Funcao funcao = m_roleForm;
    funcao.name = name.trimmed();
    auto saving = saveRole(funcao);
}

QCoro::Task<> TeamPage::saveRole(Funcao funcao)
{
    try {
        co_await m_controller->doSaveFuncao(funcao);
        // Reached only when the save did not throw.
        Q_EMIT roleFormSaved();
    } catch (const std::exception &) {
        // The form stays open; the toast said why.
    }
}

void TeamPage::deleteRole(int roleIndex)
{
    if (roleIndex >= 0 && roleIndex < m_roles.size()) {
        // The role is passed by value, so the coroutine keeps its own copy even if the list is
        // replaced while the question is open.
        auto deleting = confirmDeleteRole(m_roles.at(roleIndex));
    }
}

QCoro::Task<> TeamPage::confirmDeleteRole(Funcao role)
{
    // A head count of 1 reads "em uso por 1 pessoa"; 0 uses the first text.
    const QString message =
        role.membersCount < 1
            ? QStringLiteral("Ninguém usa esta função hoje.")
            : QStringLiteral("Ela está em uso por %1. Troque a função dessas pessoas antes de apagar.")
                  .arg(FuncaoTexts::people(role.membersCount));
    const QString title = QStringLiteral("Apagar a função \"%1\"?").arg(role.name);
    const std::optional<bool> confirmed =
        co_await uiPort().confirm(QStringLiteral("Apagar"), message, title, true);
    // No answer counts as a refusal.
    if (!confirmed.value_or(false)) {
        co_return;
    }
    const bool deleted = co_await m_controller->doDeleteFuncao(role.id);
    if (deleted) {
        co_await reloadAll();
    }
}

void TeamPage::addPerson(int teamIndex)
{
    if (teamIndex < 0 || teamIndex >= m_teams.size()) {
        return;
    }
    // Also called for a team without roles; openMemberForm then shows a notice in place of the
    // form.
    auto opening = openMemberForm(m_teams.at(teamIndex), std::nullopt);
}

void TeamPage::changeRole(int teamIndex, int memberIndex)
{
    if (teamIndex < 0 || teamIndex >= m_teams.size()) {
        return;
    }
    const Team &team = m_teams.at(teamIndex);
    // Without roles to choose from, changing one does nothing, so no notice appears here.
    if (memberIndex < 0 || memberIndex >= team.members.size() || team.availableRoles.isEmpty()) {
        return;
    }
    // The reference into m_teams is used only for this call; the coroutine receives copies and
    // does not depend on the list staying unchanged.
    auto opening = openMemberForm(team, team.members.at(memberIndex));
}

QCoro::Task<> TeamPage::openMemberForm(Team team, std::optional<User> member)
{
    if (team.availableRoles.isEmpty()) {
        QVariantMap notice;
        notice.insert(QStringLiteral("title"), QStringLiteral("Crie uma função antes"));
        notice.insert(QStringLiteral("message"),
                      QStringLiteral("Toda pessoa entra com uma função, que decide o que ela alcança. Crie a "
                                     "primeira em \"Funções\", no topo desta tela."));
        co_await uiPort().openDialog(QStringLiteral("teamNotice"), notice);
        co_return;
    }
    // These fields are the draft that submitMemberForm reads later, so all of them are set before
    // the dialog opens.
    m_memberAdding = !member.has_value();
    m_memberTeamId = team.id;
    m_memberId = member ? std::optional<qint64>(member->id) : std::nullopt;
    m_memberRoles = team.availableRoles;
    // The first role is preselected for a new person, and also for a member whose role is not
    // among those offered.
    m_memberSelected = 0;
    if (member) {
        for (qsizetype i = 0; i < m_memberRoles.size(); ++i) {
            if (member->funcaoId == m_memberRoles.at(i).id) {
                m_memberSelected = int(i);
            }
        }
    }
    Q_EMIT memberFormChanged();
    QVariantMap args;
    args.insert(QStringLiteral("title"), member ? QStringLiteral("Função de ") + member->getFirstName()
                                                : QStringLiteral("Incluir pessoa"));
    co_await uiPort().openDialog(QStringLiteral("teamMemberForm"), args);
}

void TeamPage::submitMemberForm(const QString &name, const QString &email, int roleIndex)
{
    // Checked against the roles captured when the form opened, not against the team's current
    // list.
    if (roleIndex < 0 || roleIndex >= m_memberRoles.size()) {
        return;
    }
    User user;
    user.name = name.trimmed();
    user.email = email.trimmed();
    // People added here are cashiers; what they may do comes from the role id passed along.
    user.role = RoleEnum::cashier;
    auto saving = saveMember(m_memberTeamId, m_memberAdding ? std::nullopt : m_memberId, user,
                             m_memberRoles.at(roleIndex).id);
}

QCoro::Task<> TeamPage::saveMember(qint64 teamId, std::optional<qint64> memberId, User user, qint64 roleId)
{
    try {
        Team team;
        // A member id means a role change, and then the user argument is not used; without one the
        // person is added.
        if (memberId) {
            team = co_await m_controller->doUpdateMemberRole(teamId, *memberId, roleId);
        } else {
            team = co_await m_controller->doAddMember(teamId, user, roleId);
        }
        replaceTeam(team);
        Q_EMIT memberFormSaved();
    } catch (const std::exception &) {
        // Leaves before the roles are loaded again, since a failed save changed no head count.
        co_return;
    }
    // The roles' head counts changed with the person.
    if (isOwner()) {
        co_await loadRoles();
    }
}

void TeamPage::removePerson(int teamIndex, int memberIndex)
{
    if (teamIndex < 0 || teamIndex >= m_teams.size()) {
        return;
    }
    const Team &team = m_teams.at(teamIndex);
    if (memberIndex >= 0 && memberIndex < team.members.size()) {
        // Passes the team's id instead of its index, so a reload during the question cannot
        // redirect the removal to another team.
        auto removing = confirmRemove(team.id, team.members.at(memberIndex));
    }
}

QCoro::Task<> TeamPage::confirmRemove(qint64 teamId, User member)
{
    const std::optional<bool> confirmed = co_await uiPort().confirm(
        QStringLiteral("Remover"),
        QStringLiteral("Ela perde o acesso a esta loja agora. A conta dela continua existindo."),
        QStringLiteral("Remover %1?").arg(member.getFirstName()), true);
    if (!confirmed.value_or(false)) {
        co_return;
    }
    try {
        const Team team = co_await m_controller->doRemoveMemberFromTeam(teamId, member.id);
        // The answered team replaces the held one, so the person disappears from the list without
        // loading all teams.
        replaceTeam(team);
    } catch (const std::exception &) {
        co_return;
    }
    // The removal may change a role's head count, which comes from the backend.
    if (isOwner()) {
        co_await loadRoles();
    }
}

// Swaps the team in place, keeping every row's position. If no held team has this id, for instance
// after clear(), nothing changes and no signal is sent.
void TeamPage::replaceTeam(const Team &team)
{
    for (Team &held : m_teams) {
        if (held.id == team.id) {
            held = team;
            Q_EMIT teamsChanged();
            return;
        }
    }
}
