#include "capture/SampleSink.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {
// At 48 kHz this is 85.3 ms of audio, or 1365.3 samples once resampled to 16 kHz; the 1365 in the
// checks below comes from here.
constexpr std::uint32_t frames = 4096;

CaptureFormat stereo48k(CaptureFormat::Sample sample = CaptureFormat::Sample::float32le)
{
    return {48000.0, 2, sample};
}

// One 4096-frame interleaved stereo float buffer; `value(i)` gives frame i of both channels.
template<typename F> std::vector<float> buffer(F value, std::uint32_t offset = 0)
{
    std::vector<float> b(size_t(frames) * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        b[2 * i] = b[2 * i + 1] = value(i + offset);
    return b;
}

// A half period of 240 frames gives 48000 / 480 = 100 Hz, and the RMS equals the amplitude.
std::vector<float> square(float amplitude, std::uint32_t offset = 0)
{
    // 100 Hz: far below the 8 kHz the output can carry, so its RMS survives the resampler.
    return buffer([=](std::uint32_t i) { return (i / 240) % 2 ? amplitude : -amplitude; }, offset);
}

// A sine's peak is its RMS times the square root of 2: an RMS of 0.1 peaks at 0.141.
std::vector<float> sine(float rms, std::uint32_t offset = 0)
{
    return buffer(
        [=](std::uint32_t i) { return float(rms * std::sqrt(2.0) * std::sin(2 * M_PI * 440.0 * i / 48000.0)); },
        offset);
}
} // namespace

class SampleSinkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected levels lie on a line in decibels, from 0 at -50 dBFS to 1 at 0 dBFS: an RMS of
    // 0.1 is -20 dBFS, so (50 - 20) / 50 = 0.6. Values outside are held to 0 and 1, and neither an
    // empty input nor pure silence, whose logarithm is minus infinity, may upset that.
    void measureLevel_data()
    {
        QTest::addColumn<std::vector<float>>("samples");
        QTest::addColumn<float>("level");
        QTest::newRow("no samples") << std::vector<float>{} << 0.0f;
        QTest::newRow("silence") << std::vector<float>(1365, 0.0f) << 0.0f;
        std::vector<float> sq(1366);
        for (size_t i = 0; i < sq.size(); ++i)
            sq[i] = i % 2 ? 1.0f : -1.0f;
        QTest::newRow("full-scale square (RMS 1)") << sq << 1.0f;
        QTest::newRow("RMS 0.1 (-20 dBFS)") << std::vector<float>(1000, 0.1f) << 0.6f;
        QTest::newRow("-50 dBFS") << std::vector<float>(1000, 0.0031623f) << 0.0f;
        QTest::newRow("-60 dBFS") << std::vector<float>(1000, 0.001f) << 0.0f;
        QTest::newRow("above full scale") << std::vector<float>(1000, 2.0f) << 1.0f;
    }

    void measureLevel()
    {
        QFETCH(std::vector<float>, samples);
        QFETCH(float, level);
        QVERIFY(std::fabs(SampleSink::measureLevel(samples.data(), samples.size()) - level) < 1e-4f);
    }

    void capacityOfA4096FrameBuffer()
    {
        auto sink = SampleSink::create(stereo48k(), 1920000);
        QVERIFY(sink);
        QCOMPARE(sink->ratio(), 16000.0 / 48000.0);
        // 4096 / 3 is 1365.3 and 4096 x 16000 / 44100 is 1486.1; the capacity is the whole part
        // plus 64 samples to spare.
        QCOMPARE(SampleSink::outputCapacity(sink->ratio(), 4096), 1365u + 64u);
        QCOMPARE(SampleSink::outputCapacity(16000.0 / 44100.0, 4096), 1486u + 64u);
    }

    void storeIsReservedInFullAndNeverReallocates()
    {
        auto sink = SampleSink::create(stereo48k(), 1920000);
        QVERIFY(sink);
        // 1920000 samples are 120 s at 16 kHz. Growing the store later would mean allocating and
        // copying in the middle of process.
        QCOMPARE(sink->reservedCapacity(), size_t(1920000));
        for (int i = 0; i < 20; ++i) {
            const auto b = sine(0.1f, std::uint32_t(i) * frames);
            sink->process(b.data(), frames);
        }
        QCOMPARE(sink->reservedCapacity(), size_t(1920000));
        QVERIFY(sink->sampleCount() > 0);
    }

    void levels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<float>("level");
        QTest::newRow("silence") << 0 << 0.0f;
        QTest::newRow("full-scale square") << 1 << 1.0f;
        QTest::newRow("sine of RMS 0.1") << 2 << 0.6f;
    }

    void levels()
    {
        QFETCH(int, kind);
        QFETCH(float, level);
        auto sink = SampleSink::create(stereo48k(), 1920000);
        QVERIFY(sink);
        // Four buffers let the resampler get past its start, where the output is not yet the full
        // signal.
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t offset = std::uint32_t(i) * frames;
            const auto b = kind == 0   ? buffer([](std::uint32_t) { return 0.0f; })
                           : kind == 1 ? square(1.0f, offset)
                                       : sine(0.1f, offset);
            sink->process(b.data(), frames);
        }
        QVERIFY2(std::fabs(sink->level() - level) < 0.01f, qPrintable(QString::number(sink->level())));
    }

    void levelRisesAtOnceAndFallsByPoint8PerBuffer()
    {
        auto sink = SampleSink::create(stereo48k(), 1920000);
        QVERIFY(sink);
        // An RMS of 0.01 is -40 dBFS, a level of about 0.2, which leaves the loud buffer a clear
        // jump.
        const auto quiet = sine(0.01f);
        sink->process(quiet.data(), frames);
        const float before = sink->level();
        const auto loud = square(1.0f);
        sink->process(loud.data(), frames);
        QVERIFY2(sink->level() > 0.95f, qPrintable(QString::number(sink->level())));
        QVERIFY(before < 0.3f);
        const auto silence = buffer([](std::uint32_t) { return 0.0f; });
        // The first silent buffer still carries the resampler's tail of the loud one.
        sink->process(silence.data(), frames);
        float previous = sink->level();
        for (int i = 0; i < 6; ++i) {
            sink->process(silence.data(), frames);
            const float now = sink->level();
            // Silence measures 0, so what remains is the decay alone: 0.9 has to be followed by
            // 0.72, then 0.576.
            QVERIFY2(std::fabs(now - 0.8f * previous) < 1e-5f,
                     qPrintable(QStringLiteral("%1 after %2").arg(now).arg(previous)));
            previous = now;
        }
    }

    void channelsAreMixedToOne()
    {
        // Opposite channels cancel out in the mix.
        auto sink = SampleSink::create(stereo48k(), 1920000);
        QVERIFY(sink);
        std::vector<float> b(size_t(frames) * 2);
        for (std::uint32_t i = 0; i < frames; ++i) {
            b[2 * i] = float(std::sin(2 * M_PI * 440.0 * i / 48000.0));
            // A sink that read just the left channel would show about 0.94 here instead of exactly
            // 0.
            b[2 * i + 1] = -b[2 * i];
        }
        for (int i = 0; i < 3; ++i)
            sink->process(b.data(), frames);
        QCOMPARE(sink->level(), 0.0f);
    }

    void sampleTypesGiveTheSameSignal_data()
    {
        QTest::addColumn<int>("sample");
        QTest::newRow("s16le") << int(CaptureFormat::Sample::s16le);
        QTest::newRow("s32le") << int(CaptureFormat::Sample::s32le);
        QTest::newRow("float32le") << int(CaptureFormat::Sample::float32le);
    }

    void sampleTypesGiveTheSameSignal()
    {
        QFETCH(int, sample);
        const auto type = CaptureFormat::Sample(sample);
        auto sink = SampleSink::create(stereo48k(type), 1920000);
        QVERIFY(sink);
        for (int n = 0; n < 3; ++n) {
            const auto f = sine(0.1f, std::uint32_t(n) * frames);
            std::vector<std::int16_t> s16(f.size());
            std::vector<std::int32_t> s32(f.size());
            for (size_t i = 0; i < f.size(); ++i) {
                // Scaling by 32767 keeps +1.0 within int16, whose largest value that is.
                s16[i] = std::int16_t(std::lround(f[i] * 32767.0f));
                s32[i] = std::int32_t(std::llround(double(f[i]) * 2147483647.0));
            }
            // Points into vectors that die at the end of this round, so the sink must be done with
            // the data when process returns.
            const void *data = type == CaptureFormat::Sample::s16le   ? static_cast<const void *>(s16.data())
                               : type == CaptureFormat::Sample::s32le ? static_cast<const void *>(s32.data())
                                                                      : static_cast<const void *>(f.data());
            sink->process(data, frames);
        }
        QVERIFY2(std::fabs(sink->level() - 0.6f) < 0.01f, qPrintable(QString::number(sink->level())));
    }

    // A device or driver that sends a wild float (NaN, infinity, 1e30) among real samples: the
    // recording goes on with numbers in [-1, 1] and the rest of the signal as it was.
    void wildFloatSamplesAreMadeSafe_data()
    {
        QTest::addColumn<float>("value");
        QTest::newRow("1e30") << 1e30f;
        QTest::newRow("-largest float") << -std::numeric_limits<float>::max();
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity();
    }
    void wildFloatSamplesAreMadeSafe()
    {
        QFETCH(float, value);
        auto sink = SampleSink::create(stereo48k(), 1920000);
        QVERIFY(sink);
        for (int n = 0; n < 4; ++n) {
            auto b = sine(0.1f, std::uint32_t(n) * frames);
            if (n == 1) {
                b[100] = b[101] = value; // both channels
                b[3000] = value;         // one
            }
            sink->process(b.data(), frames);
        }
        QVERIFY(std::isfinite(sink->level()));
        const std::vector<float> samples = sink->takeSamples();
        QVERIFY(samples.size() > 3 * frames / 3);
        float peak = 0;
        for (float s : samples) {
            QVERIFY(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        QVERIFY2(peak <= 1.0f, qPrintable(QString::number(peak)));
        // The last buffer, far from the wild samples, holds the sine alone (peak 0.1 * sqrt 2).
        float lastPeak = 0;
        for (size_t i = samples.size() - 1000; i < samples.size(); ++i)
            lastPeak = std::max(lastPeak, std::abs(samples[i]));
        QVERIFY2(std::abs(lastPeak - 0.1414f) < 0.01f, qPrintable(QString::number(lastPeak)));
    }

    void outputIs16kHzAcrossBuffers()
    {
        auto sink = SampleSink::create(stereo48k(), 1920000);
        QVERIFY(sink);
        const int buffers = 30; // 2.56 s
        for (int i = 0; i < buffers; ++i) {
            const auto b = sine(0.1f, std::uint32_t(i) * frames);
            sink->process(b.data(), frames);
        }
        // One third of the input, less what the resampler still holds (well under one buffer).
        const size_t expected = size_t(buffers) * frames / 3;
        const size_t got = sink->takeSamples().size();
        // 30 x 4096 / 3 = 40960, so between 39596 and 40960 samples pass. More would mean invented
        // audio, less a loss at the seams between buffers.
        QVERIFY2(got <= expected && got + 1365 > expected, qPrintable(QString::number(got)));
        QCOMPARE(sink->sampleCount(), size_t(0));
    }

    void recordingStopsGrowingAtMaxSamples()
    {
        // 5000 is no multiple of 1365, so the limit falls inside the fourth buffer or later and
        // that buffer must be stored in part.
        auto sink = SampleSink::create(stereo48k(), 5000);
        QVERIFY(sink);
        for (int i = 0; i < 10; ++i) {
            const auto b = square(0.5f, std::uint32_t(i) * frames);
            sink->process(b.data(), frames);
        }
        QCOMPARE(sink->sampleCount(), size_t(5000));
        // The level keeps following the audio.
        const auto silence = buffer([](std::uint32_t) { return 0.0f; });
        const float loud = sink->level();
        // Two buffers, because the first still carries the tail of the square wave.
        sink->process(silence.data(), frames);
        sink->process(silence.data(), frames);
        QVERIFY(sink->level() < loud);
        QCOMPARE(sink->takeSamples().size(), size_t(5000));
    }

    void discardEmptiesButKeepsTheReservation()
    {
        auto sink = SampleSink::create(stereo48k(), 16000);
        QVERIFY(sink);
        const auto b = sine(0.1f);
        sink->process(b.data(), frames);
        sink->process(b.data(), frames);
        sink->discardSamples();
        QCOMPARE(sink->sampleCount(), size_t(0));
        // An emptied store that kept its memory can take the next recording without allocating.
        QCOMPARE(sink->reservedCapacity(), size_t(16000));
    }

    void firstBufferTimeIsSetOnce()
    {
        auto sink = SampleSink::create(stereo48k(), 16000);
        QVERIFY(sink);
        QVERIFY(!sink->firstBufferAt());
        const auto b = sine(0.1f);
        sink->process(b.data(), frames);
        const auto first = sink->firstBufferAt();
        QVERIFY(first);
        sink->process(b.data(), frames);
        QCOMPARE(*sink->firstBufferAt(), *first);
    }

    void unusableFormatsGiveNoSink_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("rate 0") << 0.0 << 2;
        QTest::newRow("no channel") << 48000.0 << 0;
        QTest::newRow("negative rate") << -44100.0 << 1;
    }

    void unusableFormatsGiveNoSink()
    {
        QFETCH(double, rate);
        QFETCH(int, channels);
        // create has to refuse with null: a rate of 0 would make the ratio 16000 / rate infinite,
        // a negative one makes it negative, and no channels leaves nothing to mix.
        QVERIFY(!SampleSink::create({rate, channels, CaptureFormat::Sample::s16le}, 1000));
    }
};

QTEST_GUILESS_MAIN(SampleSinkTest)
#include "SampleSinkTest.moc"
