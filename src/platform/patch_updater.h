#pragma once

#include <QCoroTask>

// Over-the-air code patches. Until a patch source is configured the desk
// has none, and the updater answers that it is up to date.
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
};

class NoPatchUpdater final : public PatchUpdater
{
public:
    QCoro::Task<Status> checkForUpdate() override { co_return Status::UpToDate; }
};
