/*
 * Turns the shared storefront status into the banner's texts and its one action, and runs that
 * action. Each change of the shared status leads to refresh(), which rebuilds the content as a
 * whole and emits changed(). press() raises the busy flag and starts a coroutine that calls the
 * service and lowers the flag at the end. The outcome is not written into the content here: the
 * banner follows the shared status.
 */
#include "storefront_banner.h"

#include "core/navigation_port.h"

#include "accounts/session_state.h"
#include "core/app_toasts.h"
#include "core/errors.h"
#include "kit/app_dates.h"
#include "storefront/storefront_service.h"

namespace {

// Expects pending above 0 and words one item apart from several: 3 with noAr unset ends in "Faltam
// 3 passos."
QString setupTextOf(const StorefrontStatus &status, qint64 pending)
{
    if (status.noAr) {
        return pending == 1 ? QStringLiteral("Falta 1 item para completar sua loja.")
                            : QStringLiteral("Faltam %1 itens para completar sua loja.").arg(pending);
    }
    return pending == 1 ? QStringLiteral("Seu cardápio ainda não está no ar. Falta 1 passo.")
                        : QStringLiteral("Seu cardápio ainda não está no ar. Faltam %1 passos.").arg(pending);
}

std::optional<QString> detailOf(const StorefrontStatus &status)
{
    // The order sets the priority: this text hides the others, and an open store returns before
    // the offline and paused texts are considered.
    if (const auto missing = status.modalidadeQueFalta())
        return missing;
    if (status.open) {
        if (status.openUntil)
            return QStringLiteral("Aberto fora do horário até ") +
                   AppDates::dateTimeToString(*status.openUntil);
        return std::nullopt;
    }
    if (status.isOffline())
        return QStringLiteral("Sem conexão com o servidor. O cardápio reabre sozinho quando voltar.");
    if (status.isPaused()) {
        if (status.pausedUntil)
            return QStringLiteral("Fechado até ") + AppDates::dateTimeToString(*status.pausedUntil);
        return QStringLiteral("Fechado manualmente");
    }
    if (status.nextOpeningAt) {
        // A known next opening needs some text before it, hence the "Fechado" fallback. Without an
        // opening time the bare reason is returned, which may be none.
        return status.reasonLabel.value_or(QStringLiteral("Fechado")) + QStringLiteral(" · abre ") +
               AppDates::dateTimeToString(*status.nextOpeningAt);
    }
    return status.reasonLabel;
}

// The order matters when several conditions hold. Offline rules out an action, and a store that is
// closed outside its hours and also paused gets OpenNow, not Reopen.
StorefrontBannerContent::Action actionOf(const StorefrontStatus &status)
{
    using Action = StorefrontBannerContent::Action;
    if (status.isOffline())
        return Action::None;
    if (!status.open && status.foraDoHorario())
        return Action::OpenNow;
    if (status.isPaused())
        return Action::Reopen;
    if (status.open)
        return Action::CloseNow;
    return Action::None;
}

} // namespace

StorefrontBannerContent StorefrontBannerContent::of(const std::optional<StorefrontStatus> &status)
{
    StorefrontBannerContent content;
    if (!status)
        return content;
    // An unknown count is treated as 0 and leads to the open or closed banner. With steps pending
    // the function returns early, so action stays None and press() does nothing.
    const qint64 pending = status->pendentes.value_or(0);
    if (pending > 0) {
        content.kind = Kind::Setup;
        content.setupText = setupTextOf(*status, pending);
        if (status->proximo)
            content.nextStep = QStringLiteral("Próximo: ") + *status->proximo;
        // Any value other than "produtos" leads to the store settings.
        content.setupPage =
            status->aba == QLatin1String("produtos") ? PagesEnum::catalog : PagesEnum::storeSettings;
        return content;
    }
    content.kind = Kind::Status;
    content.open = status->open;
    content.title = status->titulo();
    content.detail = detailOf(*status);
    content.action = actionOf(*status);
    return content;
}

QString StorefrontBannerContent::actionLabel(Action action)
{
    switch (action) {
    case Action::OpenNow:
        return QStringLiteral("Abrir agora");
    case Action::CloseNow:
        return QStringLiteral("Fechar agora");
    case Action::Reopen:
        return QStringLiteral("Reabrir");
    case Action::None:
        break;
    }
    return {};
}

StorefrontBannerState::StorefrontBannerState(QObject *parent) : QObject(parent)
{
    connect(&storefrontStatus(), &ObservableNotifier::changed, this, &StorefrontBannerState::refresh);
    // The signal only reports later changes, so the current status has to be read once here.
    refresh();
}

void StorefrontBannerState::refresh()
{
    // Status and content are replaced together before the signal, so press() sends the same status
    // that the visible action was derived from.
    m_status = storefrontStatus().value();
    m_content = StorefrontBannerContent::of(m_status);
    Q_EMIT changed();
}

void StorefrontBannerState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void StorefrontBannerState::press()
{
    if (m_busy || !m_status || m_content.action == StorefrontBannerContent::Action::None)
        return;
    // The flag goes up first because the coroutine starts running inside the call; if it finished
    // there, raising the flag afterwards would leave the banner busy.
    setBusy(true);
    run(this, *m_status);
}

// Static, with the status taken by value and the object through a QPointer, because the banner may
// be destroyed while the service call is awaited.
QCoro::Task<> StorefrontBannerState::run(QPointer<StorefrontBannerState> self, StorefrontStatus status)
{
    try {
        StorefrontService service;
        if (status.podeAbrirAgora())
            co_await service.openNow();
        else
            co_await service.pause(!status.isPaused());
    } catch (const std::exception &error) {
        AppToasts().error(std::nullopt, errorText(error));
    }
    // Success and failure both arrive here, so the flag is lowered either way. The pointer is null
    // if the banner was destroyed meanwhile.
    if (self) {
        self->setBusy(false);
        Q_EMIT self->actionFinished();
    }
}

void StorefrontBannerState::openSetup()
{
    // Outside the setup banner setupPage still holds its default page, so the kind is checked
    // before navigating. The navigation callback may be unset.
    if (setup())
        if (navigationPort().toPage) {
            navigationPort().toPage(m_content.setupPage);
        }
}
