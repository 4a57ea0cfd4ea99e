#include "dictation/DictationHudPresenter.h"

#include "core/AppState.h"
#include "hud/HudPresenting.h"

DictationHudPresenter::DictationHudPresenter(NotePipeline *pipeline, HudPresenting *hud, const AppState *appState,
                                             QObject *parent)
    : QObject(parent)
    , m_hud(hud)
    , m_appState(appState)
{
    connect(pipeline, &NotePipeline::jobQueued, this, &DictationHudPresenter::showProgress);
    connect(pipeline, &NotePipeline::formattingStarted, this, [this] {
        if (!m_appState->isRecording())
            m_hud->show(HUDContent::progress(tr("Formatting…")));
    });
    connect(pipeline, &NotePipeline::jobFinished, this,
            [this](QUuid, NotePipeline::JobOutcome outcome, const QString &message, int waiting, bool cutAtLimit) {
                showFinished(outcome, message, waiting, cutAtLimit);
            });
}

void DictationHudPresenter::showProgress(int waiting)
{
    if (m_appState->isRecording())
        return;
    const QString text = waiting < 2 ? tr("Transcribing…") : tr("Transcribing %n fenniks…", nullptr, waiting);
    m_hud->show(HUDContent::progress(text));
}

void DictationHudPresenter::showFinished(NotePipeline::JobOutcome outcome, const QString &message, int waiting,
                                         bool cutAtLimit)
{
    if (m_appState->isRecording() || outcome == NotePipeline::JobOutcome::Lost)
        return;
    // The outcome of one job does not hide that others are still on their way.
    if (waiting > 0) {
        showProgress(waiting);
        return;
    }
    const QString warning = QStringLiteral("exclamationmark.triangle");
    switch (outcome) {
    case NotePipeline::JobOutcome::Saved:
        m_hud->show(HUDContent::saved(message, cutAtLimit), savedTime);
        return;
    case NotePipeline::JobOutcome::NoSpeech:
        m_hud->show(HUDContent::message(QStringLiteral("waveform.slash"), message), noSpeechTime);
        return;
    case NotePipeline::JobOutcome::Failed:
        m_hud->show(HUDContent::message(warning, message), failureTime);
        return;
    case NotePipeline::JobOutcome::NotSaved:
        m_hud->show(HUDContent::message(warning, tr("The fennik could not be saved: %1").arg(message)), failureTime);
        return;
    case NotePipeline::JobOutcome::Lost:
        return;
    }
}
