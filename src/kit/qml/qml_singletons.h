#pragma once

#include <QMetaObject>
#include <QQmlEngine>

// The objects that QML reaches as singletons, handed to each engine by
// whoever built them (the desk context, or a test). A singleton type's
// create() takes its object from the engine it is created for, so that no
// screen reaches a process-wide instance.
namespace QmlSingletons {

// The object stays owned by its builder and must outlive the engine.
void provide(QQmlEngine *engine, QObject *object);
// The object provided for the type, or nullptr.
QObject *find(QQmlEngine *engine, const QMetaObject &type);

// For a singleton type's create(); a missing object is a wiring fault.
template<class T> T *take(QQmlEngine *engine)
{
    auto *object = qobject_cast<T *>(find(engine, T::staticMetaObject));
    if (!object) {
        qFatal("%s was not provided to the QML engine", T::staticMetaObject.className());
    }
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

} // namespace QmlSingletons
