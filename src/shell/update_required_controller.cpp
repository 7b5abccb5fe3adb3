/*
 * Decides whether the update screen can offer a checked installer, the update page or nothing, and
 * carries out the choice. downloadAndInstall() downloads to a file, verifies it, makes it
 * executable and only then hands over to it, either in place of the running AppImage or from the
 * temporary folder. The settings are read anew for each offer, and their changes are passed on as
 * changed(), the one signal behind the bound properties. Failures during a download or when
 * opening the browser end in fail(), which puts the message on the screen.
 */
#include "shell/update_required_controller.h"

#include "qml_singletons.h"
#include "storage/app_state.h"
#include "storage/setting_repository.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace {

const QString kDownloadError = QStringLiteral("Erro ao baixar atualização: ");

} // namespace

UpdateRequiredController *UpdateRequiredController::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlSingletons::take<UpdateRequiredController>(engine);
}

UpdateRequiredController::UpdateRequiredController(Ports ports, QObject *parent)
    : QObject(parent), m_ports(std::move(ports))
{
    // Ports left empty get the desktop's real behaviour. An empty appImagePath is kept, as it
    // selects the temporary folder in downloadAndInstall().
    if (m_ports.tempFolder.isEmpty()) {
        m_ports.tempFolder = QDir::tempPath();
    }
    if (!m_ports.openUrl) {
        m_ports.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    }
    if (!m_ports.handOverTo) {
        m_ports.handOverTo = [](const QString &program) {
            if (!QProcess::startDetached(program, {})) {
                return false;
            }
            // exit() only asks the event loop to stop, so control still returns to the awaiting
            // coroutine, which needs the true to skip its failure branch.
            QCoreApplication::exit(0);
            return true;
        };
    }
    connect(&settings(), &ObservableNotifier::changed, this, &UpdateRequiredController::changed);
}

QString UpdateRequiredController::progressText() const
{
    // Rounds to the nearest whole number: a progress of 0.426 shows as 43%.
    return QStringLiteral("Baixando... %1%").arg(std::lround(m_progress * 100));
}

std::optional<SignedFile> UpdateRequiredController::announcedInstaller() const
{
    const Setting &setting = settings().value();
    if (!setting.installerUrl || !UpdateVerifier(m_ports.publicKey).hasKey()) {
        return std::nullopt;
    }
    SignedFile file;
    file.url = *setting.installerUrl;
    file.size = setting.installerSize;
    // The settings carry the hash as hexadecimal text and the signature as Base64; SignedFile
    // holds both as raw bytes.
    file.sha256 = QByteArray::fromHex(setting.installerSha256.toLatin1());
    file.signature = QByteArray::fromBase64(setting.installerSignature.toLatin1());
    if (!file.announced()) {
        return std::nullopt;
    }
    return file;
}

UpdateRequiredController::Offer UpdateRequiredController::offer() const
{
    // An installer that cannot be checked is not offered: the update page
    // is, where there is one.
    if (announcedInstaller()) {
        return Offer::DownloadAndInstall;
    }
    return settings().value().updateUrl ? Offer::OpenUpdatePage : Offer::None;
}

std::optional<QString> UpdateRequiredController::installerFileName(const QUrl &url)
{
    const QString name = url.fileName(QUrl::FullyDecoded);
    // The name is later joined to the temporary folder, so it has to name an entry directly inside
    // it. Anything that could mean the folder itself, its parent or a deeper path gives nullopt.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0))) {
        return std::nullopt;
    }
    return name;
}

void UpdateRequiredController::doDownloadAndInstall()
{
    if (m_downloading || offer() != Offer::DownloadAndInstall) {
        return;
    }
    // The coroutine starts at once and goes on after this local task object is gone. It sets
    // m_downloading before its first suspension, so a second tap is turned away above.
    auto running = downloadAndInstall();
}

void UpdateRequiredController::doOpenUpdatePage()
{
    if (const auto url = settings().value().updateUrl) {
        // With no browser to open it, the address is shown instead: the
        // button never does nothing.
        if (!m_ports.openUrl(*url)) {
            fail(QStringLiteral("Não foi possível abrir o navegador. Acesse %1 para baixar a nova versão.")
                     .arg(url->toString()));
        } else if (m_error) {
            m_error.reset();
            Q_EMIT changed();
        }
    }
}

void UpdateRequiredController::setProgress(qint64 received, qint64 total)
{
    // A total of zero or less means the size is not known, and the progress stays as it was.
    // Otherwise 30 of 120 bytes give 0.25, and more bytes than announced still give 1.0.
    if (total > 0) {
        m_progress = std::clamp(double(received) / double(total), 0.0, 1.0);
        Q_EMIT changed();
    }
}

void UpdateRequiredController::fail(const QString &error)
{
    // After a successful hand-over nothing resets this flag, so the screen keeps its downloading
    // state until the process ends.
    m_downloading = false;
    m_error = error;
    Q_EMIT changed();
}

QCoro::Task<> UpdateRequiredController::downloadAndInstall()
{
    // One copy serves the whole download, so a settings change meanwhile cannot pair one
    // installer's address with another's hash or signature.
    const std::optional<SignedFile> installer = announcedInstaller();
    if (!installer) {
        co_return;
    }
    m_downloading = true;
    m_progress = 0;
    m_error.reset();
    Q_EMIT changed();
    if (!m_ports.appImagePath.isEmpty()) {
        co_await replaceAppImage(*installer);
    } else {
        co_await runFromTemporaryFolder(*installer);
    }
}

QCoro::Task<> UpdateRequiredController::downloadVerified(SignedFile installer, QString path)
{
    SignedDownload::Progress progress = [this](qint64 got, qint64 total) { setProgress(got, total); };
    co_await SignedDownload::download(m_network, installer.url, path, installer.size, std::move(progress));
    UpdateVerifier(m_ports.publicKey)
        .verifyFile(path, UpdateVerifier::installerStatement(installer.size, installer.sha256), installer);
}

QCoro::Task<> UpdateRequiredController::replaceAppImage(SignedFile installer)
{
    const QString target = m_ports.appImagePath;
    // Downloaded beside the target, so the running AppImage stays untouched until the verified
    // file takes its place.
    const QString partial = target + QStringLiteral(".download");
    try {
        co_await downloadVerified(installer, partial);
        SignedDownload::makeExecutable(partial);
        SignedDownload::replace(partial, target);
        if (!m_ports.handOverTo(target)) {
            // The partial file has already replaced the target by now, so there is nothing to
            // remove here.
            fail(kDownloadError + QStringLiteral("a nova versão não iniciou"));
        }
    } catch (const FileSystemError &error) {
        QFile::remove(partial);
        const QString reason = error.reason().isEmpty() ? QString::fromUtf8(error.what()) : error.reason();
        fail(QStringLiteral("Sem permissão para atualizar %1 (%2). Baixe a nova versão pelo site.")
                 .arg(QFileInfo(target).absolutePath(), reason));
    } catch (const std::exception &error) {
        QFile::remove(partial);
        fail(kDownloadError + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> UpdateRequiredController::runFromTemporaryFolder(SignedFile installer)
{
    const std::optional<QString> name = installerFileName(installer.url);
    if (!name) {
        fail(kDownloadError + QStringLiteral("endereço do instalador sem nome de arquivo"));
        co_return;
    }
    const QString path = QDir(m_ports.tempFolder).filePath(*name);
    try {
        co_await downloadVerified(installer, path);
        // Saved before the hand-over, because a successful one ends this process.
        co_await SettingRepository(m_ports.storage).savePendingInstallerPath(path);
        SignedDownload::makeExecutable(path);
        if (!m_ports.handOverTo(path)) {
            // Thrown to reach the handler below, which removes the file and shows the message, as
            // for a failed download.
            throw std::runtime_error("o instalador não iniciou");
        }
    } catch (const std::exception &error) {
        QFile::remove(path);
        fail(kDownloadError + QString::fromUtf8(error.what()));
    }
}
