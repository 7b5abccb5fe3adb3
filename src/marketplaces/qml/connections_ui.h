#pragma once

#include "core/provider.h"
#include "marketplaces/provider_controller.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class QQmlEngine;
class QJSEngine;

class UserController;

// What the connections page reads and calls: the current user's connections
// as cards, creating, signing in and removing them through the page's
// controller, and the express-delivery link.
class ConnectionsUi : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ProvidersUi)
    QML_SINGLETON

    // Each card: {id, provider, label, logo, status, badge, color, caption, authData}.
    Q_PROPERTY(QVariantList connections READ connections NOTIFY connectionsChanged)
    Q_PROPERTY(bool anyActive READ anyActive NOTIFY connectionsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool expressActive READ expressActive NOTIFY connectionsChanged)
    Q_PROPERTY(QString expressToken READ expressToken NOTIFY connectionsChanged)
    Q_PROPERTY(QString anotaaiHelpUrl READ anotaaiHelpUrl CONSTANT)

public:
    explicit ConnectionsUi(QObject *parent = nullptr);
    ~ConnectionsUi() override;
    static ConnectionsUi *create(QQmlEngine *engine, QJSEngine *);
    // The connections page in the page registry.
    static void registerPages();

    QVariantList connections() const;
    bool anyActive() const;
    bool loading() const;
    bool expressActive() const;
    QString expressToken() const;
    QString anotaaiHelpUrl() const;

    static QVariantMap card(const Provider &provider, bool dark);
    // The grey caption of a card by status.
    static QString caption(ProviderStatusEnum status);

    // The page opened: loads the list; answers whether the iFood sign-in
    // should start once the page is drawn (the flag is cleared).
    Q_INVOKABLE bool pageOpened();
    // A new connection of the marketplace; on success signInRequested.
    Q_INVOKABLE void create(const QString &provider, bool addToTeams);
    // Fresh sign-in data for the connection; on success signInRequested.
    Q_INVOKABLE void authenticate(double id);
    // Asks for confirmation (with the longer message when `active`) and removes.
    Q_INVOKABLE void remove(double id, bool active);
    // Hands the sign-in form's data to the backend; confirmFinished tells
    // the outcome with the returned request number.
    Q_INVOKABLE int confirmAuth(double id, const QVariant &data);

    // The sign-in form's heading {lead, name} and fields, each {key, hint,
    // value, min, required, locked, password}, pre-filled from the sign-in data.
    Q_INVOKABLE static QVariantMap signInHeading(const QString &provider);
    Q_INVOKABLE static QVariantList signInFields(const QString &provider, const QVariantMap &authData);
    // The message under a field, or empty when accepted.
    Q_INVOKABLE static QString signInFieldError(const QVariantMap &field, const QString &text);

    // Opens an address with the system; false when it can't.
    Q_INVOKABLE bool openUrl(const QString &address) const;
    Q_INVOKABLE void openExpressSite() const;
    // Puts the text on the clipboard.
    Q_INVOKABLE void copyText(const QString &text) const;
    // The clipboard's text, or empty when it holds none.
    Q_INVOKABLE QString clipboardText() const;

    // The express-delivery token: testFinished(request, valid), saveFinished(request, saved).
    Q_INVOKABLE static QString expressTokenError(const QString &token);
    Q_INVOKABLE int testExpressToken(const QString &token);
    Q_INVOKABLE int saveExpressToken(const QString &token);

    // The controller behind the page (dropped and built anew at sign-out).
    ProviderController *controller() const { return m_controller.data(); }

Q_SIGNALS:
    void connectionsChanged();
    void loadingChanged();
    void signInRequested(const QVariantMap &connection);
    void confirmFinished(int request, bool ok);
    void testFinished(int request, bool valid);
    void saveFinished(int request, bool saved);

private:
    void makeController();
    std::optional<Provider> find(qint64 id) const;
    QCoro::Task<> createFlow(ProviderForm form);
    QCoro::Task<> authenticateFlow(Provider provider);
    QCoro::Task<> removeFlow(Provider provider, bool active);
    QCoro::Task<> confirmFlow(int request, Provider provider, QJsonValue data);
    QCoro::Task<> testFlow(int request, QString token);
    QCoro::Task<> saveFlow(int request, QString token);

    QPointer<ProviderController> m_controller;
    // The connections whose sign-in was opened, for a new one not yet in the list.
    QHash<qint64, Provider> m_signingIn;
    UserController *m_users = nullptr;
    int m_nextRequest = 1;
};
