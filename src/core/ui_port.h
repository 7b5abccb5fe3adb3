#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <optional>

struct Toast
{
    enum class Kind
    {
        Error,
        Success
    };

    Kind kind = Kind::Error;
    std::optional<QString> title;
    std::optional<QString> description;
    // A toast showing with the same id is closed first.
    std::optional<QString> id;
};

// What logic may ask of the screen: toasts, the one waiting overlay, and
// dialogs whose answer it awaits. The application binds it to QML; tests
// bind a scripted double.
class UiPort
{
public:
    virtual ~UiPort() = default;

    virtual void showToast(const Toast &toast) = 0;
    virtual void openOverlay(const QString &text) = 0;
    virtual void closeOverlay() = 0;

    // Opens the named dialog with its arguments and answers what it closes
    // with; an invalid QVariant when it was dismissed.
    virtual QCoro::Task<QVariant> openDialog(QString name, QVariantMap args) = 0;
    // Closes every open dialog as dismissed (the session ended).
    virtual void dismissAllDialogs() {}

    // "confirm" dialog: true, false, or none when dismissed.
    QCoro::Task<std::optional<bool>> confirm(QString confirmLabel, QString message, QString title,
                                             bool destructive = false);
};

// The process-wide port; until the application binds one, a port that
// prints toasts as plain lines and dismisses every dialog.
UiPort &uiPort();
void setUiPort(UiPort *port);
