/*
 * Measures the voice detector on speech and noise synthesised by espeak-ng and sox. initTestCase
 * loads one detector into m_vad, which most tests share, and skips the whole run if the model or
 * the tools are missing. The comparison test exchanges raw float files with a Python script
 * through a temporary folder and checks the two sets of frame probabilities against each other.
 * The damage test uses VadFile to take the model file apart, alter one record and write it back.
 * The others turn probabilities into speech windows, or feed the audio in pieces.
 */
#include "speech/VoiceActivity.h"

#include "speech/NoiseClips.h"
#include "speech/SpeechWindows.h"
#include "speech/SpokenSamples.h"

#include <QDir>
#include <QFile>
#include <QFloat16>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

// whisper.cpp's voice-activity detection with the converted Silero model that the build ships,
// against the ONNX model it was converted from, run by onnxruntime (the provisioning venv has it).
namespace {
// An empty variable is treated like an unset one, and both fall back to the folder under the home
// directory.
QString cache()
{
    const QString env = qEnvironmentVariable("ORVANTA_CACHE");
    return env.isEmpty() ? QDir::home().filePath(QStringLiteral(".cache/orvanta")) : env;
}

void append(std::vector<float> &to, const std::vector<float> &more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// A ggml voice-activity file taken apart: the header, then each tensor's record as the loader
// reads them (dimensions, name length, type, shape, name, data).
struct VadFile
{
    struct Tensor
    {
        // Type 1 is f16, two bytes an element. The reader takes any other type as four bytes an
        // element.
        qint32 type;
        std::vector<qint32> shape;
        QByteArray name;
        QByteArray data;
    };
    // Kept as raw bytes and written back untouched, so an unaltered file comes out identical.
    QByteArray header;
    std::vector<Tensor> tensors;

    // Gives nothing if the file cannot be opened, if it ends in the middle of an integer, or if it
    // holds no tensor.
    static std::optional<VadFile> read(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray raw = f.readAll();
        qsizetype at = 0;
        bool ok = true;
        // Reads one integer in the machine's byte order and moves on by 4 bytes. Past the end it
        // returns 0 and clears ok, which is never set again, so the header can be read without a
        // check after each field. The copy avoids reading an int from an unaligned address.
        const auto i32 = [&]() {
            qint32 v = 0;
            if (at + 4 > raw.size())
                ok = false;
            else
                std::memcpy(&v, raw.constData() + at, 4);
            at += 4;
            return v;
        };
        i32();       // magic
        // The right side is evaluated first: i32 moves at past the length field, then the length
        // itself is added. With a length of 10 stored at offset 4, at becomes 8 and then 18.
        at += i32(); // model type
        at += 5 * 4; // version, window, context
        const qint32 layers = i32();
        // Skips three integers for each layer and four more: with 4 layers that is 16 integers, or
        // 64 bytes. The tensor records begin right after.
        at += (3 * layers + 4) * 4;
        VadFile file;
        file.header = raw.left(at);
        while (ok && at < raw.size()) {
            Tensor t;
            // The two declarators are evaluated from left to right, which matches the order in the
            // file: dimensions, name length, then type.
            const qint32 dims = i32(), length = i32();
            t.type = i32();
            for (qint32 d = 0; d < dims; ++d)
                t.shape.push_back(i32());
            t.name = raw.mid(at, length);
            at += length;
            // Starts at 1, so a tensor without dimensions still has one element. A shape of 3 by 2
            // gives 6 elements: 12 bytes in f16, 24 otherwise.
            qsizetype count = 1;
            for (const qint32 n : t.shape)
                count *= n;
            t.data = raw.mid(at, count * (t.type == 1 ? 2 : 4));
            at += t.data.size();
            file.tensors.push_back(t);
        }
        if (!ok || file.tensors.empty())
            return std::nullopt;
        return file;
    }

    // Returns the first tensor of that name, or null. The pointer leads into the vector, so it
    // holds only until tensors are added or removed.
    Tensor *find(const char *name)
    {
        for (Tensor &t : tensors)
            if (t.name == name)
                return &t;
        return nullptr;
    }

    // The dimension count and name length are taken from the tensor as it is now, while type,
    // shape and data are written as they stand. A test can therefore make them disagree on
    // purpose, and nothing here corrects it.
    bool write(const QString &path) const
    {
        QByteArray raw = header;
        const auto i32 = [&](qint32 v) { raw.append(reinterpret_cast<const char *>(&v), 4); };
        for (const Tensor &t : tensors) {
            i32(qint32(t.shape.size()));
            i32(qint32(t.name.size()));
            i32(t.type);
            for (const qint32 n : t.shape)
                i32(n);
            raw += t.name + t.data;
        }
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(raw) == raw.size();
    }
};
} // namespace

class VoiceActivityTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VoiceActivity> m_vad;

    // Goes from samples to frame probabilities to windows, as spans of sample positions. If the
    // detector returns no probabilities, the list is empty.
    std::vector<SampleSpan> windowsOf(const std::vector<float> &samples)
    {
        const auto p = m_vad->probabilities(samples.data(), samples.size());
        return p ? SpeechCutter::windows(*p, samples.size()) : std::vector<SampleSpan>{};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the tests that follow too, so they can use m_vad without
        // checking it.
        const QString path = VoiceActivity::modelPath();
        if (path.isEmpty() || !QFile::exists(path))
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        if (!speechToolsPresent())
            QSKIP("espeak-ng and sox are needed to make the test audio");
        m_vad = VoiceActivity::load(path, 2);
        QVERIFY(m_vad);
    }

    // The shipped file keeps the model's f32 kernels, and whisper.cpp then convolves in f32: it
    // matches the ONNX model as it is. A file converted with f16 kernels is convolved in f16: it
    // matches the ONNX model with its convolutions rounded through f16 (which proves that file's
    // conversion and framing), and the model as it is only loosely.
    void probabilitiesEqualOnnxRuntime_data()
    {
        QTest::addColumn<bool>("f16Kernels");
        QTest::newRow("f32 kernels, shipped") << false;
        QTest::newRow("f16 kernels") << true;
    }
    void probabilitiesEqualOnnxRuntime()
    {
        QFETCH(bool, f16Kernels);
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
        const QString source = qEnvironmentVariable("ORVANTA_SOURCE_DIR");
        // Succeeds only if the script ends normally with code 0 within 120 s; otherwise its error
        // output is shown. On a timeout, destroying the QProcess kills the script.
        const auto run = [&](const QStringList &args) {
            QProcess py;
            py.start(python, args);
            if (!py.waitForFinished(120000) || py.exitStatus() != QProcess::NormalExit || py.exitCode() != 0) {
                qWarning() << py.readAllStandardError();
                return false;
            }
            return true;
        };
        // Points to the shared detector unless the f16 row replaces it. The converted detector is
        // owned outside the if block because vad is still used long after it.
        VoiceActivity *vad = m_vad.get();
        std::unique_ptr<VoiceActivity> converted;
        if (f16Kernels) {
            const QString path = dir.filePath("f16-kernels.bin");
            QVERIFY(run({source + "/tools/whisper-to-ggml/silero_vad.py", "--f16-kernels", onnx, path}));
            converted = VoiceActivity::load(path, 2);
            QVERIFY(converted);
            vad = converted.get();
        }

        QFile in(dir.filePath("audio.f32"));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(reinterpret_cast<const char *>(audio.data()), qint64(audio.size() * sizeof(float)));
        // Closing flushes the buffered samples to disk before the script opens the file.
        in.close();
        // Returns an empty vector on failure, which the size comparison after each call then
        // catches. Each call writes to the same output file, so its content is copied into memory
        // before the next one.
        const auto reference = [&](bool half) -> std::vector<float> {
            QStringList args{source + "/tests/speech/silero_onnx_probs.py", onnx, in.fileName(),
                             dir.filePath("onnx.f32")};
            // Position 1 is just after the script's path, so the option goes to the script and
            // stands before the file names.
            if (half)
                args.insert(1, "--half");
            if (!run(args))
                return {};
            QFile out(dir.filePath("onnx.f32"));
            if (!out.open(QIODevice::ReadOnly))
                return {};
            const QByteArray raw = out.readAll();
            std::vector<float> p(size_t(raw.size()) / sizeof(float));
            std::memcpy(p.data(), raw.constData(), p.size() * sizeof(float));
            return p;
        };

        const auto probs = vad->probabilities(audio.data(), audio.size());
        QVERIFY(probs);
        // One probability for each frame of 512 samples, with a partial last frame counted as a
        // whole one: 1,123 samples give (1123 + 511) / 512 = 3.
        QCOMPARE(probs->size(), (audio.size() + 511) / 512);
        // Indexes ref by the frames in probs, so the sizes must have been found equal first. It
        // returns the largest difference and the number of frames decided differently, and prints
        // both for whoever has to judge a failure.
        const auto compare = [&](const std::vector<float> &ref, const char *what) {
            double worst = 0;
            size_t at = 0;
            int decisions = 0; // frames on different sides of the 0.5 threshold
            for (size_t i = 0; i < probs->size(); ++i) {
                const double d = std::abs(double((*probs)[i]) - ref[i]);
                if (d > worst)
                    worst = d, at = i;
                // Counts a frame when only one of the two values reaches 0.5. A pair such as 0.49
                // and 0.51 counts, though it differs by just 0.02, while 0.6 and 0.9 does not.
                decisions += ((*probs)[i] >= 0.5f) != (ref[i] >= 0.5f);
            }
            qInfo().noquote() << what << ": frames" << probs->size() << "largest difference" << worst << "at frame"
                              << at << "(whisper.cpp" << (*probs)[at] << "onnxruntime" << ref[at]
                              << "), other side of 0.5:" << decisions;
            return std::pair(worst, decisions);
        };

        const auto exact = reference(false);
        QCOMPARE(exact.size(), probs->size());
        const auto [worst, decisions] = compare(exact, "onnxruntime, f32");
        if (!f16Kernels) {
            QVERIFY(worst <= 1e-3);
        } else {
            const auto same = reference(true);
            QCOMPARE(same.size(), probs->size());
            QVERIFY(compare(same, "onnxruntime, f16 convolutions").first <= 1e-3);
            // f16 kernels alone move a probability by up to a few hundredths, but hardly ever
            // across the threshold.
            QVERIFY(worst <= 0.05);
            // Allows one differing frame in each full hundred, by integer division: 250 frames
            // allow 2, and fewer than 100 allow none.
            QVERIFY(decisions <= int(probs->size() / 100));
        }
        // And it hears the speech.
        QVERIFY(*std::max_element(probs->begin(), probs->begin() + 60) > 0.9f);
    }

    // The loader reads the whole file before it makes the model's tensors: a record it cannot
    // use is refused, and a damaged one never makes it allocate what the header claims.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("f16 bias") << "f16 bias";
        QTest::newRow("quantized kernel") << "quantized kernel";
        QTest::newRow("shape of 2^30 elements") << "huge shape";
        QTest::newRow("a tensor missing") << "missing tensor";
        QTest::newRow("a tensor twice") << "duplicate tensor";
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QString, damage);
        // Read afresh for each row, so damage from one row does not reach the next.
        auto file = VadFile::read(VoiceActivity::modelPath());
        QVERIFY(file);
        QVERIFY(file->find("_model.encoder.0.reparam_conv.bias"));
        QTemporaryDir dir;
        // Unchanged, it is the same file, and it loads.
        QVERIFY(file->write(dir.filePath("same.bin")));
        // Comparing the bytes shows that taking the file apart and writing it back changes
        // nothing. A refusal further down must then come from the damage and not from VadFile.
        QFile original(VoiceActivity::modelPath()), same(dir.filePath("same.bin"));
        QVERIFY(original.open(QIODevice::ReadOnly) && same.open(QIODevice::ReadOnly));
        QVERIFY(original.readAll() == same.readAll());
        QVERIFY(VoiceActivity::load(dir.filePath("same.bin"), 1));

        // Both references lead into file->tensors. Adding a tensor may move the vector's contents,
        // so they must not be used after the branches below.
        VadFile::Tensor &bias = *file->find("_model.encoder.0.reparam_conv.bias");
        VadFile::Tensor &kernel = *file->find("_model.encoder.1.reparam_conv.weight");
        if (damage == "f16 bias") {
            // Rounds each value to half precision, which halves the byte count: 128 floats take
            // 512 bytes and become 256. The loop runs once per element, reading at 4 * i and
            // writing at 2 * i. Type and data still agree, so the record can be read and only the
            // type of this tensor is unacceptable.
            QByteArray half(bias.data.size() / 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < half.size() / 2; ++i) {
                float v;
                std::memcpy(&v, bias.data.constData() + 4 * i, 4);
                const qfloat16 h(v);
                std::memcpy(half.data() + 2 * i, &h, 2);
            }
            bias.type = 1;
            bias.data = half;
        } else if (damage == "quantized kernel") {
            // Only the type number changes; shape and data stay as they were.
            kernel.type = 2;
        } else if (damage == "huge shape") {
            // 1024 * 1024 * 1024 is 2^30 elements, 4 GiB in f32, while the data in the file keeps
            // its small size.
            kernel.shape = {1 << 10, 1 << 10, 1 << 10};
        } else if (damage == "missing tensor") {
            // The file still ends at the border of a record, so the loader has to notice the
            // absence itself and cannot rely on a read error.
            file->tensors.pop_back();
        } else if (damage == "duplicate tensor") {
            // The copy is a well-formed record, so it can only be refused because its name was
            // already seen.
            file->tensors.push_back(file->tensors.front());
        }
        QVERIFY(file->write(dir.filePath("damaged.bin")));
        QVERIFY(!VoiceActivity::load(dir.filePath("damaged.bin"), 1));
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
        // Empty audio would also give no windows, so the clip must hold samples for the result to
        // mean anything.
        QVERIFY(samples && !samples->empty());
        const auto windows = windowsOf(*samples);
        // Positions are divided by 16,000 to give seconds, so a failure tells where in the clip
        // the noise was taken for speech.
        if (!windows.empty())
            QFAIL(qPrintable(QStringLiteral("%1 window(s), the first from %2 s to %3 s")
                                 .arg(windows.size())
                                 .arg(double(windows.front().begin) / 16000)
                                 .arg(double(windows.front().end) / 16000)));
    }

    // The live transcription hears a recording in pieces of whole frames.
    void piecesEqualTheWhole()
    {
        std::vector<float> audio = speak("de", "Guten Morgen, ich möchte heute Abend ins Kino gehen.").value();
        append(audio, soxSamples(QString::fromLatin1(noiseClips[4].synth)).value());
        audio.resize(audio.size() + 77, 0.0f);
        const auto whole = m_vad->probabilities(audio.data(), audio.size());
        QVERIFY(whole);
        // The detector carries state from one piece to the next. Without the reset, the first
        // piece would continue from the recording just processed.
        m_vad->reset();
        std::vector<float> pieces;
        for (size_t at = 0; at < audio.size();) {
            // Piece lengths vary from 1 to 23 frames: at frame 0 one frame is taken, at frame 1
            // two, at frame 3 four, at frame 31 1 + 31 % 23 = 9. They are multiples of 512, so
            // each piece starts on a frame border; only the last can be cut short by the end of
            // the audio.
            const size_t n = std::min(audio.size() - at, size_t(512 * (1 + (at / 512) % 23)));
            const auto more = m_vad->moreProbabilities(audio.data() + at, n);
            QVERIFY(more);
            pieces.insert(pieces.end(), more->begin(), more->end());
            at += n;
        }
        // Compared element for element with no tolerance: how the audio is divided must not change
        // a single value.
        QCOMPARE(pieces, *whole);
    }

    void longDictationIsCutInPauses()
    {
        // About 50 s of sentences, pauses of 0.4 to 1.5 s.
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
        std::vector<float> audio;
        for (int i = 0; i < 8; ++i) {
            append(audio, speak("en", QString::fromLatin1(texts[i])).value());
            // Silence is added after each sentence, also the last: 0.4 s is 6,400 zero samples.
            audio.resize(audio.size() + size_t(pauses[i] * 16000), 0.0f);
        }
        const auto windows = windowsOf(audio);
        // A window may hold at most 30 s, so a dictation of this length needs at least two.
        QVERIFY2(windows.size() >= 2, qPrintable(QString::number(windows.size())));
        for (const SampleSpan &w : windows) {
            QVERIFY(w.size() <= 30 * 16000);
            // Every cut falls where nothing is heard: 40 ms on each side of it are silent.
            for (const size_t cut : {w.begin, w.end}) {
                // Leaves out cuts within 40 ms of either end, where the measured stretch would run
                // outside the audio. For a cut below 640 the unsigned subtraction would also wrap
                // round to a huge index.
                if (cut < 640 || cut + 640 > audio.size())
                    continue;
                // Adds up the squares of the 1,280 samples around the cut. The root of their mean
                // is the loudness, which must stay below 0.003.
                double energy = 0;
                for (size_t k = cut - 640; k < cut + 640; ++k)
                    energy += double(audio[k]) * audio[k];
                QVERIFY2(std::sqrt(energy / 1280) < 0.003,
                         qPrintable(QStringLiteral("cut at %1 s in sound").arg(double(cut) / 16000)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(VoiceActivityTest)
#include "VoiceActivityTest.moc"
