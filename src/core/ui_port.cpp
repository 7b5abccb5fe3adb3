/*
 * Keeps one process-wide pointer to the current port and builds the yes/no question on the port's
 * general dialog call. uiPort() and setUiPort() share that pointer, which starts at a built-in
 * port whose dialogs finish at once with an invalid QVariant.
 */
#include "core/ui_port.h"

#include <QTextStream>

namespace {

class LinePort final : public UiPort
{
public:
    void showToast(const Toast &toast) override
    {
        QTextStream out(stdout);
        out << toast.title.value_or(QString()) << (toast.title && toast.description ? ": " : "")
            << toast.description.value_or(QString()) << Qt::endl;
    }
    void openOverlay(const QString &) override {}
    void closeOverlay() override {}
    QCoro::Task<QVariant> openDialog(QString, QVariantMap) override { co_return QVariant(); }
};

UiPort *fallbackPort()
{
    static LinePort port;
    return &port;
}

UiPort *&currentPort()
{
    static UiPort *port = fallbackPort();
    return port;
}

} // namespace

QCoro::Task<std::optional<bool>> UiPort::confirm(QString confirmLabel, QString message, QString title,
                                                 bool destructive)
{
    QVariantMap args;
    args.insert(QStringLiteral("confirmLabel"), confirmLabel);
    args.insert(QStringLiteral("message"), message);
    args.insert(QStringLiteral("title"), title);
    args.insert(QStringLiteral("destructive"), destructive);
    const QVariant answer = co_await openDialog(QStringLiteral("confirm"), args);
    // Tested before toBool(), which would turn a dismissal into a plain false.
    if (!answer.isValid()) {
        co_return std::nullopt;
    }
    co_return answer.toBool();
}

UiPort &uiPort()
{
    return *currentPort();
}

void setUiPort(UiPort *port)
{
    // Null brings the built-in port back, so uiPort() can dereference without a check. The pointer
    // is not owned.
    currentPort() = port ? port : fallbackPort();
}
