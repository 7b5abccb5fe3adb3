#include "balcao_process.h"
#include "core/app_config.h"
#include "desk_context.h"
#include "platform/single_instance.h"
#include "platform/token_channel.h"
#include "storage/app_state.h"

#include <QApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_OrdersPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_PrintingPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorefrontPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorePlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ConnectionsPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ReportsPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_TeamPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_AccountsPlugin)

namespace {

void loadFonts()
{
    QDirIterator fonts(QStringLiteral(":/assets/fonts"));
    while (fonts.hasNext()) {
        QFontDatabase::addApplicationFont(fonts.next());
    }
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(16);
    QGuiApplication::setFont(font);
}

} // namespace

int main(int argc, char *argv[])
{
    // Started as the counter order-entry window: that window alone.
    const QString balcao = BalcaoProcess::windowAddress(argc, argv);
    if (!balcao.isEmpty()) {
        return BalcaoProcess::run(argc, argv, balcao);
    }

    AppConfig config;
    try {
        config = AppConfig::load();
    } catch (const ConfigError &error) {
        QTextStream(stderr) << error.what() << Qt::endl;
        return 2;
    }
    AppConfig::setCurrent(config);

    // Widgets for the tray icon's menu.
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quintova"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUINTOVA_VERSION));
    QGuiApplication::setDesktopFileName(config.appId);

    // One desk per user session: a later launch hands its arguments (a
    // sign-in link among them) to the running desk, which comes forward, and
    // ends here.
    SingleInstance instance(config.appId);
    switch (instance.claim(QCoreApplication::arguments())) {
    case SingleInstance::Role::HandedOver:
        return 0;
    case SingleInstance::Role::Unanswered:
        QTextStream(stderr) << "A Quintova já está aberta, mas não respondeu." << Qt::endl;
        return 1;
    case SingleInstance::Role::Primary:
        break;
    }
    // The desk's state and services, and the ports between them.
    DeskContext desk(config);

    TokenChannel channel(QCoreApplication::arguments());
    channel.setMethodCallHandler([&desk](const QString &method, const QVariant &argument) {
        if (method == TokenChannel::kOnTokenReceived && argument.typeId() == QMetaType::QString) {
            desk.tokenReceived(argument.toString());
        }
    });
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &app,
                     [&channel, &desk](const QStringList &arguments) {
                         desk.bringForward();
                         channel.argumentsReceived(arguments);
                     });
    loadFonts();

    Device current = device().value();
    current.packageInfo = {QStringLiteral("Quintova"), QStringLiteral(QUINTOVA_VERSION),
                           QStringLiteral(QUINTOVA_BUILD_NUMBER)};
    device().set(current);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);

    desk.provideTo(&engine);
    auto starting = desk.startUp(&engine, &channel);
    return app.exec();
}
