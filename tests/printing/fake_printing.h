#pragma once

#include "printing/system_printing.h"

#include <QDateTime>
#include <QPromise>

#include <functional>
#include <memory>
#include <optional>

// A system printing service whose answers the test decides: at once (yes or
// no), or later through the job's promise, or never.
class FakePrinting final : public SystemPrinting
{
public:
    struct Job
    {
        QString url;
        QString name;
        QByteArray pdf;
        qint64 sentAt = 0; // ms since the epoch
        std::shared_ptr<QPromise<bool>> promise;

        void answer(bool printed) const
        {
            promise->addResult(printed);
            promise->finish();
        }
    };

    // None holds the job unanswered.
    std::function<std::optional<bool>(const Job &)> answer = [](const Job &) { return true; };
    QList<SystemPrinter> printers;
    QList<Job> jobs;

    QFuture<QList<SystemPrinter>> listPrinters() override
    {
        QPromise<QList<SystemPrinter>> promise;
        promise.start();
        promise.addResult(printers);
        promise.finish();
        return promise.future();
    }

    QFuture<bool> submit(QString url, QByteArray pdf, QString jobName) override
    {
        Job job{url, jobName, pdf, QDateTime::currentMSecsSinceEpoch(), std::make_shared<QPromise<bool>>()};
        job.promise->start();
        jobs.append(job);
        if (const auto printed = answer(job))
            job.answer(*printed);
        return job.promise->future();
    }

    // Jobs still waiting for their answer.
    int unanswered() const
    {
        int count = 0;
        for (const Job &job : jobs)
            count += job.promise->future().isFinished() ? 0 : 1;
        return count;
    }
};
