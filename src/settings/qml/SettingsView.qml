import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window

// The settings window: General and Dictation tabs, each a grouped form.
ApplicationWindow {
    id: window
    required property var settings
    title: qsTr("Orvanta Settings")
    width: 480
    minimumWidth: 480
    maximumWidth: 480
    // The whole tab when the screen has room for it; otherwise it scrolls.
    height: Math.min(Math.max(560, Screen.desktopAvailableHeight - 100), tabs.implicitHeight + (stack.currentIndex === 0 ? general.implicitHeight : dictation.implicitHeight) + 40)

    onVisibleChanged: if (visible) refreshTab()
    function refreshTab() {
        if (settings.tab === "general")
            settings.general.refresh()
        else
            settings.dictation.refresh()
    }
    Connections {
        target: window.settings
        function onTabChanged() { window.refreshTab() }
    }

    header: TabBar {
        id: tabs
        currentIndex: window.settings.tab === "dictation" ? 1 : 0
        onCurrentIndexChanged: window.settings.tab = currentIndex === 1 ? "dictation" : "general"
        SettingsTab { objectName: "tab-general"; text: qsTr("General") }
        SettingsTab { objectName: "tab-dictation"; text: qsTr("Dictation") }
        background: Rectangle {
            color: palette.window
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Qt.alpha(palette.text, 0.12) }
        }
    }

    component SettingsTab: TabButton {
        id: tab
        font.weight: checked ? Font.DemiBold : Font.Normal
        topPadding: 12
        bottomPadding: 12
        contentItem: Text {
            text: tab.text
            font: tab.font
            color: tab.checked ? palette.highlight : palette.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: tab.hovered && !tab.checked ? Qt.alpha(palette.text, 0.05) : "transparent"
            Rectangle {
                visible: tab.checked
                anchors.bottom: parent.bottom
                width: parent.width; height: 2
                color: palette.highlight
            }
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        StackLayout {
            id: stack
            width: parent.width
            currentIndex: tabs.currentIndex
            GeneralSettings { id: general; settings: window.settings }
            DictationSettings { id: dictation; settings: window.settings }
        }
    }
}
