#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A printer as the operating system reports it.
struct SystemPrinter
{
    QString url; // what identifies the printer to the system (the CUPS queue name)
    QString name;
    std::optional<QString> model;
    std::optional<QString> location;
    std::optional<QString> comment;
    bool isDefault = false;
    bool available = true;

    // Throws JsonParseError when "url" is missing; a missing name is the url.
    static SystemPrinter fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const SystemPrinter &) const = default;
};
