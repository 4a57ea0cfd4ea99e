#include "hud/RecordingHUD.h"

#include "components/ScreenUnderMouse.h"
#include "core/Logging.h"
#include "core/Trace.h"

#include <QScreen>
#include <QTimer>

RecordingHUD::RecordingHUD(HudWindowFactory factory, QObject *parent)
    : QObject(parent)
    , m_factory(factory ? std::move(factory) : HudWindowFactory(makeHudPanel))
{
    m_frameTimer.setInterval(frameInterval);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, &m_model, &HUDModel::tick);
    // A timer of the HUD's own, not a sleeping coroutine: cancelling or destroying the HUD ends
    // the wait at once and leaves nothing behind.
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        if (!m_hideOrderOutOnly) {
            hide();
            return;
        }
        if (m_panel)
            m_panel->orderOut();
        updateFrameTimer();
    });
}

RecordingHUD::~RecordingHUD()
{
    cancelHideTask();
    if (m_presentTask)
        m_presentTask->cancel();
}

HudWindow *RecordingHUD::panel()
{
    if (!m_panel)
        m_panel = m_factory(&m_model);
    return m_panel.get();
}

void RecordingHUD::cancelHideTask()
{
    m_hideTimer.stop();
}

void RecordingHUD::show(const HUDContent &content, std::optional<std::chrono::milliseconds> hideAfter)
{
    // Messages are the program's own sentences, never a note's text.
    if (content.kind == HUDContent::Kind::Message) {
        qCDebug(lcApp).noquote() << QStringLiteral("HUD : %1").arg(content.text);
        Trace::event("hud.message", {{QStringLiteral("text"), content.text}});
    }
    cancelHideTask();
    HudWindow *window = panel();
    if (!window->isShown()) {
        if (QScreen *screen = screenUnderMouse()) {
            const QRect frame = screen->availableGeometry();
            window->moveTo(QPoint(frame.left() + frame.width() / 2 - panelSize.width() / 2, frame.top()));
        }
    }
    window->orderFront();
    const bool wasPresented = m_model.isPresented();
    m_model.setContent(content);
    if (!wasPresented) {
        // A later turn of the event loop, so the capsule animates in from its hidden pose.
        if (m_presentTask)
            m_presentTask->cancel();
        m_presentTask.emplace();
        QTimer::singleShot(0, this, [this, token = m_presentTask->token()] {
            if (!token.isCancelled()) {
                m_model.setPresented(true);
                updateFrameTimer();
            }
        });
    }
    if (hideAfter)
        startHideTask(*hideAfter, false);
    updateFrameTimer();
}

void RecordingHUD::showRecording(const QDateTime &startedAt, std::function<float()> level)
{
    m_model.setLevel(std::move(level));
    m_model.resetWaveform();
    HUDContent content = HUDContent::recording(startedAt);
    content.text = m_recordingHint;
    show(content, std::nullopt);
}

void RecordingHUD::hide()
{
    cancelHideTask();
    if (m_presentTask)
        m_presentTask->cancel(); // a present still queued must not undo this hide
    m_model.setPresented(false);
    updateFrameTimer();
    startHideTask(orderOutDelay, true);
}

void RecordingHUD::updateFrameTimer()
{
    const bool run =
        m_model.content().kind == HUDContent::Kind::Recording && m_model.isPresented() && m_panel && m_panel->isShown();
    if (run == m_frameTimer.isActive())
        return;
    if (run) {
        m_model.tick(); // the first level without waiting a frame
        m_frameTimer.start();
    } else {
        m_frameTimer.stop();
    }
}

void RecordingHUD::startHideTask(std::chrono::milliseconds delay, bool orderOutOnly)
{
    m_hideOrderOutOnly = orderOutOnly;
    m_hideTimer.start(delay);
}
