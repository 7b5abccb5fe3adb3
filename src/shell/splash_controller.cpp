#include "shell/splash_controller.h"

#include "accounts/current_user.h"
#include "accounts/user_controller.h"
#include "accounts/user_repository.h"
#include "accounts/user_service.h"
#include "platform/patch_updater.h"
#include "storage/app_state.h"
#include "storage/setting_repository.h"

#include <QCoroTimer>
#include <QPointer>

SplashController::SplashController(UserController &users, Navigator &navigator, Ports ports, QObject *parent)
    : BaseController(parent), m_users(users), m_navigator(navigator), m_ports(std::move(ports))
{
    if (!m_ports.patchUpdater) {
        m_ports.patchUpdater = std::make_shared<NoPatchUpdater>();
    }
}

void SplashController::setStatus(const QString &status)
{
    if (m_status != status) {
        m_status = status;
        Q_EMIT statusChanged();
    }
}

QCoro::Task<Navigator::Screen> SplashController::run()
{
    // A new splash (another account signed in) or the desk's end may drop
    // this one while it waits: then it goes no further.
    const QPointer<SplashController> self(this);
    setStatus(kLoadingData);
    std::optional<User> stored;
    try {
        stored = co_await UserRepository().getUserData();
    } catch (const std::exception &) {
        // An unreadable store counts as no stored user; start-up goes on.
    }
    if (!self) {
        co_return Navigator::Screen::Splash;
    }

    if (m_ports.registerLaunchAtLogin) {
        m_ports.registerLaunchAtLogin();
    }

    // A sign-in link the desk was started with (or that came while it
    // starts): a good token replaces the stored session before the settings
    // are loaded for it; a refused one leaves the stored session to be checked.
    bool adopted = false;
    if (device().value().pendingToken) {
        try {
            adopted = co_await m_users.adoptPendingToken();
        } catch (const std::exception &) {
            // The store failed under the swap: start-up goes on with what is there.
        }
        if (!self) {
            co_return Navigator::Screen::Splash;
        }
    }

    setStatus(kLoadingSettings);
    co_await loadSettings();
    if (!self) {
        co_return Navigator::Screen::Splash;
    }

    if (stored && !adopted) {
        setStatus(kVerifying);
        co_await verifySession();
        if (!self) {
            co_return Navigator::Screen::Splash;
        }
    }

    setStatus(QString());
    co_return co_await chooseNextScreen();
}

QCoro::Task<> SplashController::loadSettings()
{
    const QPointer<SplashController> self(this);
    for (;;) {
        try {
            SettingRepository repository;
            co_await repository.getSettingData();
            co_await repository.fetchSettingsFromServer();
            break;
        } catch (const std::exception &) {
        }
        if (!self) {
            co_return;
        }
        co_await QCoro::sleepFor(m_ports.retryDelay);
        if (!self) {
            co_return;
        }
    }
    if (!self) {
        co_return;
    }
    if (m_ports.loadPrinters) {
        try {
            co_await m_ports.loadPrinters();
        } catch (const std::exception &) {
        }
    }
}

QCoro::Task<> SplashController::verifySession()
{
    const QPointer<SplashController> self(this);
    for (;;) {
        try {
            UserService service;
            const std::optional<User> verified = co_await service.verify();
            if (!self) {
                co_return;
            }
            co_await UserRepository().setUserData(verified);
            co_return;
        } catch (const std::exception &) {
        }
        if (!self) {
            co_return;
        }
        co_await QCoro::sleepFor(m_ports.retryDelay);
        if (!self) {
            co_return;
        }
    }
}

QCoro::Task<Navigator::Screen> SplashController::chooseNextScreen()
{
    const QPointer<SplashController> self(this);
    Navigator::Screen next = Navigator::Screen::Login;
    const Setting &setting = settings().value();
    if (setting.updateAvailable && setting.updateUrl) {
        next = Navigator::Screen::UpdateRequired;
    } else {
        PatchUpdater::Status patch = PatchUpdater::Status::UpToDate;
        try {
            patch = co_await m_ports.patchUpdater->checkForUpdate();
        } catch (const std::exception &) {
        }
        if (!self) {
            co_return Navigator::Screen::Splash;
        }
        if (patch == PatchUpdater::Status::Outdated) {
            next = Navigator::Screen::PatchUpdate;
        } else if (currentUser().value() && currentUser().value()->authenticated) {
            next = Navigator::Screen::Home;
        }
    }
    m_navigator.replace(next);
    co_return next;
}
