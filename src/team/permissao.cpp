/*
 * Maps permissions to their text keys and gives each role its starting set. The texts are spelled
 * only in key(), and allKeys() runs the list from all() through it, so a new permission has to be
 * added to both. The role helpers convert between a role and its name.
 */
#include "team/permissao.h"

#include "core/enum_names.h"

namespace Permissoes {

QString key(Permissao permission)
{
    switch (permission) {
    case Permissao::verPedidos:
        return QStringLiteral("orders.view");
    case Permissao::alterarStatus:
        return QStringLiteral("orders.status");
    case Permissao::lancarPedido:
        return QStringLiteral("orders.create");
    case Permissao::verCardapio:
        return QStringLiteral("catalog.view");
    case Permissao::editarCardapio:
        return QStringLiteral("catalog.edit");
    case Permissao::configurarLoja:
        return QStringLiteral("store.edit");
    case Permissao::verRelatorios:
        return QStringLiteral("reports.view");
    case Permissao::gerenciarConexoes:
        return QStringLiteral("providers.manage");
    case Permissao::gerenciarEquipe:
        return QStringLiteral("team.manage");
    }
    // Reached only by a value that has no case above. As there is no default branch, a compiler
    // can warn about an enumerator left out of the switch.
    return {};
}

QList<Permissao> all()
{
    return {Permissao::verPedidos,    Permissao::alterarStatus,     Permissao::lancarPedido,
            Permissao::verCardapio,   Permissao::editarCardapio,    Permissao::configurarLoja,
            Permissao::verRelatorios, Permissao::gerenciarConexoes, Permissao::gerenciarEquipe};
}

QStringList allKeys()
{
    QStringList keys;
    for (Permissao permission : all()) {
        keys.append(key(permission));
    }
    return keys;
}

QStringList defaultsFor(RoleEnum role)
{
    if (role == RoleEnum::cashier) {
        return {key(Permissao::verPedidos), key(Permissao::alterarStatus), key(Permissao::lancarPedido)};
    }
    // Every role but cashier gets the full set, so a newly added role would too unless it is given
    // a branch here.
    return allKeys();
}

} // namespace Permissoes

namespace Roles {

QString name(RoleEnum role)
{
    return enumName(role);
}

// The result is optional because a text need not name a role; callers must handle none.
std::optional<RoleEnum> fromName(const QString &name)
{
    return enumFromName<RoleEnum>(name);
}

} // namespace Roles
