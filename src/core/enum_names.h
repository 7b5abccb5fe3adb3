#pragma once

#include <QMetaEnum>
#include <QString>

#include <optional>

// Enumerations travel as their value names; these read and write them for
// any Q_ENUM_NS enumeration.
template<class E> QString enumName(E value)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(value)));
}

template<class E> std::optional<E> enumFromName(const QString &name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<E>().keyToValue(name.toLatin1().constData(), &ok);
    return ok ? std::optional<E>(E(value)) : std::nullopt;
}
