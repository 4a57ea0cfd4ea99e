import QtQuick
import QtQuick.Controls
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
    // Every row's label takes the same share, so that the fields of a form start at one x.
    Label {
        text: row.label
        wrapMode: Text.Wrap
        Layout.preferredWidth: Math.round(row.width * 0.45)
        Layout.maximumWidth: Math.round(row.width * 0.45)
    }
    RowLayout {
        id: holder
        objectName: "rowField"
        spacing: 6
        Layout.maximumWidth: row.width * 0.55 - row.spacing
    }
    Item { Layout.fillWidth: true }
}
