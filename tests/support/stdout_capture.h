/*
 * Points file descriptor 1 at a temporary file, so that output written past C's stdio is caught
 * too, until finish puts the old target back and returns the text.
 */
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// Captures what the process prints on standard output while alive.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        m_file.open();
        std::fflush(stdout);
        m_saved = ::dup(1);
        ::dup2(m_file.handle(), 1);
    }
    ~StdoutCapture()
    {
        if (m_saved >= 0) {
            finish();
        }
    }
    QString finish()
    {
        std::fflush(stdout);
        ::dup2(m_saved, 1);
        ::close(m_saved);
        // Tells the destructor that the old target is already restored.
        m_saved = -1;
        QFile read(m_file.fileName());
        read.open(QIODevice::ReadOnly);
        return QString::fromUtf8(read.readAll());
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
