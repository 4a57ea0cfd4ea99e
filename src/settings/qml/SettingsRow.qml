import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// A form row: the label on the left, the control on the right.
RowLayout {
    id: row
    property string label: ""
    // The label as a screen reader names the row's control (without the trailing colon).
    readonly property string spokenLabel: label.replace(/\s*:\s*$/, "")
    default property alias control: holder.data
    Layout.fillWidth: true
    spacing: 12
    Label {
        text: row.label
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.minimumWidth: Math.min(implicitWidth, 150)
    }
    RowLayout {
        id: holder
        spacing: 6
    }
}
