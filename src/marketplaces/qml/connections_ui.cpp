/*
 * Backs the connections page: it turns the current user's providers into card maps for QML and
 * runs creation, sign-in, removal and the express-token requests as coroutines. The list is not
 * stored here but read from currentUser() on each access, and a change of user or palette emits
 * connectionsChanged so that QML reads it again. Creating or authenticating a connection records
 * the provider in m_signingIn and then requests the sign-in form, whose data comes back through
 * confirmAuth. Numbered requests report by signal and by callback, and the coroutines use guarded
 * pointers because objects can disappear while they wait.
 */
#include "connections_ui.h"

#include "accounts/current_user.h"
#include "accounts/user_controller.h"
#include "core/app_config.h"
#include "core/base_service.h"
#include "core/json_reader.h"
#include "core/ui_port.h"
#include "kit/app_validator.h"
#include "marketplaces/provider_controller.h"
#include "qml_singletons.h"
#include "storage/app_state.h"
#include "team/page_registry.h"
#include "theme.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QJSEngine>
#include <QJSValue>
#include <QJsonDocument>
#include <QMimeData>
#include <QPointer>

ConnectionsUi::ConnectionsUi(QObject *parent) : QObject(parent), m_users(new UserController(this))
{
    makeController();
    connect(&currentUser(), &ObservableNotifier::changed, this, [this] {
        // Signing out drops the page's controller, and any list load it retries.
        if (!currentUser().value() && m_controller && m_controller->loading()) {
            makeController();
        }
        Q_EMIT connectionsChanged();
    });
    // Card colours are computed for the dark or light theme, so a palette change has to make QML
    // read the cards again.
    if (auto *theme = Theme::instance()) {
        connect(theme, &Theme::paletteChanged, this, &ConnectionsUi::connectionsChanged);
    }
}

ConnectionsUi::~ConnectionsUi() = default;

ConnectionsUi *ConnectionsUi::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlSingletons::take<ConnectionsUi>(engine);
}

void ConnectionsUi::registerPages()
{
    PageRegistry::registerPage(PageRegistry::entry(
        PagesEnum::providers, QStringLiteral("Conexões"), QStringLiteral("connections"),
        QStringLiteral("Connections/ProvidersScreen.qml"), 10, Permissao::gerenciarConexoes));
}

// Replaces the controller, or makes the first one. The old one goes through deleteLater() because
// this can run inside a notification while its work is still pending. The loading signal is
// emitted by hand since the new controller may report a different value than the old one.
void ConnectionsUi::makeController()
{
    if (m_controller) {
        m_controller->deleteLater();
    }
    m_controller = new ProviderController(this);
    connect(m_controller, &BaseController::loadingChanged, this, &ConnectionsUi::loadingChanged);
    Q_EMIT loadingChanged();
}

QString ConnectionsUi::caption(ProviderStatusEnum status)
{
    // Without a default case the compiler can warn when a new status is not handled; the empty
    // return below covers values outside the enumeration.
    switch (status) {
    case ProviderStatusEnum::active:
        return QStringLiteral("Sua integração está ativa e pronta para receber pedidos");
    case ProviderStatusEnum::inactive:
        return QStringLiteral("A sua integração está inativa, por favor, crie uma nova para receber pedidos");
    case ProviderStatusEnum::expired:
        return QStringLiteral(
            "A sua integração está expirada, por favor, reative-a para voltar a receber pedidos");
    case ProviderStatusEnum::pending:
        return QStringLiteral(
            "A sua integração foi criada e agora você precisa ativa-la para receber pedidos");
    }
    return {};
}

QVariantMap ConnectionsUi::card(const Provider &provider, bool dark)
{
    QVariantMap card;
    // QML numbers are doubles, so the id travels as one and is cast back to qint64 in
    // authenticate, remove and confirmAuth. Whole numbers stay exact up to 2^53.
    card.insert(QStringLiteral("id"), double(provider.id));
    card.insert(QStringLiteral("provider"), Providers::name(provider.provider));
    card.insert(QStringLiteral("label"), Providers::label(provider.provider));
    card.insert(QStringLiteral("logo"), Providers::logoAsset(provider.provider));
    card.insert(QStringLiteral("status"), Providers::statusName(provider.status));
    card.insert(QStringLiteral("badge"), Providers::badge(provider.status));
    // Written as "#AARRGGBB", a form QML accepts as a colour with its alpha.
    card.insert(QStringLiteral("color"), Providers::color(provider.status, dark).name(QColor::HexArgb));
    card.insert(QStringLiteral("caption"), caption(provider.status));
    card.insert(QStringLiteral("authData"), provider.authData.toVariantMap());
    return card;
}

QVariantList ConnectionsUi::connections() const
{
    QVariantList list;
    if (!currentUser().value()) {
        return list;
    }
    // Without a theme instance the light colours are used.
    const bool dark = Theme::instance() && Theme::instance()->dark();
    for (const Provider &provider : currentUser().value()->providers) {
        list.append(card(provider, dark));
    }
    return list;
}

bool ConnectionsUi::anyActive() const
{
    if (!currentUser().value()) {
        return false;
    }
    for (const Provider &provider : currentUser().value()->providers) {
        if (provider.status == ProviderStatusEnum::active) {
            return true;
        }
    }
    return false;
}

bool ConnectionsUi::loading() const
{
    return m_controller && m_controller->loading();
}

bool ConnectionsUi::expressActive() const
{
    return currentUser().value() && currentUser().value()->entregasExpressasActive;
}

QString ConnectionsUi::expressToken() const
{
    return currentUser().value() ? currentUser().value()->entregasExpressasToken.value_or(QString())
                                 : QString();
}

QString ConnectionsUi::anotaaiHelpUrl() const
{
    return AppConfig::current().anotaaiPanelUrl.toString();
}

// Returns a copy, so a flow can keep its provider across an await even if the user's list is
// replaced meanwhile.
std::optional<Provider> ConnectionsUi::find(qint64 id) const
{
    if (currentUser().value()) {
        for (const Provider &provider : currentUser().value()->providers) {
            if (provider.id == id) {
                return provider;
            }
        }
    }
    return std::nullopt;
}

bool ConnectionsUi::pageOpened()
{
    Device current = device().value();
    // The flag works once: it is remembered for the return value, then cleared and stored, so
    // opening the page again does not start the sign-in a second time. The device is written only
    // when there was something to clear.
    const bool openAdd = current.openAddConnection;
    if (openAdd) {
        current.openAddConnection = false;
        device().set(current);
    }
    // The load goes on after this method returns; its task is not awaited, so the answer to QML
    // does not wait for the list.
    auto loading = m_controller->doGetProviders();
    return openAdd;
}

void ConnectionsUi::create(const QString &provider, bool addToTeams, const QJSValue &onSignIn)
{
    ProviderForm form;
    try {
        form.provider.provider = Providers::fromName(provider);
    } catch (const std::exception &) {
        // A name that fromName rejects by throwing ends the call quietly: no request is made and
        // no signal is sent.
        return;
    }
    // Zero only fills the field for the request; the id used from here on is the one in the
    // provider that createFlow gets back.
    form.provider.id = 0;
    form.provider.status = ProviderStatusEnum::pending;
    form.addToTeams = addToTeams;
    auto running = createFlow(form, onSignIn);
}

QCoro::Task<> ConnectionsUi::createFlow(ProviderForm form, QJSValue onSignIn)
{
    // After the await `this` may be gone, so members are reached only through the guarded pointer.
    const QPointer<ConnectionsUi> self(this);
    const QPointer<ProviderController> controller(m_controller);
    const std::optional<Provider> created = co_await controller->doCreateProvider(std::move(form));
    if (self && created) {
        // Recorded before the form is requested, because a handler of that request may call
        // confirmAuth at once and the user's list may not hold the new connection yet.
        self->m_signingIn.insert(created->id, *created);
        self->requestSignIn(*created, onSignIn);
    }
}

void ConnectionsUi::callBack(QJSValue function, const QVariant &value)
{
    // An object that QML did not create may have no engine. The callback is then skipped, as it is
    // when the caller passed no function, and the signal remains the only answer.
    QJSEngine *engine = qjsEngine(this);
    if (function.isCallable() && engine) {
        QJSValueList arguments;
        arguments << engine->toScriptValue(value);
        function.call(arguments);
    }
}

void ConnectionsUi::requestSignIn(const Provider &provider, QJSValue onSignIn)
{
    // The signal and the callback receive the same card map, so a listener can use either one.
    const QVariantMap shown = card(provider, Theme::instance() && Theme::instance()->dark());
    Q_EMIT signInRequested(shown);
    callBack(std::move(onSignIn), shown);
}

void ConnectionsUi::authenticate(double id, const QJSValue &onSignIn)
{
    // An id that is not in the user's list does nothing, and no signal follows.
    if (const auto provider = find(qint64(id))) {
        auto running = authenticateFlow(*provider, onSignIn);
    }
}

QCoro::Task<> ConnectionsUi::authenticateFlow(Provider provider, QJSValue onSignIn)
{
    const QPointer<ConnectionsUi> self(this);
    const QPointer<ProviderController> controller(m_controller);
    const std::optional<Provider> fresh = co_await controller->doGenerateAuth(std::move(provider));
    // An empty result means there is no fresh sign-in data, so no form is requested. Otherwise the
    // new data replaces what m_signingIn held for this id.
    if (self && fresh) {
        self->m_signingIn.insert(fresh->id, *fresh);
        self->requestSignIn(*fresh, onSignIn);
    }
}

void ConnectionsUi::remove(double id, bool active)
{
    if (const auto provider = find(qint64(id))) {
        auto running = removeFlow(*provider, active);
    }
}

QCoro::Task<> ConnectionsUi::removeFlow(Provider provider, bool active)
{
    // The controller is picked before the question is asked. If it has been dropped by the time
    // the user answers, nothing is removed, even if a newer controller exists.
    const QPointer<ProviderController> controller(m_controller);
    const QString message = active ? QStringLiteral("Você tem certeza que deseja excluir a conexão? \n"
                                                    "Essa ação não poderá ser desfeita.")
                                   : QStringLiteral("Você tem certeza que deseja excluir a conexão?");
    const std::optional<bool> confirmed = co_await uiPort().confirm(QStringLiteral("Excluir"), message,
                                                                    QStringLiteral("Excluir conexão?"), true);
    // A dialog closed without an answer counts as a refusal.
    if (confirmed.value_or(false) && controller) {
        co_await controller->doDeletedProvider(std::move(provider));
    }
}

int ConnectionsUi::confirmAuth(double id, const QVariant &data, const QJSValue &done)
{
    // Confirming, testing and saving draw from the same counter, so a number identifies one
    // request across all three signals.
    const int request = m_nextRequest++;
    // The user's list comes first because it may be newer; m_signingIn serves only when the id is
    // missing there.
    std::optional<Provider> provider = find(qint64(id));
    if (!provider && m_signingIn.contains(qint64(id))) {
        // A connection just created may not be in the list yet.
        provider = m_signingIn.value(qint64(id));
    }
    if (!provider) {
        // Queued so that the caller has the returned number before confirmFinished arrives with
        // it. Emitted directly, the signal would come before the caller could recognise its
        // request. With `this` as the context, the call is dropped if the object is destroyed
        // first.
        QMetaObject::invokeMethod(
            this,
            [this, request, done] {
                Q_EMIT confirmFinished(request, false);
                callBack(done, false);
            },
            Qt::QueuedConnection);
        return request;
    }
    // A form's map comes from QML as a script value.
    const QVariant plain =
        data.userType() == qMetaTypeId<QJSValue>() ? data.value<QJSValue>().toVariant() : data;
    // Text becomes a JSON string and a map becomes a JSON object, the two shapes that
    // ProviderService::getAuthData takes.
    auto running = confirmFlow(request, *provider, QJsonValue::fromVariant(plain), done);
    return request;
}

QCoro::Task<> ConnectionsUi::confirmFlow(int request, Provider provider, QJsonValue data, QJSValue done)
{
    const QPointer<ConnectionsUi> self(this);
    const QPointer<ProviderController> controller(m_controller);
    bool ok = false;
    try {
        co_await controller->doConfirmAuth(std::move(provider), std::move(data));
        // Reached only when the await did not throw, so any standard exception leaves the outcome
        // false.
        ok = true;
    } catch (const std::exception &) {
        // Shown by the controller; the dialog stays open.
    }
    if (self) {
        Q_EMIT self->confirmFinished(request, ok);
        self->callBack(std::move(done), ok);
    }
}

QVariantMap ConnectionsUi::signInHeading(const QString &provider)
{
    QVariantMap heading;
    if (provider == QLatin1String("aipede")) {
        heading.insert(QStringLiteral("lead"),
                       QStringLiteral("Digite a sua chave de Impressão da sua conta no "));
    } else {
        heading.insert(QStringLiteral("lead"), QStringLiteral("Digite os dados da sua conta no "));
    }
    try {
        // A name that cannot be resolved is shown as it was given, so the heading still has both
        // of its parts.
        heading.insert(QStringLiteral("name"), Providers::label(Providers::fromName(provider)));
    } catch (const std::exception &) {
        heading.insert(QStringLiteral("name"), provider);
    }
    return heading;
}

// Picks the field list by marketplace name and turns each entry into a map for the form. A name
// without a list here gives no fields. The keys are also those looked up in `authData` for the
// initial values.
QVariantList ConnectionsUi::signInFields(const QString &provider, const QVariantMap &authData)
{
    struct Spec
    {
        // A `min` above 0 is the shortest accepted text, while 0 means the field only has to be
        // filled in. `prefill` decides whether a known value may be shown.
        const char *key;
        const char *hint;
        bool prefill;
        int min;
        bool password;
    };
    std::vector<Spec> specs;
    if (provider == QLatin1String("deliverymuch")) {
        specs = {{"username", "Usuário", true, 3, false}, {"password", "Senha", false, 6, true}};
    } else if (provider == QLatin1String("anotaai")) {
        specs = {{"merchant_id", "ID da Loja", true, 5, false},
                 {"merchant_token", "Chave de Integração", true, 5, false}};
    } else if (provider == QLatin1String("aipede")) {
        specs = {{"token", "Chave de Impressão", false, 10, false}};
    } else if (provider == QLatin1String("maisdelivery")) {
        specs = {{"id_restaurante", "ID do Restaurante", true, 0, false}};
    } else if (provider == QLatin1String("uairango")) {
        specs = {{"token_estabelecimento", "Token do Estabelecimento", true, 5, false}};
    }
    QVariantList fields;
    for (const Spec &spec : specs) {
        const QString key = QString::fromLatin1(spec.key);
        const QJsonValue known = QJsonValue::fromVariant(authData.value(key));
        // Only fields marked for it start filled: the Delivery Much password and the aipede token
        // stay blank even when `authData` holds them. A missing key converts to JSON null and
        // gives an empty text.
        const QString value =
            spec.prefill && !known.isNull() && !known.isUndefined() ? JsonRead::textForm(known) : QString();
        QVariantMap field;
        field.insert(QStringLiteral("key"), key);
        field.insert(QStringLiteral("hint"), QString::fromUtf8(spec.hint));
        field.insert(QStringLiteral("value"), value);
        field.insert(QStringLiteral("min"), spec.min);
        // True only for a field without a minimum length: id_restaurante has min 0 and is marked
        // required, while username has min 3 and is not, its length being checked instead.
        field.insert(QStringLiteral("required"), spec.min == 0);
        // A known Delivery Much user name is kept as it is.
        field.insert(QStringLiteral("locked"), key == QLatin1String("username") && !value.isEmpty());
        field.insert(QStringLiteral("password"), spec.password);
        fields.append(field);
    }
    return fields;
}

QString ConnectionsUi::signInFieldError(const QVariantMap &field, const QString &text)
{
    // Expects one of the maps built by signInFields. A map without "min" reads as 0 and falls
    // through to the check for a filled field.
    const int min = field.value(QStringLiteral("min")).toInt();
    if (min > 0) {
        return AppValidator::minLength(text, min).value_or(QString());
    }
    return AppValidator::required(text).value_or(QString());
}

bool ConnectionsUi::openUrl(const QString &address) const
{
    const QUrl url(address);
    // The checks come first, so an empty or malformed address never reaches the desktop.
    return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

void ConnectionsUi::openExpressSite() const
{
    QDesktopServices::openUrl(AppConfig::current().entregasSiteUrl);
}

void ConnectionsUi::copyText(const QString &text) const
{
    QGuiApplication::clipboard()->setText(text);
}

QString ConnectionsUi::clipboardText() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may offer no data object at all, hence the null check before asking for text.
    return data && data->hasText() ? data->text() : QString();
}

QString ConnectionsUi::expressTokenError(const QString &token)
{
    // An empty token is accepted, which leaves the field optional: "" and "abcde" pass, "abcd" is
    // refused.
    return !token.isEmpty() && token.size() < 5 ? QStringLiteral("Informe um token válido") : QString();
}

int ConnectionsUi::testExpressToken(const QString &token, const QJSValue &done)
{
    const int request = m_nextRequest++;
    auto running = testFlow(request, token, done);
    return request;
}

QCoro::Task<> ConnectionsUi::testFlow(int request, QString token, QJSValue done)
{
    const QPointer<ConnectionsUi> self(this);
    bool valid = false;
    try {
        // A service of its own, aimed at the express-delivery address and carrying the typed token
        // as its bearer header, so a token can be tried without being saved to the user first.
        BaseService service(BaseService::Options{AppConfig::current().entregasUrl.toString(), false});
        service.setHeader("Authorization", "Bearer " + token.toUtf8());
        const HttpResponse response = co_await service.post(QStringLiteral("extension/login"));
        // Only status 200 counts as valid. An exception leaves the flag false, so the caller
        // cannot tell a failed connection from a refused token.
        valid = response.status == 200;
    } catch (const std::exception &) {
    }
    if (self) {
        Q_EMIT self->testFinished(request, valid);
        self->callBack(std::move(done), valid);
    }
}

int ConnectionsUi::saveExpressToken(const QString &token, const QJSValue &done)
{
    const int request = m_nextRequest++;
    auto running = saveFlow(request, token, done);
    return request;
}

QCoro::Task<> ConnectionsUi::saveFlow(int request, QString token, QJSValue done)
{
    const QPointer<ConnectionsUi> self(this);
    bool saved = false;
    if (currentUser().value()) {
        // A full copy of the user with only the token changed is both stored and sent. The copy
        // also keeps the data steady if the current user changes during the await.
        User user = *currentUser().value();
        user.entregasExpressasToken = token;
        currentUser().set(user); // stays typed in, whatever the backend says
        try {
            co_await m_users->doUpdateUser(user);
            saved = true;
        } catch (const std::exception &) {
        }
    }
    // Also reached with nobody signed in, when nothing was sent and the outcome is false, so each
    // request gets its answer while this object lives. connectionsChanged goes first so that QML
    // reads the token again before it handles the result.
    if (self) {
        Q_EMIT self->connectionsChanged();
        Q_EMIT self->saveFinished(request, saved);
        self->callBack(std::move(done), saved);
    }
}
