#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

// Items of a QML scene by object name. Repeater delegates and pop-up
// contents are not QObject children of what they sit in, so the visual tree
// is walked.
namespace QuickItems {

inline QList<QQuickItem *> findAll(QQuickItem *from, const QString &name)
{
    QList<QQuickItem *> found;
    if (from == nullptr) {
        return found;
    }
    for (QQuickItem *child : from->childItems()) {
        if (child->objectName() == name) {
            found.append(child);
        }
        found += findAll(child, name);
    }
    return found;
}

inline QQuickItem *find(QQuickItem *from, const QString &name)
{
    const QList<QQuickItem *> found = findAll(from, name);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace QuickItems
