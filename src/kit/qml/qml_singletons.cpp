/*
 * Gives each QML engine its own table of objects keyed by class name, held in a named child of the
 * engine. provide() creates the table on first use, and find() only reads it.
 */
#include "qml_singletons.h"

#include <QHash>
#include <QPointer>

namespace {

// Lives as a child of its engine, so that it goes with it.
class Provided : public QObject
{
public:
    using QObject::QObject;
    // A QPointer clears itself when its object is destroyed, so find() then returns nullptr.
    QHash<QByteArray, QPointer<QObject>> objects;
};

Provided *providedOf(QQmlEngine *engine, bool create)
{
    auto *provided = static_cast<Provided *>(
        engine->findChild<QObject *>(QStringLiteral("quintova-singletons"), Qt::FindDirectChildrenOnly));
    if (!provided && create) {
        provided = new Provided(engine);
        provided->setObjectName(QStringLiteral("quintova-singletons"));
    }
    return provided;
}

} // namespace

namespace QmlSingletons {

void provide(QQmlEngine *engine, QObject *object)
{
    // The key is the object's exact class, so looking it up by a base class finds nothing.
    providedOf(engine, true)->objects.insert(object->metaObject()->className(), object);
}

QObject *find(QQmlEngine *engine, const QMetaObject &type)
{
    Provided *provided = providedOf(engine, false);
    return provided ? provided->objects.value(type.className()).data() : nullptr;
}

} // namespace QmlSingletons
