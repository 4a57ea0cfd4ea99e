import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The settings window: General and Dictation tabs, each a grouped form.
ApplicationWindow {
    id: window
    required property var settings
    title: qsTr("Orvanta Settings")
    width: 480
    minimumWidth: 480
    maximumWidth: 480
    height: Math.min(760, tabs.implicitHeight + (stack.currentIndex === 0 ? general.implicitHeight : dictation.implicitHeight) + 40)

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
        TabButton { objectName: "tab-general"; text: qsTr("General") }
        TabButton { objectName: "tab-dictation"; text: qsTr("Dictation") }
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
