#pragma once

#include <QPoint>

#include <functional>
#include <memory>

class HUDModel;

// The window the HUD puts on screen, as RecordingHUD drives it. The real one is a
// FloatingPanel showing HUDView.qml; tests swap in a recorder of calls.
class HudWindow
{
public:
    virtual ~HudWindow() = default;
    virtual bool isShown() const = 0;
    virtual void moveTo(QPoint topLeft) = 0;
    // Shows it above other windows without activating anything.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
};

using HudWindowFactory = std::function<std::unique_ptr<HudWindow>(HUDModel *model)>;
