#pragma once

#include <QObject>

class QQuickItem;
class QQuickWindow;

// Scrolls what the keyboard focus lands on into sight: a control that Tab
// reaches inside a scrolled page or list (a Flickable, a ScrollView's, a
// ListView) brings its view to it, for every page and dialog of the window.
// Qt Quick leaves the view where it was, the ring out of sight.
class FocusFollower : public QObject
{
    Q_OBJECT

public:
    // Follows the window's focus; the follower lives as long as the window.
    static FocusFollower *install(QQuickWindow *window);

    // Moves each Flickable holding `item` the least that shows it whole (or its
    // top, when it is taller than the view), the innermost first.
    static void reveal(QQuickItem *item);

private:
    explicit FocusFollower(QQuickWindow *window);
    void focusMoved();

    QQuickWindow *m_window;
};
