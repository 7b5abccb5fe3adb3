/*
 * Loads, creates, updates and deletes roles through BaseService requests. Each call checks the
 * status before it reads the body, and the two saving calls return the role as the backend
 * answered it, unwrapped by funcaoFrom.
 */
#include "team/funcao_service.h"

#include "core/json_reader.h"

namespace {

// The role from the body's "data", or from the body itself without one.
Funcao funcaoFrom(const HttpResponse &response)
{
    const QJsonObject body = JsonRead::object(response.requireJson(), QStringLiteral("resposta"));
    const QJsonValue data = body.value(QStringLiteral("data"));
    return Funcao::fromJson(
        data.isUndefined() || data.isNull() ? body : JsonRead::object(data, QStringLiteral("data")));
}

// An absent or null list reads as empty, but another type throws, so a malformed body is not taken
// for an account without roles.
QJsonArray arrayOrEmpty(const QJsonValue &value, const QString &what)
{
    if (value.isNull() || value.isUndefined()) {
        return {};
    }
    if (!value.isArray()) {
        throw JsonParseError(QStringLiteral("%1 não é uma lista").arg(what));
    }
    return value.toArray();
}

} // namespace

QCoro::Task<FuncoesDaConta> FuncaoService::getFuncoes()
{
    const HttpResponse response = co_await get(QStringLiteral("roles"));
    ensureStatus(response, {200});
    const QJsonObject body = JsonRead::object(response.requireJson(), QStringLiteral("resposta"));
    FuncoesDaConta result;
    // One entry that is not a readable role fails the whole load; no partial list is returned.
    for (const QJsonValue &role : arrayOrEmpty(body.value(QStringLiteral("data")), QStringLiteral("data"))) {
        result.data.append(Funcao::fromJson(JsonRead::object(role, QStringLiteral("data"))));
    }
    const QString offered = QStringLiteral("available_permissions");
    for (const QJsonValue &permission : arrayOrEmpty(body.value(offered), offered)) {
        result.availablePermissions.append(
            PermissaoDisponivel::fromJson(JsonRead::object(permission, offered)));
    }
    co_return result;
}

QCoro::Task<Funcao> FuncaoService::createFuncao(Funcao funcao)
{
    const HttpResponse response = co_await post(QStringLiteral("roles"), funcao.toJson());
    // Creating must answer 201, while updating and deleting expect 200.
    ensureStatus(response, {201});
    co_return funcaoFrom(response);
}

QCoro::Task<Funcao> FuncaoService::updateFuncao(Funcao funcao)
{
    // The id travels only in the path, because toJson() sends just the name and permissions.
    const HttpResponse response = co_await put(QStringLiteral("roles/%1").arg(funcao.id), funcao.toJson());
    ensureStatus(response, {200});
    co_return funcaoFrom(response);
}

QCoro::Task<> FuncaoService::deleteFuncao(qint64 id)
{
    const HttpResponse response = co_await deleteResource(QStringLiteral("roles/%1").arg(id));
    // Only the status counts; the body is not read.
    ensureStatus(response, {200});
}
