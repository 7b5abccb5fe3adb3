pragma ComponentBehavior: Bound
import QtQuick
import Quintova.Kit

// Opens the dialogs that logic asks for through the UI port and answers with what they
// close with. Built in: "confirm", "requestChoice" and "alert"; other names are looked up
// in `dialogs` (a name to a Component whose root has `signal finished(var answer)` and
// takes the request's arguments as properties, or to the address of its QML file, which
// is loaded the first time that dialog opens). An unknown name is dismissed.
Item {
    id: host

    property var dialogs: ({})
    readonly property int openCount: active.length
    property list<QtObject> active
    // The components loaded from the addresses in `dialogs`, by name.
    property var loaded: ({})

    function given(value: var, fallback: var): var {
        return value === undefined || value === null ? fallback : value;
    }

    function load(name: string, address: var): var {
        let component = given(host.loaded[name], null);
        if (component === null) {
            component = Qt.createComponent(address);
            host.loaded[name] = component;
        }
        return component;
    }

    function componentFor(name: string): var {
        const entry = given(host.dialogs[name], null);
        return typeof entry === "string" ? host.load(name, entry) : entry;
    }

    // Dismisses the newest open dialog.
    function closeTop() {
        if (host.active.length > 0)
            host.active[host.active.length - 1].close();
    }

    function open(requestId: int, name: string, args: var) {
        let component = null;
        let properties = args;
        if (name === "confirm") {
            component = host.load(name, Qt.resolvedUrl("ConfirmDialog.qml"));
            properties = {
                title: given(args.title, ""),
                message: given(args.message, ""),
                confirmLabel: given(args.confirmLabel, ""),
                destructive: given(args.destructive, false)
            };
        } else if (name === "requestChoice") {
            component = host.load(name, Qt.resolvedUrl("RequestChoiceDialog.qml"));
            properties = {
                title: given(args.title, ""),
                message: given(args.message, ""),
                confirmLabel: given(args.confirmLabel, "")
            };
        } else if (name === "alert") {
            component = host.load(name, Qt.resolvedUrl("AlertDialog.qml"));
            properties = Object.assign({ title: "" }, args);
        } else {
            component = host.componentFor(name);
        }
        if (component === null) {
            QmlUiPort.answerDialog(requestId, undefined);
            return;
        }
        const dialog = component.createObject(host, properties);
        if (dialog === null) {
            QmlUiPort.answerDialog(requestId, undefined);
            return;
        }
        host.active.push(dialog);
        dialog.finished.connect(answer => {
            QmlUiPort.answerDialog(requestId, answer);
            host.active = Array.from(host.active).filter(d => d !== dialog);
            dialog.destroy(500);
        });
        dialog.open();
    }

    Connections {
        target: QmlUiPort

        function onDialogRequested(requestId: int, name: string, args: var) {
            host.open(requestId, name, args);
        }

        function onDialogsDismissed() {
            const open = Array.from(host.active);
            for (const dialog of open)
                dialog.close();
        }
    }
}
