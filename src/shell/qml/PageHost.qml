import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Shell

// Shows the current page; pages not built yet show their name.
Item {
    id: host

    objectName: "pageHost"

    // The page's own QML, as its module registered it.
    Loader {
        id: page

        anchors.fill: parent
        active: String(Shell.currentPageComponent) !== ""
        source: Shell.currentPageComponent
    }
    Loader {
        anchors.fill: parent
        active: !page.active
        sourceComponent: placeholder
    }

    Component {
        id: placeholder

        Rectangle {
            radius: Theme.radiusMd
            color: Theme.surface
            border.color: Theme.border

            ColumnLayout {
                anchors.centerIn: parent
                spacing: 8

                Label {
                    objectName: "pageTitle"
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: Shell.currentPageTitle
                    font: Theme.title
                    color: Theme.text
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: "Esta página chega em breve."
                    font: Theme.subHeader
                    color: Theme.mutedText
                }
            }
        }
    }
}
