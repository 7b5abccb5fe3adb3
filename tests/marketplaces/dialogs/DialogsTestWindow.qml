import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Connections
import Quintova.Storefront

// The cancellation, dispute and storefront dialogs behind a dialog host, as the
// application registers them, and the storefront banner.
ApplicationWindow {
    width: 1100
    height: 760
    visible: true
    color: Theme.background

    DialogHost {
        objectName: "dialogHost"
        dialogs: ({
                "ifoodCancellationReason": ifoodReason,
                "CancellationReasonDeliverymuch": typedReason,
                "ifoodAcceptCancellationReason": acceptReason,
                "ifoodRejectCancellationReason": rejectReason,
                "ifoodCancellationAlternative": alternative,
                "ifoodDispute": dispute,
                "storefrontCancel": storefrontCancel
            })
    }
    ToastHost {}
    LoadingOverlay {}

    StorefrontBanner {
        objectName: "banner"
        x: 20
        y: 20
        width: 760
    }

    Component {
        id: ifoodReason

        CancellationReasonIfood {}
    }
    Component {
        id: typedReason

        CancellationReasonDeliverymuch {}
    }
    Component {
        id: acceptReason

        AcceptCancellationReasonIfood {}
    }
    Component {
        id: rejectReason

        RejectCancellationReasonIfood {}
    }
    Component {
        id: alternative

        CancellationAlternativeIfood {}
    }
    Component {
        id: dispute

        DisputeDialog {}
    }
    Component {
        id: storefrontCancel

        CancelStorefrontOrderDialog {}
    }
}
