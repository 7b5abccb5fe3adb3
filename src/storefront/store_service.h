#pragma once

#include "core/base_service.h"
#include "storefront/places.h"
#include "storefront/store_offers.h"
#include "storefront/store_settings.h"

#include <QByteArray>

// A picked image waiting to be sent with the store save.
struct PickedImage
{
    QByteArray bytes;
    QString fileName;
};

// The store's backend operations: its settings, the address search behind
// the location picker, schedules and coupons.
class StoreService : public BaseService
{
public:
    // The storefront domain of a store body that names none.
    explicit StoreService(QString defaultDomain);

    QCoro::Task<StoreSettings> getStore();
    // JSON, or multipart with "logo" and "cover" parts when an image was picked.
    QCoro::Task<StoreSettings> saveStore(QJsonObject section, std::optional<PickedImage> logo,
                                         std::optional<PickedImage> cover);

    // Any status but 200 gives an empty list.
    QCoro::Task<QList<PlaceSuggestion>> searchPlaces(QString text, QString sessionToken);
    QCoro::Task<PlaceDetails> placeDetails(QString placeId, QString sessionToken);
    // Any status but 200 gives none; an answer counts as having a number.
    QCoro::Task<std::optional<PlaceDetails>> geocode(QString address);

    QCoro::Task<QList<StoreAvailability>> getAvailabilities();
    QCoro::Task<StoreAvailability> saveAvailability(QJsonObject form, std::optional<qint64> id);
    QCoro::Task<> deleteAvailability(qint64 id);

    QCoro::Task<QPair<QList<StoreCoupon>, LabelledValues>> getCoupons();
    QCoro::Task<StoreCoupon> saveCoupon(QJsonObject form, std::optional<qint64> id);
    QCoro::Task<> deleteCoupon(qint64 id);

    // The save's failure text: "message", else the text form of "errors".
    static std::optional<QString> saveMessage(const HttpResponse &response);

private:
    QString m_defaultDomain;
};
