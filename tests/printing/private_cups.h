#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A CUPS scheduler of the test's own: a temporary configuration, a loopback
// port and CUPS_SERVER pointing at it. Its printers keep every job as a file
// "{job id}-{job name}.pdf" in the output folder (a small backend of its
// own), so a test reads what reached each printer and in which order.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();

    // Empty when the scheduler runs, else why it could not start.
    const QString &unavailable() const { return m_unavailable; }

    // A raw queue that saves its jobs into its own folder.
    bool addPrinter(const QString &queue, const QString &info, const QString &location = {});
    bool setDefault(const QString &queue);
    // Stopped: the queue keeps jobs without printing them.
    bool stop(const QString &queue);
    bool remove(const QString &queue);

    // The job files that reached the queue, in job order.
    QStringList jobFiles(const QString &queue) const;
    // Their job names.
    QStringList jobNames(const QString &queue) const;

private:
    bool start();
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr);
    QDir outDir(const QString &queue) const;

    QTemporaryDir m_root;
    std::unique_ptr<QProcess> m_cupsd;
    QString m_unavailable;
    QByteArray m_previousServer;
};
