import QtQuick

// A value that follows its target along a damped spring given by its response (the period
// of the undamped spring, seconds) and damping fraction, as the toolkit's springs are given.
Item {
    id: root
    property real target: 0
    property real response: 0.35
    property real dampingFraction: 0.8
    property real value: target

    property real _from: target
    property real _to: target
    property real _t: 1
    visible: false

    function _curve(t) {
        const w = 2 * Math.PI / response
        const z = Math.min(dampingFraction, 0.999)
        const wd = w * Math.sqrt(1 - z * z)
        const s = t * settle.duration / 1000
        return 1 - Math.exp(-z * w * s) * (Math.cos(wd * s) + (z * w / wd) * Math.sin(wd * s))
    }
    // Jumps to the target with no animation.
    function snap() { settle.stop(); _from = target; _to = target; _t = 1; value = target }

    on_TChanged: value = _from + (_to - _from) * _curve(_t)
    onTargetChanged: {
        _from = value
        _to = target
        _t = 0
        settle.restart()
    }
    NumberAnimation {
        id: settle
        target: root
        property: "_t"
        from: 0
        to: 1
        // Long enough for the oscillation to die below a pixel.
        duration: Math.round(1000 * Math.min(2.0, 5.0 / (Math.max(root.dampingFraction, 0.2) * 2 * Math.PI / root.response)))
        // The closed form stops a hair off the target; land on it exactly.
        onFinished: root.value = root._to
    }
}
