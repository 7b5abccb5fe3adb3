#pragma once

#include "printing/page_format.h"
#include "printing/system_printer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <optional>

// One configured printer: which system printer, its paper and how many
// copies an automatic print makes.
struct Impressora
{
    SystemPrinter printer;
    PageFormatEnum pageFormat = PageFormatEnum::mm80;
    int copies = 1;

    // "{printer name} - {format name}", as its card shows it.
    QString description() const;

    // "copies" is kept as decimal text; absent or not a whole number reads
    // as 1. Throws JsonParseError when "printer" is missing or has no url.
    static Impressora fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const Impressora &) const = default;
};

namespace ImpressoraList {

// The stored text: a JSON list, one object per printer, in list order.
QByteArray encode(const QList<Impressora> &printers);
// None when the text is not such a list.
std::optional<QList<Impressora>> decode(const QByteArray &text);

} // namespace ImpressoraList
