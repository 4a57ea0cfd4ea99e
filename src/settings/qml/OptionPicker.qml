import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// A pop-up picker over [{value, label, separator}] that shows and stores `current`.
ComboBox {
    id: picker
    property var options: []
    property string current: ""
    signal picked(string value)

    readonly property var choices: options.filter(o => !o.separator)
    model: choices.map(o => o.label)
    currentIndex: Math.max(0, choices.findIndex(o => o.value === current))
    onActivated: index => picked(choices[index].value)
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
