import QtQuick
import QtQuick.Controls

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
}
