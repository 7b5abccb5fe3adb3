#include "kit/qml/qml_ui_port.h"

#include "core/dialog_registry.h"
#include "core/signal_once.h"

#include <QCoreApplication>
#include <QJSValue>
#include <QQmlEngine>

QmlUiPort::QmlUiPort(QObject *parent) : QObject(parent) {}

QmlUiPort *QmlUiPort::instance()
{
    static QmlUiPort *port = new QmlUiPort(qApp);
    return port;
}

QmlUiPort *QmlUiPort::create(QQmlEngine *, QJSEngine *)
{
    QmlUiPort *port = instance();
    QQmlEngine::setObjectOwnership(port, QQmlEngine::CppOwnership);
    return port;
}

void QmlUiPort::showToast(const Toast &toast)
{
    Q_EMIT toastRequested(
        toast.kind == Toast::Kind::Error ? QStringLiteral("error") : QStringLiteral("success"),
        toast.title.value_or(QString()), toast.description.value_or(QString()), toast.id.value_or(QString()));
}

void QmlUiPort::openOverlay(const QString &text)
{
    m_overlayVisible = true;
    m_overlayText = text;
    Q_EMIT overlayChanged();
}

void QmlUiPort::closeOverlay()
{
    if (!m_overlayVisible)
        return;
    m_overlayVisible = false;
    m_overlayText.clear();
    Q_EMIT overlayChanged();
}

QCoro::Task<QVariant> QmlUiPort::openDialog(QString name, QVariantMap args)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&QmlUiPort::dialogRequested)))
        co_return QVariant();

    const int requestId = m_nextRequestId++;
    m_pending.insert(requestId);
    Q_EMIT dialogRequested(requestId, name, args);
    // A host may answer while the request is still being emitted, so the answer is
    // looked up rather than taken from the signal.
    while (!m_answers.contains(requestId))
        co_await signalOnce(this, &QmlUiPort::dialogAnswered);
    m_pending.remove(requestId);
    co_return m_answers.take(requestId);
}

QStringList QmlUiPort::dialogNames() const
{
    return DialogRegistry::names();
}

QUrl QmlUiPort::dialogUrl(const QString &name) const
{
    return DialogRegistry::component(name);
}

void QmlUiPort::dismissAllDialogs()
{
    dismissNext(m_pending.values());
}

void QmlUiPort::dismissNext(QList<int> waiting)
{
    if (waiting.isEmpty()) {
        Q_EMIT dialogsDismissed();
        return;
    }
    // A waiter resumes from the event loop: a second answer within the same
    // turn would resume it twice, so the next answer waits a turn.
    answerDialog(waiting.takeFirst(), QVariant());
    QMetaObject::invokeMethod(
        this, [this, waiting] { dismissNext(waiting); }, Qt::QueuedConnection);
}

void QmlUiPort::answerDialog(int requestId, const QVariant &answer)
{
    // Only the first answer of a waiting request counts.
    if (!m_pending.contains(requestId) || m_answers.contains(requestId))
        return;
    // JavaScript null arrives as a valid QVariant holding nullptr, and a JavaScript object
    // or array as a QJSValue: logic reads plain maps and lists.
    QVariant given = answer.isNull() ? QVariant() : answer;
    if (given.metaType() == QMetaType::fromType<QJSValue>())
        given = given.value<QJSValue>().toVariant();
    m_answers.insert(requestId, given);
    // Announced from the event loop, each answer in its own turn: waiters
    // look their answer up, and none is resumed from inside the caller (a
    // QML handler that may answer again).
    QMetaObject::invokeMethod(
        this, [this, requestId, given] { Q_EMIT dialogAnswered(requestId, given); }, Qt::QueuedConnection);
}

void QmlUiPort::toastError(const QString &title, const QString &description, const QString &id)
{
    Q_EMIT toastRequested(QStringLiteral("error"), title, description, id);
}

void QmlUiPort::toastSuccess(const QString &title, const QString &description, const QString &id)
{
    Q_EMIT toastRequested(QStringLiteral("success"), title, description, id);
}
