import QtQuick
import QtQuick.Window

// A system symbol ("mic", "magnifyingglass", …) in one colour, size in points.
Image {
    id: root
    property string name
    property color color: Theme.secondaryText
    property real size: 16

    width: size
    height: size
    sourceSize.width: Math.ceil(size * Screen.devicePixelRatio)
    sourceSize.height: Math.ceil(size * Screen.devicePixelRatio)
    source: name.length > 0 ? Theme.symbol(name, color) : ""
    fillMode: Image.PreserveAspectFit
    smooth: true
    asynchronous: false
    cache: true
}
