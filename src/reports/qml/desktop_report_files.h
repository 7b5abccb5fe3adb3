#pragma once

#include "reports/report_file_port.h"

// The save dialog of the desktop: Qt's file dialog, which goes through the
// desktop portal's file chooser when the platform theme asks for it. Linux
// desktops have no write permission to ask for.
class DesktopReportFiles : public ReportFilePort
{
public:
    QCoro::Task<std::optional<bool>> requestWritePermission() override;
    QCoro::Task<std::optional<QString>> chooseSaveFile(QString title, QString suggestedName,
                                                       QStringList extensions) override;
};
