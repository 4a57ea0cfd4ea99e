pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import Orvanta.Components
import Orvanta.Settings

// The settings window: General and Dictation tabs, each a grouped form.
ApplicationWindow {
    id: window
    required property SettingsWindow settings
    title: qsTr("Orvanta Settings")
    width: 480
    minimumWidth: 480
    maximumWidth: 480
    // One height for every tab, within a small laptop's screen (768 pixels less its panels); a
    // tab longer than that scrolls. Fixed rather than the taller tab's: a hidden tab is not laid
    // out, so its height is not known before it is shown.
    height: Math.min(680, Screen.desktopAvailableHeight - 40)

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
            color: tab.checked ? Theme.accent : palette.text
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

    // Tab moves the focus through the form; the form scrolls to keep it in view.
    onActiveFocusItemChanged: {
        let item = activeFocusItem
        for (let p = item; p; p = p.parent) {
            if (p === stack) {
                const flick = scroll
                const y = item.mapToItem(stack, 0, 0).y
                if (y < flick.contentY)
                    flick.contentY = Math.max(0, y - 12)
                else if (y + item.height > flick.contentY + flick.height)
                    flick.contentY = Math.min(flick.contentHeight - flick.height, y + item.height - flick.height + 12)
                return
            }
        }
    }

    // A plain Flickable rather than a ScrollView: a ScrollView is a focus scope that keeps Tab
    // from reaching the form's controls.
    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: (stack.currentIndex === 0 ? general : dictation).implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: scroll.contentHeight > scroll.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
        StackLayout {
            id: stack
            width: scroll.width
            currentIndex: tabs.currentIndex
            GeneralSettings { id: general; settings: window.settings }
            DictationSettings { id: dictation; settings: window.settings }
        }
    }
}
