// Orvanta's side of the long-dictation benchmark: dictations played into the test microphone (the
// sound server's pipe source that scripts/test sets up) and recorded by the program's own
// recorder and dictation controller, transcribed while they are made as the application does,
// with the model loaded once. One JSON line per dictation.
//
//   scripts/test --run build/bench/long-dictation/orvanta-bench-long-dictation --model FILE --threads N
//       [--detect en,fr,de,es] CLIP=LANG ...
//
// CLIP is a name whose CLIP.raw (48 kHz stereo s16le, what the microphone plays) and CLIP.wav
// (16 kHz mono, to count what the recording lost) lie side by side. Figures per dictation:
// ms = key release to raw text; dropped = samples of the dictation missing from the recording
// (its sound's span in the recording against the same span in the clip); windows decoded and
// how many of them while the dictation was still being spoken. The last line: the peak RSS.
#include "capture/AudioRecorder.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Trace.h"
#include "dictation/DictationController.h"
#include "hud/HudPresenting.h"
#include "platform/NullShortcutBackend.h"
#include "shortcuts/GlobalShortcuts.h"
#include "speech/TranscriptCleanup.h"
#include "speech/WhisperEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sndfile.h>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

class SilentHud : public HudPresenting
{
public:
    void show(const HUDContent &, std::optional<std::chrono::milliseconds>) override {}
    void showRecording(const QDateTime &, std::function<float()>) override {}
    void hide() override {}
};

std::vector<float> readWav(const QString &path)
{
    SF_INFO info{};
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f || info.samplerate != 16000 || info.channels != 1) {
        std::fprintf(stderr, "orvanta-bench-long-dictation: %s is not 16 kHz mono\n", qPrintable(path));
        std::exit(2);
    }
    std::vector<float> s(size_t(info.frames));
    sf_readf_float(f, s.data(), info.frames);
    sf_close(f);
    return s;
}

// From the first to the last sample louder than the threshold.
std::optional<size_t> soundSpan(const std::vector<float> &s)
{
    constexpr float threshold = 0.01f;
    size_t first = s.size();
    size_t last = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i]) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    if (first >= s.size())
        return std::nullopt;
    return last - first + 1;
}

// Events for ms milliseconds, asleep between them as the application's loop is: a busy loop
// here would take a core from the engine.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool g_trace = false; // ORVANTA_BENCH_TRACE: each window's decoding time, each release

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    g_trace = qEnvironmentVariableIsSet("ORVANTA_BENCH_TRACE");
    // Only warnings reach the terminal; the figures come from the trace.
    QLoggingCategory::setFilterRules(QStringLiteral("com.orvanta.app.*.info=false"));
    QJsonObject windows; // the last dictation's voice windows
    QObject::connect(
        Trace::instance(), &Trace::recorded, &app, [&windows](const QString &event, const QJsonObject &fields) {
            if (event == QLatin1String("speech.windows"))
                windows = fields;
            else if (g_trace && event == QLatin1String("speech.window"))
                std::fprintf(stderr, "window %s\n", QJsonDocument(fields).toJson(QJsonDocument::Compact).constData());
        });

    QString model;
    int threads = 2;
    QStringList detect;
    QStringList clips;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--model") && i + 1 < args.size())
            model = args[++i];
        else if (args[i] == QLatin1String("--threads") && i + 1 < args.size())
            threads = args[++i].toInt();
        else if (args[i] == QLatin1String("--detect") && i + 1 < args.size())
            detect = args[++i].split(QLatin1Char(','));
        else
            clips << args[i];
    }
    const QString queue = qEnvironmentVariable("ORVANTA_TEST_MIC_QUEUE");
    if (model.isEmpty() || queue.isEmpty() || !qEnvironmentVariableIsSet("PULSE_SERVER")) {
        std::fprintf(stderr,
                     "orvanta-bench-long-dictation: needs --model and the test microphone (scripts/test --run)\n");
        return 2;
    }

    WhisperEngine engine(threads);
    if (!engine.load(model, 1).result()) {
        std::fprintf(stderr, "orvanta-bench-long-dictation: the model did not load\n");
        return 1;
    }
    Settings::remove(SettingsKey::microphoneUID); // the default source: the test microphone
    GlobalShortcuts shortcuts(std::make_unique<NullShortcutBackend>());
    AppState appState;
    SilentHud hud;
    MicrophoneAccess access;
    DictationController controller(appState, hud, shortcuts, access);

    // The application's wiring, with the engine in place of the transcription service.
    LanguageChoice choice;
    controller.live.started = [&](const DictationSession &session) { engine.liveStart(session.id(), choice); };
    controller.live.samples = [&](const DictationSession &session, std::vector<float> s) {
        engine.liveFeed(session.id(), std::move(s));
    };
    controller.live.ended = [&](const DictationSession &session, bool kept) {
        kept ? engine.liveEnd(session.id()) : engine.liveCancel(session.id());
    };
    std::optional<RecordedAudio> recorded;
    SessionId session = 0;
    Clock::time_point releasedAt;
    controller.onRecordingFinished = [&](DictationSession of, RecordedAudio audio) {
        session = of.id();
        recorded = std::move(audio);
    };

    for (const QString &clipArg : clips) {
        const QString clip = clipArg.section(QLatin1Char('='), 0, 0);
        const QString lang = clipArg.section(QLatin1Char('='), 1, 1);
        choice = detect.isEmpty() ? LanguageChoice::fixed(lang) : LanguageChoice::detect(detect);
        const std::vector<float> reference = readWav(clip + QStringLiteral(".wav"));
        const QString name = QFileInfo(clip).fileName();

        windows = {};
        recorded.reset();
        controller.handleShortcutDown();
        auto &recorder = static_cast<AudioRecorder &>(controller.recorder());
        for (int i = 0; i < 500 && !(recorder.sink() && recorder.sink()->firstBufferAt()); ++i)
            spin(10);
        spin(500); // the backlog of silence the idle pipe held has been read
        // Into the queue: the feeder plays it in real time.
        const QString staged = QDir(queue).filePath(QStringLiteral(".") + name + QStringLiteral(".part"));
        QFile::remove(staged);
        if (!QFile::copy(clip + QStringLiteral(".raw"), staged) ||
            !QFile::rename(staged, QDir(queue).filePath(name + QStringLiteral(".raw")))) {
            std::fprintf(stderr, "orvanta-bench-long-dictation: cannot queue %s\n", qPrintable(name));
            return 1;
        }
        const QString done = QDir(queue).filePath(name + QStringLiteral(".done"));
        while (!QFile::exists(done))
            spin(10);
        spin(300); // what is still in the sound server's buffers
        QFile::remove(done);
        releasedAt = Clock::now();
        if (g_trace)
            qWarning("%s released", qPrintable(name));
        controller.handleShortcutUp();
        if (!recorded) {
            std::fprintf(stderr, "orvanta-bench-long-dictation: %s: no recording\n", qPrintable(name));
            return 1;
        }
        QString code = lang;
        if (!detect.isEmpty()) {
            const auto detected = engine.detectLanguage(recorded->samples, detect, session).result();
            if (detected)
                code = detected.value().code;
        }
        const auto raw = engine.transcribe(recorded->samples, code, session).result();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - releasedAt).count();
        const auto heard = soundSpan(recorded->samples);
        const auto said = soundSpan(reference);
        QCoreApplication::sendPostedEvents(&app, QEvent::MetaCall); // the engine thread's events
        QJsonObject row{{"clip", name},
                        {"ms", ms},
                        {"lang", code},
                        {"text", raw ? raw.value().text : QString()},
                        {"cleaned", raw ? cleanTranscript(raw.value().text) : QString()},
                        {"error", raw ? QString() : raw.error().description()},
                        {"recorded_s", double(recorded->samples.size()) / 16000},
                        {"dropped", heard && said ? qint64(*said) - qint64(*heard) : -1},
                        {"windows", windows.value(QStringLiteral("windows")).toInt(-1)},
                        {"live_windows", windows.value(QStringLiteral("decodedLive")).toInt(-1)}};
        std::printf("%s\n", QJsonDocument(row).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        spin(2600); // past the key-repeat window
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"peak_rss_kb\": %ld, \"threads\": %d}\n", usage.ru_maxrss, threads);
    return 0;
}
