#include "cli/AudioFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sndfile.h>
#include <unistd.h>

namespace {
void writeSine(const QString &path, int format, int rate, int channels, double seconds)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *f = sf_open(path.toUtf8().constData(), SFM_WRITE, &info);
    QVERIFY2(f, sf_strerror(nullptr));
    const auto frames = sf_count_t(seconds * rate);
    std::vector<float> block(size_t(4096 * channels));
    for (sf_count_t done = 0; done < frames;) {
        const sf_count_t n = std::min<sf_count_t>(4096, frames - done);
        for (sf_count_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                block[size_t(i * channels + c)] = 0.5f * float(std::sin(double(done + i) * 440.0 * 2 * M_PI / rate));
        sf_writef_float(f, block.data(), n);
        done += n;
    }
    sf_close(f);
}

// A WAV "file" of hours of silence that exists only as a header: reads past the header yield
// zeros, and the furthest position read is remembered.
class EndlessWav : public QIODevice
{
public:
    explicit EndlessWav(qint64 dataBytes, quint32 rate = 16000, quint16 channels = 1)
        : m_header(header(dataBytes, rate, channels))
        , m_dataBytes(dataBytes)
    {
        open(QIODevice::ReadOnly);
    }
    // 16-bit PCM.
    static QByteArray header(qint64 dataBytes, quint32 rate, quint16 channels)
    {
        const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
        const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
        return "RIFF" + le32(quint32(std::min<qint64>(dataBytes + 36, 0xffffffff))) + "WAVEfmt " + le32(16) + le16(1) +
               le16(channels) + le32(rate) + le32(rate * channels * 2) + le16(quint16(channels * 2)) + le16(16) +
               "data" + le32(quint32(std::min<qint64>(dataBytes, 0xffffffff)));
    }
    qint64 size() const override { return m_header.size() + m_dataBytes; }
    bool isSequential() const override { return false; }
    qint64 furthest = 0;
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 p = pos();
        const qint64 n = std::min(max, size() - p);
        for (qint64 i = 0; i < n; ++i)
            data[i] = p + i < m_header.size() ? m_header.at(p + i) : '\0';
        furthest = std::max(furthest, p + n);
        bytesRead += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_header;
    qint64 m_dataBytes;
};
} // namespace

class AudioFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void converts_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("expectedSamples");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("wav 16 kHz mono") << int(SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 16000 << 1 << 2.0 << qint64(32000)
                                         << false;
        QTest::newRow("wav 48 kHz stereo")
            << int(SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 48000 << 2 << 3.0 << qint64(48000) << false;
        QTest::newRow("flac 44.1 kHz") << int(SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 44100 << 1 << 1.0 << qint64(16000)
                                       << false;
        QTest::newRow("ogg vorbis 22.05 kHz")
            << int(SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 22050 << 2 << 1.0 << qint64(16000) << false;
        QTest::newRow("mp3 16 kHz") << int(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) << 16000 << 1 << 2.0
                                    << qint64(32000) << false;
        QTest::newRow("mp3 48 kHz stereo")
            << int(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) << 48000 << 2 << 1.0 << qint64(16000) << false;
        QTest::newRow("wav 1 kHz, the lowest rate")
            << int(SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 1000 << 1 << 2.0 << qint64(32000) << false;
        QTest::newRow("over 120 s is cut")
            << int(SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 8000 << 1 << 125.0 << qint64(120 * 16000) << true;
    }
    void converts()
    {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(double, seconds);
        QFETCH(qint64, expectedSamples);
        QFETCH(bool, truncated);
        const QString path = m_dir.filePath(QStringLiteral("in.%1").arg(QTest::currentDataTag()));
        writeSine(path, format, rate, channels, seconds);
        auto decoded = AudioFile::read(path);
        QVERIFY2(decoded, qPrintable(decoded ? QString() : decoded.error().description));
        // The resampler may differ by a sample or two at the ends.
        QVERIFY2(std::abs(qint64(decoded->audio.samples.size()) - expectedSamples) <= 2,
                 qPrintable(QString::number(decoded->audio.samples.size())));
        QVERIFY(qint64(decoded->audio.samples.size()) <= 120 * 16000);
        QCOMPARE(decoded->truncated, truncated);
        QVERIFY(std::abs(decoded->sourceSeconds - seconds) < 0.01);
        float peak = 0;
        for (float s : decoded->audio.samples)
            peak = std::max(peak, std::abs(s));
        QVERIFY(peak > 0.3f && peak < 0.7f);
    }

    // Files whose header gives no length: a cut download or recording, a FLAC written by a
    // stream encoder. What is there is read, up to the limit, and the length is what decoded.
    void fileOfUnknownLength_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("damage"); // "cut:N" keeps N bytes (negative: drops them), "flac-total-0"
        QTest::addColumn<double>("minSeconds");
        QTest::addColumn<double>("maxSeconds");
        QTest::addColumn<bool>("truncated");
        const int vorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        const int opus = SF_FORMAT_OGG | SF_FORMAT_OPUS;
        const int flac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        QTest::newRow("ogg vorbis cut at 15000 bytes")
            << vorbis << 16000 << 20.0 << "cut:15000" << 0.5 << 19.9 << false;
        QTest::newRow("ogg opus cut at 15000 bytes") << opus << 48000 << 20.0 << "cut:15000" << 0.5 << 19.9 << false;
        QTest::newRow("ogg vorbis cut past the limit")
            << vorbis << 8000 << 150.0 << "cut:-200" << 120.0 << 120.0 << true;
        QTest::newRow("flac whose total is 0") << flac << 16000 << 3.0 << "flac-total-0" << 2.99 << 3.01 << false;
        QTest::newRow("flac whose total is 0, past the limit")
            << flac << 8000 << 125.0 << "flac-total-0" << 120.0 << 120.0 << true;
        QTest::newRow("mp3 cut") << int(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) << 16000 << 20.0 << "cut:8000" << 0.5
                                 << 19.9 << false;
        QTest::newRow("flac cut in a frame") << flac << 16000 << 3.0 << "cut:-100" << 2.5 << 3.01 << false;
    }
    void fileOfUnknownLength()
    {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(double, seconds);
        QFETCH(QString, damage);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);
        QFETCH(bool, truncated);
        const QString path = m_dir.filePath(QStringLiteral("unknown.%1").arg(QTest::currentDataTag()));
        writeSine(path, format, rate, 1, seconds);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (damage.startsWith(QLatin1String("cut:"))) {
            const qint64 n = damage.mid(4).toLongLong();
            QVERIFY(f.resize(n >= 0 ? n : f.size() + n));
        } else {
            // STREAMINFO, the first block after "fLaC" and its 4-byte block header: the 36-bit
            // total number of samples ends it at bytes 13 (low nibble) to 17.
            QByteArray data = f.readAll();
            QCOMPARE(data.left(4), QByteArray("fLaC"));
            data[8 + 13] = char(data[8 + 13] & 0xf0);
            for (int i = 14; i < 18; ++i)
                data[8 + i] = 0;
            QVERIFY(f.seek(0));
            QCOMPARE(f.write(data), qint64(data.size()));
        }
        f.close();
        auto decoded = AudioFile::read(path);
        QVERIFY2(decoded, qPrintable(decoded ? QString() : decoded.error().description));
        const double kept = double(decoded->audio.samples.size()) / 16000;
        QVERIFY2(kept >= minSeconds - 0.01 && kept <= maxSeconds + 0.01, qPrintable(QString::number(kept)));
        QCOMPARE(decoded->truncated, truncated);
        // What decoded, or what the header says when it says something.
        if (!truncated)
            QVERIFY2(decoded->sourceSeconds > kept - 0.05 && decoded->sourceSeconds < seconds + 0.05,
                     qPrintable(QString::number(decoded->sourceSeconds)));
        else
            QVERIFY(decoded->sourceSeconds > 120.0);
        float peak = 0;
        for (float s : decoded->audio.samples)
            peak = std::max(peak, std::abs(s));
        QVERIFY(peak > 0.3f && peak < 0.7f);
    }

    // libmpg123 has its own say on a cut or odd MP3; none of it reaches the command's stderr.
    void mp3DecoderKeepsQuiet()
    {
        const QString path = m_dir.filePath(QStringLiteral("quiet.mp3"));
        // A second file appended: its frames of another rate do not match the first's header.
        writeSine(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1, 1.0);
        const QString other = m_dir.filePath(QStringLiteral("other-rate.mp3"));
        writeSine(other, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 8000, 1, 1.0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(f.size()));
        QFile o(other);
        QVERIFY(o.open(QIODevice::ReadOnly));
        f.write(o.readAll());
        f.close();
        QTemporaryFile captured;
        QVERIFY(captured.open());
        std::fflush(stderr);
        const int saved = ::dup(2);
        QVERIFY(::dup2(captured.handle(), 2) == 2);
        auto decoded = AudioFile::read(path);
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        QVERIFY2(decoded, qPrintable(decoded ? QString() : decoded.error().description));
        QVERIFY(decoded->audio.samples.size() > 8000);
        QVERIFY(captured.seek(0));
        QCOMPARE(captured.readAll(), QByteArray());
    }

    // The decoder fuzzer's seeds and the inputs it found faults with: each decodes or fails with
    // a reason, and what decodes is bounded and made of numbers in [-1, 1].
    void fuzzCorpusDecodesOrFails_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(qEnvironmentVariable("ORVANTA_SOURCE_DIR", QStringLiteral(ORVANTA_SOURCE_DIR)) +
                          QStringLiteral("/tests/fuzz/corpus/audio"));
        const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
        QVERIFY2(!files.isEmpty(), qPrintable(corpus.path()));
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << corpus.filePath(file);
    }
    void fuzzCorpusDecodesOrFails()
    {
        QFETCH(QString, path);
        auto decoded = AudioFile::read(path);
        if (!decoded) {
            QVERIFY(!decoded.error().description.isEmpty());
            return;
        }
        QVERIFY(decoded->audio.samples.size() <= size_t(120 * 16000));
        for (float s : decoded->audio.samples)
            QVERIFY(std::isfinite(s) && std::abs(s) <= 1.0f);
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kind");
        QTest::newRow("missing") << "missing.wav" << QByteArray() << int(AudioFileError::Kind::Missing);
        QTest::newRow("empty") << "empty.wav" << QByteArray("") << int(AudioFileError::Kind::Empty);
        QTest::newRow("text") << "notes.wav" << QByteArray("hello, this is not audio\n").repeated(100)
                              << int(AudioFileError::Kind::NotAudio);
    }
    void badInput()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        const QString path = m_dir.filePath(name);
        if (!content.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        auto decoded = AudioFile::read(path);
        QVERIFY(!decoded);
        QCOMPARE(int(decoded.error().kind), kind);
        QVERIFY(!decoded.error().description.isEmpty());
    }

    // Headers no microphone writes: refused before any decoding, however long they claim to be.
    void formatsNoMicrophoneRecordsAreRefused_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<quint16>("channels");
        QTest::addColumn<QString>("saysChannels");
        QTest::newRow("128 MHz") << quint32(128000000) << quint16(1) << "and 1 channel.";
        QTest::newRow("384 kHz + 1") << quint32(384001) << quint16(1) << "and 1 channel.";
        QTest::newRow("1 Hz, stereo") << quint32(1) << quint16(2) << "and 2 channels.";
        QTest::newRow("33 channels") << quint32(48000) << quint16(33) << "and 33 channels.";
    }
    void formatsNoMicrophoneRecordsAreRefused()
    {
        QFETCH(quint32, rate);
        QFETCH(quint16, channels);
        QFETCH(QString, saysChannels);
        EndlessWav wav(qint64(rate) * channels * 2 * 120, rate, channels);
        auto decoded = AudioFile::read(&wav);
        QVERIFY(!decoded);
        QCOMPARE(decoded.error().kind, AudioFileError::Kind::Unsupported);
        QVERIFY2(decoded.error().description.contains(QString::number(rate)), qPrintable(decoded.error().description));
        QVERIFY2(decoded.error().description.endsWith(saysChannels), qPrintable(decoded.error().description));
        // libsndfile may look for chunks after the data, but reads no more than a few blocks.
        QVERIFY2(wav.bytesRead < 64 * 1024, qPrintable(QString::number(wav.bytesRead)));
    }

    void highestRateAndChannelsAreRead()
    {
        EndlessWav wav(qint64(384000) * 32 * 2 / 10, 384000, 32);
        auto decoded = AudioFile::read(&wav);
        QVERIFY2(decoded, qPrintable(decoded ? QString() : decoded.error().description));
        QVERIFY(std::abs(qint64(decoded->audio.samples.size()) - 1600) <= 2);
    }

    // A file of NaN or infinite samples is not a recording: no note should come of it.
    void samplesThatAreNotNumbersAreRefused_data()
    {
        QTest::addColumn<float>("value");
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity();
    }
    void samplesThatAreNotNumbersAreRefused()
    {
        QFETCH(float, value);
        const QString path = m_dir.filePath(QStringLiteral("nan.wav"));
        SF_INFO info{};
        info.samplerate = 16000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE *f = sf_open(path.toUtf8().constData(), SFM_WRITE, &info);
        QVERIFY(f);
        // libsndfile would otherwise clip what it writes.
        sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
        std::vector<float> samples(16000, value);
        sf_writef_float(f, samples.data(), sf_count_t(samples.size()));
        sf_close(f);
        auto decoded = AudioFile::read(path);
        QVERIFY(!decoded);
        QCOMPARE(decoded.error().kind, AudioFileError::Kind::Decode);
        QVERIFY(decoded.error().description.contains(QLatin1String("not numbers")));
    }

    // A few wild samples in a float file among real ones: the rest is kept, and what goes on is
    // always a number in [-1, 1].
    void wildSamplesAmongRealOnesAreMadeSafe_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("rate");
        QTest::newRow("1e30") << 1e30f << 16000;
        QTest::newRow("-1e30, resampled") << -1e30f << 48000;
        QTest::newRow("largest float, resampled") << std::numeric_limits<float>::max() << 44100;
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 16000;
        QTest::newRow("infinity, resampled") << std::numeric_limits<float>::infinity() << 22050;
        QTest::newRow("-infinity") << -std::numeric_limits<float>::infinity() << 16000;
    }
    void wildSamplesAmongRealOnesAreMadeSafe()
    {
        QFETCH(float, value);
        QFETCH(int, rate);
        const QString path = m_dir.filePath(QStringLiteral("wild.wav"));
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE *f = sf_open(path.toUtf8().constData(), SFM_WRITE, &info);
        QVERIFY(f);
        sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
        std::vector<float> samples(size_t(rate) * 2 * 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * float(std::sin(double(i / 2) * 440.0 * 2 * M_PI / rate));
        // Both channels at once, and on one channel only.
        samples[size_t(rate)] = samples[size_t(rate) + 1] = value;
        samples[size_t(rate) * 3] = value;
        sf_writef_float(f, samples.data(), sf_count_t(samples.size() / 2));
        sf_close(f);
        auto decoded = AudioFile::read(path);
        QVERIFY2(decoded, qPrintable(decoded ? QString() : decoded.error().description));
        QVERIFY(std::abs(qint64(decoded->audio.samples.size()) - 32000) <= 2);
        float peak = 0;
        for (float s : decoded->audio.samples) {
            QVERIFY(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        QVERIFY2(peak <= 1.0f, qPrintable(QString::number(peak)));
        // Away from the wild samples, the sine is untouched.
        float quietPeak = 0;
        for (size_t i = 4000; i < 6000; ++i)
            quietPeak = std::max(quietPeak, std::abs(decoded->audio.samples[i]));
        QVERIFY2(quietPeak > 0.45f && quietPeak < 0.55f, qPrintable(QString::number(quietPeak)));
    }

    // A 4 KB file made to look 92 MB long by a hole: only the data that is there is decoded.
    void sparseFileIsReadOnlyAsFarAsItsData()
    {
        const QString path = m_dir.filePath(QStringLiteral("sparse.wav"));
        const qint64 claimed = qint64(384000) * 2 * 120;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray head = EndlessWav::header(claimed, 384000, 1);
            f.write(head + QByteArray(4096 - head.size(), '\x10'));
            QVERIFY(f.resize(head.size() + claimed));
        }
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
        ::close(fd);
        if (hole >= QFileInfo(path).size())
            QSKIP("this file system reports no holes");
        auto decoded = AudioFile::read(path);
        if (decoded) {
            // 4 KB of 16-bit samples at 384 kHz is about 5 ms: some 90 samples at 16 kHz.
            QVERIFY2(decoded->audio.samples.size() < 200, qPrintable(QString::number(decoded->audio.samples.size())));
        } else {
            QCOMPARE(decoded.error().kind, AudioFileError::Kind::NoAudio);
        }
    }

    void headerOnlyWavHoldsNoAudio()
    {
        EndlessWav wav(0);
        auto decoded = AudioFile::read(&wav);
        QVERIFY(!decoded);
        QCOMPARE(decoded.error().kind, AudioFileError::Kind::NoAudio);
    }

    void sevenHoursReadOnlyWhatIsKept()
    {
        const qint64 sevenHours = qint64(7) * 3600 * 16000 * 2;
        EndlessWav wav(sevenHours);
        auto decoded = AudioFile::read(&wav);
        QVERIFY(decoded);
        QVERIFY(decoded->truncated);
        QCOMPARE(qint64(decoded->audio.samples.size()), qint64(120 * 16000));
        QVERIFY(std::abs(decoded->sourceSeconds - 7 * 3600.0) < 1);
        // 120 s of 16-bit mono plus the header and a read-ahead block, nothing near 7 hours.
        QVERIFY2(wav.furthest < 120 * 32000 + 64 * 1024, qPrintable(QString::number(wav.furthest)));
    }
};

QTEST_GUILESS_MAIN(AudioFileTest)
#include "AudioFileTest.moc"
