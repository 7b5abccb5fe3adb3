#pragma once

#include "core/ui_port.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A UI port whose dialogs stay open until the test releases them (each
// release closes every open dialog, dismissed).
class HoldingUiPort : public QObject, public UiPort
{
    Q_OBJECT

public:
    HoldingUiPort() { setUiPort(this); }
    ~HoldingUiPort() override { setUiPort(nullptr); }

    void showToast(const Toast &) override {}
    void openOverlay(const QString &) override {}
    void closeOverlay() override {}
    QCoro::Task<QVariant> openDialog(QString name, QVariantMap args) override
    {
        opened.append(name);
        openedArgs.append(args);
        ++open;
        co_await qCoro(this, &HoldingUiPort::released);
        --open;
        co_return QVariant();
    }

    // The session ended: every open dialog closes, dismissed.
    void dismissAllDialogs() override
    {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT released(); }, Qt::QueuedConnection);
    }

    // Closes the open dialogs and lets their callers go on. (Waiters resume
    // from the event loop; emitting again before they did would resume them
    // twice.)
    void release()
    {
        Q_EMIT released();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QStringList opened;
    QList<QVariantMap> openedArgs;
    int open = 0;

Q_SIGNALS:
    void released();
};
