#pragma once

#include <QCoroTask>
#include <QString>

struct SecretResult
{
    enum class Status
    {
        Ok,
        NotFound,
        Failed
    };

    Status status = Status::Ok;
    QString value; // the secret, for a read that found one
    QString error; // what failed, for Failed
};

// The desktop's secret store, one key-value namespace per service name.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    virtual QCoro::Task<SecretResult> read(QString key) = 0;
    virtual QCoro::Task<SecretResult> write(QString key, QString value) = 0;
    virtual QCoro::Task<SecretResult> remove(QString key) = 0;
};
