#include "kit/qml/focus_follower.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

// Qt's Flickable is private API; its public properties say all that is needed.
bool isFlickable(const QQuickItem *item)
{
    return item->inherits("QQuickFlickable");
}

// The least move along one axis that shows [start, end] in a view of `view`
// over content of `extent` that begins at `origin` and is at `current`.
qreal scrolled(qreal start, qreal end, qreal view, qreal extent, qreal origin, qreal current)
{
    qreal wanted = current;
    if (start < current || end - start > view) {
        wanted = start;
    } else if (end > current + view) {
        wanted = end - view;
    }
    return std::clamp(wanted, origin, origin + extent - view);
}

void revealIn(QQuickItem *flickable, QQuickItem *item)
{
    auto *content = flickable->property("contentItem").value<QQuickItem *>();
    if (!content) {
        return;
    }
    const QRectF rect = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    // A ring is drawn a few pixels outside its control.
    constexpr qreal margin = 8;
    const qreal contentHeight = flickable->property("contentHeight").toReal();
    if (flickable->height() > 0 && contentHeight > flickable->height()) {
        const qreal current = flickable->property("contentY").toReal();
        const qreal wanted = scrolled(rect.top() - margin, rect.bottom() + margin, flickable->height(),
                                      contentHeight, flickable->property("originY").toReal(), current);
        if (!qFuzzyCompare(wanted + 1, current + 1)) {
            flickable->setProperty("contentY", wanted);
        }
    }
    const qreal contentWidth = flickable->property("contentWidth").toReal();
    if (flickable->width() > 0 && contentWidth > flickable->width()) {
        const qreal current = flickable->property("contentX").toReal();
        const qreal wanted = scrolled(rect.left() - margin, rect.right() + margin, flickable->width(),
                                      contentWidth, flickable->property("originX").toReal(), current);
        if (!qFuzzyCompare(wanted + 1, current + 1)) {
            flickable->setProperty("contentX", wanted);
        }
    }
}

} // namespace

FocusFollower *FocusFollower::install(QQuickWindow *window)
{
    return new FocusFollower(window);
}

FocusFollower::FocusFollower(QQuickWindow *window) : QObject(window), m_window(window)
{
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusFollower::focusMoved);
}

void FocusFollower::focusMoved()
{
    QQuickItem *item = m_window->activeFocusItem();
    if (!item || item == m_window->contentItem()) {
        return;
    }
    reveal(item);
}

void FocusFollower::reveal(QQuickItem *item)
{
    for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (isFlickable(parent)) {
            revealIn(parent, item);
        }
    }
}
