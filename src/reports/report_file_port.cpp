/*
 * Writes through QSaveFile, so the target is replaced only when commit() succeeds; any failure
 * throws.
 */
#include "reports/report_file_port.h"

#include <QSaveFile>

#include <stdexcept>

void ReportFilePort::write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}
