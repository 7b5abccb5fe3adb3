#pragma once

#include <QCoroTask>

// Over-the-air code patches: a check that tells whether a newer patch for
// this build is waiting, and an update that downloads, verifies and stages
// it for the next start.
class PatchUpdater
{
public:
    enum class Status
    {
        UpToDate,
        Outdated
    };

    virtual ~PatchUpdater() = default;
    virtual QCoro::Task<Status> checkForUpdate() = 0;
    // Stages the newest patch; throws when it cannot be had or does not verify.
    virtual QCoro::Task<> update() = 0;
};

// Without a patch source the desk has none, and is always up to date.
class NoPatchUpdater final : public PatchUpdater
{
public:
    QCoro::Task<Status> checkForUpdate() override { co_return Status::UpToDate; }
    QCoro::Task<> update() override { co_return; }
};
