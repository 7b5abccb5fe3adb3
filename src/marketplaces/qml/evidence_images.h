#pragma once

#include "core/provider.h"

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QQuickImageProvider>
#include <QUrl>

// The pictures a customer sent with a dispute. iFood serves them behind the connection's
// token, but an address may point anywhere: the token goes only to the iFood API's own
// origin, so that it never reaches a third party.
namespace EvidenceImages {

inline constexpr const char *kProviderName = "ifoodevidence";

// Same scheme, host and port (the scheme's default when none is written) as the base.
bool onApiOrigin(const QUrl &image, const QUrl &apiBase);

// The address QML loads the picture from: through the provider, for that connection.
QString source(qint64 connectionId, const QString &url);

// The connection whose token the provider may attach (its freshest copy is looked up
// when the picture loads).
void rememberConnection(const Provider &connection);

} // namespace EvidenceImages

class EvidenceImageResponse : public QQuickImageResponse
{
    Q_OBJECT

public:
    EvidenceImageResponse(qint64 connectionId, QUrl url, QSize requestedSize);

    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override { return m_error; }

    // Runs on the thread that owns the response (the application's).
    Q_INVOKABLE void start();

private:
    static QCoro::Task<> fetch(QPointer<EvidenceImageResponse> self, qint64 connectionId, QUrl url);
    void done(QImage image, QString error);

    qint64 m_connectionId;
    QUrl m_url;
    QSize m_requestedSize;
    QImage m_image;
    QString m_error;
};

// Registered with the engine as "image://ifoodevidence/{connection id}/{address}".
class EvidenceImageProvider : public QQuickAsyncImageProvider
{
public:
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};
