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
    // Every row's label has one width, so that the fields of a form start at one x; a longer
    // label wraps.
    Label {
        text: row.label
        wrapMode: Text.Wrap
        Layout.preferredWidth: 190
        Layout.maximumWidth: 190
    }
    RowLayout {
        id: holder
        objectName: "rowField"
        spacing: 6
    }
    Item { Layout.fillWidth: true }
}
