#pragma once

#include "platform/secret_store.h"

// A keyring that never answers, as on a desktop without a secret service.
class UnavailableKeyring final : public SecretStore
{
public:
    int probes = 0;

    QCoro::Task<SecretResult> read(QString) override
    {
        ++probes;
        co_return failure();
    }
    QCoro::Task<SecretResult> write(QString, QString) override { co_return failure(); }
    QCoro::Task<SecretResult> remove(QString) override { co_return failure(); }

private:
    static SecretResult failure() { return {SecretResult::Status::Failed, {}, "sem serviço"}; }
};
