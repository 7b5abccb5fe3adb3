/*
 * Reads roles and offered permissions from JSON, writes a role's editable part back, and words its
 * counts for display. Switching a permission walks the "requires" links of the offered list in
 * both directions.
 */
#include "team/funcao.h"

#include "core/json_reader.h"

#include <QJsonArray>

PermissaoDisponivel PermissaoDisponivel::fromJson(const QJsonObject &json)
{
    PermissaoDisponivel permission;
    permission.key = JsonRead::requireString(json, QStringLiteral("key"));
    permission.group = JsonRead::optString(json, QStringLiteral("group")).value_or(QString());
    // Falls back to the key, so the permission still has something to show.
    permission.label = JsonRead::optString(json, QStringLiteral("label")).value_or(permission.key);
    permission.description = JsonRead::optString(json, QStringLiteral("description")).value_or(QString());
    permission.requires_ = JsonRead::optString(json, QStringLiteral("requires"));
    return permission;
}

Funcao Funcao::fromJson(const QJsonObject &json)
{
    Funcao funcao;
    funcao.id = JsonRead::requireInt(json, QStringLiteral("id"));
    funcao.name = JsonRead::textForm(json.value(QStringLiteral("name")));
    const QJsonValue permissions = json.value(QStringLiteral("permissions"));
    // Anything but an array leaves the role with no permissions instead of failing the read.
    if (permissions.isArray()) {
        funcao.permissions = JsonRead::textList(permissions.toArray());
    }
    funcao.membersCount = JsonRead::optInt(json, QStringLiteral("members_count")).value_or(0);
    return funcao;
}

QJsonObject Funcao::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("permissions"), QJsonArray::fromStringList(permissions));
    return json;
}

void Funcao::alternar(const QString &key, bool on, const QList<PermissaoDisponivel> &available)
{
    if (on) {
        // Ends the recursion. As the key is added before its needs are followed, two permissions
        // that require each other stop here on the second visit.
        if (permissions.contains(key)) {
            return;
        }
        permissions.append(key);
        for (const PermissaoDisponivel &offered : available) {
            if (offered.key == key && offered.requires_) {
                alternar(*offered.requires_, true, available);
            }
        }
        return;
    }
    // Nothing removed means the key was already off, which ends this recursion too.
    if (permissions.removeAll(key) == 0) {
        return;
    }
    for (const PermissaoDisponivel &offered : available) {
        // If B requires A and C requires B, switching A off removes B, and that call removes C. An
        // empty requires_ never equals a key.
        if (offered.requires_ == key) {
            alternar(offered.key, false, available);
        }
    }
}

namespace FuncaoTexts {

QString permissions(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 permissão") : QStringLiteral("%1 permissões").arg(count);
}

QString people(qint64 count)
{
    // Zero and negative counts share one wording.
    if (count <= 0) {
        return QStringLiteral("ninguém usa");
    }
    return count == 1 ? QStringLiteral("1 pessoa") : QStringLiteral("%1 pessoas").arg(count);
}

} // namespace FuncaoTexts
