pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Shell

ApplicationWindow {
    id: window

    // Opens within the screen: on a small screen or with the text scaled up, the
    // window takes what there is instead of running off its edges.
    // (Before the window knows its screen, the sizes read as 0.)
    readonly property int screenWidth: Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth : 1280
    readonly property int screenHeight: Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight : 720

    width: Math.min(1280, screenWidth)
    height: Math.min(720, screenHeight)
    minimumWidth: Math.min(800, screenWidth)
    minimumHeight: Math.min(600, screenHeight)
    visible: true
    title: "Quintova"
    color: Theme.background
    font: Theme.subHeader

    Behavior on color {
        ColorAnimation {
            duration: 200
        }
    }

    // The screen to show: the splash is made with the window; the others are
    // loaded by address when they are first shown, so that the first frame
    // waits for none of them.
    function screenComponent(screen: int): var {
        switch (screen) {
        case Navigator.Login:
            return Qt.resolvedUrl("LoginScreen.qml");
        case Navigator.Home:
            return Qt.resolvedUrl("HomeScreen.qml");
        case Navigator.UpdateRequired:
            return Qt.resolvedUrl("UpdateRequiredScreen.qml");
        case Navigator.PatchUpdate:
            return Qt.resolvedUrl("PatchUpdateScreen.qml");
        case Navigator.PasswordReset:
            return "qrc:/qt/qml/Quintova/Accounts/PasswordResetScreen.qml";
        default:
            return splashScreen;
        }
    }

    // The dialogs the modules registered, each name to the address of its
    // component, which the dialog host loads when the dialog first opens.
    function registeredDialogs(): var {
        const dialogs = {};
        for (const name of QmlUiPort.dialogNames())
            dialogs[name] = QmlUiPort.dialogUrl(name).toString();
        return dialogs;
    }

    // Closing on the home screen keeps the desk running (orders keep
    // arriving); anywhere else it ends the process.
    onClosing: close => close.accepted = Shell.windowCloseRequested()

    StackView {
        id: stack

        objectName: "rootStack"
        anchors.fill: parent
        initialItem: splashScreen
    }

    Connections {
        target: Shell

        function onScreenReplaced(screen: int) {
            stack.replace(null, window.screenComponent(screen));
        }
        function onScreenReplacedAll(screen: int) {
            stack.clear();
            stack.push(window.screenComponent(screen));
        }
        function onScreenPushed(screen: int) {
            stack.push(window.screenComponent(screen));
        }
        function onScreenPopped() {
            if (stack.depth > 1)
                stack.pop();
        }
    }

    Component {
        id: splashScreen

        SplashScreen {}
    }
    ToastHost {
        objectName: "toastHost"
    }
    DialogHost {
        objectName: "dialogHost"
        dialogs: window.registeredDialogs()
    }
    LoadingOverlay {}

    // The frame goes around the screens that ask for it once a user is signed in.
    Binding {
        target: Kit
        property: "frameEnabled"
        value: Shell.authenticated
    }
    Binding {
        target: Theme
        property: "mode"
        value: Shell.themeMode
    }
    Component.onCompleted: {
        Kit.frameSource = Qt.resolvedUrl("NavbarWidget.qml");
        Shell.initDrawer(width);
    }
}
