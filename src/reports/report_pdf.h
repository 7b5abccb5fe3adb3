#pragma once

#include "reports/report_filters.h"
#include "reports/report_models.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The orders report as a PDF file: A4 landscape pages with the logo, the
// period and the filters in use, the table of the visible columns and the
// totals row, laid out with Qt's text layout and painted into QPdfWriter.
namespace ReportPdf {

class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct Assets
{
    QString regularFont = QStringLiteral(":/assets/fonts/Poppins-Regular.ttf");
    QString boldFont = QStringLiteral(":/assets/fonts/Poppins-Bold.ttf");
    QString logo = QStringLiteral(":/assets/images/logo-quintova.png");
};

// The font family of the two faces, loaded into the application's fonts
// unless they are there already; throws Error when a file cannot be read.
QString loadFonts(const Assets &assets);

// The document's bytes; throws Error when a file it needs cannot be read.
QByteArray render(const QList<OrderReport> &orders, const ReportFilters &filters, const QStringList &hidden,
                  const Assets &assets = {});

} // namespace ReportPdf
