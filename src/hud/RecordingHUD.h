#pragma once

#include "core/CancellationToken.h"
#include "hud/HUDModel.h"
#include "hud/HudPresenting.h"
#include "hud/HudWindow.h"

#include <QObject>
#include <QSize>
#include <QTimer>

#include <chrono>
#include <memory>

// The one heads-up display: shows a content now, optionally hides it after a delay, and
// orders its window out 0.22 s after the capsule started to fade. Whoever shows last wins.
class RecordingHUD : public QObject, public HudPresenting
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds orderOutDelay{220};
    static constexpr QSize panelSize{480, 80};
    // The recording row's frame: at most 30 levels a second.
    static constexpr std::chrono::milliseconds frameInterval{34};

    // The factory builds the window on first use; by default the real floating panel.
    explicit RecordingHUD(HudWindowFactory factory = {}, QObject *parent = nullptr);
    ~RecordingHUD() override;

    void show(const HUDContent &content, std::optional<std::chrono::milliseconds> hideAfter = std::nullopt) override;
    void showRecording(const QDateTime &startedAt, std::function<float()> level) override;
    void hide() override;
    void setRecordingHint(const QString &hint) override { m_recordingHint = hint; }

    HUDModel *model() { return &m_model; }
    // Whether a window exists yet, and whether it is on screen.
    bool hasWindow() const { return bool(m_panel); }
    bool isWindowShown() const { return m_panel && m_panel->isShown(); }
    // Whether an auto-hide or an order-out is pending.
    bool hasPendingHide() const { return m_hideTimer.isActive(); }
    // Whether the recording row's frame timer runs (only while that row is presented on screen).
    bool isTicking() const { return m_frameTimer.isActive(); }

private:
    QString m_recordingHint;
    HudWindow *panel();
    void cancelHideTask();
    void startHideTask(std::chrono::milliseconds delay, bool orderOutOnly);
    void updateFrameTimer();

    HUDModel m_model;
    // The pending auto-hide (the content fades) or order-out (the window goes).
    QTimer m_hideTimer;
    bool m_hideOrderOutOnly = false;
    std::optional<CancellationSource> m_presentTask;
    HudWindowFactory m_factory;
    std::unique_ptr<HudWindow> m_panel;
    QTimer m_frameTimer;
};

// The real window: a FloatingPanel that never takes focus or clicks, showing HUDView.qml.
std::unique_ptr<HudWindow> makeHudPanel(HUDModel *model);
