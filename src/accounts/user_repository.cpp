/*
 * Moves the user between the storage and currentUser(), which the rest of the accounts code reads.
 * getUserData publishes what was stored, setUserData stores or removes a user and publishes the
 * outcome last, and userHeartbeat updates the published user's connections in memory only. Signing
 * out also starts the token's revocation and the clearing of the settings without waiting for
 * either, then ends the session.
 */
#include "accounts/user_repository.h"

#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "accounts/user_service.h"
#include "storage/local_storage.h"
#include "storage/setting_repository.h"

#include <QJsonDocument>
#include <QTextStream>

namespace {
const QString kUserKey = QStringLiteral("user");

// The backend forgets the token being signed out, so that a copy of it
// (a backup of the storage, a leaked log) stops working. Sent with the
// session's own token, whether or not it was checked in this run; the desk
// signs out locally whatever the backend answers.
QCoro::Task<> revokeToken(QString token)
{
    try {
        // The automatic bearer is off because the session may be gone before this request ends;
        // the token passed in is set by hand instead.
        UserService service(BaseService::Options{.addBearer = false});
        service.setHeader("authorization", "Bearer " + token.toUtf8());
        co_await service.logout();
    } catch (const std::exception &error) {
        QTextStream(stdout) << "Sessão encerrada só nesta máquina: " << error.what() << Qt::endl;
    }
}
} // namespace

UserRepository::UserRepository(LocalStorage *storage) : m_storage(storage) {}

LocalStorage &UserRepository::storage() const
{
    return m_storage ? *m_storage : LocalStorage::instance();
}

QCoro::Task<std::optional<User>> UserRepository::getUserData() const
{
    const auto stored = co_await storage().read(kUserKey);
    if (stored) {
        try {
            // Text that is not JSON gives an empty object, so the missing "id" throws and the
            // catch below covers that case too.
            const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8());
            User user = User::fromJson(doc.object());
            user.authenticated = false;
            currentUser().set(user);
        } catch (const JsonParseError &error) {
            QTextStream(stdout) << "Usuário salvo ilegível, ignorado: " << error.text() << Qt::endl;
        }
    }
    // When nothing readable was stored, currentUser() was left alone and its present value is the
    // answer.
    co_return currentUser().value();
}

QCoro::Task<> UserRepository::setUserData(std::optional<User> user) const
{
    // Copied before the first wait: doUpdateUser calls this on a temporary repository without
    // waiting, so the members may no longer exist when the coroutine resumes.
    LocalStorage *storagePtr = m_storage;
    if (!user) {
        if (currentUser().value() && !currentUser().value()->apiToken.value_or(QString()).isEmpty()) {
            auto revoking = revokeToken(*currentUser().value()->apiToken); // not waited for
        }
        co_await storage().remove(kUserKey);
        SettingRepository settingRepository(storagePtr);
        auto clearing = settingRepository.setSettingData(std::nullopt); // not waited for
        // Directly connected slots run here, while currentUser() still holds the outgoing user; it
        // is emptied only at the end.
        SessionEvents::instance().endSession();
    } else {
        auto loading = SettingRepository(storagePtr).getSettingData(); // not waited for
        // Must come before the write, or an answer without "api_token" would be stored without the
        // token.
        if (!user->apiToken && currentUser().value()) {
            user->apiToken = currentUser().value()->apiToken;
        }
        co_await storage().write(kUserKey, QString::fromUtf8(user->toJson()));
        user->authenticated = user->apiToken && !user->apiToken->isEmpty();
    }
    currentUser().set(user);
}

QCoro::Task<> userHeartbeat()
{
    try {
        UserService service;
        const QList<qint64> polling = co_await service.heartbeat();
        if (!currentUser().value()) {
            co_return;
        }
        // Copied only after the wait, because service.heartbeat() may just have published new
        // permissions that an earlier copy would overwrite.
        User user = *currentUser().value();
        bool changed = false;
        for (Provider &provider : user.providers) {
            const bool poll = polling.contains(provider.id);
            if (provider.shouldPoll != poll) {
                provider.shouldPoll = poll;
                changed = true;
            }
        }
        // Published only on a real change, so an unchanged beat sets nothing.
        if (changed) {
            currentUser().set(user);
        }
    } catch (const std::exception &) {
    }
}
