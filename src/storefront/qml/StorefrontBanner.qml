pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Storefront

// Above the orders: whether the storefront takes orders, with the one action that fits;
// while the store still has activation steps, what is missing, leading to where it is
// fixed. Nothing without a known status.
Rectangle {
    id: banner

    readonly property StorefrontBannerState state_: StorefrontBannerState {}
    readonly property color statusColor: state_.open ? Theme.success : Theme.danger

    objectName: "storefrontBanner"
    visible: state_.shown
    implicitHeight: visible ? Math.max(56, (state_.setup ? setup.implicitHeight : status.implicitHeight) + 20) : 0
    radius: Theme.radiusMd
    color: Theme.surface
    border.width: 1
    border.color: state_.setup ? Theme.amber : Theme.border

    component Icon: Item {
        id: icon

        property string asset
        property color tint

        implicitWidth: 22
        implicitHeight: 22

        Image {
            anchors.fill: parent
            source: Kit.tintedAssetUrl("assets/images/icons/" + icon.asset, icon.tint)
            sourceSize.width: 44
            sourceSize.height: 44
        }
    }

    // The setup notice: the whole row leads to the catalog or the store settings.
    MouseArea {
        objectName: "storefrontSetup"
        anchors.fill: parent
        visible: banner.state_.setup
        cursorShape: Qt.PointingHandCursor
        onClicked: banner.state_.openSetup()
    }
    RowLayout {
        id: setup

        visible: banner.state_.setup
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        Icon {
            asset: "store.png"
            tint: Theme.amber
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "storefrontSetupText"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: banner.state_.setupText
                font: Theme.subtitle
                color: Theme.amber
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "storefrontNextStep"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text.length > 0
                text: banner.state_.nextStepText
                font: Theme.caption
                color: Theme.mutedText
                wrapMode: Text.Wrap
            }
        }
        Icon {
            asset: "chevron-right.png"
            tint: Theme.amber
        }
    }

    RowLayout {
        id: status

        visible: !banner.state_.setup
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 10

        Rectangle {
            objectName: "storefrontDot"
            implicitWidth: 10
            implicitHeight: 10
            radius: 5
            color: banner.statusColor
        }
        Text {
            objectName: "storefrontTitle"
            textFormat: Text.PlainText
            text: banner.state_.title
            font: Theme.subtitle
            color: banner.statusColor
        }
        Text {
            objectName: "storefrontDetail"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: banner.state_.detail
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
        Item {
            Layout.fillWidth: true
            visible: banner.state_.detail.length === 0
        }
        CustomButtonWidget {
            objectName: "storefrontAction"
            visible: text.length > 0
            implicitHeight: 36
            text: banner.state_.actionLabel
            outlined: true
            callback: banner.state_.busy ? null : () => banner.state_.press()
        }
    }
}
