pragma ComponentBehavior: Bound
import QtQuick
import Quintova.Kit

// A money field typed as on a cash register: digits enter from the right ("R$ 12,34"
// after 1, 2, 3, 4). `cents` reads the shown text (undefined when empty).
CustomTextFieldWidget {
    id: money

    // The amount shown at first; undefined leaves the field empty.
    property var initialCents: undefined
    property bool required: false
    readonly property var cents: Formats.parseMoney(text)

    objectName: "moneyField"
    hint: "R$ 0,00"
    inputMethodHints: Qt.ImhDigitsOnly
    formatter: (edited, previous) => Formats.moneyEdit(previous, edited)
    check: shown => Validators.money(shown, money.required)
    text: initialCents === undefined || initialCents === null ? "" : Formats.moneyText(initialCents)
}
