/*
 * Keeps the focused control in sight by listening to a window's active-focus changes and walking
 * up from the new item through its parents. Each ancestor that is a Flickable gets a new contentY
 * when needed, so only vertical scrolling is handled. Flickables are recognised by class name and
 * read through named properties.
 */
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

void revealIn(QQuickItem *flickable, QQuickItem *item)
{
    const qreal viewHeight = flickable->height();
    const qreal contentHeight = flickable->property("contentHeight").toReal();
    if (viewHeight <= 0 || contentHeight <= viewHeight) {
        return;
    }
    auto *content = flickable->property("contentItem").value<QQuickItem *>();
    if (!content) {
        return;
    }
    // In the content item's coordinates the rectangle stays the same as the view scrolls, so it
    // compares directly with contentY.
    const QRectF rect = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    // A ring is drawn a few pixels outside its control.
    constexpr qreal margin = 8;
    const qreal top = rect.top() - margin;
    const qreal bottom = rect.bottom() + margin;
    const qreal originY = flickable->property("originY").toReal();
    const qreal current = flickable->property("contentY").toReal();
    qreal wanted = current;
    if (top < current || bottom - top > viewHeight) {
        wanted = top;
    } else if (bottom > current + viewHeight) {
        // A view 400 high at contentY 0 and an item from 500 to 540 give a bottom of 548, so the
        // view moves to 148.
        wanted = bottom - viewHeight;
    }
    // The early return for short content keeps the upper bound above originY, as std::clamp
    // requires.
    wanted = std::clamp(wanted, originY, originY + contentHeight - viewHeight);
    // qFuzzyCompare does not work against 0, hence the 1 on both sides.
    if (!qFuzzyCompare(wanted + 1, current + 1)) {
        flickable->setProperty("contentY", wanted);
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
    // Going outwards, each outer view measures the item after the inner ones have moved it.
    for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (isFlickable(parent)) {
            revealIn(parent, item);
        }
    }
}
