/*
 * Converts configured printers to and from their stored JSON. Single entries throw on bad data;
 * decode() turns that into an empty optional, so its callers need no exception handling.
 */
#include "printing/impressora.h"

#include "core/json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Accepts text and numbers alike: " 3 " and 3 both give 3, while "abc", 2.5, "0" and an absent
// value give 1.
int readCopies(const QJsonValue &value)
{
    bool ok = false;
    int copies = 1;
    if (value.isString()) {
        copies = value.toString().trimmed().toInt(&ok);
    } else if (value.isDouble()) {
        const double number = value.toDouble();
        copies = int(number);
        // The cast drops the fraction, so 2.5 becomes 2, no longer equals the number and is turned
        // down.
        ok = double(copies) == number;
    }
    // A stored count below one still prints one copy.
    return ok && copies >= 1 ? copies : 1;
}

} // namespace

QString Impressora::description() const
{
    return printer.name + QStringLiteral(" - ") + PageFormats::name(pageFormat);
}

Impressora Impressora::fromJson(const QJsonObject &json)
{
    Impressora impressora;
    impressora.printer = SystemPrinter::fromJson(
        JsonRead::object(json.value(QStringLiteral("printer")), QStringLiteral("printer")));
    impressora.pageFormat = PageFormats::fromName(json.value(QStringLiteral("pageFormat")).toString());
    impressora.copies = readCopies(json.value(QStringLiteral("copies")));
    return impressora;
}

QJsonObject Impressora::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("printer"), printer.toJson());
    json.insert(QStringLiteral("pageFormat"), PageFormats::name(pageFormat));
    // Written as text; readCopies() takes it back.
    json.insert(QStringLiteral("copies"), QString::number(copies));
    return json;
}

namespace ImpressoraList {

QByteArray encode(const QList<Impressora> &printers)
{
    QJsonArray list;
    for (const Impressora &printer : printers)
        list.append(printer.toJson());
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::optional<QList<Impressora>> decode(const QByteArray &text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // "[]" passes and gives an empty list, whereas an empty text is a parse error and gives none.
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Impressora> printers;
    // One bad entry rejects the whole list, so a caller never gets a partly read one.
    try {
        for (const QJsonValue &entry : document.array())
            printers.append(Impressora::fromJson(JsonRead::object(entry, QStringLiteral("printers"))));
    } catch (const JsonParseError &) {
        return std::nullopt;
    }
    return printers;
}

} // namespace ImpressoraList
