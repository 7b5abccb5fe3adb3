#pragma once

#include "core/base_controller.h"
#include "impressora_list_model.h"
#include "printing/impressora.h"
#include "printing/system_printer.h"

#include <QCoroTask>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Impressoras;
class QQmlEngine;
class QJSEngine;

// What the printers page and the order card's print dialog read and call:
// the configured printers, the automatic-printing switch, the printer form
// and printing one order by hand.
class PrinterController : public BaseController
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Printers)
    QML_SINGLETON

    Q_PROPERTY(ImpressoraListModel *model READ model CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The configured printers' names, for the print dialog of an order.
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged)
    Q_PROPERTY(bool autoPrinter READ autoPrinter NOTIFY autoPrinterChanged)
    // The printer form: the printers to choose from and the one chosen.
    Q_PROPERTY(QStringList formEntries READ formEntries NOTIFY formChanged)
    Q_PROPERTY(int formSelected READ formSelected NOTIFY formChanged)
    Q_PROPERTY(bool formLoading READ formLoading NOTIFY formChanged)
    Q_PROPERTY(QStringList pageFormats READ pageFormats CONSTANT)

public:
    explicit PrinterController(Impressoras &impressoras, QObject *parent = nullptr);
    static PrinterController *create(QQmlEngine *engine, QJSEngine *);
    // The printers page in the page registry: every signed-in user may open it.
    static void registerPages();

    ImpressoraListModel *model() { return &m_model; }
    int count() const { return int(m_model.rows().size()); }
    bool autoPrinter() const;
    QStringList formEntries() const;
    int formSelected() const { return m_formSelected; }
    bool formLoading() const { return m_formLoading; }
    QStringList pageFormats() const;

    // The page opened: the stored list is read again.
    Q_INVOKABLE void pageOpened();
    // Stores the setting at once.
    Q_INVOKABLE void setAutoPrinter(bool on);

    // Prepares the form for a new printer (-1) or for the configured printer
    // at that index, and asks the system for its printers.
    Q_INVOKABLE void openForm(int editingIndex);
    // The edited printer's paper and copies as the form starts with them.
    Q_INVOKABLE QString formPageFormat(int editingIndex) const;
    Q_INVOKABLE QString formCopies(int editingIndex) const;
    Q_INVOKABLE QString copiesError(const QString &text) const;
    // Adds or replaces the printer; false (nothing done) when the choice is
    // incomplete or the copies are not valid.
    Q_INVOKABLE bool submitForm(int editingIndex, int entryIndex, const QString &pageFormat,
                                const QString &copies);
    // Asks for confirmation, then removes.
    Q_INVOKABLE void remove(int index);

    QStringList names() const;
    // Prints the order once on the configured printer at that index,
    // whatever the automatic-printing setting says.
    Q_INVOKABLE void printOnce(double orderId, int index);

Q_SIGNALS:
    void countChanged();
    void namesChanged();
    void autoPrinterChanged();
    void formChanged();

private:
    Impressoras &m_impressoras;

    QCoro::Task<> doLoad();
    QCoro::Task<> doSetAutoPrinter(bool on);
    QCoro::Task<> doLoadSystemPrinters(int request, std::optional<SystemPrinter> editing);
    QCoro::Task<> doAdd(Impressora printer);
    QCoro::Task<> doUpdate(Impressora old, Impressora updated);
    QCoro::Task<> doRemove(Impressora printer);
    std::optional<Impressora> at(int index) const;

    ImpressoraListModel m_model;
    QList<SystemPrinter> m_formChoices;
    int m_formSelected = -1;
    bool m_formLoading = false;
    int m_formRequest = 0;
};
