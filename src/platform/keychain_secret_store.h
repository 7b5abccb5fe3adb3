#pragma once

#include "platform/secret_store.h"

// The session's Secret Service (GNOME Keyring, KWallet) through QtKeychain.
class KeychainSecretStore final : public SecretStore
{
public:
    explicit KeychainSecretStore(QString service);

    QCoro::Task<SecretResult> read(QString key) override;
    QCoro::Task<SecretResult> write(QString key, QString value) override;
    QCoro::Task<SecretResult> remove(QString key) override;

private:
    QString m_service;
};
