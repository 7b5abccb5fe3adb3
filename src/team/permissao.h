#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace PermissaoNs {
Q_NAMESPACE

// The permission keys the desk knows, in the order of the default list.
enum class Permissao
{
    verPedidos,
    alterarStatus,
    lancarPedido,
    verCardapio,
    editarCardapio,
    configurarLoja,
    verRelatorios,
    gerenciarConexoes,
    gerenciarEquipe,
};
Q_ENUM_NS(Permissao)

// The kind of account: owners and admins pass every check.
enum class RoleEnum
{
    user,
    cashier,
    admin
};
Q_ENUM_NS(RoleEnum)

} // namespace PermissaoNs

using PermissaoNs::Permissao;
using PermissaoNs::RoleEnum;

namespace Permissoes {

// "orders.view", "orders.status", ...
QString key(Permissao permission);
QList<Permissao> all();
QStringList allKeys();
// The list a user without a "permissions" member gets.
QStringList defaultsFor(RoleEnum role);

} // namespace Permissoes

namespace Roles {

QString name(RoleEnum role);
std::optional<RoleEnum> fromName(const QString &name);

} // namespace Roles
