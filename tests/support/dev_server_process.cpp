/*
 * Starts the backend as a child process with an in-memory database and learns its address from its
 * own output, as port 0 leaves the choice to the system. stop(), also run by the destructor, ends
 * it.
 */
#include "dev_server_process.h"

#include <QElapsedTimer>
#include <QFile>

DevServerProcess::~DevServerProcess()
{
    stop();
}

bool DevServerProcess::start(const QString &binary, const QProcessEnvironment &env,
                             const QStringList &extraArguments)
{
    if (binary.isEmpty() || !QFile::exists(binary)) {
        return false;
    }
    m_process.setProcessEnvironment(env);
    // Public channel joins stay admitted, for clients tested without a signed-in user's realtime token;
    // private joins are checked all the same.
    m_process.start(binary, QStringList{"--port", "0", "--db", ":memory:", "--seed", "demo", "--dev-api",
                                        "--public-channels"} +
                                extraArguments);
    if (!m_process.waitForStarted()) {
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    // Gives up after 10 seconds, or once the process has exited. Reading stops after the batch
    // with the listening line, so the key line must not come later.
    while (m_base.isEmpty() && waited.elapsed() < 10000 && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(100);
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith(QLatin1String("update signing key: "))) {
                // 20 is the length of the prefix, as 13 is below.
                m_updateKey = line.mid(20);
            }
            if (line.startsWith(QLatin1String("listening on "))) {
                m_base = line.mid(13);
            }
        }
    }
    return !m_base.isEmpty();
}

void DevServerProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Asks the process to quit first, and kills it if it still runs after 3 seconds.
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }
}
