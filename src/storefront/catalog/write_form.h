#pragma once

#include "core/http_body.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// A JSON map whose keys keep the order they were added in, with nested lists
// of such maps: the catalog's write forms fix the order of their keys, which
// QJsonObject would sort.
class WriteForm
{
public:
    WriteForm &add(const QString &key, const QJsonValue &value);
    WriteForm &addForms(const QString &key, const QList<WriteForm> &forms);

    bool contains(const QString &key) const;
    QJsonValue value(const QString &key) const;
    QStringList keys() const;

    QByteArray toJson() const;
    QJsonObject toObject() const;
    // Form fields by the flattening rule of multipart bodies, in key order.
    FormFields flatten() const;

private:
    void flattenInto(FormFields &out, const QString &prefix) const;

    struct Entry
    {
        QString key;
        QJsonValue value;
        QList<WriteForm> forms;
        bool nested = false;
    };
    QList<Entry> m_entries;
};
