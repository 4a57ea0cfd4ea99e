#pragma once

#include "speech/LanguageDetector.h"
#include "speech/SpeechWindows.h"
#include "speech/Transcribing.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

class EngineModel;
class EngineVoiceActivity;

// Set on the caller's thread, read by the engine's between the steps of a decoding: what the
// queue has not reached yet but should stop the work under way.
struct LiveInterrupts
{
    std::atomic<SessionId> cancelled{0}; // the last live session cancelled (Escape): all its work stops
    std::atomic<SessionId> ended{0};     // the last live session ended: a guess that its end can do without stops
};

struct RawTranscript
{
    QString text;
    QString languageCode;
};

// Recordings transcribed while they are made, on the engine's thread: each one's windows are
// cut as its samples arrive and each closed window is decoded at once; at a pause the open
// window is decoded as if the recording ended there (a guess), so that at the release little
// or nothing is left. The transcription that follows under the same session id takes the texts;
// the windows and texts are those of the finished recording transcribed afterwards.
class LiveSessions
{
public:
    struct WindowText
    {
        QString language;
        std::optional<LanguageDetection> detection;
        QString text;
    };

    struct Session
    {
        SessionId id = 0;
        LanguageChoice choice;
        std::vector<float> samples;
        size_t frames = 0; // frames whose probabilities are known
        SpeechCutter cutter;
        std::vector<SampleSpan> windows;
        QStringList texts;
        QString language;                                       // once the first window was decoded
        std::optional<LanguageDetection> detection;             // when it was detected
        std::optional<std::pair<SampleSpan, WindowText>> guess; // the open window, decoded at a pause
        int decodedLive = 0;                                    // windows decoded before the recording ended
        bool ended = false;
        bool failed = false; // the recording is transcribed again after its end
    };

    // interrupts: set on the caller's thread, read between the steps of a decoding; abort: the
    // engine shutting down; feedsQueued: pieces posted and not yet fed.
    LiveSessions(EngineModel &model, EngineVoiceActivity &voice, LanguageDetector &detector,
                 const LiveInterrupts &interrupts, const std::atomic<bool> &abort, std::atomic<int> &feedsQueued);

    // Without the voice-activity model nothing is started, and the rest does nothing.
    void start(SessionId id, const LanguageChoice &choice);
    void feed(SessionId id, const std::vector<float> &more);
    void end(SessionId id);
    void cancel(SessionId id);
    // Every session's windows came from a model replaced since: transcribed again after its end.
    void failAll();

    // The session ended under that id whose work stands for the recording: it heard as many
    // samples as the recording has (a recording cut otherwise is transcribed on its own).
    const Session *ended(SessionId id, const std::vector<float> &samples) const;
    // The text of a recording transcribed while it was made, in the language asked for; used
    // once (the session is forgotten), and in another language it is transcribed again.
    std::optional<RawTranscript> transcript(SessionId id, const std::vector<float> &samples, const QString &language);

    // The live session whose window is being decoded was cancelled (Escape), or has ended and
    // can do without that decoding: it stops at its next step.
    bool aborted() const;

private:
    Session *feeding(SessionId id);
    void hear(Session &s, size_t count);
    std::optional<WindowText> decodeFor(const Session &s, SampleSpan w, bool spare = false, bool guess = false);
    std::optional<WindowText> decodeForSession(const Session &s, SampleSpan w);
    void decodeLive(Session &s, SampleSpan w);
    void keep(Session &s, SampleSpan w, WindowText t, bool decodedLive);
    void guessLastWindow(Session &s);

    EngineModel &m_model;
    EngineVoiceActivity &m_voice;
    LanguageDetector &m_detector;
    const LiveInterrupts &m_interrupts;
    const std::atomic<bool> &m_abort;
    std::atomic<int> &m_feedsQueued;
    std::deque<Session> m_live;  // the last one may still be fed
    SessionId m_decodingFor = 0; // the live session whose window is being decoded
    bool m_spare = false;        // that decoding is one the session's end can do without
};
