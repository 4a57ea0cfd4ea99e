// Prints two figures of the capture path:
//  1. CPU time of the conversion (downmix, 48 → 16 kHz resampling, level, append) per second of
//     48 kHz stereo input, as a share of one core;
//  2. with a sound server, the CPU time of the whole process while it records (client thread,
//     staging, conversion) per second of captured audio;
//  3. with an X server too (run it through `scripts/test --run`), the delay from the shortcut's
//     key-down reaching the program to the first captured buffer.
#include "capture/AudioRecorder.h"
#include "core/AppState.h"
#include "core/AudioFormat.h"
#include "core/Settings.h"
#include "dictation/DictationController.h"
#include "hud/HudPresenting.h"
#include "platform/ShortcutBackendLoader.h"
#include "shortcuts/GlobalShortcuts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {
double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void conversionCost()
{
    constexpr int seconds = int(AudioFormat::maximumSeconds);
    constexpr std::uint32_t frames = AudioRecorder::tapFrames;
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    std::vector<std::int16_t> input(size_t(seconds) * 48000 * 2);
    for (size_t i = 0; i < input.size() / 2; ++i) {
        const float v = 0.3f * float(std::sin(2 * M_PI * 220.0 * double(i) / 48000.0)) + noise(random);
        input[2 * i] = input[2 * i + 1] = std::int16_t(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    }
    auto sink =
        SampleSink::create({48000.0, 2, CaptureFormat::Sample::s16le}, std::int64_t(seconds) * AudioFormat::sampleRate);
    const size_t buffers = input.size() / 2 / frames;
    const double start = threadCpuSeconds();
    for (size_t b = 0; b < buffers; ++b)
        sink->process(input.data() + b * frames * 2, frames);
    const double cpu = threadCpuSeconds() - start;
    const double audio = double(buffers * frames) / 48000.0;
    std::printf(
        "conversion: %.1f s of 48 kHz stereo s16 in %.3f s of CPU: %.3f ms per second of audio, %.3f %% of one core\n",
        audio, cpu, cpu / audio * 1000.0, cpu / audio * 100.0);
    std::printf("conversion: %zu samples at 16 kHz kept\n", sink->sampleCount());
}

class SilentHud : public HudPresenting
{
public:
    void show(const HUDContent &, std::optional<std::chrono::milliseconds>) override {}
    void showRecording(const QDateTime &, std::function<float()>) override {}
    void hide() override {}
};

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The whole path as it runs: the sound server's client thread, staging, conversion, appends.
void recordingCost()
{
    if (!qEnvironmentVariableIsSet("PULSE_SERVER")) {
        std::printf("recording: skipped (run through scripts/test --run for PulseAudio)\n");
        return;
    }
    Settings::remove(SettingsKey::microphoneUID); // the default source: 48 kHz stereo s16 in the tests
    AudioRecorder recorder;
    if (const auto error = recorder.start(AudioFormat::maximumSeconds)) {
        std::printf("recording: cannot start (%s)\n", qPrintable(error->description()));
        return;
    }
    QThread::msleep(500);
    const double cpuStart = processCpuSeconds();
    const size_t samplesStart = recorder.sink()->sampleCount();
    QThread::sleep(10);
    const double cpu = processCpuSeconds() - cpuStart;
    const double audio = double(recorder.sink()->sampleCount() - samplesStart) / AudioFormat::sampleRate;
    recorder.stop();
    std::printf("recording: %.1f s captured from the default source with %.3f s of CPU: %.3f %% of one core\n", audio,
                cpu, audio > 0 ? cpu / audio * 100.0 : 0.0);
}

void keyDownToFirstBuffer()
{
    if (!qEnvironmentVariableIsSet("DISPLAY") || !qEnvironmentVariableIsSet("PULSE_SERVER")) {
        std::printf("key-down to first buffer: skipped (run through scripts/test --run for X and PulseAudio)\n");
        return;
    }
    qputenv("ORVANTA_SHORTCUTS", "x11");
    // A source that produces in real time: the test's pipe source holds a backlog while idle,
    // which would make the first buffer look instant.
    const QString source = qEnvironmentVariableIsSet("ORVANTA_BENCH_SOURCE")
                               ? qEnvironmentVariable("ORVANTA_BENCH_SOURCE")
                               : QStringLiteral("tone");
    Settings::setValue(SettingsKey::microphoneUID, source);
    std::printf("key-down to first buffer: source \"%s\" (default source when absent)\n", qPrintable(source));
    GlobalShortcuts shortcuts(ShortcutBackendLoader::load());
    AppState appState;
    SilentHud hud;
    MicrophoneAccess access;
    std::chrono::steady_clock::time_point keyDownAt;
    QObject probe;
    // Registered first, so it runs before the controller's own handler.
    shortcuts.onKeyDown(GlobalShortcuts::dictation, &probe, [&] {
        if (!appState.isRecording())
            keyDownAt = std::chrono::steady_clock::now();
    });
    DictationController controller(appState, hud, shortcuts, access);
    auto &recorder = static_cast<AudioRecorder &>(controller.recorder());

    std::vector<double> delays;
    std::vector<double> opening;
    for (int run = 0; run < 10; ++run) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("ctrl+alt+s")});
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 5000 && !(recorder.sink() && recorder.sink()->firstBufferAt()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (recorder.sink() && recorder.sink()->firstBufferAt()) {
            const auto first = *recorder.sink()->firstBufferAt();
            delays.push_back(std::chrono::duration<double, std::milli>(first - keyDownAt).count());
            opening.push_back(std::chrono::duration<double, std::milli>(first - recorder.startedAt()).count());
        }
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("s"),
                                                      QStringLiteral("ctrl"), QStringLiteral("alt")});
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2600); // past the key-repeat window
    }
    if (delays.empty()) {
        std::printf("key-down to first buffer: no buffer arrived\n");
        return;
    }
    std::sort(delays.begin(), delays.end());
    std::sort(opening.begin(), opening.end());
    std::printf("key-down to first buffer (%zu presses): median %.1f ms, max %.1f ms\n", delays.size(),
                delays[delays.size() / 2], delays.back());
    std::printf("start returned to first buffer: median %.1f ms, max %.1f ms (negative: delivered during the start)\n",
                opening[opening.size() / 2], opening.back());
}
} // namespace

int main(int argc, char **argv)
{
    // Settings of our own: the benchmark must not touch the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    conversionCost();
    recordingCost();
    keyDownToFirstBuffer();
    return 0;
}
