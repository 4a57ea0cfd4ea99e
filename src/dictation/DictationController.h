#pragma once

#include "capture/AudioRecording.h"
#include "capture/MicrophoneAccess.h"
#include "capture/RecordedAudio.h"
#include "core/AudioFormat.h"
#include "dictation/DictationSession.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppState;
class GlobalShortcuts;
class HudPresenting;

// Turns the held "dictation" shortcut into recordings: records while it is held, checks the
// length on release and hands the recording on; Escape cancels; two minutes at most. The
// shortcut service reports one key-down per hold. Each recording is a DictationSession, started
// with the language preferences as they are when it starts.
class DictationController : public QObject
{
    Q_OBJECT

public:
    static constexpr double maximumRecordingSeconds = AudioFormat::maximumSeconds;
    static constexpr double minimumRecordingSeconds = 0.5;
    static constexpr auto startFailedMessageTime = std::chrono::milliseconds(3000);
    static constexpr auto microphoneAllowedMessageTime = std::chrono::milliseconds(3000);
    static constexpr auto microphoneOffMessageTime = std::chrono::milliseconds(4000);
    static constexpr auto tooShortMessageTime = std::chrono::milliseconds(1500);
    static constexpr auto cancelledMessageTime = std::chrono::milliseconds(1500);

    // Registers the "dictation" handlers. Without a recorder, the microphone recorder is used.
    DictationController(AppState &appState, HudPresenting &hud, GlobalShortcuts &shortcuts, MicrophoneAccess &access,
                        std::unique_ptr<AudioRecording> recorder = nullptr, QObject *parent = nullptr);
    ~DictationController() override;

    // Where a finished recording goes, with the session it was recorded in; set once (DictationPipeline).
    std::function<void(DictationSession, RecordedAudio)> onRecordingFinished;

    // For work on a recording while it is made (set once, DictationPipeline): started when it
    // begins, samples with what it captured since the last call (every liveInterval, and its tail
    // when it stops), ended when it stops: kept when it goes on to onRecordingFinished right
    // after, else dropped (cancelled, too short). Each is given the recording's session.
    struct LiveHooks
    {
        std::function<void(const DictationSession &)> started;
        std::function<void(const DictationSession &, std::vector<float>)> samples;
        std::function<void(const DictationSession &, bool kept)> ended;
    };
    LiveHooks live;
    // Read when a recording starts; its session keeps the choice to the end.
    LanguagePreferences languages = LanguagePreferences::fromSettings();
    static constexpr auto liveInterval = std::chrono::milliseconds(500);

    void handleShortcutDown();
    void handleShortcutUp();
    // The level function shown by the HUD while recording.
    float currentLevel() const;

    bool isShortcutHeld() const { return m_isShortcutHeld; }
    bool isRecorderRunning() const { return m_recorder->isRecording(); }
    AudioRecording &recorder() const { return *m_recorder; }

    // Tests only: the session timer fires after this instead of 120 s (the recorder's own limit
    // stays 120 s).
    void setSessionLimitForTesting(std::chrono::milliseconds limit) { m_sessionLimit = limit; }

private:
    void startDictation();
    // atLimit: the session timer ended it, not the user.
    void finishDictation(bool atLimit = false);
    void cancelDictation();
    void endSession();
    void watchCancelShortcuts();
    void reportMicrophoneOff();
    void onRecorderInterrupted(const QString &reason);
    void passLiveSamples(const std::vector<float> *recording = nullptr);
    void endLive(bool kept);
    static QCoro::Task<> askForMicrophone(QPointer<DictationController> self);

    AppState &m_appState;
    HudPresenting &m_hud;
    GlobalShortcuts &m_shortcuts;
    MicrophoneAccess &m_access;
    std::unique_ptr<AudioRecording> m_recorder;
    // What lives exactly as long as one recording (the time limit, the Escape waits); dropping
    // an entry cancels it.
    std::vector<std::shared_ptr<void>> m_sessionTasks;
    bool m_isShortcutHeld = false;
    std::optional<DictationSession> m_session; // of the running recording
    bool m_live = false;                       // the live hooks follow it
    std::size_t m_livePassed = 0;              // samples handed to them
    std::chrono::milliseconds m_sessionLimit{std::chrono::milliseconds(int(maximumRecordingSeconds * 1000))};
};
