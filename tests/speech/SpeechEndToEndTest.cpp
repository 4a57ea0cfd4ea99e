#include "app/Settings.h"
#include "speech/AwaitTask.h"
#include "speech/NoiseClips.h"
#include "speech/SpokenSamples.h"
#include "speech/TranscriptionService.h"
#include "speech/VoiceActivity.h"
#include "speech/WordErrorRate.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// With a real multilingual Whisper model: ORVANTA_TEST_MODEL (a ggml file), else the one that
// tools/provision-models caches.
namespace {
QString testModel()
{
    const QString env = qEnvironmentVariable("ORVANTA_TEST_MODEL");
    return env.isEmpty() ? QDir::home().filePath(QStringLiteral(".cache/orvanta/models/ggml-base.bin")) : env;
}

QStringList g_log;
QtMessageHandler g_previous = nullptr;
void collect(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (QByteArray(ctx.category) == "com.orvanta.app.Transcription") {
        if (!msg.startsWith("whisper:"))
            g_log << msg;
    } else if (g_previous) {
        g_previous(type, ctx, msg);
    }
}

struct Sentence
{
    const char *code;
    const char *voice; // espeak-ng's
    int speed;         // words per minute: its French is clearer slowed down
    const char *text;
};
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
    QtMessageHandler m_previous = nullptr;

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
        return awaitTask(m_service->transcribe(audio(voice), std::move(choice)));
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
        // Installed as the small model: the catalogue's file name, linked to the real file.
        const WhisperModel small(WhisperModel::Case::small);
        QVERIFY(QFile::link(QFileInfo(testModel()).absoluteFilePath(), m_dir.filePath(small.fileName())));
        small.setInstalledFolder(m_dir.path());
        Settings::setValue(SettingsKey::whisperModel, small.rawValue());
        m_previous = g_previous = qInstallMessageHandler(collect);
        m_service = std::make_unique<TranscriptionService>();
        m_service->prepare(small);
    }
    void cleanupTestCase()
    {
        m_service.reset();
        if (m_previous)
            qInstallMessageHandler(m_previous);
    }
    void init() { g_log.clear(); }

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
        QVERIFY2(r, qPrintable(r ? QString() : r.error().description()));
        QCOMPARE(r->languageCode, voice);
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
        QCOMPARE(g_log
                     .filter(QRegularExpression("^Langue détectée parmi fr/en : " + voice + " \\(" + voice +
                                                " \\d+ %, \\w\\w \\d+ %\\)$"))
                     .size(),
                 1);
    }

    void germanAmongFrenchAndEnglishGivesOneOfThem()
    {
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
        QVERIFY(g_log.filter("Langue détectée").isEmpty());
        QCOMPARE(g_log.filter("Transcription de").size(), 1);
    }

    void silenceIsNoSpeech_data()
    {
        QTest::addColumn<double>("noise");
        QTest::newRow("digital silence") << 0.0;
        QTest::newRow("room noise") << 0.003;
    }
    void silenceIsNoSpeech()
    {
        QFETCH(double, noise);
        std::vector<float> quiet(3 * 16000);
        QRandomGenerator rng(3);
        for (float &v : quiet)
            v = float((rng.generateDouble() * 2 - 1) * noise);
        const auto r = awaitTask(m_service->transcribe(quiet, LanguageChoice::detect({"en", "fr"})));
        QVERIFY2(!r, qPrintable(r ? r->text : QString()));
        QCOMPARE(r.error(), TranscriptionError::noSpeech());
    }

    // The shipped voice-activity model decides what is decoded.
    void noiseIsNoSpeech_data()
    {
        QTest::addColumn<QString>("effects");
        for (const NoiseClip &c : noiseClips)
            QTest::newRow(c.name) << QString::fromLatin1(c.synth);
    }
    void noiseIsNoSpeech()
    {
        QFETCH(QString, effects);
        if (!hasVoiceActivityModel())
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        const auto noise = soxSamples(effects);
        QVERIFY(noise);
        const auto r = awaitTask(m_service->transcribe(*noise, LanguageChoice::detect({"en", "fr"})));
        QVERIFY2(!r, qPrintable(r ? r->text : QString()));
        QCOMPARE(r.error(), TranscriptionError::noSpeech());
        // Nothing was decoded: no window at all.
        QCOMPARE(g_log.filter(QRegularExpression("^Voix : 0 fenêtre\\(s\\), 0\\.00 s sur ")).size(), 1);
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
        const auto r = awaitTask(m_service->transcribe(padded, LanguageChoice::fixed("en")));
        QVERIFY2(r, qPrintable(r ? QString() : r.error().description()));
        QVERIFY2(wordErrorRate(QString::fromUtf8(sentences[0].text), r->text) <= 0.5, qPrintable(r->text));
        const QStringList line = g_log.filter("Voix : 1 fenêtre(s)");
        QCOMPARE(line.size(), 1);
        // The window holds the speech and a little of the silence around it, not all of it.
        const double kept = line.first().section(' ', 4, 4).toDouble();
        QVERIFY2(kept < double(speech.size()) / 16000 + 1.0, qPrintable(line.first()));
    }

    void longDictationIsCutAtPauses()
    {
        if (!hasVoiceActivityModel())
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        // About 45 s: eight sentences, pauses of 0.4 to 1.5 s.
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
        const double pauses[] = {0.4, 1.5, 0.7, 1.1, 0.5, 1.3, 0.9, 0.6};
        std::vector<float> dictation;
        QString reference;
        for (int i = 0; i < 8; ++i) {
            const auto said = speak("en", QString::fromLatin1(texts[i]));
            QVERIFY(said);
            dictation.insert(dictation.end(), said->begin(), said->end());
            dictation.resize(dictation.size() + size_t(pauses[i] * 16000), 0.0f);
            reference += QString::fromLatin1(texts[i]) + ' ';
        }
        QVERIFY2(dictation.size() > 40 * 16000, qPrintable(QString::number(dictation.size() / 16000.0)));
        const auto r = awaitTask(m_service->transcribe(dictation, LanguageChoice::detect({"fr", "en"})));
        QVERIFY2(r, qPrintable(r ? QString() : r.error().description()));
        QCOMPARE(r->languageCode, QStringLiteral("en"));
        const double wer = wordErrorRate(reference, r->text);
        qInfo().noquote() << "WER" << wer << ":" << r->text;
        QVERIFY2(wer <= 0.25, qPrintable(QStringLiteral("WER %1 for \"%2\"").arg(wer).arg(r->text)));
        QCOMPARE(g_log.filter(QRegularExpression("^Voix : 2 fenêtre\\(s\\)")).size(), 1);
    }

private:
    static bool hasVoiceActivityModel() { return QFile::exists(VoiceActivity::modelPath()); }
};

QTEST_GUILESS_MAIN(SpeechEndToEndTest)
#include "SpeechEndToEndTest.moc"
