#pragma once

#include "team/funcao.h"
#include "team/team.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class TeamController;

// What the team page and its forms read and call: the teams with their
// members, the roles with the permissions offered, and the role and member
// forms' working state. Texts built from the records come ready from here.
class TeamPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Owners (and admins) manage roles and people; others only look.
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY ownerChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // One map per team: id, subtitle, members (id, name, initial, line).
    Q_PROPERTY(QVariantList teams READ teams NOTIFY teamsChanged)
    // One map per role: id, name, line, membersCount.
    Q_PROPERTY(QVariantList roles READ roles NOTIFY rolesChanged)
    // The role form: its groups (name, permissions with key, label,
    // description, checked) and the name it opened with.
    Q_PROPERTY(QVariantList roleFormGroups READ roleFormGroups NOTIFY roleFormChanged)
    Q_PROPERTY(QString roleFormName READ roleFormName NOTIFY roleFormChanged)
    // The member form: adding (with name and e-mail) or changing a role; the
    // roles offered ("{name} — {permissions}") and the one preselected.
    Q_PROPERTY(bool memberFormAdding READ memberFormAdding NOTIFY memberFormChanged)
    Q_PROPERTY(QStringList memberFormRoles READ memberFormRoles NOTIFY memberFormChanged)
    Q_PROPERTY(int memberFormSelected READ memberFormSelected NOTIFY memberFormChanged)

public:
    explicit TeamPage(TeamController *controller, QObject *parent = nullptr);
    static TeamPage *create(QQmlEngine *engine, QJSEngine *);

    // The team page in the page registry, and the forms in the dialog registry.
    static void registerPages();
    static void registerDialogs();

    bool isOwner() const;
    bool loading() const;
    QVariantList teams() const;
    QVariantList roles() const;
    QVariantList roleFormGroups() const;
    QString roleFormName() const { return m_roleForm.name; }
    bool memberFormAdding() const { return m_memberAdding; }
    QStringList memberFormRoles() const;
    int memberFormSelected() const { return m_memberSelected; }

    // Loads the teams and, for an owner, the roles.
    Q_INVOKABLE void pageOpened();
    // The page keeps its lists only while shown.
    Q_INVOKABLE void pageClosed();

    // -1 opens the form for a new role.
    Q_INVOKABLE void editRole(int roleIndex);
    Q_INVOKABLE void deleteRole(int roleIndex);
    Q_INVOKABLE void toggleFormPermission(const QString &key, bool on);
    // Saves the working copy under the name; roleFormSaved on success.
    Q_INVOKABLE void submitRoleForm(const QString &name);

    Q_INVOKABLE void addPerson(int teamIndex);
    Q_INVOKABLE void changeRole(int teamIndex, int memberIndex);
    Q_INVOKABLE void removePerson(int teamIndex, int memberIndex);
    // Adds the person (name and e-mail) or changes the member's role to the
    // role at that index of the form; memberFormSaved on success.
    Q_INVOKABLE void submitMemberForm(const QString &name, const QString &email, int roleIndex);

    // Read by tests.
    const QList<Team> &teamRecords() const { return m_teams; }
    const QList<Funcao> &roleRecords() const { return m_roles; }
    const Funcao &roleFormCopy() const { return m_roleForm; }

    // The members section's line under "Pessoas" for a team of teamCount.
    static QString teamSubtitle(const Team &team, qsizetype teamCount);
    static QString memberLine(const User &member, const Team &team);

Q_SIGNALS:
    void ownerChanged();
    void loadingChanged();
    void teamsChanged();
    void rolesChanged();
    void roleFormChanged();
    void roleFormSaved();
    void memberFormChanged();
    void memberFormSaved();

private:
    QCoro::Task<> loadTeams();
    QCoro::Task<> loadRoles();
    QCoro::Task<> reloadAll();
    QCoro::Task<> openRoleForm(Funcao copy);
    QCoro::Task<> confirmDeleteRole(Funcao role);
    QCoro::Task<> saveRole(Funcao funcao);
    QCoro::Task<> openMemberForm(Team team, std::optional<User> member);
    QCoro::Task<> confirmRemove(qint64 teamId, User member);
    QCoro::Task<> saveMember(qint64 teamId, std::optional<qint64> memberId, User user, qint64 roleId);
    void replaceTeam(const Team &team);
    void clear();

    TeamController *m_controller;
    QList<Team> m_teams;
    QList<Funcao> m_roles;
    QList<PermissaoDisponivel> m_available;
    quint64 m_generation = 0; // moves on when the page closes: late answers are dropped
    Funcao m_roleForm;
    bool m_memberAdding = false;
    qint64 m_memberTeamId = 0;
    std::optional<qint64> m_memberId;
    QList<Funcao> m_memberRoles;
    int m_memberSelected = -1;
};
