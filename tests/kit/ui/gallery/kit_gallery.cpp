// Shows the kit gallery, optionally in a scene that exercises the hosts, for screenshots:
// kit_gallery [light|dark] [WIDTHxHEIGHT] [controls|dialogs|sheet|alert|overlay|calendar|choice|gallery]
#include "kit/qml/qml_ui_port.h"
#include "kit/qml/theme.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

// Refers to the statically linked QML plugin, so that the linker keeps it and the module can be
// imported by the gallery's QML.
Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The scene code below reaches the hosts through uiPort(), so the port has to be installed
    // before the timer fires.
    setUiPort(QmlUiPort::instance());
    Theme::instance()->setMode(args.value(1, QStringLiteral("light")));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl::fromLocalFile(QStringLiteral(KIT_GALLERY_DIR "/KitGallery.qml")));
    // A local file loads synchronously, so an empty list here already means that the QML failed to
    // load.
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    // "1000x720" splits into "1000" and "720". Both parts are needed, as a missing or non-numeric
    // one reads as 0.
    const QStringList size = args.value(2, QStringLiteral("1000x720")).split(QLatin1Char('x'));
    window->resize(size.value(0).toInt(), size.value(1).toInt());

    // "controls", like a name that matches no branch below, opens nothing and leaves the plain
    // window.
    const QString scene = args.value(3, QStringLiteral("controls"));
    // Waits until the event loop runs and the window has had time to come up. With the window as
    // context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(300, window, [scene, window] {
        UiPort &port = uiPort();
        if (scene == QLatin1String("dialogs")) {
            // This toast carries the id "a" and a description; the next one has neither, so both
            // forms are on screen together.
            port.showToast({Toast::Kind::Error, QStringLiteral("Não foi possível salvar"),
                            QStringLiteral("Verifique sua conexão e tente novamente."), QStringLiteral("a")});
            port.showToast(
                {Toast::Kind::Success, QStringLiteral("Pedido confirmado"), std::nullopt, std::nullopt});
            auto task = port.confirm(QStringLiteral("Excluir"),
                                     QStringLiteral("Deseja excluir este item do cardápio?"),
                                     QStringLiteral("Excluir item"), true);
        } else if (scene == QLatin1String("sheet") || scene == QLatin1String("alert")) {
            // Both scene names open the same dialog. Being responsive, it becomes a sheet only in
            // a window under 600 wide, so the sheet picture needs a size such as 400x720.
            auto task = port.openDialog(
                QStringLiteral("alert"),
                {{QStringLiteral("title"),
                  QStringLiteral("Detalhes do pedido com um título bem longo para ver o corte")},
                 {QStringLiteral("message"),
                  QStringLiteral("Dois X-Salada, uma Coca-Cola lata e uma porção de "
                                 "batata frita. Entregar na portaria.")},
                 {QStringLiteral("responsive"), true}});
        } else if (scene == QLatin1String("choice")) {
            auto task =
                port.openDialog(QStringLiteral("requestChoice"),
                                {{QStringLiteral("title"), QStringLiteral("Cancelar pedido?")},
                                 {QStringLiteral("message"), QStringLiteral("O cliente será avisado.")},
                                 {QStringLiteral("confirmLabel"), QStringLiteral("Cancelar pedido")}});
        } else if (scene == QLatin1String("overlay")) {
            port.openOverlay(QStringLiteral("Enviando pedido..."));
        } else if (scene == QLatin1String("gallery")) {
            // An object that is not found leaves the scene without its popup instead of ending the
            // program.
            if (QObject *gallery = window->findChild<QObject *>(QStringLiteral("galleryView")))
                QMetaObject::invokeMethod(gallery, "open");
        } else if (scene == QLatin1String("calendar")) {
            if (QObject *picker = window->findChild<QObject *>(QStringLiteral("datePicker")))
                QMetaObject::invokeMethod(picker, "openCalendar");
        }
    });
    return app.exec();
}
