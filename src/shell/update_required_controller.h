#pragma once

#include "platform/signed_file.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;
class LocalStorage;

// The update-required screen: the backend asks for a new version. With an
// installer announced (and signed for this deployment's key) the screen
// downloads it, checks it and runs it: over the AppImage in place, or from
// the temporary folder. Otherwise it opens the update page in the browser.
class UpdateRequiredController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UpdateRequired)
    QML_SINGLETON

    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // "Baixando... {n}%".
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(Offer offer READ offer NOTIFY changed)

public:
    // What the screen offers below its texts when it is not downloading.
    enum class Offer
    {
        None,
        DownloadAndInstall, // "Baixar e instalar"
        OpenUpdatePage      // "Atualizar agora"
    };
    Q_ENUM(Offer)

    struct Ports
    {
        // The AppImage being run ("APPIMAGE"), empty when not run from one.
        QString appImagePath;
        QString tempFolder;
        // The deployment's public key that signs installers.
        QString publicKey;
        // Starts the program detached, without arguments, and ends this
        // process; false when it could not be started.
        std::function<bool(const QString &program)> handOverTo;
        std::function<bool(const QUrl &url)> openUrl;
        LocalStorage *storage = nullptr; // none: the desk's store
    };

    explicit UpdateRequiredController(Ports ports, QObject *parent = nullptr);
    static UpdateRequiredController *create(QQmlEngine *engine, QJSEngine *);

    bool downloading() const { return m_downloading; }
    double progress() const { return m_progress; }
    QString progressText() const;
    QString error() const { return m_error.value_or(QString()); }
    Offer offer() const;

    // The installer the settings announce, when it is complete and this
    // deployment can check it.
    std::optional<SignedFile> announcedInstaller() const;

    // "Baixar e instalar".
    Q_INVOKABLE void doDownloadAndInstall();
    // "Atualizar agora".
    Q_INVOKABLE void doOpenUpdatePage();

    QCoro::Task<> downloadAndInstall();
    void setHandOver(std::function<bool(const QString &)> handOver)
    {
        m_ports.handOverTo = std::move(handOver);
    }

    // The file name an installer is saved under in the temporary folder: the
    // address's last path segment, when it is a plain name.
    static std::optional<QString> installerFileName(const QUrl &url);

Q_SIGNALS:
    void changed();

private:
    // Downloads the installer to path and checks its size, hash and
    // signature; throws on any failure (the caller removes the file).
    QCoro::Task<> downloadVerified(SignedFile installer, QString path);
    QCoro::Task<> replaceAppImage(SignedFile installer);
    QCoro::Task<> runFromTemporaryFolder(SignedFile installer);
    void setProgress(qint64 received, qint64 total);
    void fail(const QString &error);

    Ports m_ports;
    QNetworkAccessManager m_network;
    bool m_downloading = false;
    double m_progress = 0;
    std::optional<QString> m_error;
};
