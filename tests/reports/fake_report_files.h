#pragma once

#include "reports/report_file_port.h"

// A save dialog that answers from a script and counts how often it opened;
// the bytes go to the real file.
class FakeReportFiles final : public ReportFilePort
{
public:
    QCoro::Task<std::optional<bool>> requestWritePermission() override
    {
        ++permissionAsked;
        std::optional<bool> answer = permission;
        co_return answer;
    }

    QCoro::Task<std::optional<QString>> chooseSaveFile(QString title, QString suggestedName,
                                                       QStringList extensions) override
    {
        dialogs.append({title, suggestedName, extensions.join(QLatin1Char(','))});
        // A copy: GCC moves from what co_return names.
        std::optional<QString> chosen = path;
        co_return chosen;
    }

    std::optional<bool> permission; // none: the platform has no such permission
    std::optional<QString> path;    // none: the user cancels
    int permissionAsked = 0;
    QList<QStringList> dialogs; // title, suggested name, extensions
};
