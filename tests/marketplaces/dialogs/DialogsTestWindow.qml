import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Storefront

// The cancellation, dispute and storefront dialogs behind a dialog host, read
// from the dialog registry as the application's window reads it, and the
// storefront banner.
ApplicationWindow {
    width: 1100
    height: 760
    visible: true
    color: Theme.background

    DialogHost {
        objectName: "dialogHost"
        dialogs: {
            const dialogs = {};
            for (const name of QmlUiPort.dialogNames())
                dialogs[name] = Qt.createComponent(QmlUiPort.dialogUrl(name));
            return dialogs;
        }
    }
    ToastHost {}
    LoadingOverlay {}

    StorefrontBanner {
        objectName: "banner"
        x: 20
        y: 20
        width: 760
    }
}
