#include "dictation/DictationPipeline.h"

#include "core/Settings.h"
#include "dictation/DictationController.h"
#include "dictation/DictationHudPresenter.h"
#include "dictation/NotePipeline.h"
#include "formatting/FormattingService.h"
#include "speech/TranscriptionService.h"

#include <QPointer>

DictationPipeline::DictationPipeline() = default;
DictationPipeline::DictationPipeline(DictationPipeline &&) noexcept = default;
DictationPipeline &DictationPipeline::operator=(DictationPipeline &&) noexcept = default;

DictationPipeline::~DictationPipeline() = default;

DictationPipeline DictationPipeline::build(NoteStore *store, AppState *appState, HudPresenting *hud,
                                           LanguagePreferences languages)
{
    DictationPipeline parts;
    parts.m_languages = languages;
    parts.transcription = std::make_unique<TranscriptionService>();
    parts.formatting = std::make_unique<FormattingService>();
    parts.pipeline = std::make_unique<NotePipeline>(store, parts.transcription.get(), parts.formatting.get(), appState,
                                                    std::move(languages), [] { return Settings::formattingEnabled(); });
    if (hud)
        parts.presenter = std::make_unique<DictationHudPresenter>(parts.pipeline.get(), hud, appState);
    return parts;
}

void DictationPipeline::attach(DictationController &controller) const
{
    controller.languages = m_languages;
    controller.onRecordingFinished = [pipeline = QPointer<NotePipeline>(pipeline.get())](DictationSession session,
                                                                                         RecordedAudio audio) {
        if (pipeline)
            pipeline->enqueue(std::move(audio), std::move(session));
    };
    const QPointer<TranscriptionService> service(transcription.get());
    controller.live.started = [service](const DictationSession &session) {
        if (service)
            service->beginLiveRecording(session.id(), session.languages());
    };
    controller.live.samples = [service](const DictationSession &session, std::vector<float> samples) {
        if (service)
            service->feedLiveRecording(session.id(), std::move(samples));
    };
    controller.live.ended = [service](const DictationSession &session, bool kept) {
        if (service)
            service->endLiveRecording(session.id(), kept);
    };
}
