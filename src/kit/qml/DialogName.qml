import QtQuick
import QtQuick.Templates as T

// Names a pop-up for screen readers, which announce a dialog by its name when it opens.
// Qt Quick shows a Popup to them as a dialog but takes no Accessible on it (it is not an
// Item); the item that stands for it is a Page, and a Page's title is its name.
Binding {
    required property T.Popup popup
    property string name

    target: popup.contentItem ? popup.contentItem.parent : null
    property: "title"
    value: name
}
