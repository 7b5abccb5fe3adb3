#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The marketplaces as the screens show them: name, label and logo, in the
// registry's order.
class MarketplaceList : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The marketplaces a shop can connect: [{value, label, logo}].
    Q_PROPERTY(QVariantList conectaveis READ conectaveis CONSTANT)

public:
    using QObject::QObject;

    static QVariantList conectaveis();
    // Label and logo asset of a marketplace by name; empty for an unknown name.
    Q_INVOKABLE static QString label(const QString &name);
    Q_INVOKABLE static QString logo(const QString &name);
};
