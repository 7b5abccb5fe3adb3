/*
 * Plays the iFood merchant API on the server's own database: authorization, tokens, an event feed,
 * orders with states, and disputes. An order enters through placeOrder, which stores its detail
 * and queues events; a client polls and acknowledges these, fetches the detail and posts actions.
 * An accepted action is answered at once, while later changes the state and queues the resulting
 * event after a delay. The routes are public to the dispatcher, so those for events, orders,
 * disputes and pictures check the token through providerForBearer. The context's baseUrl must be
 * set before startAuthorization or pushDispute builds a link.
 */
#include "ifood_simulator.h"

#include "database.h"
#include "order_factory.h"
#include "providers_api.h"
#include "router.h"
#include "security.h"
#include "server_context.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace {
// Six hours (6 * 3600). It sets the stored expiry of an access token and is also reported as
// expiresIn, so the two agree.
constexpr int tokenLifetimeSeconds = 21600;

// Without braces the text has five groups joined by four dashes. The evidence route counts these
// dashes to find the end of a dispute id, so the format must stay.
QString uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Text that is empty or not a JSON object gives an empty object and no error, so a missing row
// reads like one without fields.
QJsonObject parse(const QVariant &text)
{
    return QJsonDocument::fromJson(text.toString().toUtf8()).object();
}

// A version 5 UUID is a hash of a namespace and a name, so a connection keeps the same merchant id
// from run to run without storing it. Order details and events both call this and therefore agree;
// another namespace value would change the id of existing connections.
QString merchantId(qint64 providerId)
{
    return QUuid::createUuidV5(QUuid(QStringLiteral("{0b8a4f3e-2c1d-4e5f-8a9b-7c6d5e4f3a2b}")),
                               QString::number(providerId))
        .toString(QUuid::WithoutBraces);
}

// The long names serve twice: as fullCode in events and as the state of an order, which placeOrder
// takes from here. The action table in registerRoutes writes the same states out again, so the
// spellings must match. HSD and HSS belong to disputes and do not become an order state.
const QHash<QString, QString> &fullCodes()
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("PLC"), QStringLiteral("PLACED")},
        {QStringLiteral("CFM"), QStringLiteral("CONFIRMED")},
        {QStringLiteral("PRS"), QStringLiteral("PREPARATION_STARTED")},
        {QStringLiteral("RTP"), QStringLiteral("READY_TO_PICKUP")},
        {QStringLiteral("DSP"), QStringLiteral("DISPATCHED")},
        {QStringLiteral("CON"), QStringLiteral("CONCLUDED")},
        {QStringLiteral("CAN"), QStringLiteral("CANCELLED")},
        {QStringLiteral("HSD"), QStringLiteral("HANDSHAKE_DISPUTE")},
        {QStringLiteral("HSS"), QStringLiteral("HANDSHAKE_SETTLEMENT")},
    };
    return codes;
}

// Amounts may be JSON numbers or text such as "12.50". Text is read with a decimal point whatever
// the locale, and a missing value or text that is not a number counts as 0.
double reais(const QJsonValue &text)
{
    return text.isDouble() ? text.toDouble() : text.toString().toDouble();
}

// The merchant API's order detail for a normalised order.
QJsonObject toIfoodDetail(const QString &orderId, const QString &displayId, qint64 providerId,
                          const QJsonObject &order)
{
    // Fields that the order lacks are read as undefined values, and QJsonObject leaves out a key
    // inserted with one, so they are absent from the detail instead of null. The order's totals
    // are passed on as they stand; only line and option prices are converted and multiplied here.
    QJsonArray items;
    int index = 0;
    for (const QJsonValue &value : order.value(QStringLiteral("products")).toArray()) {
        const QJsonObject line = value.toObject();
        const QJsonObject product = line.value(QStringLiteral("product")).toObject();
        // A line without a numeric quantity counts as one piece.
        const int quantity = line.value(QStringLiteral("quantity")).toInt(1);
        const double unit = reais(line.value(QStringLiteral("unit_price")));
        QJsonArray options;
        double optionsPrice = 0;
        for (const QJsonValue &optionValue : line.value(QStringLiteral("options")).toArray()) {
            const QJsonObject option = optionValue.toObject();
            const double price = reais(option.value(QStringLiteral("unit_price")));
            // Options are charged for each piece of the line. Two pieces at 20.00 with one option
            // of 3.00 give optionsPrice 6.00, price 40.00 and totalPrice 46.00.
            optionsPrice += price * quantity;
            // The size is read before the append, so the first option gets index 0 and external
            // code OPT1.
            options.append(QJsonObject{
                {QStringLiteral("index"), options.size()},
                {QStringLiteral("id"), uuid()},
                {QStringLiteral("name"),
                 option.value(QStringLiteral("option")).toObject().value(QStringLiteral("name"))},
                {QStringLiteral("groupName"),
                 option.value(QStringLiteral("group")).toObject().value(QStringLiteral("name"))},
                {QStringLiteral("externalCode"), QStringLiteral("OPT%1").arg(options.size() + 1)},
                {QStringLiteral("unit"), QStringLiteral("UN")},
                {QStringLiteral("quantity"), quantity},
                {QStringLiteral("unitPrice"), price},
                {QStringLiteral("addition"), price},
                {QStringLiteral("price"), price * quantity},
            });
        }
        // A braced list is evaluated from left to right, so index++ has already run when
        // externalCode reads index: the first item gets index 0 and code PRD1. Moving externalCode
        // above the index entry would shift the codes.
        items.append(QJsonObject{
            {QStringLiteral("index"), index++},
            {QStringLiteral("id"), uuid()},
            {QStringLiteral("uniqueId"), uuid()},
            {QStringLiteral("name"), product.value(QStringLiteral("name"))},
            {QStringLiteral("externalCode"), QStringLiteral("PRD%1").arg(index)},
            {QStringLiteral("unit"), QStringLiteral("UN")},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("unitPrice"), unit},
            {QStringLiteral("optionsPrice"), optionsPrice},
            {QStringLiteral("price"), unit * quantity},
            {QStringLiteral("totalPrice"), unit * quantity + optionsPrice},
            {QStringLiteral("observations"), line.value(QStringLiteral("observation"))},
            {QStringLiteral("options"), options},
        });
    }
    const QJsonObject customer = order.value(QStringLiteral("customer")).toObject();
    // Any order type other than "delivery" is treated as a takeout, here and in the branch further
    // down.
    const bool delivery = order.value(QStringLiteral("order_type")).toString() == QLatin1String("delivery");
    const bool scheduled = order.value(QStringLiteral("is_scheduled")).toBool();
    QJsonObject method{{QStringLiteral("value"), order.value(QStringLiteral("total"))},
                       {QStringLiteral("currency"), QStringLiteral("BRL")}};
    const QString payment = order.value(QStringLiteral("payment_method_description")).toString();
    // Only Dinheiro and Pix are recognised by name. Any other description, even an empty one,
    // becomes an online credit payment with a card entry. Cash is the only offline case and passes
    // the order's troco on as changeFor.
    if (payment == QLatin1String("Dinheiro")) {
        method.insert(QStringLiteral("method"), QStringLiteral("CASH"));
        method.insert(QStringLiteral("type"), QStringLiteral("OFFLINE"));
        method.insert(QStringLiteral("cash"),
                      QJsonObject{{QStringLiteral("changeFor"), order.value(QStringLiteral("troco"))}});
    } else {
        method.insert(QStringLiteral("method"),
                      payment == QLatin1String("Pix") ? QStringLiteral("PIX") : QStringLiteral("CREDIT"));
        method.insert(QStringLiteral("type"), QStringLiteral("ONLINE"));
        if (payment != QLatin1String("Pix"))
            method.insert(QStringLiteral("card"),
                          QJsonObject{{QStringLiteral("brand"), QStringLiteral("VISA")}});
    }
    QJsonObject detail{
        {QStringLiteral("id"), orderId},
        {QStringLiteral("displayId"), displayId},
        {QStringLiteral("orderType"), delivery ? QStringLiteral("DELIVERY") : QStringLiteral("TAKEOUT")},
        {QStringLiteral("orderTiming"),
         scheduled ? QStringLiteral("SCHEDULED") : QStringLiteral("IMMEDIATE")},
        {QStringLiteral("salesChannel"), QStringLiteral("IFOOD")},
        {QStringLiteral("category"), QStringLiteral("FOOD")},
        {QStringLiteral("createdAt"), order.value(QStringLiteral("provider_created_at"))},
        {QStringLiteral("isTest"), false},
        {QStringLiteral("merchant"),
         QJsonObject{{QStringLiteral("id"), merchantId(providerId)},
                     {QStringLiteral("name"), order.value(QStringLiteral("merchant_name"))}}},
        {QStringLiteral("customer"),
         QJsonObject{{QStringLiteral("id"), uuid()},
                     {QStringLiteral("name"), customer.value(QStringLiteral("name"))},
                     {QStringLiteral("documentNumber"), customer.value(QStringLiteral("document"))},
                     {QStringLiteral("ordersCountOnMerchant"), 1 + security::uniform(12)},
                     {QStringLiteral("phone"),
                      QJsonObject{{QStringLiteral("number"), QStringLiteral("0800 705 0505")},
                                  {QStringLiteral("localizer"), security::digits(8)}}}}},
        {QStringLiteral("items"), items},
        {QStringLiteral("total"),
         QJsonObject{{QStringLiteral("subTotal"), order.value(QStringLiteral("sub_total"))},
                     {QStringLiteral("deliveryFee"), order.value(QStringLiteral("delivery_fee"))},
                     {QStringLiteral("benefits"), order.value(QStringLiteral("benefits"))},
                     {QStringLiteral("additionalFees"), 0.0},
                     {QStringLiteral("orderAmount"), order.value(QStringLiteral("total"))}}},
        {QStringLiteral("payments"), QJsonObject{{QStringLiteral("methods"), QJsonArray{method}}}},
        {QStringLiteral("extraInfo"), order.value(QStringLiteral("observation"))},
    };
    // The amount is in total.benefits in any case. This list is added only for an amount above 0,
    // so an order without a discount has no such key at the top level.
    if (reais(order.value(QStringLiteral("benefits"))) > 0)
        detail.insert(
            QStringLiteral("benefits"),
            QJsonArray{QJsonObject{{QStringLiteral("value"), order.value(QStringLiteral("benefits"))},
                                   {QStringLiteral("target"), QStringLiteral("CART")},
                                   {QStringLiteral("description"), QStringLiteral("Cupom iFood")}}});
    // A detail has either a delivery or a takeout object, never both, and the pickup code sits
    // inside the one that is present. A reader has to look at orderType before it looks for the
    // code.
    if (delivery) {
        const QJsonObject a = order.value(QStringLiteral("delivery_address")).toObject();
        detail.insert(
            QStringLiteral("delivery"),
            QJsonObject{
                {QStringLiteral("mode"), QStringLiteral("DEFAULT")},
                {QStringLiteral("deliveredBy"), QStringLiteral("MERCHANT")},
                {QStringLiteral("pickupCode"), order.value(QStringLiteral("pickup_code"))},
                {QStringLiteral("deliveryAddress"),
                 QJsonObject{
                     {QStringLiteral("streetName"), a.value(QStringLiteral("street_name"))},
                     {QStringLiteral("streetNumber"), a.value(QStringLiteral("street_number"))},
                     {QStringLiteral("formattedAddress"), a.value(QStringLiteral("formatted_address"))},
                     {QStringLiteral("neighborhood"), a.value(QStringLiteral("neighborhood"))},
                     {QStringLiteral("complement"), a.value(QStringLiteral("complement"))},
                     {QStringLiteral("postalCode"), a.value(QStringLiteral("postal_code"))},
                     {QStringLiteral("city"), a.value(QStringLiteral("city"))},
                     {QStringLiteral("state"), a.value(QStringLiteral("state"))},
                     {QStringLiteral("country"), a.value(QStringLiteral("country"))},
                     {QStringLiteral("reference"), a.value(QStringLiteral("reference"))},
                     {QStringLiteral("coordinates"),
                      QJsonObject{{QStringLiteral("latitude"), a.value(QStringLiteral("latitude"))},
                                  {QStringLiteral("longitude"), a.value(QStringLiteral("longitude"))}}}}}});
    } else {
        detail.insert(
            QStringLiteral("takeout"),
            QJsonObject{{QStringLiteral("mode"), QStringLiteral("DEFAULT")},
                        {QStringLiteral("pickupCode"), order.value(QStringLiteral("pickup_code"))}});
    }
    // These times are added only for scheduled orders, so they appear together with orderTiming
    // SCHEDULED and are absent for IMMEDIATE.
    if (scheduled) {
        detail.insert(
            QStringLiteral("schedule"),
            QJsonObject{
                {QStringLiteral("deliveryDateTimeStart"), order.value(QStringLiteral("schedule_start_at"))},
                {QStringLiteral("deliveryDateTimeEnd"), order.value(QStringLiteral("schedule_end_at"))}});
        detail.insert(QStringLiteral("preparationStartDateTime"), order.value(QStringLiteral("prepare_at")));
    }
    return detail;
}

// The picture numbered `number` (from 1): a white box on red, further right the higher
// the number, so that each picture of a dispute looks its own.
QByteArray evidencePicture(int number)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(0xEA, 0x1D, 0x2C));
    // The position repeats after ten pictures: number 1 starts at x = 20, number 10 at 200 and
    // number 11 at 20 again. The box reaches at most 200 + 100 = 300, inside the width of 320. A
    // negative number could put it outside the image, so the route raises its number to at least
    // 1.
    const int left = 20 + ((number - 1) % 10) * 20;
    for (int y = 80; y < 160; ++y)
        for (int x = left; x < left + 100; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    QByteArray bytes;
    // The buffer writes into bytes and keeps a pointer to it, so bytes has to be declared first
    // and live longer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

IfoodSimulator::IfoodSimulator(ServerContext &context, QObject *parent) : QObject(parent), m_context(context)
{
}

// Gives the connection that an iFood access token belongs to, or throws a 401 that becomes the
// reply. The join accepts a token only while its connection is active, and kind = 'access' keeps a
// refresh token from being used for API calls. Callers put the returned id into their look-ups, so
// a client reaches only the rows of its own connection.
qint64 IfoodSimulator::providerForBearer(const QString &token)
{
    QSqlQuery row = m_context.db->exec(
        QStringLiteral("SELECT t.provider_id, t.expires_at FROM ifood_tokens t JOIN providers p ON p.id = "
                       "t.provider_id WHERE t.token = ? AND t.kind = 'access' AND p.status = 'active'"),
        {token});
    // bearer() gives an empty text when the header is missing or uses another scheme; that case
    // gets the same answer as an unknown token.
    if (token.isEmpty() || !row.next())
        throw HttpError(401, QStringLiteral("Token inválido."), QStringLiteral("Unauthorized"));
    // An expired token keeps its row and is only refused, with a message of its own, so a client
    // can tell that it should refresh.
    if (QDateTime::fromString(row.value(1).toString(), Qt::ISODateWithMs) < QDateTime::currentDateTimeUtc())
        throw HttpError(401, QStringLiteral("Token expirado."), QStringLiteral("Unauthorized"));
    return row.value(0).toLongLong();
}

// Begins the linking of a connection. It stores a pair of codes: the user code goes into the link,
// and the page behind that link shows the authorization code, which exchange later trades for
// tokens. The pair is good for 600 seconds, or ten minutes.
QJsonObject IfoodSimulator::startAuthorization(qint64 providerId)
{
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
    static const QString alnum = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    const QString userCode =
        security::randomText(4, letters) + QLatin1Char('-') + security::randomText(4, letters);
    // A connection has at most one pending code, so a new start makes the earlier one useless.
    // authorizationCodeOf relies on this when it looks up a code by connection alone.
    m_context.db->exec(QStringLiteral("DELETE FROM ifood_codes WHERE provider_id = ?"), {providerId});
    m_context.db->exec(
        QStringLiteral("INSERT INTO ifood_codes (user_code, authorization_code, provider_id, expires_at) "
                       "VALUES (?, ?, ?, ?)"),
        {userCode, security::randomText(10, alnum), providerId,
         iso(QDateTime::currentDateTimeUtc().addSecs(600))});
    return {
        {QStringLiteral("code"), userCode},
        {QStringLiteral("url"), m_context.baseUrl + QStringLiteral("/ifood/authorize?userCode=") + userCode}};
}

// Reads the pending code directly, without the authorization page, and gives an empty text when
// there is none. Expiry is not judged here but in exchange.
QString IfoodSimulator::authorizationCodeOf(qint64 providerId)
{
    return m_context.db
        ->scalar(QStringLiteral("SELECT authorization_code FROM ifood_codes WHERE provider_id = ?"),
                 {providerId})
        .toString();
}

// Trades a pending authorization code for tokens. The code must belong to this connection and be
// unexpired; otherwise the result is false and nothing is changed.
bool IfoodSimulator::exchange(qint64 providerId, const QString &authorizationCode)
{
    QSqlQuery row = m_context.db->exec(
        QStringLiteral("SELECT expires_at FROM ifood_codes WHERE provider_id = ? AND authorization_code = ?"),
        {providerId, authorizationCode});
    // The order of the tests matters: row.value may be read only after next() has moved to a row.
    if (authorizationCode.isEmpty() || !row.next() ||
        QDateTime::fromString(row.value(0).toString(), Qt::ISODateWithMs) < QDateTime::currentDateTimeUtc())
        return false;
    // Makes the code good for one exchange: a second attempt finds no row and gets false.
    m_context.db->exec(QStringLiteral("DELETE FROM ifood_codes WHERE provider_id = ?"), {providerId});
    grantTokens(providerId);
    return true;
}

// Creates an access and a refresh token, stores them for the simulator's own checks and hands the
// same values to providers::activate. The token route reads them back from the connection after an
// exchange, so both places must get the same pair. Tokens granted earlier are not removed here.
void IfoodSimulator::grantTokens(qint64 providerId)
{
    const QString access = QStringLiteral("ifd_") + security::newToken();
    const QString refresh = QStringLiteral("ifr_") + security::newToken();
    const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(tokenLifetimeSeconds);
    // One statement writes both rows: the first three values are the access token, its connection
    // and its expiry, the last two the refresh token and its connection. The refresh token has no
    // expiry, because it lasts as long as the connection.
    m_context.db->exec(
        QStringLiteral("INSERT INTO ifood_tokens (token, kind, provider_id, expires_at) VALUES "
                       "(?, 'access', ?, ?), (?, 'refresh', ?, NULL)"),
        {access, providerId, iso(expiry), refresh, providerId});
    providers::activate(*m_context.db, providerId, access, expiry, refresh);
}

// Builds one event, stores it as JSON and returns it. The polling route sends the stored body as
// it is, so what is put into the event here is what a client sees. A code without a long name is
// used as its own fullCode.
QJsonObject IfoodSimulator::pushEvent(qint64 providerId, const QString &orderId, const QString &code,
                                      const QJsonObject &metadata)
{
    // Events of one batch get distinct, increasing times so that sorting by time keeps their order.
    static qint64 lastStamp = 0;
    // Three events pushed within millisecond 1000 are stamped 1000, 1001 and 1002. The counter is
    // static and so shared by all connections; if the clock steps back, the stamps go on rising
    // from the last one.
    const qint64 stamp = std::max(QDateTime::currentMSecsSinceEpoch(), lastStamp + 1);
    lastStamp = stamp;
    QJsonObject event{{QStringLiteral("id"), uuid()},
                      {QStringLiteral("code"), code},
                      {QStringLiteral("fullCode"), fullCodes().value(code, code)},
                      {QStringLiteral("orderId"), orderId},
                      {QStringLiteral("merchantId"), merchantId(providerId)},
                      {QStringLiteral("salesChannel"), QStringLiteral("IFOOD")},
                      {QStringLiteral("createdAt"), iso(QDateTime::fromMSecsSinceEpoch(stamp, Qt::UTC))}};
    if (!metadata.isEmpty())
        event.insert(QStringLiteral("metadata"), metadata);
    m_context.db->exec(
        QStringLiteral("INSERT INTO ifood_events (id, provider_id, order_id, body) VALUES (?, ?, ?, ?)"),
        {event.value(QStringLiteral("id")).toString(), providerId, orderId, compact(event)});
    return event;
}

// Creates an order as if a customer had placed it and returns its new id. wireStatus uses the
// server's own status words, not iFood's. With created, or a word that has no branch below, the
// order stays PLACED with the single PLC event.
QString IfoodSimulator::placeOrder(qint64 providerId, const QJsonObject &order, const QString &wireStatus)
{
    const QString orderId = uuid();
    // A display id chosen by the caller (the control API) is kept; iFood's own are four digits.
    QString displayId = order.value(QStringLiteral("display_id")).toString();
    if (displayId.isEmpty())
        displayId = security::digits(4);
    // The order row is written before its events, since each event refers to it by id and a client
    // fetches the detail by that id.
    m_context.db->exec(
        QStringLiteral("INSERT INTO ifood_orders (id, provider_id, state, detail, created_at) VALUES "
                       "(?, ?, 'PLACED', ?, ?)"),
        {orderId, providerId, compact(toIfoodDetail(orderId, displayId, providerId, order)), isoNow()});
    pushEvent(providerId, orderId, QStringLiteral("PLC"));
    // The events that bring the order to the asked stage, as iFood would have sent them.
    QStringList path;
    if (wireStatus == QLatin1String("cancelled"))
        path = {QStringLiteral("CAN")};
    else if (wireStatus == QLatin1String("confirmed") || wireStatus == QLatin1String("finishing_preparation"))
        path = {QStringLiteral("CFM")};
    else if (wireStatus == QLatin1String("ready_pickup"))
        path = {QStringLiteral("CFM"), QStringLiteral("RTP")};
    else if (wireStatus == QLatin1String("dispatched"))
        path = {QStringLiteral("CFM"), QStringLiteral("DSP")};
    else if (wireStatus == QLatin1String("concluded"))
        path = {QStringLiteral("CFM"), QStringLiteral("DSP"), QStringLiteral("CON")};
    // These events are queued at once, without the delay of later. For dispatched the feed holds
    // PLC, CFM and DSP, in that order.
    for (const QString &code : path)
        pushEvent(providerId, orderId, code);
    // The state follows from the last code of the path, so dispatched ends as DISPATCHED. An empty
    // path keeps the PLACED of the insert, and last() must not be called on it.
    if (!path.isEmpty())
        m_context.db->exec(QStringLiteral("UPDATE ifood_orders SET state = ? WHERE id = ?"),
                           {fullCodes().value(path.last()), orderId});
    return orderId;
}

// Orders placed in quick succession may share a creation time; rowid then picks the one inserted
// last. A connection without orders gives an empty text.
QString IfoodSimulator::latestOrder(qint64 providerId)
{
    return m_context.db
        ->scalar(QStringLiteral(
                     "SELECT id FROM ifood_orders WHERE provider_id = ? ORDER BY created_at DESC, rowid DESC "
                     "LIMIT 1"),
                 {providerId})
        .toString();
}

// An unknown id gives an empty text, which is in no action's list of allowed states.
QString IfoodSimulator::stateOf(const QString &orderId)
{
    return m_context.db->scalar(QStringLiteral("SELECT state FROM ifood_orders WHERE id = ?"), {orderId})
        .toString();
}

// Opens a cancellation dispute on an order and returns the event that announces it. The same
// metadata is stored as the dispute's body and sent inside the HSD event, so the answer routes can
// check a reply against what the client received. An order id without a row leads to a dispute
// with empty item lists.
QJsonObject IfoodSimulator::pushDispute(qint64 providerId, const QString &orderId, int evidences)
{
    const QString disputeId = uuid();
    const QJsonObject detail = parse(
        m_context.db->scalar(QStringLiteral("SELECT detail FROM ifood_orders WHERE id = ?"), {orderId}));
    QJsonArray items;
    QJsonArray garnish;
    for (const QJsonValue &value : detail.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = value.toObject();
        // Dispute amounts are whole cents, while the order detail holds reais: a totalPrice of
        // 46.00 becomes 4600. Rounding is needed because a product such as 19.9 * 100 lies just
        // below 1990 in floating point and would be cut to 1989 by a plain cast.
        items.append(QJsonObject{
            {QStringLiteral("id"), item.value(QStringLiteral("id"))},
            {QStringLiteral("uniqueId"), item.value(QStringLiteral("uniqueId"))},
            {QStringLiteral("externalCode"), item.value(QStringLiteral("externalCode"))},
            {QStringLiteral("index"), item.value(QStringLiteral("index"))},
            {QStringLiteral("quantity"), item.value(QStringLiteral("quantity"))},
            {QStringLiteral("amount"),
             QJsonObject{
                 {QStringLiteral("value"), qRound(item.value(QStringLiteral("totalPrice")).toDouble() * 100)},
                 {QStringLiteral("currency"), QStringLiteral("BRL")}}},
            {QStringLiteral("reason"), QStringLiteral("Item chegou frio")},
        });
        for (const QJsonValue &optionValue : item.value(QStringLiteral("options")).toArray()) {
            const QJsonObject option = optionValue.toObject();
            // The options of all items go into one flat list, so parentUniqueId is the only link
            // from an option back to its item.
            garnish.append(QJsonObject{
                {QStringLiteral("id"), option.value(QStringLiteral("id"))},
                {QStringLiteral("parentUniqueId"), item.value(QStringLiteral("uniqueId"))},
                {QStringLiteral("externalCode"), option.value(QStringLiteral("externalCode"))},
                {QStringLiteral("index"), option.value(QStringLiteral("index"))},
                {QStringLiteral("quantity"), option.value(QStringLiteral("quantity"))},
                {QStringLiteral("amount"),
                 QJsonObject{{QStringLiteral("value"),
                              qRound(option.value(QStringLiteral("price")).toDouble() * 100)},
                             {QStringLiteral("currency"), QStringLiteral("BRL")}}},
                {QStringLiteral("reason"), QStringLiteral("Adicional faltando")},
            });
        }
    }
    QJsonArray pictures;
    // The count is held between one and ten: 0 gives one picture and 25 gives ten, which is as
    // many different positions as evidencePicture has. The evidence route reads the dispute id and
    // the number back out of this file name, so both sides must change together.
    for (int number = 1; number <= std::clamp(evidences, 1, 10); ++number)
        pictures.append(
            QJsonObject{{QStringLiteral("url"), m_context.baseUrl + QStringLiteral("/ifood/evidences/") +
                                                    disputeId + QStringLiteral("-%1.png").arg(number)}});
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Each alternative gets a fresh id, and the alternatives route accepts only an id that it
    // finds in this stored object.
    const QJsonObject metadata{
        {QStringLiteral("disputeId"), disputeId},
        {QStringLiteral("action"), QStringLiteral("CANCELLATION")},
        {QStringLiteral("message"), QStringLiteral("O cliente informou que o pedido chegou incompleto.")},
        {QStringLiteral("handshakeType"), QStringLiteral("AFTER_DELIVERY")},
        {QStringLiteral("timeoutAction"), QStringLiteral("ACCEPT_CANCELLATION")},
        {QStringLiteral("expiresAt"), iso(now.addSecs(5 * 60))},
        {QStringLiteral("createdAt"), iso(now)},
        {QStringLiteral("alternatives"),
         QJsonArray{QJsonObject{{QStringLiteral("id"), uuid()},
                                {QStringLiteral("type"), QStringLiteral("REFUND")},
                                {QStringLiteral("maxAmount"),
                                 QJsonObject{{QStringLiteral("value"), 2500},
                                             {QStringLiteral("currency"), QStringLiteral("BRL")}}},
                                {QStringLiteral("metadata"), QJsonObject()}},
                    QJsonObject{{QStringLiteral("id"), uuid()},
                                {QStringLiteral("type"), QStringLiteral("ADDITIONAL_TIME")},
                                {QStringLiteral("metadata"),
                                 QJsonObject{{QStringLiteral("allowedsAdditionalTimeInMinutes"),
                                              QJsonArray{10, 20, 30}},
                                             {QStringLiteral("allowedsAdditionalTimeReasons"),
                                              QJsonArray{QStringLiteral("HIGH_STORE_DEMAND"),
                                                         QStringLiteral("LACK_OF_DRIVERS")}}}}}}},
        {QStringLiteral("metadata"), QJsonObject{{QStringLiteral("items"), items},
                                                 {QStringLiteral("garnishItems"), garnish},
                                                 {QStringLiteral("evidences"), pictures},
                                                 {QStringLiteral("acceptCancellationReasons"),
                                                  QJsonArray{QStringLiteral("HIGH_STORE_DEMAND"),
                                                             QStringLiteral("OPERATIONAL_ISSUES")}}}},
    };
    // A dispute starts as OPEN, the one state in which openDispute accepts an answer.
    m_context.db->exec(
        QStringLiteral("INSERT INTO ifood_disputes (id, order_id, provider_id, state, body) VALUES "
                       "(?, ?, ?, 'OPEN', ?)"),
        {disputeId, orderId, providerId, compact(metadata)});
    return pushEvent(providerId, orderId, QStringLiteral("HSD"), metadata);
}

// Delivers the result of an action after eventDelayMs, so the client gets its reply first and
// learns of the change from the feed, as with a remote service. An empty state queues the event
// without touching the order. Until the timer fires, stateOf still gives the old state.
void IfoodSimulator::later(qint64 providerId, const QString &orderId, const QString &code,
                           const QString &state)
{
    // The arguments are copied into the lambda because the caller's references are gone when it
    // runs. With this object as the context, a pending call is dropped if the simulator is
    // destroyed first.
    QTimer::singleShot(eventDelayMs, this, [this, providerId, orderId, code, state] {
        // The state is changed before the event is queued, so a client that sees the event finds
        // the order already in its new state.
        if (!state.isEmpty())
            m_context.db->exec(QStringLiteral("UPDATE ifood_orders SET state = ? WHERE id = ?"),
                               {state, orderId});
        pushEvent(providerId, orderId, code);
    });
}

// Registers the routes of the simulated API. They share a few local lambdas that check the token
// and load the order or dispute; handlers copy these, since the locals are gone when requests
// arrive.
void IfoodSimulator::registerRoutes(Router &router)
{
    // Refers to the context's Database object itself, so handlers that capture it by reference
    // stay valid after this method returns, as long as that object lives.
    Database &db = *m_context.db;

    router.add(
        QStringLiteral("GET"), QStringLiteral("/ifood/authorize"), Access::Public, [&db](ApiRequest &r) {
            // The page is opened in a browser without a token, so the user code in the link is the
            // only key to it. A code that was redeemed or replaced has no row any more and leads
            // to the 404 page.
            const QString code =
                db.scalar(QStringLiteral("SELECT authorization_code FROM ifood_codes WHERE user_code = ?"),
                          {r.query.queryItemValue(QStringLiteral("userCode"))})
                    .toString();
            if (code.isEmpty())
                return ApiReply::html(
                    QStringLiteral("<!doctype html><meta charset=utf-8><p>Código expirado.</p>"), 404);
            return ApiReply::html(
                QStringLiteral("<!doctype html><meta charset=utf-8><title>iFood Parceiros</title>"
                               "<h1>Integração autorizada</h1><p>Seu código de autorização:</p>"
                               "<p style=\"font-size:2em;font-family:monospace\">%1</p>")
                    .arg(code));
        });

    router.add(
        QStringLiteral("POST"), QStringLiteral("/ifood/authentication/v1.0/oauth/token"), Access::Public,
        [this, &db](ApiRequest &r) {
            // This route takes form fields, not JSON. Full decoding undoes the percent escapes, so
            // a value with special characters equals the stored text again.
            const QUrlQuery form(QString::fromUtf8(r.body));
            auto field = [&form](const char *name) {
                return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
            };
            // The client credentials come before the grant, and both must equal the values in the
            // context. A wrong pair gets a 401 whatever grant was sent.
            if (field("clientId") != m_context.ifoodClientId ||
                field("clientSecret") != m_context.ifoodClientSecret)
                return ApiReply::error(401, QStringLiteral("invalid client credentials"),
                                       QStringLiteral("Unauthorized"));
            const QString grant = field("grantType");
            // Stays 0 until a grant is accepted, so both kinds of failed grant end in the one
            // "invalid grant" reply below.
            qint64 providerId = 0;
            QString refresh;
            if (grant == QLatin1String("refresh_token")) {
                refresh = field("refreshToken");
                // A refresh token lasts as long as its connection: a deleted one never comes back.
                providerId =
                    db.scalar(QStringLiteral("SELECT t.provider_id FROM ifood_tokens t JOIN providers p ON "
                                             "p.id = t.provider_id WHERE t.token = ? AND t.kind = 'refresh' "
                                             "AND p.status != 'deleted'"),
                              {refresh})
                        .toLongLong();
            } else if (grant == QLatin1String("authorization_code")) {
                // The client sends only the code, while exchange needs the connection as well, so
                // the connection is looked up from the code first.
                providerId = db.scalar(QStringLiteral("SELECT provider_id FROM ifood_codes WHERE "
                                                      "authorization_code = ?"),
                                       {field("authorizationCode")})
                                 .toLongLong();
                // exchange has already created the tokens and stored them on the connection, so
                // the reply reads them from there and makes none of its own.
                if (providerId > 0 && exchange(providerId, field("authorizationCode")))
                    return ApiReply::json(
                        QJsonObject{{QStringLiteral("accessToken"),
                                     providers::json(db, providerId).value(QStringLiteral("token"))},
                                    {QStringLiteral("refreshToken"),
                                     providers::json(db, providerId).value(QStringLiteral("refresh_token"))},
                                    {QStringLiteral("type"), QStringLiteral("bearer")},
                                    {QStringLiteral("expiresIn"), tokenLifetimeSeconds}});
                // The code may have been found but then refused by exchange, for example as
                // expired. Resetting the id keeps that case from reaching the refresh steps below,
                // which would hand out a token.
                providerId = 0;
            } else {
                return ApiReply::error(400, QStringLiteral("unsupported grantType"),
                                       QStringLiteral("BadRequest"));
            }
            if (providerId <= 0)
                return ApiReply::error(401, QStringLiteral("invalid grant"), QStringLiteral("Unauthorized"));
            // Only the refresh grant gets this far. It creates a new access token but returns the
            // same refresh token, which activate also receives again, so the client can go on
            // using it.
            const QString access = QStringLiteral("ifd_") + security::newToken();
            const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(tokenLifetimeSeconds);
            db.exec(QStringLiteral("INSERT INTO ifood_tokens (token, kind, provider_id, expires_at) VALUES "
                                   "(?, 'access', ?, ?)"),
                    {access, providerId, iso(expiry)});
            providers::activate(db, providerId, access, expiry, refresh);
            return ApiReply::json(QJsonObject{{QStringLiteral("accessToken"), access},
                                              {QStringLiteral("refreshToken"), refresh},
                                              {QStringLiteral("type"), QStringLiteral("bearer")},
                                              {QStringLiteral("expiresIn"), tokenLifetimeSeconds}});
        });

    // Polling does not use events up: the oldest 100 unacknowledged ones come back on each call
    // until the client acknowledges them. With 130 waiting, the last 30 appear only after some of
    // the first 100 are acknowledged.
    router.add(QStringLiteral("GET"), QStringLiteral("/ifood/events/v1.0/events:polling"), Access::Public,
               [this, &db](ApiRequest &r) {
                   const qint64 providerId = providerForBearer(r.bearer());
                   QSqlQuery rows =
                       db.exec(QStringLiteral("SELECT body FROM ifood_events WHERE provider_id = ? AND "
                                              "acknowledged = 0 ORDER BY seq LIMIT 100"),
                               {providerId});
                   QJsonArray events;
                   while (rows.next())
                       events.append(parse(rows.value(0)));
                   // An empty feed is answered with 204 and no body, not with an empty list, so a
                   // client must check the status before it parses.
                   if (events.isEmpty())
                       return ApiReply::empty(204);
                   return ApiReply::json(events);
               });

    router.add(QStringLiteral("POST"), QStringLiteral("/ifood/events/v1.0/events/acknowledgment"),
               Access::Public, [this, &db](ApiRequest &r) {
                   const qint64 providerId = providerForBearer(r.bearer());
                   const QJsonValue list = r.jsonValue();
                   // An empty body is read as an object by jsonValue and so ends here as a 400
                   // too.
                   if (!list.isArray())
                       return ApiReply::error(400, QStringLiteral("body must be a list of {\"id\"}"),
                                              QStringLiteral("BadRequest"));
                   // The connection is part of the condition, so a client can acknowledge only its
                   // own events. An unknown or repeated id changes nothing and raises no error;
                   // the reply is 202 either way.
                   for (const QJsonValue &value : list.toArray())
                       db.exec(
                           QStringLiteral(
                               "UPDATE ifood_events SET acknowledged = 1 WHERE id = ? AND provider_id = ?"),
                           {value.toObject().value(QStringLiteral("id")).toString(), providerId});
                   return ApiReply::empty(202);
               });

    // Checks the token, then that the order in the path belongs to its connection, and gives both
    // ids. An order of another connection gets the same 404 as one that does not exist. The
    // failures are thrown, so handlers need no check of the result.
    auto ownOrder = [this, &db](const ApiRequest &r) {
        const qint64 providerId = providerForBearer(r.bearer());
        const QString orderId = r.captures.value(0);
        if (!db.scalar(QStringLiteral("SELECT id FROM ifood_orders WHERE id = ? AND provider_id = ?"),
                       {orderId, providerId})
                 .isValid())
            throw HttpError(404, QStringLiteral("Pedido não encontrado."), QStringLiteral("NotFound"));
        return std::make_pair(providerId, orderId);
    };

    router.add(QStringLiteral("GET"), QStringLiteral("/ifood/order/v1.0/orders/{}"), Access::Public,
               [ownOrder, &db](ApiRequest &r) {
                   const auto [providerId, orderId] = ownOrder(r);
                   return ApiReply::json(parse(
                       db.scalar(QStringLiteral("SELECT detail FROM ifood_orders WHERE id = ?"), {orderId})));
               });

    // One order action that a client may post: how it is called, when it is allowed and what
    // follows from it.
    struct Action
    {
        // The last segment of the route, which also tells the handler whether it deals with a
        // cancellation.
        QString path;
        // The states in which the action is accepted.
        QStringList from;
        // The short code of the event that follows.
        QString code;
        // The order's state once that event is queued; it must be the long name of the code, as in
        // fullCodes.
        QString state;
    };
    // The table is the order's state machine. A new order can only be confirmed or cancelled;
    // dispatch on a PLACED order gives 409, and works once the confirmation has taken effect.
    // CONCLUDED and CANCELLED are in no list, so no action is accepted after them.
    const QList<Action> actions{
        {QStringLiteral("confirm"),
         {QStringLiteral("PLACED")},
         QStringLiteral("CFM"),
         QStringLiteral("CONFIRMED")},
        {QStringLiteral("startPreparation"),
         {QStringLiteral("CONFIRMED")},
         QStringLiteral("PRS"),
         QStringLiteral("PREPARATION_STARTED")},
        {QStringLiteral("readyToPickup"),
         {QStringLiteral("CONFIRMED"), QStringLiteral("PREPARATION_STARTED")},
         QStringLiteral("RTP"),
         QStringLiteral("READY_TO_PICKUP")},
        {QStringLiteral("dispatch"),
         {QStringLiteral("CONFIRMED"), QStringLiteral("PREPARATION_STARTED"),
          QStringLiteral("READY_TO_PICKUP")},
         QStringLiteral("DSP"),
         QStringLiteral("DISPATCHED")},
        {QStringLiteral("requestCancellation"),
         {QStringLiteral("PLACED"), QStringLiteral("CONFIRMED"), QStringLiteral("PREPARATION_STARTED"),
          QStringLiteral("READY_TO_PICKUP"), QStringLiteral("DISPATCHED")},
         QStringLiteral("CAN"),
         QStringLiteral("CANCELLED")},
    };
    for (const Action &action : actions) {
        // The action is copied into the handler, because the list ends with this method.
        router.add(QStringLiteral("POST"), QStringLiteral("/ifood/order/v1.0/orders/{}/") + action.path,
                   Access::Public, [this, ownOrder, action](ApiRequest &r) {
                       const auto [providerId, orderId] = ownOrder(r);
                       if (!action.from.contains(stateOf(orderId)))
                           return ApiReply::error(
                               409,
                               QStringLiteral("Ação não permitida para o pedido no estado %1.")
                                   .arg(stateOf(orderId)),
                               QStringLiteral("Conflict"));
                       // The other actions ignore their body; a cancellation must name a code.
                       // This is checked after the state, so an order that cannot be cancelled
                       // gives 409 even with a bad body.
                       if (action.path == QLatin1String("requestCancellation")) {
                           const QJsonObject body = r.jsonObject();
                           if (body.value(QStringLiteral("cancellationCode")).toString().isEmpty())
                               return ApiReply::error(400, QStringLiteral("cancellationCode é obrigatório."),
                                                      QStringLiteral("BadRequest"));
                       }
                       // 202 means accepted, not done: the new state and its event follow from the
                       // timer.
                       later(providerId, orderId, action.code, action.state);
                       return ApiReply::empty(202);
                   });
    }

    router.add(QStringLiteral("GET"), QStringLiteral("/ifood/order/v1.0/orders/{}/cancellationReasons"),
               Access::Public, [ownOrder](ApiRequest &r) {
                   // Called only for its checks; the list of reasons is the same for each order.
                   ownOrder(r);
                   QJsonArray reasons;
                   const QList<QPair<const char *, const char *>> table{
                       {"501", "PROBLEMAS DE SISTEMA"},   {"502", "PEDIDO EM DUPLICIDADE"},
                       {"503", "ITEM INDISPONÍVEL"},      {"504", "RESTAURANTE SEM MOTOBOY"},
                       {"505", "CARDÁPIO DESATUALIZADO"}, {"506", "PEDIDO FORA DA ÁREA DE ENTREGA"}};
                   // The descriptions contain accented letters and are decoded as UTF-8; the codes
                   // are plain digits, for which Latin-1 is enough.
                   for (const auto &[code, description] : table)
                       reasons.append(
                           QJsonObject{{QStringLiteral("cancelCodeId"), QString::fromLatin1(code)},
                                       {QStringLiteral("description"), QString::fromUtf8(description)}});
                   return ApiReply::json(reasons);
               });

    // The open dispute of the path. An answer spends it only once accepted: see answer() below.
    auto openDispute = [this, &db](const ApiRequest &r) {
        // Tells two failures apart: 404 for a dispute that is unknown or belongs to another
        // connection, and 409 for one that has already been answered. On success it gives the
        // connection, the order id and the stored metadata.
        const qint64 providerId = providerForBearer(r.bearer());
        QSqlQuery row =
            db.exec(QStringLiteral("SELECT order_id, state, body FROM ifood_disputes WHERE id = ? AND "
                                   "provider_id = ?"),
                    {r.captures.value(0), providerId});
        if (!row.next())
            throw HttpError(404, QStringLiteral("Disputa não encontrada."), QStringLiteral("NotFound"));
        if (row.value(1).toString() != QLatin1String("OPEN"))
            throw HttpError(409, QStringLiteral("A disputa já foi respondida."), QStringLiteral("Conflict"));
        return std::make_tuple(providerId, row.value(0).toString(), parse(row.value(2)));
    };
    // Closes the dispute to further answers. It checks nothing itself, so it must run only after
    // openDispute and the handler's own checks; otherwise a rejected request would use up the
    // single answer.
    auto answer = [&db](const ApiRequest &r) {
        db.exec(QStringLiteral("UPDATE ifood_disputes SET state = 'ANSWERED' WHERE id = ?"),
                {r.captures.value(0)});
    };
    router.add(QStringLiteral("POST"), QStringLiteral("/ifood/order/v1.0/disputes/{}/accept"), Access::Public,
               [this, openDispute, answer](ApiRequest &r) {
                   // The result is not needed; the call refuses a malformed body with 400 before
                   // the dispute is touched. An empty body is accepted.
                   r.jsonObject();
                   const auto [providerId, orderId, dispute] = openDispute(r);
                   answer(r);
                   // The settlement has no state of its own, so its first event leaves the order
                   // unchanged; the second one cancels it.
                   later(providerId, orderId, QStringLiteral("HSS"), {});
                   later(providerId, orderId, QStringLiteral("CAN"), QStringLiteral("CANCELLED"));
                   return ApiReply::empty(201);
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/ifood/order/v1.0/disputes/{}/reject"), Access::Public,
               [this, openDispute, answer](ApiRequest &r) {
                   // A missing or blank reason is refused before the dispute is closed, so the
                   // client can try again.
                   if (r.jsonObject().value(QStringLiteral("reason")).toString().trimmed().isEmpty())
                       return ApiReply::error(400, QStringLiteral("reason é obrigatório."),
                                              QStringLiteral("BadRequest"));
                   const auto [providerId, orderId, dispute] = openDispute(r);
                   answer(r);
                   // Rejecting settles the dispute but keeps the order as it was, so no CAN event
                   // follows.
                   later(providerId, orderId, QStringLiteral("HSS"), {});
                   return ApiReply::empty(201);
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/ifood/order/v1.0/disputes/{}/alternatives/{}"),
               Access::Public, [this, openDispute, answer](ApiRequest &r) {
                   const QJsonObject body = r.jsonObject();
                   const auto [providerId, orderId, dispute] = openDispute(r);
                   bool known = false;
                   // The first capture of the path is the dispute and the second the alternative,
                   // whose id must be one of those offered when the dispute was opened.
                   for (const QJsonValue &alternative :
                        dispute.value(QStringLiteral("alternatives")).toArray())
                       known = known || alternative.toObject().value(QStringLiteral("id")).toString() ==
                                            r.captures.value(1);
                   if (!known || body.value(QStringLiteral("type")).toString().isEmpty())
                       return ApiReply::error(400, QStringLiteral("Alternativa inválida."),
                                              QStringLiteral("BadRequest"));
                   // Placed after the checks, so an unknown alternative or a missing type leaves
                   // the dispute OPEN.
                   answer(r);
                   later(providerId, orderId, QStringLiteral("HSS"), {});
                   return ApiReply::empty(201);
               });

    router.add(
        QStringLiteral("GET"), QStringLiteral("/ifood/evidences/{}"), Access::Public,
        [this, &db](ApiRequest &r) {
            const qint64 providerId = providerForBearer(r.bearer());
            // Groups 0 to 4 between the dashes form the dispute id, and group 5 holds the
            // picture's number and extension: a name ending in "-3.png" gives "3.png" and then 3.
            const QString disputeId = r.captures.value(0).section(QLatin1Char('-'), 0, 4);
            if (!db.scalar(QStringLiteral("SELECT id FROM ifood_disputes WHERE id = ? AND provider_id = ?"),
                           {disputeId, providerId})
                     .isValid())
                return ApiReply::error(404, QStringLiteral("Evidência não encontrada."));
            ApiReply reply;
            // Text that is not a number reads as 0 and is raised to 1, so any name with a valid
            // dispute id gives a picture. It is drawn on each request and not stored.
            reply.body = evidencePicture(std::max(
                1, r.captures.value(0).section(QLatin1Char('-'), 5).section(QLatin1Char('.'), 0, 0).toInt()));
            reply.mimeType = "image/png";
            return reply;
        });
}
