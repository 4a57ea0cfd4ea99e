#include "speech/WhisperEngine.h"

#include "speech/ModelFileCheck.h"
#include "speech/TinyModel.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace {
// Built on first use and shared by reference, so a damaged variant has to start from a copy, as
// patched() does.
const QByteArray &tiny()
{
    static const QByteArray b = TinyModel::bytes();
    return b;
}

const QByteArray &silentTiny()
{
    static const QByteArray b = TinyModel::bytes(true);
    return b;
}

// Blocks until the call ends. result() needs a stored value, so this fits only futures that finish
// with one.
template<typename T> T await(QFuture<T> f)
{
    f.waitForFinished();
    return f.result();
}

// A sine of amplitude 0.1 at 16000 samples per second: tone(3) gives 48000 samples, and a step of
// 0.05 radians is about 127 Hz.
std::vector<float> tone(double seconds)
{
    std::vector<float> s(size_t(seconds * 16000));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.1f * float(std::sin(double(i) * 0.05));
    return s;
}
} // namespace

class WhisperEngineTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_model;
    QString m_silent;

private Q_SLOTS:
    void initTestCase()
    {
        m_model = m_dir.filePath("tiny.bin");
        QVERIFY(TinyModel::write(m_model, tiny()));
        m_silent = m_dir.filePath("silent.bin");
        QVERIFY(TinyModel::write(m_silent, silentTiny()));
    }

    void validFileChecks()
    {
        const auto info = checkModelFile(m_model);
        QVERIFY2(info, qPrintable(info ? QString() : info.error()));
        QCOMPARE(info->nVocab, TinyModel::nVocab);
        QVERIFY(info->multilingual());
        QCOMPARE(info->tensorCount, 7 + 15 + 4 + 24);
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray &t = tiny();
        // Overwrites one 32-bit field in a copy. Four bytes of magic come first, so field n starts
        // at 4 + 4 * n: the text state row patches field 6 at offset 28, the file type rows field
        // 10 at offset 44.
        auto patched = [&](int offset, int32_t value) {
            QByteArray b = t;
            memcpy(b.data() + offset, &value, sizeof value);
            return b;
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text file") << QByteArray("this is not a model\n");
        QTest::newRow("magic only") << t.left(4);
        QTest::newRow("cut in the hyper-parameters") << t.left(20);
        // Magic, header and 8 more bytes end at 56, so a cut at 200 is 144 bytes into the filters.
        // These take 80 * 201 * 4 = 64320 bytes and end at 64376, which puts the next cut, at
        // 100000, in the vocabulary.
        QTest::newRow("cut in the mel filters") << t.left(200);
        QTest::newRow("cut in the vocabulary") << t.left(100000);
        QTest::newRow("cut in a tensor") << t.left(t.size() / 2);
        QTest::newRow("last byte missing") << t.left(t.size() - 1);
        QTest::newRow("header and vocabulary, no tensors") << t.left(
            4 + 44 + 8 + 80 * 201 * 4 + 4 + 50257 * 4 + 26 + (50257 - 26) * 0); // approximate cut, still no full tensor
        QTest::newRow("small vocabulary") << patched(4, 1000);
        QTest::newRow("mismatched text state") << patched(4 + 4 * 6, 128);
        QTest::newRow("unknown file type") << patched(4 + 4 * 10, 77);
        QTest::newRow("all-f32 file type, which whisper.cpp cannot run") << patched(4 + 4 * 10, 0);
        QTest::newRow("wrong audio context") << patched(8, 3000);
        QTest::newRow("extra bytes at the end") << t + QByteArray(12, '\0');
        QTest::newRow("another ggml magic") << QByteArray("GGUF") + t.mid(4);
    }
    // Checker and engine must agree: the engine refuses what checkModelFile() refuses and passes
    // its text on unchanged. Generation 0 at the end shows that nothing was installed.
    void badFiles()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath("bad.bin");
        QVERIFY(TinyModel::write(path, content));
        const auto checked = checkModelFile(path);
        QVERIFY(!checked);
        QVERIFY(!checked.error().isEmpty());
        WhisperEngine engine(1);
        const auto loaded = await(engine.load(path, 1));
        QVERIFY(!loaded);
        QCOMPARE(loaded.error().kind(), TranscriptionError::Kind::Engine);
        QCOMPARE(loaded.error().description(), checked.error());
        QCOMPARE(await(engine.installedGeneration()), 0);
    }

    void missingFile()
    {
        WhisperEngine engine(1);
        const auto loaded = await(engine.load(m_dir.filePath("nothing-here.bin"), 1));
        QVERIFY(!loaded);
        QVERIFY(loaded.error().description().contains("cannot be read"));
    }

    // Using the engine before load() is an ordinary error in the result, the same for both calls.
    void notLoaded()
    {
        WhisperEngine engine(1);
        const auto t = await(engine.transcribe(tone(1), "fr"));
        QVERIFY(!t);
        QCOMPARE(t.error(), TranscriptionError::modelUnavailable("not loaded"));
        QCOMPARE(t.error().description(), QStringLiteral("Speech model unavailable: not loaded"));
        const auto d = await(engine.detectLanguage(tone(1), {"fr", "en"}));
        QVERIFY(!d);
        QCOMPARE(d.error(), TranscriptionError::modelUnavailable("not loaded"));
    }

    void olderGenerationNeverReplacesNewer()
    {
        WhisperEngine engine(1);
        QCOMPARE(await(engine.load(m_model, 2)).value(), true);
        // A late load of an older generation succeeds with the value false, meaning not installed.
        // value() is compared because QVERIFY on the result alone would accept false too.
        QCOMPARE(await(engine.load(m_model, 1)).value(), false);
        QCOMPARE(await(engine.installedGeneration()), 2);
        QCOMPARE(await(engine.load(m_model, 3)).value(), true);
        QCOMPARE(await(engine.installedGeneration()), 3);
    }

    void detection_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<int>("tableSize");
        // A tableSize of 0 means an answer without probabilities, as when fewer than two known
        // codes remain. With xx dropped, {xx, fr} has one candidate and gives fr; with none known
        // the first code given comes back, and an empty list gives en.
        QTest::newRow("no codes") << QStringList{} << QStringList{"en"} << 0;
        QTest::newRow("one code: no model run") << QStringList{"de"} << QStringList{"de"} << 0;
        QTest::newRow("unknown code skipped") << QStringList{"xx", "fr"} << QStringList{"fr"} << 0;
        QTest::newRow("only unknown codes") << QStringList{"xx", "yy"} << QStringList{"xx"} << 0;
        QTest::newRow("two candidates") << QStringList{"fr", "en"} << QStringList{"fr", "en"} << 2;
        QTest::newRow("three with one unknown") << QStringList{"de", "zz", "es"} << QStringList{"de", "es"} << 2;
    }
    void detection()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, allowed);
        QFETCH(int, tableSize);
        WhisperEngine engine(2);
        QVERIFY(await(engine.load(m_model, 1)));
        const auto d = await(engine.detectLanguage(tone(2), codes));
        QVERIFY(d);
        QVERIFY2(allowed.contains(d->code), qPrintable(d->code));
        QCOMPARE(d->probabilities.size(), tableSize);
        // The probabilities are shared out among the candidates alone, so they add up to 1 within
        // float rounding.
        if (tableSize) {
            float sum = 0;
            for (float p : d->probabilities)
                sum += p;
            QVERIFY(std::abs(sum - 1) < 1e-4f);
            QCOMPARE(QStringList(d->probabilities.keys()).size(), allowed.size());
        }
    }

    // 45 s is more than the 30 s window Whisper works on.
    void detectionOverLongAudio()
    {
        WhisperEngine engine(2);
        QVERIFY(await(engine.load(m_model, 1)));
        QVERIFY(await(engine.detectLanguage(tone(45), {"fr", "en"})));
    }

    void badSamples_data()
    {
        QTest::addColumn<int>("kind"); // 0 NaN, 1 +inf, 2 -inf, 3 too long
        QTest::newRow("NaN") << 0;
        QTest::newRow("infinity") << 1;
        QTest::newRow("minus infinity") << 2;
        QTest::newRow("121 s") << 3;
    }
    void badSamples()
    {
        QFETCH(int, kind);
        // The bad value sits at index 100, at the front or at the back, so a scan that misses
        // either end fails a row. The 121 s row holds only finite samples and fails on length.
        std::vector<float> s = tone(kind == 3 ? 121 : 1);
        if (kind == 0)
            s[100] = std::numeric_limits<float>::quiet_NaN();
        if (kind == 1)
            s[0] = std::numeric_limits<float>::infinity();
        if (kind == 2)
            s.back() = -std::numeric_limits<float>::infinity();
        WhisperEngine engine(1);
        QVERIFY(await(engine.load(m_model, 1)));
        const auto t = await(engine.transcribe(s, "fr"));
        QVERIFY(!t);
        QCOMPARE(t.error().kind(), TranscriptionError::Kind::Engine);
        const auto d = await(engine.detectLanguage(s, {"fr", "en"}));
        QVERIFY(!d);
        QCOMPARE(d.error().kind(), TranscriptionError::Kind::Engine);
    }

    // No samples is not an error: the given language is kept, and detection falls back to the
    // first code.
    void emptySamplesGiveEmptyText()
    {
        WhisperEngine engine(1);
        QVERIFY(await(engine.load(m_model, 1)));
        const auto t = await(engine.transcribe({}, "fr"));
        QVERIFY(t);
        QCOMPARE(t->text, QString());
        QCOMPARE(t->languageCode, QStringLiteral("fr"));
        const auto d = await(engine.detectLanguage({}, {"fr", "en"}));
        QVERIFY(d);
        QCOMPARE(d->code, QStringLiteral("fr"));
    }

    void transcribeKeepsTheGivenLanguage()
    {
        WhisperEngine engine(2);
        QVERIFY(await(engine.load(m_silent, 1)));
        const auto t = await(engine.transcribe(tone(3), "de"));
        QVERIFY(t);
        QCOMPARE(t->languageCode, QStringLiteral("de"));
        QCOMPARE(t->text, QString());
        // Unlike detectLanguage(), which skips unknown codes, transcribe() refuses one.
        const auto bad = await(engine.transcribe(tone(1), "xx"));
        QVERIFY(!bad);
    }

    void voiceActivity_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("voiced");
        QTest::newRow("digital silence") << 0 << false;
        QTest::newRow("faint noise") << 1 << false;
        QTest::newRow("a tone") << 2 << true;
        QTest::newRow("one loud tenth of a second in silence") << 3 << true;
        QTest::newRow("45 s of digital silence") << 4 << false;
    }
    // The energy test answers before any encoder pass, whether or not the language is detected.
    void voiceActivity()
    {
        QFETCH(int, kind);
        QFETCH(bool, voiced);
        std::vector<float> s(size_t((kind == 4 ? 45 : 3) * 16000), 0.0f);
        QRandomGenerator rng(7);
        if (kind == 1)
            for (float &v : s)
                v = float(rng.generateDouble() * 0.004 - 0.002);
        if (kind == 2)
            s = tone(3);
        if (kind == 3)
            for (size_t i = 16000; i < 17600; ++i)
                s[i] = 0.05f * float(std::sin(double(i)));
        QCOMPARE(WhisperEngine::hasVoiceActivity(s), voiced);

        WhisperEngine engine(2);
        QVERIFY(await(engine.load(m_model, 1)));
        const auto d = await(engine.detectLanguage(s, {"fr", "en"}));
        QVERIFY(d);
        QCOMPARE(await(engine.encoderPasses()) > 0, voiced);
        const auto t = await(engine.transcribe(s, d->code));
        QVERIFY(t);
        if (!voiced) {
            QCOMPARE(t->text, QString());
            QCOMPARE(await(engine.encoderPasses()), 0);
        }
    }

    void destroyedWithCallsPending()
    {
        // Declared outside the block so it outlives the engine. Nothing waits here: the queued
        // call must be finished by the time the destructor returns, or a caller blocked on it
        // could wait forever. Whether the one result is text or an error is left open.
        QFuture<Expected<RawTranscript, TranscriptionError>> pending;
        {
            WhisperEngine engine(1);
            (void)engine.load(m_model, 1);
            pending = engine.transcribe(tone(20), "en");
        }
        QVERIFY(pending.isFinished());
        QCOMPARE(pending.resultCount(), 1);
    }

    // checkSamples() returns a problem, so a true result means refused. 120 s, or 1920000 samples,
    // is still accepted.
    void checkSamplesLimits()
    {
        QVERIFY(!WhisperEngine::checkSamples(std::vector<float>(size_t(120 * 16000))));
        QVERIFY(!WhisperEngine::checkSamples({}));
        QVERIFY(WhisperEngine::checkSamples(std::vector<float>(size_t(121 * 16000))));
    }
};

QTEST_GUILESS_MAIN(WhisperEngineTest)
#include "WhisperEngineTest.moc"
