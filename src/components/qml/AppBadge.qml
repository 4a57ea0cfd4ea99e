import QtQuick

// The application's mark: a warm diagonal gradient tile with the sparkles in white.
Item {
    id: root
    property real size: 26

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Canvas {
        anchors.fill: parent
        renderStrategy: Canvas.Cooperative
        onPaint: {
            const ctx = getContext("2d")
            const s = width
            const r = 0.3 * s
            ctx.reset()
            const g = ctx.createLinearGradient(0, 0, s, s)
            g.addColorStop(0, Qt.rgba(1, 0.7, 0.25, 1))
            g.addColorStop(1, Qt.rgba(1, 0.22, 0.37, 1))
            ctx.fillStyle = g
            ctx.beginPath()
            ctx.roundedRect(0, 0, s, s, r, r)
            ctx.fill()
        }
        onWidthChanged: requestPaint()
    }

    SymbolIcon {
        anchors.centerIn: parent
        name: "sparkles"
        color: "#ffffff"
        size: root.size * 0.6
    }
}
