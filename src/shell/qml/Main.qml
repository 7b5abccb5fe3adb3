pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Shell

// The desk's screens, in the window that showed first (its size, title and
// spinner: the boot window); the window takes the theme's background and
// font from here.
FocusScope {
    id: root

    required property ApplicationWindow window

    anchors.fill: parent
    focus: true

    Binding {
        target: root.window
        property: "font"
        value: Theme.subHeader
    }
    Binding {
        target: root.window
        property: "color"
        value: Theme.background
    }
    // The window's colour changes at once; this, over it, fades.
    Rectangle {
        anchors.fill: parent
        color: Theme.background

        Behavior on color {
            ColorAnimation {
                duration: 200
            }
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
    Connections {
        target: root.window

        function onClosing(close) {
            close.accepted = Shell.windowCloseRequested();
        }
    }

    StackView {
        id: stack

        objectName: "rootStack"
        anchors.fill: parent
        initialItem: splashScreen
    }

    Connections {
        target: Shell

        function onScreenReplaced(screen: int) {
            stack.replace(null, root.screenComponent(screen));
        }
        function onScreenReplacedAll(screen: int) {
            stack.clear();
            stack.push(root.screenComponent(screen));
        }
        function onScreenPushed(screen: int) {
            stack.push(root.screenComponent(screen));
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
        dialogs: root.registeredDialogs()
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
        Shell.initDrawer(root.window.width);
    }
}
