#include "accounts/current_user.h"
#include "core/app_config.h"
#include "shell/app_state.h"
#include "shell/setting_repository.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Quintova_ShellPlugin)

int main(int argc, char *argv[])
{
    AppConfig config;
    try {
        config = AppConfig::load();
    } catch (const ConfigError &error) {
        QTextStream(stderr) << error.what() << Qt::endl;
        return 2;
    }
    AppConfig::setCurrent(config);
    installSessionBearer();

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quintova"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUINTOVA_VERSION));
    QGuiApplication::setDesktopFileName(config.appId);

    Device current = device().value();
    current.packageInfo = {QStringLiteral("Quintova"), QStringLiteral(QUINTOVA_VERSION),
                           QStringLiteral(QUINTOVA_BUILD_NUMBER)};
    device().set(current);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quintova/Shell/qml/Main.qml")));

    // An installer downloaded by an update is removed on the next start.
    QCoro::connect(
        []() -> QCoro::Task<> {
            try {
                co_await SettingRepository().cleanupPendingInstaller();
            } catch (const std::exception &) {
            }
        }(),
        &app, [] {});

    return app.exec();
}
