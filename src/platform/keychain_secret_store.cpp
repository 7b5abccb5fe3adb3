/*
 * Reads, writes and removes secrets in the system keychain under one service name. Each method
 * prepares its kind of job and hands it to run(), which takes ownership, waits for it to finish
 * and maps its error code to a result.
 */
#include "platform/keychain_secret_store.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {

// Runs a prepared job and turns its outcome into a result.
template<class JobT> QCoro::Task<SecretResult> run(JobT *job)
{
    // The job must outlive its finished signal, because its error and text are read after the
    // wait. The unique_ptr below deletes it instead.
    job->setAutoDelete(false);
    // Never let the library write secrets to a plain settings file.
    job->setInsecureFallback(false);
    std::unique_ptr<JobT> owner(job);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    SecretResult result;
    switch (job->error()) {
    case QKeychain::NoError:
        result.status = SecretResult::Status::Ok;
        // Only the read job has text to give back; the compile-time check keeps this line out of
        // the other two versions.
        if constexpr (std::is_same_v<JobT, QKeychain::ReadPasswordJob>) {
            result.value = job->textData();
        }
        break;
    // A missing key gets a status of its own, so callers can tell it from a keychain that failed.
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
