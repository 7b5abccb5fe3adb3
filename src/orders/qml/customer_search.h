#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The list behind the customer search: waits for typing to pause, then
// loads the matching customers in blocks of 20 as the list is scrolled.
class CustomerSearch : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // A marketplace's name ("ifood", ...) that limits the search; empty for all.
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY providerChanged)
    // Each entry: {id, name, phone, logo, customer} (customer in its JSON form).
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY itemsChanged)
    // The pause after the last keystroke before searching, in ms.
    Q_PROPERTY(int debounce READ debounce WRITE setDebounce NOTIFY debounceChanged)

public:
    explicit CustomerSearch(QObject *parent = nullptr);

    QString provider() const { return m_provider; }
    void setProvider(const QString &provider);
    QVariantList items() const { return m_items; }
    bool loading() const { return m_loading; }
    bool hasMore() const { return m_hasMore; }
    int debounce() const { return m_debounce.interval(); }
    void setDebounce(int ms);

    // A keystroke in the search box: searches once typing pauses.
    Q_INVOKABLE void setSearchText(const QString &text);
    // Starts again from the first block with the current text.
    Q_INVOKABLE void reload();
    // The next block, when the last answer said there is one.
    Q_INVOKABLE void loadMore();
    // The name as the closed field shows it: at most 20 characters, then "...".
    Q_INVOKABLE static QString shortName(const QString &name);

Q_SIGNALS:
    void providerChanged();
    void itemsChanged();
    void loadingChanged();
    void debounceChanged();

private:
    QCoro::Task<> loadBlock(int generation, int start, QString search, QString provider);
    void setLoading(bool loading);

    QString m_provider;
    QString m_pendingText;
    QString m_search;
    QVariantList m_items;
    QTimer m_debounce;
    int m_generation = 0;
    bool m_loading = false;
    bool m_hasMore = false;
};
