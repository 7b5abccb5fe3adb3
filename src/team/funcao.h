#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A permission the backend offers for role editing.
struct PermissaoDisponivel
{
    QString key;
    QString group;
    QString label;
    QString description;
    // The key of another permission this one needs.
    std::optional<QString> requires_;

    static PermissaoDisponivel fromJson(const QJsonObject &json);

    bool operator==(const PermissaoDisponivel &) const = default;
};

// A role of the owner's account: a name and the permission keys it grants.
struct Funcao
{
    qint64 id = 0; // 0 until the backend creates it
    QString name;
    QStringList permissions;
    qint64 membersCount = 0;

    static Funcao fromJson(const QJsonObject &json);
    // The sent form: {"name", "permissions"}.
    QJsonObject toJson() const;

    // Switches one key, keeping the "requires" chains whole: switching a key
    // on switches on what it needs, switching it off switches off what needs
    // it (both recursively).
    void alternar(const QString &key, bool on, const QList<PermissaoDisponivel> &available);

    bool operator==(const Funcao &) const = default;
};

// What loading the roles gives: the roles and the permissions offered.
struct FuncoesDaConta
{
    QList<Funcao> data;
    QList<PermissaoDisponivel> availablePermissions;
};

namespace FuncaoTexts {

// "1 permissão", "{n} permissões".
QString permissions(qsizetype count);
// "ninguém usa", "1 pessoa", "{n} pessoas".
QString people(qint64 count);

} // namespace FuncaoTexts
