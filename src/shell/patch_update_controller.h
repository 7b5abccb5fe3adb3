#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

class QQmlEngine;
class QJSEngine;
class PatchUpdater;

// The patch-update screen: right after its first frame it downloads the
// waiting patch (three tries, 5 seconds apart) and then asks for a restart.
class PatchUpdateController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PatchUpdate)
    QML_SINGLETON

    Q_PROPERTY(bool updating READ updating NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(int attempts READ attempts NOTIFY changed)

public:
    static constexpr int kMaxAttempts = 3;

    PatchUpdateController(std::shared_ptr<PatchUpdater> updater,
                          std::chrono::milliseconds retryDelay = std::chrono::seconds(5),
                          QObject *parent = nullptr);
    static PatchUpdateController *create(QQmlEngine *engine, QJSEngine *);

    bool updating() const { return m_updating; }
    bool done() const { return m_done; }
    QString error() const { return m_error; }
    int attempts() const { return m_attempts; }

    // The screen's first frame.
    Q_INVOKABLE void start();
    // "Tentar novamente": the count starts over.
    Q_INVOKABLE void doRetry();

    QCoro::Task<> run();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<PatchUpdater> m_updater;
    std::chrono::milliseconds m_retryDelay;
    bool m_updating = false;
    bool m_done = false;
    bool m_running = false;
    QString m_error;
    int m_attempts = 0;
};
