#pragma once

#include "core/observable.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One order mode of the storefront ("delivery", "takeout") and whether it takes orders now.
struct ModalidadeStatus
{
    QString key;
    bool aberta = false;
    std::optional<QString> abreEm; // when it opens, as the backend words it

    bool operator==(const ModalidadeStatus &) const = default;
};

// The storefront's live state, as the heartbeat and the pause and open requests send it.
// Times are local. "no_ar" counts at the top level or inside "activation".
struct StorefrontStatus
{
    bool open = false;
    std::optional<qint64> pendentes; // activation steps still pending
    std::optional<QString> proximo;  // the next pending step
    std::optional<QString> aba;      // the section where that step is done
    bool noAr = false;
    std::optional<QString> reason;
    std::optional<QString> reasonLabel;
    std::optional<QDateTime> nextOpeningAt;
    std::optional<QDateTime> pausedUntil;
    std::optional<QDateTime> openUntil;
    QList<ModalidadeStatus> modalidades; // as received (JSON objects keep their keys sorted)

    static StorefrontStatus fromJson(const QJsonObject &json);

    bool isPaused() const;
    bool foraDoHorario() const;
    bool isOffline() const;
    // Closed outside its hours: the shop may open early by hand.
    bool podeAbrirAgora() const;
    // With two or more modes of which exactly one is open: that one.
    std::optional<QString> unicaAberta() const;
    // "Retirada abre 18:00" when only one mode is open and another opens later.
    std::optional<QString> modalidadeQueFalta() const;
    QString titulo() const;

    bool operator==(const StorefrontStatus &) const = default;
};

// The last known status, read by the storefront banner, the home screen's
// landing rule and the store settings page: set by the heartbeat (none when
// it carries no status) and by the pause and open requests.
Observable<std::optional<StorefrontStatus>> &storefrontStatus();
