/*
 * Runs both reports as coroutines and publishes their results to QML through properties and change
 * signals. The orders report is fetched page by page, each page being parsed, appended to the
 * model and added to the running totals, while the PDF export renders the rows already in that
 * model. The analytic report is turned into a ready-made map once, when it arrives. Every
 * coroutine remembers m_generation at its start; reset() raises it, so that work begun before a
 * reset no longer touches the state that reset() has cleared.
 */
#include "report_controller.h"

#include "core/controllers_manager.h"
#include "core/json_reader.h"
#include "core/ui_port.h"
#include "qml_singletons.h"
#include "reports/analytic_view.h"
#include "reports/report_service.h"
#include "team/page_registry.h"

#include <QCoroTimer>
#include <QTimer>

#include <chrono>

namespace {

const QString kOrdersOverlay = QStringLiteral("Gerando Relatório, por favor aguarde...");
const QString kAnalyticOverlay = QStringLiteral("Gerando Relatório Analítico, por favor aguarde...");

// Turns the pairs into {value, label} maps that QML can read, in the order given.
QVariantList options(const QList<QPair<QString, QString>> &pairs)
{
    QVariantList list;
    for (const auto &[value, label] : pairs)
        list.append(QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}});
    return list;
}

} // namespace

ReportController::ReportController(std::shared_ptr<ReportFilePort> files, QObject *parent)
    : BaseController(parent), m_files(std::move(files))
{
    ControllersManager::registerReset(this, [this] { reset(); });
}

// The registered callback captures this, so it has to be withdrawn before the object goes away.
ReportController::~ReportController()
{
    ControllersManager::unregisterReset(this);
}

ReportController *ReportController::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlSingletons::take<ReportController>(engine);
}

void ReportController::registerPages()
{
    // Both fold into the side bar's "Relatórios", each under a short label.
    const auto report = [](PagesEnum page, const QString &title, const QString &label, const QString &icon,
                           const QString &component, int sideBarOrder) {
        PageEntry entry =
            PageRegistry::entry(page, title, icon, component, sideBarOrder, Permissao::verRelatorios);
        entry.label = label;
        entry.group = QStringLiteral("Relatórios");
        entry.groupIcon = QStringLiteral("assets/images/icons/chart-pie.png");
        PageRegistry::registerPage(entry);
    };
    report(PagesEnum::reportAnalytic, QStringLiteral("Relatório analítico"), QStringLiteral("Analítico"),
           QStringLiteral("chart-pie-alt"), QStringLiteral("Reports/ReportAnalyticScreen.qml"), 50);
    report(PagesEnum::reportOrders, QStringLiteral("Relatório de pedidos"), QStringLiteral("Pedidos"),
           QStringLiteral("sticky-note"), QStringLiteral("Reports/ReportOrdersScreen.qml"), 51);
}

// The index is the column's own number, not its place among the shown ones: the model holds the
// cells of all columns, so hiding one changes which cells are read and leaves the rows alone.
QVariantList ReportController::visibleColumns() const
{
    QVariantList list;
    for (const auto &spec : ReportTable::visible(m_hidden)) {
        // An empty order is enough for "money", since what counts is whether the column has an
        // amount at all, not how much it is.
        list.append(QVariantMap{
            {QStringLiteral("label"), spec.label},
            {QStringLiteral("width"), spec.screenWidth},
            {QStringLiteral("maxLines"), spec.maxLines},
            {QStringLiteral("index"), int(spec.column)},
            {QStringLiteral("money"), ReportTable::amount(OrderReport{}, spec.column).has_value()}});
    }
    return list;
}

int ReportController::tableWidth() const
{
    int width = 0;
    for (const auto &spec : ReportTable::visible(m_hidden))
        width += spec.screenWidth;
    return width;
}

QStringList ReportController::footer() const
{
    return ReportTable::footer(m_totals, ReportTable::visible(m_hidden));
}

// The value is the enum's name, the same text filtersFrom() compares with, so the page can hand a
// choice back unchanged.
QVariantList ReportController::statusOptions() const
{
    QList<QPair<QString, QString>> pairs;
    for (OrderStatusEnum status : OrderStatuses::all())
        pairs.append({OrderStatuses::name(status), OrderStatuses::label(status)});
    return options(pairs);
}

QVariantList ReportController::orderTypeOptions() const
{
    QList<QPair<QString, QString>> pairs;
    for (OrderTypeEnum type : OrderTypes::all())
        pairs.append({OrderTypes::name(type), OrderTypes::label(type)});
    return options(pairs);
}

int ReportController::cardsPerRow(qreal width) const
{
    return AnalyticView::cardsPerRow(width);
}

int ReportController::chartsPerRow(qreal width) const
{
    return AnalyticView::chartsPerRow(width);
}

// A name that matches no candidate leaves its filter unset rather than failing, which is how an
// empty choice comes to mean "no filter".
ReportFilters ReportController::filtersFrom(const QVariantMap &map)
{
    ReportFilters filters;
    filters.start = map.value(QStringLiteral("start")).toDateTime();
    filters.end = map.value(QStringLiteral("end")).toDateTime();
    const QString provider = map.value(QStringLiteral("provider")).toString();
    // The storefront is added to the list by hand so that it can be chosen as a filter too.
    for (ProviderEnum candidate : Providers::conectaveis() + QList<ProviderEnum>{ProviderEnum::storefront}) {
        if (Providers::name(candidate) == provider)
            filters.provider = candidate;
    }
    const QVariant customer = map.value(QStringLiteral("customerId"));
    // The name is taken along with a valid id only; an id of 0 leaves both unset.
    if (customer.isValid() && !customer.isNull() && customer.toLongLong() > 0) {
        filters.customerId = customer.toLongLong();
        filters.customerName = map.value(QStringLiteral("customerName")).toString();
    }
    const QString status = map.value(QStringLiteral("status")).toString();
    for (OrderStatusEnum candidate : OrderStatuses::all()) {
        if (OrderStatuses::name(candidate) == status)
            filters.status = candidate;
    }
    filters.orderType = OrderTypes::fromName(map.value(QStringLiteral("orderType")).toString());
    return filters;
}

// The task is not awaited: QCoro starts it at once and it runs on after `running` is dropped. It
// sets loading before its first suspension, so a second call already stops at the guard.
void ReportController::generate(const QVariantMap &filters)
{
    if (loading())
        return;
    auto running = doGetOrdersReport(filtersFrom(filters), 0);
}

void ReportController::exportPdf(const QVariantMap &filters)
{
    if (m_exporting)
        return;
    auto running = exportOrdersPdf(filtersFrom(filters));
}

void ReportController::generateAnalytic(const QDateTime &start, const QDateTime &end)
{
    if (m_analyticLoading)
        return;
    auto running = doGetAnalyticReport(start, end);
}

// Ignores a label that is no column and a change that changes nothing. The footer is signalled as
// well because it has cells for the shown columns.
void ReportController::setColumnHidden(const QString &label, bool hidden)
{
    if (!ReportTable::allLabels().contains(label) || m_hidden.contains(label) == hidden)
        return;
    if (hidden)
        m_hidden.append(label);
    else
        m_hidden.removeAll(label);
    Q_EMIT columnsChanged();
    Q_EMIT footerChanged();
}

void ReportController::setHasMore(bool hasMore)
{
    if (m_hasMore == hasMore)
        return;
    m_hasMore = hasMore;
    Q_EMIT ordersChanged();
}

void ReportController::setExporting(bool exporting)
{
    if (m_exporting == exporting)
        return;
    m_exporting = exporting;
    Q_EMIT exportingChanged();
}

// A CustomException brings a message of its own, shown under the default title; any other
// exception is put into words by errorText().
void ReportController::showFailure(const std::exception &error)
{
    if (const auto *backend = dynamic_cast<const CustomException *>(&error))
        toasts.error(CustomException::kDefaultTitle, backend->message());
    else
        toasts.error(std::nullopt, errorText(error));
}

// The filters are taken by value because the coroutine outlives the call that started it. Page 0
// starts a new list, while a higher page adds to the rows already there.
QCoro::Task<> ReportController::doGetOrdersReport(ReportFilters filters, qint64 page)
{
    const int generation = m_generation;
    if (!loading()) {
        setLoading(true);
        uiPort().openOverlay(kOrdersOverlay);
    }
    if (page == 0) {
        m_model.clear();
        m_totals = {};
        m_hasMore = true;
        Q_EMIT ordersChanged();
        Q_EMIT footerChanged();
    }
    try {
        // Each page asks for the next while the backend says there is one.
        while (true) {
            ReportService service;
            const Report report = co_await service.getOrdersReport(filters, page);
            // reset() has already closed the overlay and cleared the loading flag, so a late
            // answer leaves without touching either.
            if (generation != m_generation)
                co_return;
            const QDateTime now = QDateTime::currentDateTime();
            // The whole page is parsed before anything is appended, so an exception in one row
            // keeps that entire page out of both the model and the totals.
            QList<OrderReport> rows;
            rows.reserve(report.data.size());
            for (const QJsonValue &value : report.data)
                rows.append(OrderReport::fromJson(JsonRead::object(value, QStringLiteral("data")), now));
            m_model.append(rows);
            ReportTable::accumulate(m_totals, rows);
            // A page without rows ends the list even if it names another.
            m_hasMore = report.hasNextPage && !rows.isEmpty();
            // Signalled for each page, so the count and the totals grow on screen while later
            // pages are still being fetched.
            Q_EMIT ordersChanged();
            Q_EMIT footerChanged();
            if (!m_hasMore)
                break;
            ++page;
        }
        setLoading(false);
        uiPort().closeOverlay();
    } catch (const std::exception &error) {
        // Rows from earlier pages stay in the list after a failure; hasMore is cleared because
        // nothing goes on fetching. After a reset the error is dropped silently.
        if (generation == m_generation) {
            setHasMore(false);
            setLoading(false);
            uiPort().closeOverlay();
            showFailure(error);
        }
    }
}

QCoro::Task<> ReportController::exportOrdersPdf(ReportFilters filters)
{
    if (m_model.orders().isEmpty()) {
        toasts.error(std::nullopt, QStringLiteral("Nenhum pedido para exportar."));
        co_return;
    }
    const int generation = m_generation;
    setExporting(true);
    try {
        // One turn of the event loop, so that the button shows "Exportando..."
        // before the document is laid out.
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        // The document is rendered in memory before the save dialog opens, so rows that change
        // while the user picks a path do not alter it.
        const QByteArray bytes = ReportPdf::render(m_model.orders(), filters, m_hidden, m_pdfAssets);
        const std::optional<bool> permission = co_await m_files->requestWritePermission();
        // Only an explicit refusal stops the export; none means that the platform has no such
        // permission.
        if (permission.has_value() && !*permission) {
            toasts.error(QStringLiteral("Permissão negada para salvar o PDF."));
        } else {
            const QString title = QStringLiteral("Salvar relatório em PDF");
            const QString name = QStringLiteral("relatorio-pedidos.pdf");
            const QStringList extensions{QStringLiteral("pdf")};
            const std::optional<QString> path = co_await m_files->chooseSaveFile(title, name, extensions);
            if (!path) {
                toasts.error(QStringLiteral("Exportação cancelada."));
            } else {
                // Throws when the file cannot be written; the catch below shows the reason, and
                // the success message is skipped.
                m_files->write(*path, bytes);
                toasts.success(QStringLiteral("PDF exportado"),
                               QStringLiteral("Arquivo salvo em %1").arg(*path));
            }
        }
    } catch (const std::exception &error) {
        toasts.error(QStringLiteral("Falha ao exportar PDF: %1").arg(QString::fromUtf8(error.what())));
    }
    // After a reset the flag is already cleared and may belong to a newer export, which this one
    // must not mark as finished.
    if (generation == m_generation)
        setExporting(false);
}

// The previous report stays in place while the new one loads and also when loading fails; it is
// replaced once the answer has been read in full.
QCoro::Task<> ReportController::doGetAnalyticReport(QDateTime start, QDateTime end)
{
    const int generation = m_generation;
    m_analyticLoading = true;
    Q_EMIT analyticChanged();
    uiPort().openOverlay(kAnalyticOverlay);
    try {
        ReportService service;
        AnalyticReport report = co_await service.getAnalyticReport(start, end);
        if (generation != m_generation)
            co_return;
        // The view has to be built before the report is moved into m_analytic, as the move may
        // leave it empty.
        m_analyticView = AnalyticView::build(report);
        m_analytic = std::move(report);
        m_analyticLoading = false;
        uiPort().closeOverlay();
        Q_EMIT analyticChanged();
    } catch (const std::exception &error) {
        if (generation == m_generation) {
            m_analyticLoading = false;
            uiPort().closeOverlay();
            Q_EMIT analyticChanged();
            showFailure(error);
        }
    }
}

// Puts the fields back first and signals afterwards, so that a handler never reads a half-cleared
// state through these last signals. The file port and the PDF assets are kept.
void ReportController::reset()
{
    // Makes coroutines still waiting for an answer see themselves as outdated.
    ++m_generation;
    // They return without closing their overlay, so it is closed here, before the flags that tell
    // of it are cleared.
    if (loading() || m_analyticLoading)
        uiPort().closeOverlay();
    setLoading(false);
    m_model.clear();
    m_totals = {};
    m_hasMore = true;
    m_exporting = false;
    m_hidden = ReportTable::defaultHidden();
    m_analyticLoading = false;
    m_analytic.reset();
    m_analyticView.clear();
    Q_EMIT ordersChanged();
    Q_EMIT exportingChanged();
    Q_EMIT columnsChanged();
    Q_EMIT footerChanged();
    Q_EMIT analyticChanged();
}
