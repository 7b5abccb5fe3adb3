#pragma once

#include "core/pages_enum.h"
#include "core/storefront_status.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the banner above the orders shows for a storefront status.
struct StorefrontBannerContent
{
    enum class Kind
    {
        None,   // no status known
        Setup,  // activation steps pending: what is missing, leading to where it is fixed
        Status, // open or closed, with the one action that fits
    };
    enum class Action
    {
        None,
        OpenNow,  // "Abrir agora"
        CloseNow, // "Fechar agora"
        Reopen,   // "Reabrir"
    };

    Kind kind = Kind::None;
    QString setupText;
    std::optional<QString> nextStep; // "Próximo: {proximo}"
    PagesEnum setupPage = PagesEnum::storeSettings;
    bool open = false;
    QString title;
    std::optional<QString> detail;
    Action action = Action::None;

    static StorefrontBannerContent of(const std::optional<StorefrontStatus> &status);
    static QString actionLabel(Action action);
};

// The banner's state for QML: the content of the shared status, the busy flag while its
// action runs, and the action itself.
class StorefrontBannerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool setup READ setup NOTIFY changed)
    Q_PROPERTY(QString setupText READ setupText NOTIFY changed)
    Q_PROPERTY(QString nextStepText READ nextStepText NOTIFY changed)
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit StorefrontBannerState(QObject *parent = nullptr);

    const StorefrontBannerContent &content() const { return m_content; }
    bool shown() const { return m_content.kind != StorefrontBannerContent::Kind::None; }
    bool setup() const { return m_content.kind == StorefrontBannerContent::Kind::Setup; }
    QString setupText() const { return m_content.setupText; }
    QString nextStepText() const { return m_content.nextStep.value_or(QString()); }
    bool open() const { return m_content.open; }
    QString title() const { return m_content.title; }
    QString detail() const { return m_content.detail.value_or(QString()); }
    QString actionLabel() const { return StorefrontBannerContent::actionLabel(m_content.action); }
    bool busy() const { return m_busy; }

    // The action button: open now, or pause / resume.
    Q_INVOKABLE void press();
    // The setup notice: to the catalog or the store settings page.
    Q_INVOKABLE void openSetup();

Q_SIGNALS:
    void changed();
    void busyChanged();
    // The action ended (with success or failure); tests wait for it.
    void actionFinished();

private:
    void refresh();
    void setBusy(bool busy);
    static QCoro::Task<> run(QPointer<StorefrontBannerState> self, StorefrontStatus status);

    StorefrontBannerContent m_content;
    std::optional<StorefrontStatus> m_status;
    bool m_busy = false;
};
