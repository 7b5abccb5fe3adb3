#pragma once

#include <QString>

#include <optional>

struct PackageInfo
{
    QString appName;
    QString version;
    QString buildNumber;

    // "1.4.2+37", as the backend receives it.
    QString versionWithBuild() const { return version + QLatin1Char('+') + buildNumber; }

    bool operator==(const PackageInfo &) const = default;
};

// What this run of the desk knows about itself; never stored.
struct Device
{
    PackageInfo packageInfo;
    // A sign-in token handed over through the URL scheme, waiting for the
    // sign-in screen.
    std::optional<QString> pendingToken;
    // The connections page opens its add form once when set.
    bool openAddConnection = false;

    bool operator==(const Device &) const = default;
};
