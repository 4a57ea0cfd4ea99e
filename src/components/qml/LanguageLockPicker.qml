pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQml.Models
import Orvanta.Components

// "Dictate in [Automatic ▾]": locks dictation to one of the spoken languages. Reads and writes
// "dictationLanguageLock"; "Add a language…" opens the Dictation tab of the settings.
RowLayout {
    id: root
    property alias spoken: lock.spoken
    signal openSettingsRequested()
    spacing: 6

    LanguageLockModel {
        id: lock
        spoken: SettingsStore.spokenLanguages
        onOpenSettingsRequested: root.openSettingsRequested()
    }

    Text {
        // The button says it, with the choice.
        Accessible.ignored: true
        text: qsTr("Dictate in")
        color: Theme.secondaryText
        font.pixelSize: Theme.fontSize(13)
    }

    AbstractButton {
        id: menuButton
        objectName: "languageLockButton"
        text: qsTr("Dictate in")
        Accessible.role: Accessible.ButtonMenu
        Accessible.description: lock.title
        implicitWidth: implicitContentWidth + 16
        implicitHeight: 24
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Your dictation languages. Change them in Settings > Dictation.")
        onClicked: { lock.refresh(); menu.open() }

        background: Rectangle {
            radius: 6
            color: menuButton.hovered || menu.visible ? Theme.tertiaryFill : "transparent"
            border.width: menuButton.visualFocus ? 2 : 0
            border.color: Theme.accent
        }
        contentItem: Row {
            spacing: 4
            leftPadding: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: lock.title
                font.pixelSize: Theme.fontSize(13)
                font.weight: Font.Medium
                color: Theme.primaryText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "\u25be"
                font.pixelSize: Theme.fontSize(10)
                color: Theme.secondaryText
            }
        }

        Menu {
            id: menu
            y: menuButton.height
            Instantiator {
                model: lock.options
                delegate: MenuItem {
                    required property string value
                    required property string label
                    text: label
                    checkable: true
                    checked: value === lock.effectiveChoice
                    onTriggered: lock.effectiveChoice = value
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
            MenuSeparator {}
            MenuItem {
                text: qsTr("Add a language…")
                onTriggered: lock.addLanguage()
            }
        }
    }
}
