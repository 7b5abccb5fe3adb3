#include "kit/qml/outside_click_unfocus.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QTouchEvent>

OutsideClickUnfocus *OutsideClickUnfocus::install(QQuickWindow *window)
{
    auto *watcher = new OutsideClickUnfocus(window);
    window->installEventFilter(watcher);
    return watcher;
}

OutsideClickUnfocus::OutsideClickUnfocus(QQuickWindow *window) : QObject(window), m_window(window) {}

bool OutsideClickUnfocus::isTextInput(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

bool OutsideClickUnfocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressed(static_cast<QMouseEvent *>(event)->scenePosition());
        } else if (event->type() == QEvent::TouchBegin) {
            const auto *touch = static_cast<QTouchEvent *>(event);
            if (!touch->points().isEmpty()) {
                pressed(touch->points().first().scenePosition());
            }
        }
    }
    return false;
}

void OutsideClickUnfocus::pressed(const QPointF &scenePosition)
{
    QQuickItem *focused = m_window->activeFocusItem();
    if (!isTextInput(focused) || focused->contains(focused->mapFromScene(scenePosition))) {
        return;
    }
    // After the press is delivered: if nothing pressed took the focus, the
    // input gives it up.
    QPointer<QQuickItem> input(focused);
    QTimer::singleShot(0, this, [this, input] {
        if (input && m_window->activeFocusItem() == input) {
            // Clearing the input's own focus hands the active focus to its
            // focus scope (the window's content, or the dialog it sits in);
            // focusing the content item instead would give it straight back
            // to the input, the scope's remembered focus.
            input->setFocus(false, Qt::MouseFocusReason);
        }
    });
}
