#include "speech/VoiceActivity.h"

#include "speech/NoiseClips.h"
#include "speech/SpokenSamples.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

// whisper.cpp's voice-activity detection with the converted Silero model that the build ships,
// against the ONNX model it was converted from, run by onnxruntime (the provisioning venv has it).
namespace {
QString cache()
{
    const QString env = qEnvironmentVariable("ORVANTA_CACHE");
    return env.isEmpty() ? QDir::home().filePath(QStringLiteral(".cache/orvanta")) : env;
}

void append(std::vector<float> &to, const std::vector<float> &more)
{
    to.insert(to.end(), more.begin(), more.end());
}
} // namespace

class VoiceActivityTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VoiceActivity> m_vad;

    std::vector<SampleSpan> speechIn(const std::vector<float> &samples)
    {
        const auto spans = m_vad->speech(samples.data(), samples.size());
        return spans.value_or(std::vector<SampleSpan>{});
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString path = VoiceActivity::modelPath();
        if (path.isEmpty() || !QFile::exists(path))
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        if (!speechToolsPresent())
            QSKIP("espeak-ng and sox are needed to make the test audio");
        m_vad = VoiceActivity::load(path, 2);
        QVERIFY(m_vad);
    }

    void probabilitiesEqualOnnxRuntime()
    {
        const QString python = cache() + QStringLiteral("/venv/bin/python");
        const QString onnx = cache() + QStringLiteral("/models/silero_vad_v6.onnx");
        if (!QFile::exists(python) || !QFile::exists(onnx))
            QSKIP("no provisioning venv or ONNX model (run tools/provision-models)");
        // Speech in two languages, silence, noise, and a length that is no multiple of a frame.
        std::vector<float> audio = speak("en", "The weather is nice today, and I would like to go for a walk.").value();
        append(audio, std::vector<float>(16000, 0.0f));
        append(audio, soxSamples(QString::fromLatin1(noiseClips[0].synth)).value());
        append(audio, speak("fr-fr", "Bonjour à tous, je suis très content de vous voir ce soir.").value());
        audio.resize(audio.size() + 123, 0.0f);

        QTemporaryDir dir;
        QFile in(dir.filePath("audio.f32"));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(reinterpret_cast<const char *>(audio.data()), qint64(audio.size() * sizeof(float)));
        in.close();
        const auto reference = [&](bool half) -> std::vector<float> {
            QProcess py;
            QStringList args{qEnvironmentVariable("ORVANTA_SOURCE_DIR") + "/tests/speech/silero_onnx_probs.py", onnx,
                             in.fileName(), dir.filePath("onnx.f32")};
            if (half)
                args.insert(1, "--half");
            py.start(python, args);
            if (!py.waitForFinished(120000) || py.exitCode() != 0) {
                qWarning() << py.readAllStandardError();
                return {};
            }
            QFile out(dir.filePath("onnx.f32"));
            if (!out.open(QIODevice::ReadOnly))
                return {};
            const QByteArray raw = out.readAll();
            std::vector<float> p(size_t(raw.size()) / sizeof(float));
            std::memcpy(p.data(), raw.constData(), p.size() * sizeof(float));
            return p;
        };

        const auto probs = m_vad->probabilities(audio.data(), audio.size());
        QVERIFY(probs);
        QCOMPARE(probs->size(), (audio.size() + 511) / 512);
        const auto compare = [&](const std::vector<float> &ref, const char *what) {
            double worst = 0;
            size_t at = 0;
            int decisions = 0; // frames on different sides of the 0.5 threshold
            for (size_t i = 0; i < probs->size(); ++i) {
                const double d = std::abs(double((*probs)[i]) - ref[i]);
                if (d > worst)
                    worst = d, at = i;
                decisions += ((*probs)[i] >= 0.5f) != (ref[i] >= 0.5f);
            }
            qInfo().noquote() << what << ": frames" << probs->size() << "largest difference" << worst << "at frame"
                              << at << "(whisper.cpp" << (*probs)[at] << "onnxruntime" << ref[at]
                              << "), other side of 0.5:" << decisions;
            return std::pair(worst, decisions);
        };

        // The same arithmetic: whisper.cpp's graph runs its convolutions in f16, and so does the
        // reference here. This is what proves the conversion (gate order, layout, framing).
        const auto same = reference(true);
        QCOMPARE(same.size(), probs->size());
        QVERIFY(compare(same, "onnxruntime, f16 convolutions").first <= 1e-3);
        // The original model in f32: whisper.cpp's f16 convolutions alone move a probability by
        // up to a few hundredths, but hardly ever across the threshold.
        const auto exact = reference(false);
        QCOMPARE(exact.size(), probs->size());
        const auto [worst, decisions] = compare(exact, "onnxruntime, f32");
        QVERIFY(worst <= 0.05);
        QVERIFY(decisions <= int(probs->size() / 100));
        // And it hears the speech.
        QVERIFY(*std::max_element(probs->begin(), probs->begin() + 60) > 0.9f);
    }

    void notSpeech_data()
    {
        QTest::addColumn<QString>("effects");
        QTest::newRow("silence") << "synth 3 sine 0 vol 0";
        for (const NoiseClip &c : noiseClips)
            QTest::newRow(c.name) << QString::fromLatin1(c.synth);
    }
    void notSpeech()
    {
        QFETCH(QString, effects);
        const auto samples = soxSamples(effects);
        QVERIFY(samples && !samples->empty());
        const auto spans = m_vad->speech(samples->data(), samples->size());
        QVERIFY(spans);
        if (!spans->empty())
            QFAIL(qPrintable(QStringLiteral("%1 stretch(es) of speech, the first at %2 s")
                                 .arg(spans->size())
                                 .arg(double(spans->front().begin) / 16000)));
    }

    void pausesBetweenSentences()
    {
        // Three sentences with pauses of 0.4, 1 and 1.5 s: every pause lies between two stretches.
        std::vector<float> audio(8000, 0.0f);
        std::vector<size_t> pauses;
        const char *texts[] = {"I need to buy milk and bread.", "Then call the plumber about the kitchen sink.",
                               "And finally book the train tickets for Friday."};
        const double gaps[] = {0.4, 1.0, 1.5};
        for (int i = 0; i < 3; ++i) {
            append(audio, speak("en", QString::fromLatin1(texts[i])).value());
            pauses.push_back(audio.size() + size_t(gaps[i] * 16000) / 2); // the middle of the pause
            append(audio, std::vector<float>(size_t(gaps[i] * 16000), 0.0f));
        }
        const auto spans = speechIn(audio);
        QVERIFY2(spans.size() >= 3, qPrintable(QString::number(spans.size())));
        for (size_t i = 0; i < 2; ++i)
            QVERIFY2(std::none_of(spans.begin(), spans.end(),
                                  [&](SampleSpan s) { return s.begin <= pauses[i] && pauses[i] < s.end; }),
                     qPrintable(QStringLiteral("pause %1 inside speech").arg(i)));
        QVERIFY(spans.front().begin >= 4000);   // the leading half second of silence is not speech
        QVERIFY(spans.back().end <= pauses[2]); // nor the trailing pause
    }
};

QTEST_GUILESS_MAIN(VoiceActivityTest)
#include "VoiceActivityTest.moc"
