/*
 * Checks for a patch and applies it in one coroutine with a limited number of tries. start and
 * doRetry both lead to run, which returns at once while another run is active or after one has
 * succeeded. Every step shows through the members behind the properties, with one shared signal to
 * announce them.
 */
#include "shell/patch_update_controller.h"

#include "platform/patch_updater.h"
#include "qml_singletons.h"

#include <QCoroTimer>
#include <QQmlEngine>
#include <QTextStream>

PatchUpdateController *PatchUpdateController::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlSingletons::take<PatchUpdateController>(engine);
}

PatchUpdateController::PatchUpdateController(std::shared_ptr<PatchUpdater> updater,
                                             std::chrono::milliseconds retryDelay, QObject *parent)
    : QObject(parent), m_updater(std::move(updater)), m_retryDelay(retryDelay)
{
    if (!m_updater) {
        m_updater = std::make_shared<NoPatchUpdater>();
    }
}

void PatchUpdateController::start()
{
    auto running = run();
}

void PatchUpdateController::doRetry()
{
    // A running loop counts with m_attempts, so it must not be set to zero under it.
    if (m_running) {
        return;
    }
    m_attempts = 0;
    m_error.clear();
    Q_EMIT changed();
    start();
}

QCoro::Task<> PatchUpdateController::run()
{
    if (m_done || m_running) {
        co_return;
    }
    m_running = true;
    m_updating = true;
    m_error.clear();
    Q_EMIT changed();
    for (;;) {
        try {
            if (co_await m_updater->checkForUpdate() == PatchUpdater::Status::Outdated) {
                co_await m_updater->update();
            }
            // A try that failed before this one leaves no error behind.
            m_updating = false;
            m_done = true;
            m_error.clear();
            break;
        } catch (const std::exception &error) {
            QTextStream(stdout) << "Erro ao atualizar: " << error.what() << Qt::endl;
        }
        // Reached only after a failed try. The wait is down here because C++ does not allow
        // co_await inside a catch block.
        ++m_attempts;
        m_error = QStringLiteral("Erro ao atualizar. Tentando novamente... (%1/%2)")
                      .arg(m_attempts)
                      .arg(kMaxAttempts);
        // With three tries, failures 1 and 2 are each followed by the delay; failure 3 ends the
        // loop without one.
        if (m_attempts >= kMaxAttempts) {
            // The attempts stop; the error stays with "Tentar novamente".
            m_error = QStringLiteral("Erro ao atualizar. (%1/%2)").arg(m_attempts).arg(kMaxAttempts);
            m_updating = false;
            break;
        }
        // Sent before the wait, so the screen shows the count during the delay.
        Q_EMIT changed();
        co_await QCoro::sleepFor(m_retryDelay);
    }
    m_running = false;
    Q_EMIT changed();
}
