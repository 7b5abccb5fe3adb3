#pragma once

#include "accounts/user.h"
#include "team/funcao.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The owner's team: its members and the roles they may be given.
struct Team
{
    qint64 id = 0;
    QString name;
    std::optional<QString> ownerName;
    QList<User> members;
    QList<Funcao> availableRoles;

    // Throws JsonParseError when "id" or the owner's id is missing or
    // mistyped, or a member or role cannot be read.
    static Team fromJson(const QJsonObject &json);

    // The name of the available role with that id; none when it has none.
    std::optional<QString> roleName(std::optional<qint64> funcaoId) const;
};
