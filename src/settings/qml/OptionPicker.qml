import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Components

// A pop-up picker over an option list (its separators left out) that shows and stores `current`.
ComboBox {
    id: picker
    property OptionListModel options
    property string current: ""
    signal picked(string value)

    model: options ? options.choices : null
    textRole: "label"
    valueRole: "value"
    // choiceValues changes with the rows, so the shown entry follows both them and `current`
    // (copied into an array: the linter knows no indexOf on a string list).
    currentIndex: options ? Math.max(0, Array.from(options.choiceValues).indexOf(current)) : -1
    onActivated: index => picked(valueAt(index))
    implicitContentWidthPolicy: ComboBox.WidestText
    // Long device names elide rather than squeeze the row's label.
    Layout.maximumWidth: 340
    Layout.preferredWidth: Math.min(implicitWidth, 340)
    Layout.minimumWidth: 120
    Layout.fillWidth: true
    contentItem: Text {
        // The control's own right padding already leaves room for the indicator.
        leftPadding: 12
        rightPadding: 1
        text: picker.displayText
        font: picker.font
        color: picker.palette.buttonText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
