/*
 * Serves the roles and the team of a shop. A shop has one team, and the team's id, the shop's id
 * and the owner's user id are the same number. Members are users whose role is 'cashier'; their
 * role_id points to a row in roles, which holds a JSON list of permission keys taken from the
 * table of offered ones. A handler that writes first settles who asks and which role or team is
 * meant, through requireOwner, ownRole or ownTeam, then checks the body, and only then touches the
 * tables. Failed checks end in an error reply or a thrown HttpError.
 */
#include "team_api.h"

#include "accounts_store.h"
#include "database.h"
#include "outbox.h"
#include "router.h"
#include "security.h"
#include "server_context.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlQuery>

namespace team_api {
namespace {
// An entry of the fixed permission table. The strings are literals, so pointers to entries and
// their fields stay valid for the whole run.
struct Offered
{
    const char *key;
    const char *group;
    const char *label;
    const char *description;
    // The key of another entry that must be held too, or null. It has to exist in the table,
    // because permissionsOf looks it up without a null check. The underscore is needed from C++20
    // on, where requires is a keyword.
    const char *requires_;
};

// The permissions a role may hold, as the role form lists them.
const Offered offered[] = {
    {"orders.view", "Pedidos", "Ver pedidos", "Acompanha os pedidos e recebe o aviso de pedido novo.",
     nullptr},
    {"orders.status", "Pedidos", "Mudar a etapa dos pedidos",
     "Confirma, prepara, despacha e cancela pedidos.", "orders.view"},
    {"orders.create", "Pedidos", "Lançar pedido no balcão", "Abre o \"Novo pedido\" para quem pede na loja.",
     "orders.view"},
    {"catalog.view", "Cardápio e loja", "Ver o cardápio", "Consulta categorias, produtos e complementos.",
     nullptr},
    {"catalog.edit", "Cardápio e loja", "Editar o cardápio",
     "Cria, muda, pausa e apaga produtos e categorias.", "catalog.view"},
    {"store.edit", "Cardápio e loja", "Configurar a loja", "Endereço, entrega, pagamento e horários.",
     nullptr},
    {"reports.view", "Gestão", "Ver relatórios", "Relatório de pedidos e relatório analítico.", nullptr},
    {"providers.manage", "Gestão", "Gerenciar conexões", "Conecta e desconecta os marketplaces.", nullptr},
    {"team.manage", "Gestão", "Ver a equipe", "Vê quem está na equipe e com qual função.", nullptr},
};

// Null for a key that is not offered, which is how permissionsOf tells unknown keys.
const Offered *find(const QString &key)
{
    for (const Offered &permission : offered)
        if (key == QLatin1String(permission.key))
            return &permission;
    return nullptr;
}

QJsonArray offeredJson()
{
    QJsonArray list;
    for (const Offered &permission : offered) {
        QJsonObject json{{QStringLiteral("key"), QString::fromUtf8(permission.key)},
                         {QStringLiteral("group"), QString::fromUtf8(permission.group)},
                         {QStringLiteral("label"), QString::fromUtf8(permission.label)},
                         {QStringLiteral("description"), QString::fromUtf8(permission.description)}};
        // "requires" is left out, not sent as null, when a permission stands alone.
        if (permission.requires_)
            json.insert(QStringLiteral("requires"), QString::fromUtf8(permission.requires_));
        list.append(json);
    }
    return list;
}

// Refuses members whatever permissions their role holds, so nobody can widen their own rights
// through a role. Handlers that only show the team use a permission instead.
void requireOwner(const Session &session)
{
    if (session.role == QLatin1String("cashier"))
        throw HttpError(403, QStringLiteral("Só o dono da loja pode gerenciar a equipe e as funções."));
}

// The keys of a role's body, each known, with what they require added.
QStringList permissionsOf(const QJsonObject &body)
{
    const QJsonValue value = body.value(QStringLiteral("permissions"));
    if (!value.isArray())
        throw HttpError(422, QStringLiteral("Informe as permissões da função."));
    QStringList keys;
    // An item that is not a string turns into an empty key and is refused as unknown. Repeated
    // keys are kept once.
    for (const QJsonValue &item : value.toArray()) {
        const QString key = item.toString();
        if (!find(key))
            throw HttpError(422, QStringLiteral("Permissão desconhecida: %1.").arg(key));
        if (!keys.contains(key))
            keys << key;
    }
    // The list grows while it is walked, so that what an added key requires is added in turn; an
    // index survives the appends where an iterator might not. ["orders.status"] becomes
    // ["orders.status", "orders.view"]. The loop ends because a key already in the list is not
    // appended again.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const Offered *permission = find(keys.at(i));
        if (permission->requires_ && !keys.contains(QString::fromUtf8(permission->requires_)))
            keys << QString::fromUtf8(permission->requires_);
    }
    return keys;
}

// The trimmed name, refused when empty or already used in the shop, with "Caixa" and "caixa"
// counting as the same. exceptRole is the role being renamed, so that it may keep its own name; a
// new role passes 0.
QString nameOf(Database &db, const QJsonObject &body, qint64 shop, qint64 exceptRole)
{
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        throw HttpError(422, QStringLiteral("O nome da função é obrigatório."));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM roles WHERE shop_id = ? AND name = ? COLLATE NOCASE "
                                 "AND id <> ?"),
                  {shop, name, exceptRole})
            .toInt() > 0)
        throw HttpError(422, QStringLiteral("Já existe uma função com este nome."));
    return name;
}

// Feeds both "members_count" and the check in deleteRole, so the number shown is the one that
// blocks a removal.
int membersOf(Database &db, qint64 shop, qint64 role)
{
    return db
        .scalar(QStringLiteral(
                    "SELECT COUNT(*) FROM users WHERE shop_id = ? AND role_id = ? AND role = 'cashier'"),
                {shop, role})
        .toInt();
}

// Doubles as the ownership check: the shop is part of the query, so a role of another shop gives
// the same 404 as one that does not exist.
QJsonObject roleJson(Database &db, qint64 shop, qint64 role)
{
    QSqlQuery row = db.exec(
        QStringLiteral("SELECT id, name, permissions FROM roles WHERE id = ? AND shop_id = ?"), {role, shop});
    if (!row.next())
        throw HttpError(404, QStringLiteral("Função não encontrada."));
    return {
        {QStringLiteral("id"), row.value(0).toLongLong()},
        {QStringLiteral("name"), row.value(1).toString()},
        {QStringLiteral("permissions"), QJsonDocument::fromJson(row.value(2).toString().toUtf8()).array()},
        {QStringLiteral("members_count"), membersOf(db, shop, role)}};
}

QJsonArray rolesJson(Database &db, qint64 shop)
{
    QJsonArray list;
    QSqlQuery rows = db.exec(QStringLiteral("SELECT id FROM roles WHERE shop_id = ? ORDER BY id"), {shop});
    while (rows.next())
        list.append(roleJson(db, shop, rows.value(0).toLongLong()));
    return list;
}

// The role a body asks for, as a number or as numeric text: 5 and "5" are the same. A missing or
// unreadable value becomes 0 and is refused. The answer is 422, not 404, since the fault lies in a
// field and not in the path.
qint64 roleIn(Database &db, qint64 shop, const QJsonValue &value)
{
    const qint64 role = value.toVariant().toLongLong();
    if (role <= 0 ||
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM roles WHERE id = ? AND shop_id = ?"), {role, shop})
                .toInt() == 0)
        throw HttpError(422, QStringLiteral("Escolha uma função desta loja."));
    return role;
}

// Updates by id alone, without looking at the shop, so the caller must have checked the role
// first, as updateRole does through ownRole.
void writeRole(Database &db, qint64 role, const QString &name, const QStringList &permissions)
{
    db.exec(QStringLiteral("UPDATE roles SET name = ?, permissions = ? WHERE id = ?"),
            {name,
             QString::fromUtf8(
                 QJsonDocument(QJsonArray::fromStringList(permissions)).toJson(QJsonDocument::Compact)),
             role});
}

// The team of a shop: its id is the owner's, its people the shop's members.
QJsonObject teamJson(Database &db, qint64 shop)
{
    // The shop's id is looked up among the users because it is the owner's own id.
    const QString owner = db.scalar(QStringLiteral("SELECT name FROM users WHERE id = ?"), {shop}).toString();
    QJsonArray users;
    QSqlQuery rows = db.exec(
        QStringLiteral(
            "SELECT id FROM users WHERE shop_id = ? AND role = 'cashier' ORDER BY name COLLATE NOCASE, id"),
        {shop});
    while (rows.next()) {
        QJsonObject member = accounts::userJson(db, rows.value(0).toLongLong());
        // These two fields of the account are taken out before it goes into the list, which
        // members with "team.manage" can read as well as the owner.
        member.remove(QStringLiteral("providers"));
        member.remove(QStringLiteral("entregas_expressas_token"));
        users.append(member);
    }
    return {
        {QStringLiteral("id"), shop},
        {QStringLiteral("name"), QStringLiteral("Equipe")},
        {QStringLiteral("owner_id"), shop},
        {QStringLiteral("owner"), QJsonObject{{QStringLiteral("id"), shop}, {QStringLiteral("name"), owner}}},
        {QStringLiteral("users"), users},
        {QStringLiteral("available_roles"), rolesJson(db, shop)}};
}

// The team id in the path, accepted only when it is the caller's own shop. Text that is not a
// number and another shop's id both give 404.
qint64 ownTeam(const ApiRequest &request)
{
    const Session &session = request.user();
    requireOwner(session);
    bool ok = false;
    const qint64 team = request.captures.value(0).toLongLong(&ok);
    if (!ok || team != session.shopId)
        throw HttpError(404, QStringLiteral("Equipe não encontrada."));
    return team;
}

// Asking for role 'cashier' keeps the owner out of reach: the owner's id gets a 404, so an owner
// cannot be given a role or be removed here.
qint64 memberOf(Database &db, qint64 team, const QJsonObject &body)
{
    const qint64 user = body.value(QStringLiteral("user_id")).toVariant().toLongLong();
    if (user <= 0 || db.scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE id = ? AND shop_id = ? AND "
                                              "role = 'cashier'"),
                               {user, team})
                             .toInt() == 0)
        throw HttpError(404, QStringLiteral("Esta pessoa não está na equipe."));
    return user;
}

ApiReply listRoles(Database &db, const ApiRequest &request)
{
    requireOwner(request.user());
    return ApiReply::json(QJsonObject{{QStringLiteral("data"), rolesJson(db, request.user().shopId)},
                                      {QStringLiteral("available_permissions"), offeredJson()}});
}

ApiReply createRole(Database &db, const ApiRequest &request)
{
    requireOwner(request.user());
    const qint64 shop = request.user().shopId;
    const QJsonObject body = request.jsonObject();
    const QString name = nameOf(db, body, shop, 0);
    // The name has been checked by now, and permissionsOf runs before accounts::createRole is
    // entered, so a bad body creates nothing.
    const qint64 role = accounts::createRole(db, shop, name, permissionsOf(body));
    return ApiReply::json(QJsonObject{{QStringLiteral("data"), roleJson(db, shop, role)}}, 201);
}

qint64 ownRole(Database &db, const ApiRequest &request)
{
    requireOwner(request.user());
    bool ok = false;
    const qint64 role = request.captures.value(0).toLongLong(&ok);
    // An unreadable id is looked up as 0, the value roleIn also treats as no role. The JSON is
    // thrown away; the call is made for its exception.
    roleJson(db, request.user().shopId, ok ? role : 0); // 404 for another shop's role
    return role;
}

ApiReply updateRole(Database &db, const ApiRequest &request)
{
    const qint64 role = ownRole(db, request);
    const qint64 shop = request.user().shopId;
    const QJsonObject body = request.jsonObject();
    // Both checks run before writeRole starts, so a failure in either leaves the role as it was.
    // C++ does not fix which runs first, so with two errors either may be reported.
    writeRole(db, role, nameOf(db, body, shop, role), permissionsOf(body));
    return ApiReply::json(QJsonObject{{QStringLiteral("data"), roleJson(db, shop, role)}});
}

ApiReply deleteRole(Database &db, const ApiRequest &request)
{
    const qint64 role = ownRole(db, request);
    // A role in use stays, because the members' role_id would otherwise point to a deleted row.
    const int members = membersOf(db, request.user().shopId, role);
    if (members > 0)
        return ApiReply::error(
            422, members == 1
                     ? QStringLiteral("Esta função está em uso por 1 pessoa. Troque a função dela antes.")
                     : QStringLiteral("Esta função está em uso por %1 pessoas. Troque a função delas antes.")
                           .arg(members));
    db.exec(QStringLiteral("DELETE FROM roles WHERE id = ?"), {role});
    return ApiReply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Função removida.")}});
}

// Unlike the handlers for roles, this one is open to a member whose role grants "team.manage". The
// list holds one team, or none for a session without a shop.
ApiReply listTeams(Database &db, const ApiRequest &request)
{
    const Session &session = request.user();
    if (!session.can(QStringLiteral("team.manage")))
        return ApiReply::error(403, QStringLiteral("Você não tem permissão para esta ação."));
    if (session.shopId <= 0)
        return ApiReply::json(QJsonObject{{QStringLiteral("data"), QJsonArray()}});
    return ApiReply::json(QJsonObject{{QStringLiteral("data"), QJsonArray{teamJson(db, session.shopId)}}});
}

ApiReply addMember(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const qint64 team = ownTeam(request);
    const QJsonObject body = request.jsonObject();
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    const QString email = body.value(QStringLiteral("email")).toString().trimmed();
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    if (name.isEmpty())
        return ApiReply::error(422, QStringLiteral("O nome é obrigatório."));
    if (!pattern.match(email).hasMatch())
        return ApiReply::error(422, QStringLiteral("Informe um e-mail válido."));
    // Checked before any write, so a wrong role_id neither creates an account nor brings one back.
    const qint64 role = roleIn(db, team, body.value(QStringLiteral("role_id")));
    // Whatever "role" the body names, a person added here is a member.
    if (const auto existing = accounts::userByEmail(db, email)) {
        // An account removed from a team earlier may come back; any other is taken.
        QSqlQuery row = db.exec(QStringLiteral("SELECT role, shop_id FROM users WHERE id = ?"), {*existing});
        row.next();
        // A null shop_id is the mark removeMember leaves. An owner's account, or a member of any
        // shop, this one included, is refused.
        if (row.value(0).toString() != QLatin1String("cashier") || !row.value(1).isNull())
            return ApiReply::error(422, QStringLiteral("Este e-mail já está cadastrado."));
        // Only shop and role change; the account keeps its id and its saved name, even if the body
        // gives another.
        db.exec(QStringLiteral("UPDATE users SET shop_id = ?, role_id = ? WHERE id = ?"),
                {team, role, *existing});
    } else {
        // The token is not shown to anyone: the message below sends the person through the
        // forgotten password steps to choose a password.
        accounts::createUser(db, name, email, security::newToken(), QStringLiteral("cashier"), team, role);
    }
    const QString store =
        db.scalar(QStringLiteral("SELECT name FROM stores WHERE shop_id = ?"), {team}).toString();
    outbox::send(
        db, email, QStringLiteral("Você entrou na equipe de %1").arg(store),
        QStringLiteral("Olá, %1! Você foi incluída na equipe de %2 no Quintova. Para criar a sua senha, "
                       "abra o Quintova, clique em \"Esqueci minha senha\" e informe este e-mail.")
            .arg(name, store));
    return ApiReply::json(QJsonObject{{QStringLiteral("data"), teamJson(db, team)}}, 201);
}

ApiReply changeMemberRole(Database &db, const ApiRequest &request)
{
    const qint64 team = ownTeam(request);
    const QJsonObject body = request.jsonObject();
    // Person and role are both checked against the same team, so neither can come from another
    // shop.
    const qint64 user = memberOf(db, team, body);
    const qint64 role = roleIn(db, team, body.value(QStringLiteral("role_id")));
    db.exec(QStringLiteral("UPDATE users SET role_id = ? WHERE id = ?"), {role, user});
    return ApiReply::json(QJsonObject{{QStringLiteral("data"), teamJson(db, team)}});
}

ApiReply removeMember(Database &db, const ApiRequest &request)
{
    const qint64 team = ownTeam(request);
    const qint64 user = memberOf(db, team, request.jsonObject());
    // The account stays; its sessions end and it no longer reaches the shop.
    db.exec(QStringLiteral("UPDATE users SET shop_id = NULL, role_id = NULL WHERE id = ?"), {user});
    // Needed besides the update, so that tokens handed out before the removal do not go on
    // working.
    accounts::revokeTokens(db, user);
    return ApiReply::json(QJsonObject{{QStringLiteral("data"), teamJson(db, team)}});
}
} // namespace

void registerRoutes(Router &router, ServerContext &context)
{
    Database &db = *context.db;
    // Comes before the routes because addMember writes to the outbox.
    outbox::createSchema(db);
    // No permission is passed for these routes, so each handler has to check the caller's rights
    // itself. The lambdas hold references, so the context and its database must outlive the
    // router.
    router.add(QStringLiteral("GET"), QStringLiteral("/api/roles"), Access::Bearer,
               [&db](ApiRequest &r) { return listRoles(db, r); });
    router.add(QStringLiteral("POST"), QStringLiteral("/api/roles"), Access::Bearer,
               [&db](ApiRequest &r) { return createRole(db, r); });
    router.add(QStringLiteral("PUT"), QStringLiteral("/api/roles/{}"), Access::Bearer,
               [&db](ApiRequest &r) { return updateRole(db, r); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/api/roles/{}"), Access::Bearer,
               [&db](ApiRequest &r) { return deleteRole(db, r); });
    router.add(QStringLiteral("GET"), QStringLiteral("/api/teams"), Access::Bearer,
               [&db](ApiRequest &r) { return listTeams(db, r); });
    router.add(QStringLiteral("POST"), QStringLiteral("/api/teams/{}/members"), Access::Bearer,
               [&context](ApiRequest &r) { return addMember(context, r); });
    router.add(QStringLiteral("PUT"), QStringLiteral("/api/teams/{}/members"), Access::Bearer,
               [&db](ApiRequest &r) { return changeMemberRole(db, r); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/api/teams/{}/members"), Access::Bearer,
               [&db](ApiRequest &r) { return removeMember(db, r); });
}
} // namespace team_api
