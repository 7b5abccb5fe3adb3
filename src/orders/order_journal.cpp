/*
 * Stamps each happening with its time and kind, appends it as one compact JSON line to the current
 * day's file, and reads those files back on request. An order's line goes through write, which
 * adds the order's identity, and then writeLine, which readies the folder and prunes old files
 * before the first line of a day. Standard exceptions raised there stop there, so the caller
 * carries on without the line.
 */
#include "orders/order_journal.h"

#include "core/app_config.h"
#include "core/enum_names.h"
#include "platform/desktop_paths.h"
#include "platform/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>

OrderJournal::OrderJournal(QString folder) : m_folder(std::move(folder)) {}

void OrderJournal::setFolder(QString folder)
{
    m_folder = std::move(folder);
    // Forgetting the prune date makes the next line prune the new folder, even if the old one was
    // already pruned today.
    m_prunedOn = {};
}

QString OrderJournal::folder() const
{
    if (!m_folder.isEmpty()) {
        return m_folder;
    }
    return DesktopPaths::stateHome() + QLatin1Char('/') + AppConfig::current().appId +
           QStringLiteral("/journal");
}

QString OrderJournal::fileOf(const QDate &day) const
{
    return folder() + QLatin1Char('/') + day.toString(Qt::ISODate) + QStringLiteral(".jsonl");
}

void OrderJournal::write(const QString &event, const Order &order, QJsonObject extra)
{
    // An order without an id still gets its line, just without this key. The order's own values
    // replace any of the same name in `extra`.
    if (order.id) {
        extra.insert(QStringLiteral("order_id"), *order.id);
    }
    extra.insert(QStringLiteral("display_id"), order.displayId);
    extra.insert(QStringLiteral("provider"),
                 enumName(order.provider ? order.provider->provider : ProviderEnum::storefront));
    writeLine(event, std::move(extra));
}

void OrderJournal::writeLine(const QString &event, QJsonObject fields)
{
    // The clock is read once, so the stamp, the pruning and the file name agree even when midnight
    // passes during the write.
    const QDateTime now = QDateTime::currentDateTime();
    // The ISO text of a plain local time carries no offset; the conversion adds it, so the line
    // names an exact instant.
    fields.insert(QStringLiteral("at"), now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs));
    fields.insert(QStringLiteral("event"), event);
    try {
        PrivateFiles::ensureFolder(folder());
        if (m_prunedOn != now.date()) {
            prune(now.date());
        }
        PrivateFiles::append(fileOf(now.date()), QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n',
                             true);
    } catch (const std::exception &error) {
        if (!m_failureShown) {
            m_failureShown = true;
            QTextStream(stdout) << "Erro ao gravar o diário de pedidos: " << error.what() << Qt::endl;
        }
    }
}

QList<QJsonObject> OrderJournal::readRecent(int days, const QStringList &events) const
{
    // Lines are written compact, so a kind shows as this exact text; other
    // lines are skipped without parsing them.
    QList<QByteArray> marks;
    for (const QString &event : events) {
        // The match is on raw bytes, so a kind must hold no character that JSON would escape.
        marks.append("\"event\":\"" + event.toUtf8() + '"');
    }
    QList<QJsonObject> lines;
    const QDate today = QDate::currentDate();
    // With `days` 3 this visits the day before yesterday, yesterday and today; a day without a
    // readable file is passed over.
    for (int back = days - 1; back >= 0; --back) {
        QFile file(fileOf(today.addDays(-back)));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        while (!file.atEnd()) {
            const QByteArray text = file.readLine();
            if (!marks.isEmpty() && std::none_of(marks.cbegin(), marks.cend(),
                                                 [&](const QByteArray &m) { return text.contains(m); })) {
                continue;
            }
            // A line cut short by a crash is skipped.
            const QJsonDocument line = QJsonDocument::fromJson(text);
            if (line.isObject()) {
                lines.append(line.object());
            }
        }
    }
    return lines;
}

void OrderJournal::prune(const QDate &today)
{
    m_prunedOn = today;
    // Today counts as one of the kept days: on 30 June the oldest kept file is that of 1 June, and
    // 31 May goes.
    const QDate oldestKept = today.addDays(-(keptDays - 1));
    const QStringList files = QDir(folder()).entryList({QStringLiteral("*.jsonl")}, QDir::Files);
    for (const QString &name : files) {
        // Cutting the 6 characters of ".jsonl" leaves the date; a file whose name is not a date
        // stays where it is.
        const QDate day = QDate::fromString(name.chopped(6), Qt::ISODate);
        if (day.isValid() && day < oldestKept) {
            QFile::remove(folder() + QLatin1Char('/') + name);
        }
    }
}
