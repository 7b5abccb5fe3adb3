#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

// A press anywhere outside the text input that has the keyboard focus takes
// the focus away from it (its focus scope keeps it), unless what was
// pressed took the focus itself (another input, a button).
class OutsideClickUnfocus : public QObject
{
    Q_OBJECT

public:
    // Watches the window; the watcher lives as long as the window.
    static OutsideClickUnfocus *install(QQuickWindow *window);

    // Whether the item is a text input (TextInput, TextEdit, TextField, TextArea).
    static bool isTextInput(const QQuickItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit OutsideClickUnfocus(QQuickWindow *window);
    void pressed(const QPointF &scenePosition);

    QQuickWindow *m_window;
};
