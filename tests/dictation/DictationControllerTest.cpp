#include "dictation/DictationController.h"

#include "core/AppState.h"
#include "core/Settings.h"
#include "hud/HudDouble.h"
#include "shortcuts/FakeShortcutBackend.h"
#include "shortcuts/GlobalShortcuts.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

namespace {
// A recorder that hands back a fixed number of samples.
class StubRecording : public AudioRecording
{
public:
    std::optional<RecorderError> start(double maxDuration) override
    {
        lastMaxDuration = maxDuration;
        ++starts;
        if (failWith)
            return failWith;
        running = true;
        return std::nullopt;
    }
    RecordedAudio stop() override
    {
        if (!running)
            return {};
        running = false;
        return live.empty() ? RecordedAudio{std::vector<float>(samples, 0.25f)} : RecordedAudio{live};
    }
    std::vector<float> samplesSince(size_t from) const override
    {
        return from < live.size() ? std::vector<float>(live.begin() + std::ptrdiff_t(from), live.end())
                                  : std::vector<float>{};
    }
    void teardown() override { running = false; }
    bool isRecording() const override { return running; }
    float currentLevel() const override { return running ? 0.7f : 0.0f; }
    void discardSamples() override { ++discards; }
    void interrupt() { Q_EMIT interrupted(QStringLiteral("Connection terminated")); }

    bool running = false;
    size_t samples = 16000;
    std::vector<float> live; // when set: what the recording has captured so far
    std::optional<RecorderError> failWith;
    int starts = 0;
    int discards = 0;
    double lastMaxDuration = 0;
};

class ScriptedAccess : public MicrophoneAccess
{
public:
    Status status() const override { return current; }
    QCoro::Task<bool> requestAccess() override
    {
        ++requests;
        current = grant ? Status::Authorized : Status::Denied;
        co_return grant;
    }
    void openMicrophoneSettings() override { ++settingsOpened; }

    Status current = Status::Authorized;
    bool grant = true;
    int requests = 0;
    int settingsOpened = 0;
};

const QKeyCombination ctrlAltS(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S);
} // namespace

// The controller's steps with a scripted recorder and backend: states, constants, messages.
class DictationControllerTest : public QObject
{
    Q_OBJECT

    FakeShortcutBackend *backend = nullptr;
    StubRecording *recorder = nullptr;
    std::unique_ptr<GlobalShortcuts> shortcuts;
    std::unique_ptr<AppState> appState;
    std::unique_ptr<HudDouble> hud;
    std::unique_ptr<ScriptedAccess> access;
    std::unique_ptr<DictationController> controller;
    std::vector<RecordedAudio> finished;
    QList<SessionId> finishedSessions;

    void press() { backend->press(ctrlAltS); }
    void release() { backend->releaseId(GlobalShortcuts::dictation); }

private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("com.orvanta.app.*.debug=true")); }

    void init()
    {
        Settings::remove(QStringLiteral("shortcuts"));
        auto b = std::make_unique<FakeShortcutBackend>();
        backend = b.get();
        shortcuts = std::make_unique<GlobalShortcuts>(std::move(b));
        appState = std::make_unique<AppState>();
        hud = std::make_unique<HudDouble>();
        access = std::make_unique<ScriptedAccess>();
        auto r = std::make_unique<StubRecording>();
        recorder = r.get();
        controller = std::make_unique<DictationController>(*appState, *hud, *shortcuts, *access, std::move(r));
        finished.clear();
        finishedSessions.clear();
        controller->onRecordingFinished = [this](DictationSession session, RecordedAudio audio) {
            finishedSessions << session.id();
            finished.push_back(std::move(audio));
        };
    }

    void cleanup()
    {
        controller.reset();
        shortcuts.reset();
    }

    void creatingRegistersTheCaptureShortcut()
    {
        QCOMPARE(backend->bound.at(GlobalShortcuts::dictation), ctrlAltS);
        QCOMPARE(backend->boundWithKey(Qt::Key_Escape), 0);
    }

    void holdRecordsAndReleaseHandsOn()
    {
        press();
        QVERIFY(recorder->running);
        QCOMPARE(recorder->lastMaxDuration, 120.0);
        QVERIFY(appState->isRecording());
        QCOMPARE(hud->recordings(), 1);
        QCOMPARE(hud->level(), 0.7f);
        release();
        QVERIFY(!recorder->running);
        QVERIFY(!appState->isRecording());
        QCOMPARE(finished.size(), size_t(1));
        QCOMPARE(finished[0].samples.size(), size_t(16000));
        QVERIFY(!finished[0].cutAtLimit);
        QVERIFY(hud->messages().isEmpty());
        // The level source goes quiet once the recording has ended.
        QCOMPARE(hud->level(), 0.0f);
    }

    // Started by `orvanta dictation toggle` (a desktop key bound to it), the recording row says
    // how to stop it; a held key keeps "esc to cancel".
    void toggleCommandSaysHowToStop()
    {
        shortcuts->toggle(GlobalShortcuts::dictation);
        QVERIFY(recorder->running);
        QCOMPARE(hud->hint, QStringLiteral("Ctrl+Alt+S again to stop"));
        shortcuts->toggle(GlobalShortcuts::dictation);
        QVERIFY(!recorder->running);
        QCOMPARE(finished.size(), size_t(1));
        press();
        QVERIFY(hud->hint.isEmpty());
        release();
        // A backend that cannot grab Escape for a moment (a portal): the row does not offer it.
        backend->transient = false;
        press();
        QCOMPARE(hud->hint, QStringLiteral("let go to finish"));
        release();
    }

    void lengthThreshold_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("handedOn");
        QTest::newRow("nothing") << 0 << false;
        QTest::newRow("7999 samples") << 7999 << false;
        QTest::newRow("exactly 8000 samples (0.5 s)") << 8000 << true;
        QTest::newRow("8001 samples") << 8001 << true;
    }

    void lengthThreshold()
    {
        QFETCH(int, samples);
        QFETCH(bool, handedOn);
        recorder->samples = size_t(samples);
        press();
        release();
        QCOMPARE(finished.size(), size_t(handedOn ? 1 : 0));
        if (handedOn) {
            QCOMPARE(finished[0].samples.size(), size_t(samples));
        } else {
            QCOMPARE(hud->messages(), QStringList{QStringLiteral("Too short, nothing was recorded")});
            QCOMPARE(hud->shown.back().content.symbol, QStringLiteral("xmark.circle"));
            QCOMPARE(*hud->shown.back().hideAfter, std::chrono::milliseconds(1500));
        }
    }

    void repeatsWhileHeldAreIgnored()
    {
        press();
        QTest::ignoreMessage(QtDebugMsg, "→ ignoré : répétition de touche");
        press();
        press();
        QCOMPARE(recorder->starts, 1);
        release();
        QCOMPARE(finished.size(), size_t(1));
    }

    void aPressLongAfterAMissedReleaseIsFresh()
    {
        recorder->failWith = RecorderError::noInputDevice();
        press(); // held, recorder stopped
        QCOMPARE(recorder->starts, 1);
        press();
        QCOMPARE(recorder->starts, 1);
        QTest::qWait(2600);
        recorder->failWith.reset();
        press();
        QCOMPARE(recorder->starts, 2);
        QVERIFY(recorder->running);
    }

    void escapeIsGrabbedOnlyWhileRecording()
    {
        QCOMPARE(backend->boundWithKey(Qt::Key_Escape), 0);
        press();
        QCOMPARE(backend->boundWithKey(Qt::Key_Escape), 2);
        release();
        QCOMPARE(backend->boundWithKey(Qt::Key_Escape), 0);
    }

    void escapeCombinations_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("Escape") << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+Alt+Escape") << int(Qt::ControlModifier | Qt::AltModifier) << true;
        QTest::newRow("Shift+Escape") << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Escape") << int(Qt::ControlModifier) << false;
        QTest::newRow("Ctrl+Alt+Shift+Escape")
            << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << false;
    }

    void escapeCombinations()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, cancels);
        press();
        backend->press(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key_Escape));
        QCOMPARE(!recorder->running, cancels);
        release();
        if (cancels) {
            QCOMPARE(recorder->discards, 1);
            QCOMPARE(finished.size(), size_t(0));
            QCOMPARE(hud->messages(), QStringList{QStringLiteral("Dictation canceled")});
            QCOMPARE(*hud->shown.back().hideAfter, std::chrono::milliseconds(1500));
        } else {
            QCOMPARE(finished.size(), size_t(1));
        }
        QVERIFY(!appState->isRecording());
    }

    void escapeFollowsTheCaptureShortcutsModifiers()
    {
        const QKeyCombination metaD(Qt::MetaModifier, Qt::Key_D);
        shortcuts->setCombination(GlobalShortcuts::dictation, metaD);
        backend->press(metaD);
        backend->press(QKeyCombination(Qt::MetaModifier, Qt::Key_Escape));
        QVERIFY(!recorder->running);
    }

    void timeLimitEndsTheRecordingWhileHeld()
    {
        controller->setSessionLimitForTesting(std::chrono::milliseconds(300));
        press();
        QTRY_COMPARE(finished.size(), size_t(1));
        QVERIFY(finished[0].cutAtLimit); // what the saved message says
        QVERIFY(!appState->isRecording());
        QCOMPARE(backend->boundWithKey(Qt::Key_Escape), 0);
        release();
        QCOMPARE(finished.size(), size_t(1));
        QVERIFY(hud->messages().isEmpty());
    }

    void cancelledSessionTimerNeverFinishes()
    {
        controller->setSessionLimitForTesting(std::chrono::milliseconds(200));
        press();
        release();
        press(); // within 2.5 s but not held: a fresh press
        backend->press(QKeyCombination(Qt::Key_Escape));
        QTest::qWait(400);
        QCOMPARE(finished.size(), size_t(1));
        QCOMPARE(recorder->starts, 2);
    }

    void startFailureShowsTheErrorAndStaysReady()
    {
        recorder->failWith = RecorderError::noInputDevice();
        QTest::ignoreMessage(QtWarningMsg, "Démarrage impossible : No microphone available");
        press();
        QVERIFY(!appState->isRecording());
        QCOMPARE(hud->messages(), QStringList{QStringLiteral("No microphone available")});
        QCOMPARE(hud->shown.back().content.symbol, QStringLiteral("exclamationmark.triangle"));
        QCOMPARE(*hud->shown.back().hideAfter, std::chrono::milliseconds(3000));
        release();
        QCOMPARE(finished.size(), size_t(0));
    }

    void firstPressAsksForTheMicrophone()
    {
        access->current = MicrophoneAccess::Status::NotDetermined;
        press();
        QTRY_COMPARE(access->requests, 1);
        QTRY_COMPARE(hud->messages(),
                     QStringList{QStringLiteral("Microphone allowed. Hold the shortcut again to dictate")});
        QCOMPARE(*hud->shown.back().hideAfter, std::chrono::milliseconds(3000));
        QCOMPARE(recorder->starts, 0);
        release();
        press();
        QVERIFY(recorder->running);
    }

    void refusedMicrophoneOnEveryPress()
    {
        access->current = MicrophoneAccess::Status::NotDetermined;
        access->grant = false;
        press();
        QTRY_COMPARE(access->settingsOpened, 1);
        release();
        press();
        QCOMPARE(access->settingsOpened, 2);
        QCOMPARE(hud->messages().last(),
                 QStringLiteral("Microphone access is off. Turn it on in your system settings"));
        QCOMPARE(hud->shown.back().content.symbol, QStringLiteral("mic.slash"));
        QCOMPARE(*hud->shown.back().hideAfter, std::chrono::milliseconds(4000));
        QCOMPARE(recorder->starts, 0);
    }

    void interruptedRecordingIsHandedOn()
    {
        press();
        recorder->interrupt();
        QTRY_COMPARE(finished.size(), size_t(1));
        QVERIFY(!finished[0].cutAtLimit);
        QVERIFY(!appState->isRecording());
        release();
        QCOMPARE(finished.size(), size_t(1));
    }

    void liveHooksFollowTheRecording_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("released") << "release"
                                  << QStringList{"started", "samples 20000", "samples 12000", "ended kept"};
        QTest::newRow("Escape") << "escape" << QStringList{"started", "samples 20000", "ended dropped"};
        QTest::newRow("too short") << "short" << QStringList{"started", "ended dropped"};
    }
    void liveHooksFollowTheRecording()
    {
        QFETCH(QString, end);
        QFETCH(QStringList, events);
        QStringList seen;
        std::vector<float> passed;
        // Every hook is given the one session of the recording, which it is then queued with.
        QList<SessionId> sessions;
        controller->live.started = [&](const DictationSession &s) {
            seen << "started";
            sessions << s.id();
        };
        controller->live.samples = [&](const DictationSession &s, std::vector<float> more) {
            seen << QStringLiteral("samples %1").arg(more.size());
            sessions << s.id();
            passed.insert(passed.end(), more.begin(), more.end());
        };
        controller->live.ended = [&](const DictationSession &s, bool kept) {
            seen << (kept ? "ended kept" : "ended dropped");
            sessions << s.id();
        };
        for (int i = 0; i < (end == "short" ? 4000 : 20000); ++i)
            recorder->live.push_back(float(i % 100) / 100.0f);
        press();
        if (end != "short") {
            QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 10000);
            for (int i = 0; i < 12000; ++i)
                recorder->live.push_back(-float(i % 50) / 50.0f);
        }
        if (end == "escape")
            backend->press(QKeyCombination(Qt::Key_Escape));
        release();
        QCOMPARE(seen, events);
        QVERIFY(sessions.first() != 0);
        QCOMPARE(sessions, QList<SessionId>(events.size(), sessions.first()));
        if (end == "release") {
            QCOMPARE(finished.size(), size_t(1));
            QCOMPARE(passed, finished[0].samples); // every sample once, in order
            QCOMPARE(finishedSessions, QList<SessionId>{sessions.first()});
        }
        // Nothing more once the recording has ended.
        QTest::qWait(int(DictationController::liveInterval.count()) * 2);
        QCOMPARE(seen, events);
    }

    // The languages are read once, when the recording starts: a change while the key is held
    // reaches the next recording, not this one, and each recording is a session of its own.
    void sessionTakesTheLanguagesAtTheStart()
    {
        QString lock = QStringLiteral("fr");
        controller->languages = {[&] { return lock; }, [] { return QStringList{"fr", "de"}; }};
        QList<LanguageChoice> started;
        controller->live.started = [&](const DictationSession &s) { started << s.languages(); };
        QList<DictationSession> sessions;
        controller->onRecordingFinished = [&](DictationSession session, RecordedAudio) { sessions << session; };
        press();
        lock = QStringLiteral("de");
        release();
        press();
        lock.clear();
        release();
        QCOMPARE(sessions.size(), 2);
        QCOMPARE(sessions[0].languages(), LanguageChoice::fixed("fr"));
        QCOMPARE(sessions[1].languages(), LanguageChoice::fixed("de"));
        QCOMPARE(started, (QList<LanguageChoice>{LanguageChoice::fixed("fr"), LanguageChoice::fixed("de")}));
        QVERIFY(sessions[0].id() != sessions[1].id());
    }

    void noHookDropsTheRecording()
    {
        controller->onRecordingFinished = nullptr;
        press();
        release();
        QVERIFY(hud->messages().isEmpty());
    }

    void messagesAreTranslated()
    {
        // The controller's own texts and the recorder's errors it shows.
        QTranslator french, frenchCapture;
        QVERIFY(french.load(QStringLiteral(":/i18n/dictation_fr.qm")));
        QVERIFY(frenchCapture.load(QStringLiteral(":/i18n/capture_fr.qm")));
        QCoreApplication::installTranslator(&french);
        QCoreApplication::installTranslator(&frenchCapture);
        recorder->samples = 100;
        press();
        release();
        recorder->failWith = RecorderError::noInputDevice();
        QTest::ignoreMessage(QtWarningMsg, "Démarrage impossible : Aucun micro disponible");
        press();
        QCoreApplication::removeTranslator(&french);
        QCoreApplication::removeTranslator(&frenchCapture);
        QCOMPARE(hud->messages(), (QStringList{QStringLiteral("Trop court, rien n'a été enregistré"),
                                               QStringLiteral("Aucun micro disponible")}));
    }

    void removedShortcutNeverRecords()
    {
        shortcuts->setCombination(GlobalShortcuts::dictation, std::nullopt);
        backend->press(ctrlAltS);
        QCOMPARE(recorder->starts, 0);
    }
};

QTEST_GUILESS_MAIN(DictationControllerTest)
#include "DictationControllerTest.moc"
