#include "balcao_process.h"

#include "orders/balcao.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Quintova_BalcaoPlugin)

namespace BalcaoProcess {

QString windowAddress(int argc, char *argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], Balcao::kWindowArgument) == 0) {
            return QString::fromLocal8Bit(argv[i + 1]);
        }
    }
    return {};
}

int run(int argc, char *argv[], const QString &address)
{
    // Chromium's sandbox cannot run for the root user; there the page runs
    // without it (as any Chromium started as root must).
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // The web engine shares its rendering contexts with the scene; both are
    // set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quintova"));
    QGuiApplication::setDesktopFileName(QString());
    // The page speaks Brazilian Portuguese like the desk: the web engine
    // takes its language (its own messages, the pages' Accept-Language) from
    // the default locale when it starts.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        QTextStream(stderr) << "Endereço do balcão inválido." << Qt::endl;
        return 2;
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("address"), url}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quintova/Balcao/BalcaoWindow.qml")));
    if (engine.rootObjects().isEmpty()) {
        return 3;
    }
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) {
        return 3;
    }
    // The desk waits for this line before it counts the window as open.
    auto told = std::make_shared<bool>(false);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [told] {
            if (!*told) {
                *told = true;
                QTextStream(stdout) << Balcao::kReadyLine << Qt::endl;
            }
        },
        Qt::QueuedConnection);
    return app.exec();
}

} // namespace BalcaoProcess
