#pragma once

#include "core/base_controller.h"
#include "shell/navigator.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class PatchUpdater;
class UserController;
class LocalStorage;

// The start-up sequence behind the splash screen: restore the stored user,
// register launch at login, load settings and printers, verify the session
// and choose the next screen. Server failures are retried without limit.
class SplashController : public BaseController
{
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

public:
    static inline const QString kLoadingData = QStringLiteral("Carregando seus dados...");
    static inline const QString kLoadingSettings = QStringLiteral("Carregando configurações...");
    static inline const QString kVerifying = QStringLiteral("Verificando credenciais...");

    struct Ports
    {
        std::shared_ptr<PatchUpdater> patchUpdater;
        // Registers the desk to start with the session; may be empty.
        std::function<void()> registerLaunchAtLogin;
        // Loads the configured printers; may be empty.
        std::function<QCoro::Task<>()> loadPrinters;
        std::chrono::milliseconds retryDelay{3000};
    };

    SplashController(UserController &users, Navigator &navigator, Ports ports, QObject *parent = nullptr);

    QString status() const { return m_status; }

    // Runs the whole sequence and answers the screen it chose (and showed).
    QCoro::Task<Navigator::Screen> run();

Q_SIGNALS:
    void statusChanged();

private:
    void setStatus(const QString &status);
    QCoro::Task<> loadSettings();
    QCoro::Task<> verifySession();
    QCoro::Task<Navigator::Screen> chooseNextScreen();

    UserController &m_users;
    Navigator &m_navigator;
    Ports m_ports;
    QString m_status;
};
