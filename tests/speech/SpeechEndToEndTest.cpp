#include "TraceEvents.h"
#include "core/Settings.h"
#include "speech/AwaitTask.h"
#include "speech/ModelInstall.h"
#include "speech/NoiseClips.h"
#include "speech/SpokenSamples.h"
#include "speech/TranscriptionService.h"
#include "speech/VoiceActivity.h"
#include "speech/WordErrorRate.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// Lets a test data column carry a LanguageChoice, which Qt Test stores and fetches by metatype.
Q_DECLARE_METATYPE(LanguageChoice)

// With a real multilingual Whisper model: ORVANTA_TEST_MODEL (a ggml file), else the one that
// tools/provision-models caches.
namespace {
QString testModel()
{
    const QString env = qEnvironmentVariable("ORVANTA_TEST_MODEL");
    return env.isEmpty() ? QDir::home().filePath(QStringLiteral(".cache/orvanta/models/ggml-small-q5_0.bin")) : env;
}


struct Sentence
{
    // Does four jobs: key of the audio cache, name of the data row, language given to
    // LanguageChoice::fixed and language code expected back.
    const char *code;
    const char *voice; // espeak-ng's
    int speed;         // words per minute: its French is clearer slowed down
    // Holds accented letters as UTF-8, so it must be read with fromUtf8; fromLatin1 would garble
    // it and raise the word error rate.
    const char *text;
};
// The English entry has to stay first: silenceAroundSpeechIsCutAway speaks "en" but compares the
// result with sentences[0].
const Sentence sentences[] = {
    {"en", "en", 175, "The weather is nice today, and I would like to go for a walk in the park with my friends."},
    {"fr", "fr-fr", 130, "Bonjour à tous, je suis très content de vous voir ce soir."},
    {"de", "de", 175, "Guten Morgen, ich möchte heute Abend mit meiner Familie ins Kino gehen."},
    {"es", "es", 175, "Buenos días, me gustaría comprar un billete de tren para mañana por la mañana."},
};
} // namespace

class SpeechEndToEndTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TranscriptionService> m_service;
    QHash<QString, std::vector<float>> m_audio;
    std::unique_ptr<TraceRecorder> m_trace;

    // Synthesizes on first use, then answers from the cache. A failed synthesis is cached as an
    // empty vector and not tried again; a code without a sentence also gives an empty vector.
    std::vector<float> audio(const QString &code)
    {
        if (!m_audio.contains(code))
            for (const Sentence &s : sentences)
                if (code == QLatin1String(s.code))
                    m_audio.insert(code, speak(QString::fromLatin1(s.voice), QString::fromUtf8(s.text), {}, s.speed)
                                             .value_or(std::vector<float>{}));
        return m_audio.value(code);
    }

    TranscriptionOutcome run(const QString &voice, LanguageChoice choice)
    {
        return awaitTask(m_service->transcribe(audio(voice), std::move(choice), 0));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFile::exists(testModel()))
            QSKIP(qPrintable("no real Whisper model at " + testModel() +
                             " (run tools/provision-models, or set ORVANTA_TEST_MODEL)"));
        if (!speechToolsPresent())
            QSKIP("espeak-ng and sox are needed to make the test speech");
        Settings::open()->clear();
        // Installed as the small model under the catalogue's file name: only the small model itself.
        const WhisperModel small(WhisperModel::Case::small);
        const auto shape = checkModelFile(testModel());
        if (!shape || !ModelInstall::hasShape(shape.value(), small))
            QSKIP(qPrintable(testModel() + " is not the small model"));
        QVERIFY(QFile::link(QFileInfo(testModel()).absoluteFilePath(), m_dir.filePath(small.fileName())));
        small.setInstalledFolder(m_dir.path());
        Settings::setValue(SettingsKey::whisperModel, small.rawValue());
        // The engine's own chatter stays out of the test's output; its warnings do not.
        QLoggingCategory::setFilterRules(QStringLiteral("com.orvanta.app.Transcription.info=false"));
        m_service = std::make_unique<TranscriptionService>();
        m_service->prepare(small);
    }
    void cleanupTestCase()
    {
        m_service.reset();
        QLoggingCategory::setFilterRules(QString());
    }
    void init() { m_trace = std::make_unique<TraceRecorder>(); }

    void transcribesCloseToTheText_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("text");
        for (const Sentence &s : sentences)
            QTest::newRow(s.code) << QString::fromLatin1(s.code) << QString::fromUtf8(s.text);
    }
    void transcribesCloseToTheText()
    {
        QFETCH(QString, voice);
        QFETCH(QString, text);
        const auto r = run(voice, LanguageChoice::fixed(voice));
        // QVERIFY2 may evaluate its message even when the check passes, so the ternary asks for
        // the error only when there is one.
        QVERIFY2(r, qPrintable(r ? QString() : r.error().description()));
        QCOMPARE(r->languageCode, voice);
        // The rate is word errors divided by the words of the reference. The English sentence has
        // 20 words, so 10 errors give 0.5 and still pass.
        const double wer = wordErrorRate(text, r->text);
        qInfo().noquote() << voice << "WER" << wer << ":" << r->text;
        QVERIFY2(wer <= 0.5, qPrintable(QStringLiteral("WER %1 for \"%2\"").arg(wer).arg(r->text)));
    }

    void detectsAmongTheSpokenLanguages_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::newRow("French") << "fr";
        QTest::newRow("English") << "en";
    }
    void detectsAmongTheSpokenLanguages()
    {
        QFETCH(QString, voice);
        const auto r = run(voice, LanguageChoice::detect({"fr", "en"}));
        QVERIFY2(r, qPrintable(r ? QString() : r.error().description()));
        QCOMPARE(r->languageCode, voice);
        QCOMPARE(m_trace->count("language.detected"), 1);
        const QJsonObject detected = m_trace->last("language.detected");
        QCOMPARE(detected.value("code").toString(), voice);
        // The language chosen is the likelier of the two.
        const QJsonObject p = detected.value("probabilities").toObject();
        QCOMPARE(p.keys(), (QStringList{"en", "fr"}));
        const QString other = voice == "fr" ? "en" : "fr";
        QVERIFY2(p.value(voice).toDouble() >= p.value(other).toDouble(), m_trace->dump().constData());
    }

    void germanAmongFrenchAndEnglishGivesOneOfThem()
    {
        // German is not among the candidates, so only the choice of language is checked, not the
        // text.
        const auto r = run("de", LanguageChoice::detect({"fr", "en"}));
        QVERIFY2(r, qPrintable(r ? QString() : r.error().description()));
        QVERIFY2(r->languageCode == "fr" || r->languageCode == "en", qPrintable(r->languageCode));
    }

    void aLockNeverRunsDetection()
    {
        const auto r = run("en", LanguageChoice::fixed("fr"));
        QVERIFY(r || r.error() == TranscriptionError::noSpeech());
        if (r)
            QCOMPARE(r->languageCode, QStringLiteral("fr"));
        QVERIFY(!m_trace->contains("language.detected"));
        QCOMPARE(m_trace->count("speech.transcribed"), 1);
    }

    void silenceIsNoSpeech_data()
    {
        QTest::addColumn<double>("noise");
        QTest::addColumn<LanguageChoice>("choice");
        QTest::newRow("digital silence, detected") << 0.0 << LanguageChoice::detect({"en", "fr"});
        QTest::newRow("digital silence, fixed") << 0.0 << LanguageChoice::fixed("en");
        QTest::newRow("room noise, detected") << 0.003 << LanguageChoice::detect({"en", "fr"});
        QTest::newRow("room noise, fixed") << 0.003 << LanguageChoice::fixed("fr");
    }
    void silenceIsNoSpeech()
    {
        QFETCH(double, noise);
        QFETCH(LanguageChoice, choice);
        std::vector<float> quiet(3 * 16000);
        QRandomGenerator rng(3);
        for (float &v : quiet)
            v = float((rng.generateDouble() * 2 - 1) * noise);
        const int passes = awaitTask(m_service->engine().encoderPasses());
        const auto r = awaitTask(m_service->transcribe(quiet, choice, 0));
        QVERIFY2(!r, qPrintable(r ? r->text : QString()));
        QCOMPARE(r.error(), TranscriptionError::noSpeech());
        QCOMPARE(awaitTask(m_service->engine().encoderPasses()), passes);
    }

    // The shipped voice-activity model decides what is decoded: noise never reaches the
    // encoder, whether the language is detected or fixed, after the recording or during it.
    void noiseIsNoSpeech_data()
    {
        QTest::addColumn<QString>("effects");
        QTest::addColumn<LanguageChoice>("choice");
        QTest::addColumn<bool>("live");
        for (const NoiseClip &c : noiseClips) {
            const QString e = QString::fromLatin1(c.synth);
            QTest::addRow("%s, detected", c.name) << e << LanguageChoice::detect({"en", "fr"}) << false;
            QTest::addRow("%s, fixed", c.name) << e << LanguageChoice::fixed("en") << false;
        }
        QTest::newRow("fan, detected, live")
            << QString::fromLatin1(noiseClips[0].synth) << LanguageChoice::detect({"en", "fr"}) << true;
        QTest::newRow("breathing, fixed, live")
            << QString::fromLatin1(noiseClips[4].synth) << LanguageChoice::fixed("fr") << true;
    }
    void noiseIsNoSpeech()
    {
        QFETCH(QString, effects);
        QFETCH(LanguageChoice, choice);
        QFETCH(bool, live);
        if (!hasVoiceActivityModel())
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        const auto noise = soxSamples(effects);
        QVERIFY(noise);
        const int passes = awaitTask(m_service->engine().encoderPasses());
        if (live) {
            feedLive(*noise, choice, noise->size());
            m_service->endLiveRecording(m_session, true);
        }
        const auto r = awaitTask(m_service->transcribe(*noise, choice, live ? m_session : 0));
        QVERIFY2(!r, qPrintable(r ? r->text : QString()));
        QCOMPARE(r.error(), TranscriptionError::noSpeech());
        QCOMPARE(awaitTask(m_service->engine().encoderPasses()), passes);
    }

    void silenceAroundSpeechIsCutAway()
    {
        if (!hasVoiceActivityModel())
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        std::vector<float> padded(4 * 16000);
        QRandomGenerator rng(5);
        for (float &v : padded)
            v = float((rng.generateDouble() * 2 - 1) * 0.003);
        const std::vector<float> speech = audio("en");
        const std::vector<float> after(padded.begin(), padded.begin() + 5 * 16000 / 4);
        padded.insert(padded.end(), speech.begin(), speech.end());
        padded.insert(padded.end(), after.begin(), after.end());
        const auto r = awaitTask(m_service->transcribe(padded, LanguageChoice::fixed("en"), 0));
        QVERIFY2(r, qPrintable(r ? QString() : r.error().description()));
        QVERIFY2(wordErrorRate(QString::fromUtf8(sentences[0].text), r->text) <= 0.5, qPrintable(r->text));
        QCOMPARE(m_trace->count("speech.windows"), 1);
        const QJsonObject windows = m_trace->last("speech.windows");
        QCOMPARE(windows.value("windows").toInt(), 1);
        // The window holds the speech and a little of the silence around it, not all of it.
        const double kept = windows.value("speechSeconds").toDouble();
        QVERIFY2(kept > 0 && kept < double(speech.size()) / 16000 + 1.0, m_trace->dump().constData());
    }

    void longDictationIsCutAtPauses()
    {
        if (!hasVoiceActivityModel())
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        const auto r = awaitTask(m_service->transcribe(longDictation(), LanguageChoice::detect({"fr", "en"}), 0));
        QVERIFY2(r, qPrintable(r ? QString() : r.error().description()));
        QCOMPARE(r->languageCode, QStringLiteral("en"));
        const double wer = wordErrorRate(m_longReference, r->text);
        qInfo().noquote() << "WER" << wer << ":" << r->text;
        QVERIFY2(wer <= 0.25, qPrintable(QStringLiteral("WER %1 for \"%2\"").arg(wer).arg(r->text)));
        QVERIFY2(windowsOfLastTranscription().first >= 2, m_trace->dump().constData());
    }

    // Transcribed while it is made, a recording gives the text it gives when transcribed after
    // its end, cut at the same places. It ends in a pause: its last window was decoded during
    // that pause, and nothing is left to decode at the end.
    void liveTranscriptionEqualsTheRecordingAfterwards_data()
    {
        QTest::addColumn<LanguageChoice>("choice");
        QTest::newRow("fixed language") << LanguageChoice::fixed("en");
        QTest::newRow("detected on the first window") << LanguageChoice::detect({"fr", "en"});
    }
    void liveTranscriptionEqualsTheRecordingAfterwards()
    {
        QFETCH(LanguageChoice, choice);
        if (!hasVoiceActivityModel())
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        const std::vector<float> dictation = longDictation();
        feedLive(dictation, choice, dictation.size());
        m_service->endLiveRecording(m_session, true);
        const auto live = awaitTask(m_service->transcribe(dictation, choice, m_session));
        QVERIFY2(live, qPrintable(live ? QString() : live.error().description()));
        const auto [windows, decodedLive] = windowsOfLastTranscription();
        QVERIFY2(windows >= 2 && decodedLive == windows, m_trace->dump().constData());

        m_trace->clear();
        const auto after = awaitTask(m_service->transcribe(dictation, choice, 0));
        QVERIFY2(after, qPrintable(after ? QString() : after.error().description()));
        QCOMPARE(windowsOfLastTranscription(), std::pair(windows, 0));
        QCOMPARE(live->text, after->text);
        QCOMPARE(live->languageCode, QStringLiteral("en"));
        QCOMPARE(after->languageCode, QStringLiteral("en"));
    }

    void cancelledLiveWorkIsThrownAway()
    {
        if (!hasVoiceActivityModel())
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        const std::vector<float> dictation = longDictation();
        // Up to a pause: the engine decodes the open window there, and Escape stops it midway.
        feedLive(dictation, LanguageChoice::fixed("en"), m_longEnds[2]);
        m_service->endLiveRecording(m_session, false); // Escape
        const auto r = awaitTask(m_service->transcribe(dictation, LanguageChoice::fixed("en"), m_session));
        QVERIFY2(r, qPrintable(r ? QString() : r.error().description()));
        QCOMPARE(windowsOfLastTranscription().second, 0);
        QVERIFY2(m_trace->contains("speech.decodingCancelled"), m_trace->dump().constData());
    }

    // Released right after its last sentence, a long recording leaves only that sentence to
    // decode: what came before it was decoded at the pause before it.
    void releaseLeavesOnlyTheSpeechAfterTheLastPause()
    {
        if (!hasVoiceActivityModel())
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        const std::vector<float> whole = longDictation();
        const size_t pause = m_longEnds[2];     // after three sentences and a pause
        const size_t end = m_longSpeechEnds[3]; // the fourth, released at once
        const std::vector<float> dictation(whole.begin(), whole.begin() + std::ptrdiff_t(end));
        feedLive(dictation, LanguageChoice::fixed("en"), pause);
        QFuture<int> caughtUp = m_service->engine().installedGeneration(); // queued behind that pause's work
        QTRY_VERIFY_WITH_TIMEOUT(caughtUp.isFinished(), 300000);
        for (size_t at = pause; at < end; at += 8000)
            m_service->feedLiveRecording(
                m_session, std::vector<float>(dictation.begin() + std::ptrdiff_t(at),
                                              dictation.begin() + std::ptrdiff_t(std::min(end, at + 8000))));
        m_service->endLiveRecording(m_session, true);
        const auto r = awaitTask(m_service->transcribe(dictation, LanguageChoice::fixed("en"), m_session));
        QVERIFY2(r, qPrintable(r ? QString() : r.error().description()));
        QCOMPARE(windowsOfLastTranscription(), std::pair(2, 1));
        const double wer = wordErrorRate(m_longReference.section(QLatin1Char('.'), 0, 3), r->text);
        QVERIFY2(wer <= 0.25, qPrintable(QStringLiteral("WER %1 for \"%2\"").arg(wer).arg(r->text)));
    }

    // Released while a window that closed at a pause waits to be decoded, the recording cuts
    // that window at the pause decoded before, as it does its last one.
    void releaseDuringAClosedWindowCutsItAtTheLastGuess()
    {
        if (!hasVoiceActivityModel())
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        const std::vector<float> whole = longDictation();
        const size_t guessed = m_longEnds[2]; // three sentences and a pause, decoded there
        const size_t end = m_longEnds[5];     // past the first window's cut at 25 s
        const std::vector<float> dictation(whole.begin(), whole.begin() + std::ptrdiff_t(end));
        feedLive(dictation, LanguageChoice::fixed("en"), guessed);
        QFuture<int> caughtUp = m_service->engine().installedGeneration();
        QTRY_VERIFY_WITH_TIMEOUT(caughtUp.isFinished(), 300000);
        for (size_t at = guessed; at < end; at += 8000)
            m_service->feedLiveRecording(
                m_session, std::vector<float>(dictation.begin() + std::ptrdiff_t(at),
                                              dictation.begin() + std::ptrdiff_t(std::min(end, at + 8000))));
        m_service->endLiveRecording(m_session, true); // before the engine reaches the cut
        const auto r = awaitTask(m_service->transcribe(dictation, LanguageChoice::fixed("en"), m_session));
        QVERIFY2(r, qPrintable(r ? QString() : r.error().description()));
        // The guess, the rest of the closed window, the last window.
        QCOMPARE(windowsOfLastTranscription().first, 3);
        const double wer = wordErrorRate(m_longReference.section(QLatin1Char('.'), 0, 5), r->text);
        QVERIFY2(wer <= 0.25, qPrintable(QStringLiteral("WER %1 for \"%2\"").arg(wer).arg(r->text)));
    }

private:
    static bool hasVoiceActivityModel() { return QFile::exists(VoiceActivity::modelPath()); }

    // About 45 s: eight sentences, each followed by a pause of 0.4 to 1.5 s.
    std::vector<float> longDictation()
    {
        // Built once and then returned as a copy. Building it again would append to the samples,
        // the end positions and the reference a second time.
        if (!m_long.empty())
            return m_long;
        const char *texts[] = {
            "I need to buy milk, bread and some fresh vegetables at the market on Saturday morning.",
            "Then I have to call the plumber because the kitchen sink has been leaking for a week.",
            "After that, remember to book the train tickets for the trip to the mountains next month.",
            "The meeting with the design team was moved to Thursday afternoon at three o'clock.",
            "Please send the updated budget to Martin before the end of the day tomorrow.",
            "We should also think about a present for my sister, whose birthday is in two weeks.",
            "The garden needs watering every evening while the weather stays this hot and dry.",
            "Finally, do not forget to renew the car insurance before it expires in June.",
        };
        // One pause per text, in seconds. The tests pick positions by index, so changing the order
        // or the lengths moves their cuts.
        const double pauses[] = {0.4, 1.5, 0.7, 1.1, 0.5, 1.3, 0.9, 0.6};
        for (int i = 0; i < 8; ++i) {
            const auto said = speak("en", QString::fromLatin1(texts[i]));
            if (!said)
                return {};
            m_long.insert(m_long.end(), said->begin(), said->end());
            // Taken before the silence is added, while m_longEnds is taken after it. For the
            // second sentence the two differ by 1.5 * 16000 = 24,000 samples.
            m_longSpeechEnds.push_back(m_long.size());
            m_long.resize(m_long.size() + size_t(pauses[i] * 16000), 0.0f);
            m_longEnds.push_back(m_long.size());
            m_longReference += QString::fromLatin1(texts[i]) + ' ';
        }
        return m_long;
    }

    // As the recorder hands them over: half a second at a time.
    void feedLive(const std::vector<float> &samples, const LanguageChoice &choice, size_t upTo)
    {
        m_session = newSessionId();
        m_service->beginLiveRecording(m_session, choice);
        for (size_t at = 0; at < upTo; at += 8000)
            m_service->feedLiveRecording(
                m_session, std::vector<float>(samples.begin() + std::ptrdiff_t(at),
                                              samples.begin() + std::ptrdiff_t(std::min(upTo, at + 8000))));
    }

    // The windows the engine decoded, and how many of them before the recording ended.
    std::pair<int, int> windowsOfLastTranscription() const
    {
        const QJsonObject w = m_trace->last("speech.windows");
        return {w.value("windows").toInt(-1), w.value("decodedLive").toInt(-1)};
    }

    SessionId m_session = 0; // of the last recording fed live
    std::vector<float> m_long;
    // Sample positions in m_long, with the same index as m_longEnds: entry 0 belongs to the first
    // sentence.
    std::vector<size_t> m_longSpeechEnds; // where each sentence ends
    std::vector<size_t> m_longEnds;       // where the pause after it ends
    QString m_longReference;
};

QTEST_GUILESS_MAIN(SpeechEndToEndTest)
#include "SpeechEndToEndTest.moc"
