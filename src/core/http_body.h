#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

using FormFields = QList<QPair<QString, QString>>;

// Turns a JSON map into form fields: null gives no field, a map's entries are
// named "{name}[{key}]", a list's elements "{name}[{i}]", a boolean gives
// "1" or "0", anything else its text form.
FormFields flattenFormFields(const QJsonObject &map);

// application/x-www-form-urlencoded text of the fields, in their order.
QByteArray encodeFormUrl(const FormFields &fields);

struct MultipartFile
{
    QString name;
    QString fileName;
    QByteArray bytes;
    QByteArray contentType = "application/octet-stream";
};

struct MultipartBody
{
    FormFields fields;
    QList<MultipartFile> files;
};
