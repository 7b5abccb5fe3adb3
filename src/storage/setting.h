#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// The desk's three preferences and the links and update flags the backend
// sends.
struct Setting
{
    bool autoPrinter = false;
    bool soundEnabled = true;
    bool orderPopup = true;
    bool updateAvailable = false;
    std::optional<QUrl> updateUrl;
    std::optional<QUrl> supportUrl;
    std::optional<QUrl> downloadsUrl;
    std::optional<QUrl> installerUrl;
    // What the backend announces about the installer, so that the download
    // can be checked before it runs: its length, SHA-256 (hex) and the
    // signature over both (base64). 0 or empty when not announced.
    qint64 installerSize = 0;
    QString installerSha256;
    QString installerSignature;

    // Stored form: every key in a fixed order, addresses as text or null.
    QByteArray toJson() const;
    // Stored form; missing or null values take their defaults.
    static Setting fromJson(const QJsonObject &json);
    // Body of GET "settings": the desk's own preferences are not read from it.
    static Setting fromApiJson(const QJsonObject &json);

    // A web address, leniently: anything that is not an absolute http(s)
    // address with a host is none.
    static std::optional<QUrl> parseAddress(const QJsonValue &value);

    bool operator==(const Setting &) const = default;
};
