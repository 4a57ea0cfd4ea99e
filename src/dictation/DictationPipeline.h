#pragma once

#include "dictation/DictationSession.h"

#include <memory>

class AppState;
class DictationController;
class DictationHudPresenter;
class FormattingService;
class HudPresenting;
class NoteStore;
class NotePipeline;
class TranscriptionService;

// The one route of a dictation, as the desktop application and the command line both build it:
// the speech service, the formatting service, and the pipeline that turns recordings into notes
// of the store with the user's language and formatting settings; with a HUD, the presenter that
// shows the pipeline's progress on it. On the desktop, attach() joins the push-to-talk controller
// to it. Nothing is prepared yet: the caller chooses when the speech model loads.
struct DictationPipeline
{
    std::unique_ptr<TranscriptionService> transcription;
    std::unique_ptr<FormattingService> formatting;
    // Uses the two services above, the store and the state, which must outlive it.
    std::unique_ptr<NotePipeline> pipeline;
    // Null without a HUD (the command line prints the outcome itself).
    std::unique_ptr<DictationHudPresenter> presenter;

    // The store, the state and the HUD must outlive the parts.
    static DictationPipeline build(NoteStore *store, AppState *appState, HudPresenting *hud = nullptr,
                                   LanguagePreferences languages = LanguagePreferences::fromSettings());

    // Each recording of the controller is transcribed while it is made, under its session, and
    // then queued with that session; the controller reads the languages the pipeline reads. The
    // hooks hold the parts weakly: either side may go first.
    void attach(DictationController &controller) const;

    DictationPipeline();
    DictationPipeline(DictationPipeline &&) noexcept;
    DictationPipeline &operator=(DictationPipeline &&) noexcept;
    // In reverse order: the presenter and the pipeline before what they use.
    ~DictationPipeline();

private:
    LanguagePreferences m_languages;
};
