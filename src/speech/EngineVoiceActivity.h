#pragma once

#include "speech/SpeechWindows.h"
#include "speech/Transcribing.h"
#include "speech/VoiceActivity.h"

#include <memory>
#include <optional>
#include <vector>

// The voice-activity model as the speech engine uses it, on its thread only: loaded on first use
// (VoiceActivity::modelPath()), as two instances, one for whole recordings and one whose state
// carries over between the pieces of the recording being made; and the voice windows of the last
// session, so that detection and transcription of one recording run it once.
class EngineVoiceActivity
{
public:
    // Loads the model the first time; false when it is missing (the energy test stands in).
    bool available();
    // The instance for the recording being made; null when unavailable.
    VoiceActivity *live();

    // The windows voice-activity detection gives these samples (none: nothing said), or an
    // empty optional without the model or when it fails. Kept under the session's id: a later
    // call for that session is answered from them; session 0 is never kept.
    std::optional<std::vector<SampleSpan>> windowsOf(const std::vector<float> &samples, SessionId session);
    // For tests: how many times the model heard a whole recording.
    int runs() const { return m_runs; }

    // The log line of a recording's windows: how many, how long, how many decoded while it was made.
    static void logWindows(const std::vector<SampleSpan> &windows, size_t total, int decodedLive);

private:
    std::unique_ptr<VoiceActivity> m_whole;
    std::unique_ptr<VoiceActivity> m_live;
    bool m_tried = false;
    SessionId m_windowsFor = 0; // the session m_windows were found for
    std::vector<SampleSpan> m_windows;
    int m_runs = 0;
};
