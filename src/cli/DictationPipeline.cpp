#include "cli/DictationPipeline.h"

#include "core/Settings.h"
#include "formatting/FormattingService.h"
#include "notes/DictationHudPresenter.h"
#include "notes/NotePipeline.h"
#include "speech/TranscriptionService.h"

// Defined here, where the pointed-to classes are complete, because unique_ptr needs that to delete
// them.
DictationPipeline::DictationPipeline() = default;
DictationPipeline::DictationPipeline(DictationPipeline &&) noexcept = default;
DictationPipeline &DictationPipeline::operator=(DictationPipeline &&) noexcept = default;

DictationPipeline::~DictationPipeline() = default;

DictationPipeline DictationPipeline::build(NoteStore *store, AppState *appState, HudPresenting *hud)
{
    DictationPipeline parts;
    parts.transcription = std::make_unique<TranscriptionService>();
    parts.formatting = std::make_unique<FormattingService>();
    parts.pipeline = std::make_unique<NotePipeline>(store, parts.transcription.get(), parts.formatting.get(), appState,
                                                    LanguagePreferences::fromSettings(),
                                                    [] { return Settings::formattingEnabled(); });
    if (hud)
        parts.presenter = std::make_unique<DictationHudPresenter>(parts.pipeline.get(), hud, appState);
    return parts;
}
