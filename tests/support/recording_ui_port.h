#pragma once

#include "core/ui_port.h"

#include <QList>
#include <QStringList>

// A UI port that records what logic asks of the screen and answers dialogs
// from a script.
class RecordingUiPort final : public UiPort
{
public:
    RecordingUiPort() { setUiPort(this); }
    ~RecordingUiPort() override { setUiPort(nullptr); }

    void showToast(const Toast &toast) override { toasts.append(toast); }
    void openOverlay(const QString &text) override { events.append(QStringLiteral("open:") + text); }
    void closeOverlay() override { events.append(QStringLiteral("close")); }

    QCoro::Task<QVariant> openDialog(QString name, QVariantMap args) override
    {
        dialogs.append({name, args});
        co_return answers.isEmpty() ? QVariant() : answers.takeFirst();
    }

    void dismissAllDialogs() override { ++dismissals; }

    struct Dialog
    {
        QString name;
        QVariantMap args;
    };

    QList<Toast> toasts;
    QStringList events; // overlay "open:{text}" and "close", in order
    QList<Dialog> dialogs;
    QList<QVariant> answers; // the next dialogs' answers; an invalid QVariant dismisses
    int dismissals = 0;      // times every open dialog was closed at once
};
