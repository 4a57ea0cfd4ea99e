import QtQuick

// The translucent rounded surface that stands in for the glass material.
Rectangle {
    color: Theme.glass
    border.color: Theme.glassEdge
    border.width: 1
    antialiasing: true
}
