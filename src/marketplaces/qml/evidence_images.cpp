/*
 * Loads the pictures of a dispute for QML from addresses that hold a connection id and the real
 * address in encoded form. Each request is handed to the application's thread, where a coroutine
 * fetches the picture, follows redirects one by one and adds the connection's token only on the
 * iFood API's origin. rememberConnection() has to come before the request, or the picture is asked
 * for without a token. The outcome, image or error, reaches the loader through done().
 */
#include "evidence_images.h"

#include "core/app_config.h"
#include "marketplaces/provider_registry.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

namespace {

// Connections by id; remembering one again replaces the earlier copy. There is no lock, so the map
// must stay on the application's thread, where fetch() reads it.
QHash<qint64, Provider> &connections()
{
    static QHash<qint64, Provider> known;
    return known;
}

QNetworkAccessManager &network()
{
    // The manager is a child of the application object and dies with it. The QPointer then turns
    // null, and a later call creates a new one instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Redirects are followed by hand, so that each hop is judged by its own origin.
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *manager;
}

// The -1 for other schemes also serves fetch() as the sign of an address it does not load.
int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("https"))
        return 443;
    if (scheme == QLatin1String("http"))
        return 80;
    return -1;
}

// Counts redirects, not requests: the first address plus five redirects make at most six requests.
constexpr int kMaxRedirects = 5;

} // namespace

namespace EvidenceImages {

bool onApiOrigin(const QUrl &image, const QUrl &apiBase)
{
    if (!image.isValid() || !apiBase.isValid() || image.host().isEmpty())
        return false;
    const QString scheme = image.scheme().toLower();
    // Ports are compared after filling in the default, so an https address without a port matches
    // a base that writes 443, but not one that writes 8443.
    return scheme == apiBase.scheme().toLower() &&
           image.host().compare(apiBase.host(), Qt::CaseInsensitive) == 0 &&
           image.port(defaultPort(scheme)) == apiBase.port(defaultPort(scheme));
}

QString source(qint64 connectionId, const QString &url)
{
    // The picture's address has slashes and query marks of its own. The URL-safe alphabet contains
    // no slash, so the one after the id remains the only separator.
    const QByteArray encoded =
        url.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("image://%1/%2/%3")
        .arg(QLatin1String(kProviderName), QString::number(connectionId), QString::fromLatin1(encoded));
}

void rememberConnection(const Provider &connection)
{
    connections().insert(connection.id, connection);
}

} // namespace EvidenceImages

EvidenceImageResponse::EvidenceImageResponse(qint64 connectionId, QUrl url, QSize requestedSize)
    : m_connectionId(connectionId), m_url(std::move(url)), m_requestedSize(requestedSize)
{
}

QQuickTextureFactory *EvidenceImageResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

void EvidenceImageResponse::start()
{
    auto running = fetch(this, m_connectionId, m_url);
}

void EvidenceImageResponse::done(QImage image, QString error)
{
    // The picture is scaled to cover the requested size, not to fit inside it: 800x600 asked for
    // at 100x100 becomes 133x100. A request with a side missing or zero keeps the original size.
    if (!image.isNull() && m_requestedSize.isValid() && !m_requestedSize.isEmpty())
        image = image.scaled(m_requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    m_image = std::move(image);
    m_error = std::move(error);
    // Sent for failures as well, because the loader waits for this signal; the image and the error
    // must be set before it.
    Q_EMIT finished();
}

QCoro::Task<> EvidenceImageResponse::fetch(QPointer<EvidenceImageResponse> self, qint64 connectionId,
                                           QUrl url)
{
    QString token;
    // A copy, because the map may change while the coroutine is suspended. value() gives a default
    // Provider for an unknown id, so contains() is what tells the two cases apart.
    const Provider connection = connections().value(connectionId);
    const bool known = connections().contains(connectionId);
    QString error;
    QImage image;
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        if (defaultPort(url.scheme()) < 0) {
            error = QStringLiteral("Endereço inválido");
            break;
        }
        QNetworkRequest request(url);
        // Tested at each hop with a newly built request, so a token attached for one address is
        // not carried along to the next. The token itself is obtained once and reused if a later
        // hop is on the origin again.
        if (known && EvidenceImages::onApiOrigin(url, AppConfig::current().ifoodUrl)) {
            if (token.isEmpty()) {
                try {
                    token = co_await ProviderRegistry::getToken(connection);
                } catch (const std::exception &) {
                    // Without a token the picture is asked for as it is; iFood refuses it.
                }
            }
            if (!token.isEmpty())
                request.setRawHeader("authorization", "Bearer " + token.toUtf8());
        }
        QNetworkReply *reply = network().get(request);
        // Releases the reply on each way out of the loop body, including continue and break. It
        // uses deleteLater() because the coroutine may be resuming from the reply's own signal.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
            reply, [](QNetworkReply *r) { r->deleteLater(); });
        co_await reply;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (status >= 300 && status < 400 && location.isValid()) {
            // A redirect may be relative, so it is resolved against the address that was just
            // asked for.
            const QUrl next = url.resolved(location);
            // Never from an encrypted address to a plain one.
            if (url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https")) {
                error = QStringLiteral("Redirecionamento recusado");
                break;
            }
            url = next;
            continue;
        }
        if (reply->error() != QNetworkReply::NoError) {
            error = reply->errorString();
            break;
        }
        image = QImage::fromData(reply->readAll());
        if (image.isNull())
            error = QStringLiteral("Imagem inválida");
        break;
    }
    // Both are still empty only when each permitted hop ended in another redirect.
    if (image.isNull() && error.isEmpty())
        error = QStringLiteral("Redirecionamentos demais");
    if (self)
        self->done(image, error);
}

QQuickImageResponse *EvidenceImageProvider::requestImageResponse(const QString &id,
                                                                 const QSize &requestedSize)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const qint64 connectionId = id.left(slash).toLongLong();
    const QByteArray decoded = QByteArray::fromBase64(
        id.mid(slash + 1).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    auto *response = new EvidenceImageResponse(connectionId, QUrl(QString::fromUtf8(decoded)), requestedSize);
    // The request arrives on the image loader's thread; the connection, its token and the
    // network live on the application's.
    response->moveToThread(QCoreApplication::instance()->thread());
    // Runs start() from the event loop of the thread that now owns the response; the call by name
    // is why start() is invokable.
    QMetaObject::invokeMethod(response, "start", Qt::QueuedConnection);
    return response;
}
