/*
 * Collects keys with values or nested lists of forms, then renders them as JSON text, as a
 * QJsonObject or as flat form fields. Each rendering walks m_entries and recurses into nested
 * forms. toJson() and flatten() keep the order of insertion, which toObject() gives up because
 * QJsonObject sorts its keys.
 */
#include "storefront/catalog/write_form.h"

#include "core/json_writer.h"

#include <QJsonArray>

// Appends without looking for the key: a repeated one appears twice in keys() and toJson(), while
// value() returns the first.
WriteForm &WriteForm::add(const QString &key, const QJsonValue &value)
{
    m_entries.append({key, value, {}, false});
    return *this;
}

WriteForm &WriteForm::addForms(const QString &key, const QList<WriteForm> &forms)
{
    // The flag, not the list's size, marks the entry as nested, so an empty list is still written
    // as [] by toJson().
    m_entries.append({key, QJsonValue(), forms, true});
    return *this;
}

bool WriteForm::contains(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.key == key) {
            return true;
        }
    }
    return false;
}

QJsonValue WriteForm::value(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.key == key) {
            if (entry.nested) {
                QJsonArray list;
                for (const WriteForm &form : entry.forms) {
                    list.append(form.toObject());
                }
                return list;
            }
            return entry.value;
        }
    }
    // Undefined tells an absent key from one that was added with a null value.
    return QJsonValue(QJsonValue::Undefined);
}

QStringList WriteForm::keys() const
{
    QStringList out;
    for (const Entry &entry : m_entries) {
        out.append(entry.key);
    }
    return out;
}

QByteArray WriteForm::toJson() const
{
    QByteArray out = "{";
    for (const Entry &entry : m_entries) {
        // More than the opening brace in the buffer means an entry came before, so a comma is due.
        if (out.size() > 1) {
            out += ',';
        }
        out += jsonText(QJsonValue(entry.key)) + ':';
        if (entry.nested) {
            out += '[';
            for (qsizetype i = 0; i < entry.forms.size(); ++i) {
                if (i > 0) {
                    out += ',';
                }
                out += entry.forms.at(i).toJson();
            }
            out += ']';
        } else {
            out += jsonText(entry.value);
        }
    }
    out += '}';
    return out;
}

QJsonObject WriteForm::toObject() const
{
    QJsonObject out;
    for (const Entry &entry : m_entries) {
        // Going through value() turns nested forms into arrays; for a repeated key it yields the
        // first entry's value each time.
        out.insert(entry.key, value(entry.key));
    }
    return out;
}

FormFields WriteForm::flatten() const
{
    FormFields out;
    flattenInto(out, QString());
    return out;
}

void WriteForm::flattenInto(FormFields &out, const QString &prefix) const
{
    for (const Entry &entry : m_entries) {
        // Keys are bare at the top and bracketed below: "name" in the first form under "groups"
        // becomes groups[0][name].
        const QString name =
            prefix.isEmpty() ? entry.key : prefix + QLatin1Char('[') + entry.key + QLatin1Char(']');
        if (entry.nested) {
            // An empty nested list adds no field here, so its key is absent from the flattened
            // form.
            for (qsizetype i = 0; i < entry.forms.size(); ++i) {
                entry.forms.at(i).flattenInto(out, name + QLatin1Char('[') + QString::number(i) +
                                                       QLatin1Char(']'));
            }
            continue;
        }
        // One entry through the shared rule, renamed under the prefix.
        const FormFields fields = flattenFormFields(QJsonObject{{QStringLiteral("v"), entry.value}});
        for (const auto &[field, text] : fields) {
            // mid(1) cuts the one-letter key "v" off and keeps what follows it: with the name
            // "tags", "v[0]" becomes "tags[0]".
            out.append({name + field.mid(1), text});
        }
    }
}
