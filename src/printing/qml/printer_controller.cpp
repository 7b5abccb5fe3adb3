/*
 * Backs the printers page, the printer form and an order's print dialog. Each action starts a
 * coroutine that goes through Impressoras or SettingRepository, and the page's rows and switch are
 * read back from the shared printers() and settings() states, whose changed signals drive this
 * class's own signals. Printers are addressed by their index in m_model and copied out before an
 * action starts. The form keeps its own list in m_formChoices, so openForm has to run before
 * submitForm, whose entry index counts into that list.
 */
#include "printer_controller.h"

#include "core/ui_port.h"
#include "orders/orders_state.h"
#include "printing/impressoras.h"
#include "printing/printer_form.h"
#include "qml_singletons.h"
#include "storage/app_state.h"
#include "storage/setting_repository.h"
#include "team/page_registry.h"

#include <QQmlEngine>
#include <QTextStream>

void PrinterController::registerPages()
{
    PageRegistry::registerPage(PageRegistry::entry(PagesEnum::printers, QStringLiteral("Impressoras"),
                                                   QStringLiteral("printer"),
                                                   QStringLiteral("Printing/PrintersScreen.qml"), 100));
}

PrinterController *PrinterController::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlSingletons::take<PrinterController>(engine);
}

PrinterController::PrinterController(Impressoras &impressoras, QObject *parent)
    : BaseController(parent), m_impressoras(impressoras)
{
    // The signal connected below tells only of later changes, so a list that is already there is
    // taken over here.
    m_model.setRows(printers().value());
    connect(&printers(), &ObservableNotifier::changed, this, [this] {
        // Read before setRows, because count() asks the model. Renaming one of two printers leaves
        // the count at 2, so only namesChanged goes out.
        const int before = count();
        m_model.setRows(printers().value());
        if (count() != before)
            Q_EMIT countChanged();
        Q_EMIT namesChanged();
    });
    connect(&settings(), &ObservableNotifier::changed, this, &PrinterController::autoPrinterChanged);
}

bool PrinterController::autoPrinter() const
{
    return settings().value().autoPrinter;
}

// Keeps the order of m_formChoices, so a position in this list is the entryIndex that submitForm
// expects.
QStringList PrinterController::formEntries() const
{
    QStringList names;
    for (const SystemPrinter &printer : m_formChoices)
        names.append(printer.name);
    return names;
}

QStringList PrinterController::pageFormats() const
{
    QStringList names;
    for (const PageFormatEnum format : PageFormats::all())
        names.append(PageFormats::name(format));
    return names;
}

// Gives nothing for -1, which stands for a new printer, and for an index past the end. The printer
// is returned as a copy and stays valid when the model's rows are replaced.
std::optional<Impressora> PrinterController::at(int index) const
{
    const QList<Impressora> &rows = m_model.rows();
    if (index < 0 || index >= rows.size())
        return std::nullopt;
    return rows.at(index);
}

void PrinterController::pageOpened()
{
    // A QCoro task starts at once and runs on after its handle is dropped, so nothing has to wait
    // for it here.
    auto loading = doLoad();
}

QCoro::Task<> PrinterController::doLoad()
{
    std::function<QCoro::Task<QList<Impressora>>()> call = [this] { return m_impressoras.load(); };
    CallOptions options;
    options.markLoading = true;
    // The list that load() answers is dropped, since the model takes its rows from printers().
    co_await attempt<QList<Impressora>>(std::move(call), std::move(options));
}

void PrinterController::setAutoPrinter(bool on)
{
    auto storing = doSetAutoPrinter(on);
}

QCoro::Task<> PrinterController::doSetAutoPrinter(bool on)
{
    // The whole setting is stored, so it starts from the current one to keep the other fields.
    Setting setting = settings().value();
    setting.autoPrinter = on;
    try {
        co_await SettingRepository().setSettingData(setting);
    } catch (const std::exception &error) {
        showError(error);
        Q_EMIT autoPrinterChanged(); // the switch goes back
    }
}

void PrinterController::openForm(int editingIndex)
{
    const std::optional<Impressora> editing = at(editingIndex);
    const std::optional<SystemPrinter> edited = editing ? std::optional(editing->printer) : std::nullopt;
    // The stored printer shows at once; the system's list follows.
    const PrinterForm::Choices initial = PrinterForm::choices({}, edited);
    m_formChoices = initial.entries;
    m_formSelected = initial.selected;
    // Set before the coroutine starts, because the coroutine is what clears it.
    m_formLoading = true;
    Q_EMIT formChanged();
    // Each opening takes a new number. If the form is opened twice, the answer to request 1 finds
    // m_formRequest at 2 and is dropped.
    auto loading = doLoadSystemPrinters(++m_formRequest, edited);
}

QCoro::Task<> PrinterController::doLoadSystemPrinters(int request, std::optional<SystemPrinter> editing)
{
    QList<SystemPrinter> system;
    try {
        system = co_await m_impressoras.systemPrinters();
    } catch (const std::exception &error) {
        // The list stays empty and the function goes on, so the form still leaves its loading
        // state and an edited printer still shows.
        QTextStream(stdout) << "Erro ao listar impressoras: " << error.what() << Qt::endl;
    }
    // A form opened again meanwhile asked for its own list.
    if (request != m_formRequest)
        co_return;
    const PrinterForm::Choices choices = PrinterForm::choices(system, editing);
    // Entries and selection are replaced together, since the edited printer may stand at another
    // position in the system's list than in the first one.
    m_formChoices = choices.entries;
    m_formSelected = choices.selected;
    m_formLoading = false;
    Q_EMIT formChanged();
}

QString PrinterController::formPageFormat(int editingIndex) const
{
    const std::optional<Impressora> editing = at(editingIndex);
    return PageFormats::name(editing ? editing->pageFormat : PageFormatEnum::mm80);
}

QString PrinterController::formCopies(int editingIndex) const
{
    const std::optional<Impressora> editing = at(editingIndex);
    return QString::number(editing ? editing->copies : 1);
}

QString PrinterController::copiesError(const QString &text) const
{
    return PrinterForm::copiesError(text);
}

bool PrinterController::submitForm(int editingIndex, int entryIndex, const QString &pageFormat,
                                   const QString &copies)
{
    // Checked before anything is built, so a false answer leaves everything as it was. The format
    // name has to be tested here, because fromName would silently turn an unknown one into the 80
    // mm roll.
    if (entryIndex < 0 || entryIndex >= m_formChoices.size() || !pageFormats().contains(pageFormat) ||
        !PrinterForm::copiesError(copies).isEmpty())
        return false;
    Impressora printer;
    printer.printer = m_formChoices.at(entryIndex);
    printer.pageFormat = PageFormats::fromName(pageFormat);
    printer.copies = copies.trimmed().toInt();
    // An index without a row, such as -1, adds a printer. Otherwise the old record goes along to
    // name the one being replaced.
    if (const std::optional<Impressora> old = at(editingIndex)) {
        auto updating = doUpdate(*old, printer);
    } else {
        auto adding = doAdd(printer);
    }
    // True means the form was accepted; the coroutine may still be storing the printer.
    return true;
}

QCoro::Task<> PrinterController::doAdd(Impressora printer)
{
    std::function<QCoro::Task<>()> call = [this, printer] { return m_impressoras.add(printer); };
    CallOptions options;
    options.markLoading = true;
    co_await attempt(std::move(call), std::move(options));
}

// Both printers are taken by value, because submitForm's locals are gone when the coroutine
// resumes.
QCoro::Task<> PrinterController::doUpdate(Impressora old, Impressora updated)
{
    std::function<QCoro::Task<>()> call = [this, old, updated] { return m_impressoras.update(old, updated); };
    CallOptions options;
    options.markLoading = true;
    co_await attempt(std::move(call), std::move(options));
}

void PrinterController::remove(int index)
{
    if (const std::optional<Impressora> printer = at(index)) {
        auto removing = doRemove(*printer);
    }
}

// Holds the printer itself, not its index, so the one asked about is removed even if the rows move
// while the question is open.
QCoro::Task<> PrinterController::doRemove(Impressora printer)
{
    const std::optional<bool> confirmed = co_await uiPort().confirm(
        QStringLiteral("Remover"), QStringLiteral("Você tem certeza que deseja excluir a impressora?"),
        QStringLiteral("Remover impressora?"), true);
    // A question closed without an answer counts as a no.
    if (!confirmed.value_or(false))
        co_return;
    std::function<QCoro::Task<>()> call = [this, printer] { return m_impressoras.remove(printer); };
    CallOptions options;
    options.markLoading = true;
    co_await attempt(std::move(call), std::move(options));
}

QStringList PrinterController::names() const
{
    QStringList names;
    for (const Impressora &printer : m_model.rows())
        names.append(printer.printer.name);
    return names;
}

void PrinterController::printOnce(double orderId, int index)
{
    const std::optional<Impressora> printer = at(index);
    // QML numbers are doubles, which hold whole ids exactly up to 2^53. An order that has left the
    // queue prints nothing.
    const std::optional<Order> order = ordersQueue().value().getOrderById(qint64(orderId));
    if (!printer || !order)
        return;
    auto printing = m_impressoras.printOrderWithPrinter(*order, *printer, false);
}
