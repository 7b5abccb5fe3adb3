#include "platform/keychain_secret_store.h"

#include "core/signal_once.h"

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// Runs a prepared job and turns its outcome into a result.
template<class JobT> QCoro::Task<SecretResult> run(JobT *job)
{
    job->setAutoDelete(false);
    // Never let the library write secrets to a plain settings file.
    job->setInsecureFallback(false);
    // Deleted from the event loop: the library may still be on the job's
    // stack when it reports the end.
    auto owner = std::unique_ptr<JobT, void (*)(JobT *)>(job, [](JobT *j) { j->deleteLater(); });
    // The library may report a job's end more than once (an error, then the
    // end of the operation it gave up on), and may report it from start():
    // the first report counts.
    auto finished = signalOnce(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
    SecretResult result;
    switch (job->error()) {
    case QKeychain::NoError:
        result.status = SecretResult::Status::Ok;
        if constexpr (std::is_same_v<JobT, QKeychain::ReadPasswordJob>) {
            result.value = job->textData();
        }
        break;
    case QKeychain::EntryNotFound:
        result.status = SecretResult::Status::NotFound;
        break;
    default:
        result.status = SecretResult::Status::Failed;
        result.error = job->errorString();
        break;
    }
    co_return result;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<SecretResult> KeychainSecretStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    co_return co_await run(job);
}

QCoro::Task<SecretResult> KeychainSecretStore::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    co_return co_await run(job);
}

QCoro::Task<SecretResult> KeychainSecretStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    co_return co_await run(job);
}
