/*
 * Runs the customer search and gathers its answers as entries for a QML list. A keystroke restarts
 * the debounce timer; when it fires, the trimmed text becomes the current search and reload() asks
 * for the first block, while loadMore() asks for the following ones. The generation number links
 * an answer to the search that asked for it, so a late answer can't mix with newer entries.
 */
#include "customer_search.h"

#include "orders/customer_service.h"

#include <QPointer>
#include <QTextStream>

CustomerSearch::CustomerSearch(QObject *parent) : QObject(parent)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(1000);
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        // Kept apart from the pending text, so loadMore() goes on with the search on screen while
        // new text is being typed.
        m_search = m_pendingText.trimmed();
        reload();
    });
}

void CustomerSearch::setProvider(const QString &provider)
{
    if (provider == m_provider) {
        return;
    }
    m_provider = provider;
    Q_EMIT providerChanged();
}

void CustomerSearch::setDebounce(int ms)
{
    if (ms == m_debounce.interval()) {
        return;
    }
    m_debounce.setInterval(ms);
    Q_EMIT debounceChanged();
}

void CustomerSearch::setSearchText(const QString &text)
{
    m_pendingText = text;
    m_debounce.start();
}

void CustomerSearch::reload()
{
    ++m_generation; // answers to an older search are dropped
    m_items.clear();
    // Holds loadMore() back until the first block has answered.
    m_hasMore = false;
    Q_EMIT itemsChanged();
    auto loading = loadBlock(m_generation, 0, m_search, m_provider);
}

void CustomerSearch::loadMore()
{
    if (!m_hasMore || m_loading) {
        return;
    }
    // The entries already held are the offset: with 20 loaded, the next block starts at 20.
    auto loading = loadBlock(m_generation, int(m_items.size()), m_search, m_provider);
}

QString CustomerSearch::shortName(const QString &name)
{
    // Exactly 20 characters stay whole; 25 become the first 20 and the dots.
    return name.size() > 20 ? name.left(20) + QStringLiteral("...") : name;
}

void CustomerSearch::setLoading(bool loading)
{
    if (loading != m_loading) {
        m_loading = loading;
        Q_EMIT loadingChanged();
    }
}

QCoro::Task<> CustomerSearch::loadBlock(int generation, int start, QString search, QString provider)
{
    // The object may be destroyed during the wait, so afterwards members are reached only through
    // this pointer; the arguments are copies held by the coroutine.
    const QPointer<CustomerSearch> self(this);
    setLoading(true);
    CustomerPage page;
    bool failed = false;
    try {
        std::optional<ProviderEnum> marketplace;
        if (!provider.isEmpty()) {
            marketplace = Providers::fromName(provider);
        }
        CustomerService service;
        page = co_await service.getCustomers(CustomerService::pageFor(start), marketplace, search);
    } catch (const std::exception &error) {
        failed = true;
        QTextStream(stdout) << "Erro ao buscar clientes: " << error.what() << Qt::endl;
    }
    // An outdated answer leaves the loading flag alone, as it now belongs to the newer search.
    if (!self || generation != self->m_generation) {
        co_return;
    }
    self->setLoading(false);
    if (failed) {
        // A failed search shows no entries.
        self->m_items.clear();
        self->m_hasMore = false;
        Q_EMIT self->itemsChanged();
        co_return;
    }
    for (const Customer &customer : page.customers) {
        QVariantMap entry;
        // QML numbers are doubles, exact for whole ids up to 2^53; a missing id reaches QML as
        // undefined.
        entry.insert(QStringLiteral("id"), customer.id ? QVariant(double(*customer.id)) : QVariant());
        entry.insert(QStringLiteral("name"), customer.name);
        entry.insert(QStringLiteral("phone"), customer.phone.value_or(QString()));
        entry.insert(QStringLiteral("logo"),
                     customer.provider ? Providers::logoAsset(customer.provider->provider) : QString());
        entry.insert(QStringLiteral("customer"), customer.toJson().toVariantMap());
        self->m_items.append(entry);
    }
    self->m_hasMore = page.hasNextPage;
    Q_EMIT self->itemsChanged();
}
