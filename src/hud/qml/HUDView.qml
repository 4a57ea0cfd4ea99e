import QtQuick
import QtQuick.Controls.Basic
import Orvanta.Components
import Orvanta.Hud

// The heads-up capsule: one row for the current content, drawn at the top centre of its
// 480 × 80 panel. Poses, springs and the 30-per-second recording row follow the HUD model.
Item {
    id: root
    required property HUDModel hud
    width: 480
    height: 80
    // Announced by screen readers as it changes: "Recording", "Transcribing…", "Fennik saved: …".
    Accessible.role: Accessible.AlertMessage
    Accessible.name: hud.spokenText

    readonly property real maxRowWidth: width - 32

    // 0: hidden pose, 1: presented pose.
    property real pose: 0
    Connections {
        target: root.hud
        function onIsPresentedChanged() {
            if (root.hud.isPresented) {
                // From wherever a hide left the pose.
                const from = root.pose
                hideAnim.stop()
                appear.value = from
                root.pose = from
                appear.target = 1
            } else {
                hideAnim.from = root.pose
                hideAnim.restart()
                // The curve rests at the hidden pose, so the next present springs up again.
                appear.target = 0
                appear.snap()
            }
        }
    }
    SpringCurve {
        id: appear
        response: 0.4
        dampingFraction: 0.7
        target: 0
        onValueChanged: if (!hideAnim.running) root.pose = value
    }
    NumberAnimation {
        id: hideAnim
        target: root
        property: "pose"
        to: 0
        duration: 200
        easing.type: Easing.InQuad
        onStopped: appear.snap()
    }

    // The capsule's width follows its row with the content-change spring.
    SpringCurve {
        id: widthSpring
        response: 0.35
        dampingFraction: 0.8
        target: Math.min(root.width, row.naturalWidth + 32)
        Component.onCompleted: snap()
    }

    Item {
        id: capsule
        objectName: "capsule"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: Math.min(root.width, root.pose > 0.001 && widthSpring.value > 0 ? widthSpring.value : row.naturalWidth + 32)
        height: Math.max(42, row.height + 20)
        opacity: Math.max(0, Math.min(1, root.pose))
        transform: [
            Scale {
                origin.x: capsule.width / 2
                origin.y: 0
                xScale: 0.5 + 0.5 * root.pose
                yScale: 0.5 + 0.5 * root.pose
            },
            Translate { y: -16 * (1 - root.pose) }
        ]

        GlassBackground {
            anchors.fill: parent
            // A capsule on one line; a message on several lines keeps round corners.
            radius: Math.min(height / 2, 21)
        }

        // While the capsule springs to a wider row, the row is cut at its edge, never drawn
        // outside it.
        Item {
            id: row
            objectName: "capsuleRow"
            readonly property real naturalWidth: current.item ? current.width : 0
            anchors.centerIn: parent
            width: Math.min(naturalWidth, capsule.width - 32)
            height: current.item ? current.height : 0
            clip: width < naturalWidth
            Loader {
                id: current
                sourceComponent: {
                    switch (root.hud.kind) {
                    case HudRow.Recording: return recordingRow
                    case HudRow.Saved: return savedRow
                    case HudRow.Message: return messageRow
                    default: return progressRow
                    }
                }
            }
        }
    }

    // The rows below are unbound components: this Qt's Loader cannot create bound ones
    // (ComponentBehavior: Bound), so qmllint cannot tell their ids of this file apart.
    // qmllint disable unqualified
    Component {
        id: recordingRow
        Row {
            spacing: 12
            // One item for the 30 bars; the HUD's frame timer pushes a level at most 30 times
            // a second, only while this row is on screen.
            WaveformBars {
                objectName: "waveform"
                anchors.verticalCenter: parent.verticalCenter
                model: root.hud
                color: Theme.red
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.hud.elapsedText
                font.pixelSize: Theme.fontSize(13)
                font.weight: Font.Medium
                color: Theme.primaryText
                // Same width for every digit so the row does not jitter.
                width: Math.max(implicitWidth, metrics.width)
                TextMetrics { id: metrics; font.pixelSize: Theme.fontSize(13); font.weight: Font.Medium; text: "00:00" }
            }
            Text {
                objectName: "recordingHint"
                anchors.verticalCenter: parent.verticalCenter
                // The last seconds before the limit are counted down; otherwise a recording
                // started by a command says how to stop it instead of Escape.
                readonly property bool counting: root.hud.countdownText.length > 0
                text: counting ? root.hud.countdownText
                               : root.hud.text.length > 0 ? root.hud.text : qsTr("esc to cancel")
                font.pixelSize: Theme.fontSize(counting ? 13 : 11)
                font.weight: counting ? Font.DemiBold : Font.Normal
                color: counting ? Theme.red : Theme.secondaryText
            }
        }
    }

    Component {
        id: progressRow
        Row {
            spacing: 10
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                // Nothing animates once the capsule is gone.
                running: root.hud.isPresented
                implicitWidth: 16
                implicitHeight: 16
                padding: 0
            }
            Text {
                id: progressText
                objectName: "progressText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.hud.text
                width: Math.min(implicitWidth, root.maxRowWidth - 26)
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: Theme.fontSize(13)
                font.weight: Font.Medium
                color: Theme.primaryText
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: progressText; property: "opacity"; to: 0; duration: 90 }
                        PropertyAction {}
                        NumberAnimation { target: progressText; property: "opacity"; to: 1; duration: 120 }
                    }
                }
            }
        }
    }

    Component {
        id: savedRow
        Row {
            spacing: 8
            SymbolIcon {
                id: check
                anchors.verticalCenter: parent.verticalCenter
                name: "checkmark.circle.fill"
                color: Theme.green
                size: 16
                Connections {
                    target: root.hud
                    function onSavedBounceChanged() { bounce.restart() }
                }
                SequentialAnimation {
                    id: bounce
                    NumberAnimation { target: check; property: "scale"; to: 1.3; duration: 120; easing.type: Easing.OutQuad }
                    NumberAnimation { target: check; property: "scale"; to: 1.0; duration: 260; easing.type: Easing.OutBack }
                }
            }
            Text {
                id: savedLabel
                objectName: "savedLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: root.hud.savedText
                font.pixelSize: Theme.fontSize(13)
                font.weight: Font.Medium
                color: Theme.primaryText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "\u201c" + root.hud.text + "\u201d"
                width: Math.min(implicitWidth, 260, root.maxRowWidth - 24 - savedLabel.width)
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.fontSize(13)
                font.weight: Font.Medium
                color: Theme.secondaryText
            }
        }
    }

    Component {
        id: messageRow
        Row {
            spacing: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: root.hud.symbol
                color: Theme.secondaryText
                size: 16
            }
            Text {
                objectName: "messageText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.hud.text
                width: Math.min(implicitWidth, root.maxRowWidth - 24)
                // A long message (a missing model, a failure) wraps inside the capsule.
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font.pixelSize: Theme.fontSize(13)
                font.weight: Font.Medium
                color: Theme.primaryText
            }
        }
    }
}
