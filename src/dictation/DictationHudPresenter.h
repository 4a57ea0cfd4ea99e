#pragma once

#include "dictation/NotePipeline.h"

#include <QObject>
#include <QPointer>

#include <chrono>

class AppState;
class HudPresenting;

// Shows what the pipeline reports on the heads-up display: progress while recordings wait, then
// the saved title or what went wrong. A running recording owns the HUD: nothing is shown then.
class DictationHudPresenter : public QObject
{
    Q_OBJECT

public:
    static constexpr auto savedTime = std::chrono::milliseconds(1800);
    static constexpr auto noSpeechTime = std::chrono::milliseconds(1500);
    static constexpr auto failureTime = std::chrono::milliseconds(4000);

    // Follows the pipeline; hud and appState must outlive the presenter.
    DictationHudPresenter(NotePipeline *pipeline, HudPresenting *hud, const AppState *appState,
                          QObject *parent = nullptr);

private:
    void showProgress(int waiting);
    void showFinished(NotePipeline::JobOutcome outcome, const QString &message, int waiting, bool cutAtLimit);

    HudPresenting *m_hud;
    const AppState *m_appState;
};
