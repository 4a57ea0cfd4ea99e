// Prints the surfaces' speed figures (needs an X server; run under Xvfb):
//   panel open with 1,000 waiting notes, typing a query over 10,000 notes, the HUD recording row's CPU.
// Every scenario runs in a fresh process of this same program ("--case NAME"), so a first opening
// really is the first of its process; the scenarios are repeated per scene-graph set-up
// (default, basic and threaded render loops, the software renderer).
#include "components/FloatingPanel.h"
#include "core/AppState.h"
#include "hud/RecordingHUD.h"
#include "hud/SceneGraphBackend.h"
#include "retrieval/RetrievalPanelController.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sys/resource.h>

namespace {
// Serves the panel from memory, so the times measured hold no storage access. No call fails, and
// deleting reports success but leaves the list as it is.
class BenchNotes : public RetrievalNoteSource
{
public:
    // QList shares its data on copy, so handing out 10,000 notes does not duplicate them.
    QList<RetrievalNote> notes;
    Expected<QList<RetrievalNote>, QString> pendingNotes() override { return notes; }
    Expected<qint64, QString> processingCount() override { return qint64(0); }
    std::optional<QString> deleteNote(const QUuid &) override { return std::nullopt; }
};

// The fixed seed gives the same titles and bodies in every process, which keeps runs comparable;
// only the ids and dates differ.
QList<RetrievalNote> makeNotes(int count)
{
    static const char *words[] = {"meeting", "budget", "groceries", "call", "Anna", "idée", "été", "report", "train",
                                  "dentist", "garden", "paint", "kitchen", "book", "release", "review", "música", "Straße"};
    std::mt19937 rng(42);
    QList<RetrievalNote> out;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < count; ++i) {
        RetrievalNote n;
        n.id = QUuid::createUuid();
        // Newest first, one minute apart: note 0 is from now, note 90 from an hour and a half ago.
        n.createdAt = now.addSecs(-60 * i);
        QStringList t, body;
        for (int w = 0; w < 4; ++w)
            t << QString::fromUtf8(words[rng() % std::size(words)]);
        for (int w = 0; w < 40; ++w)
            body << QString::fromUtf8(words[rng() % std::size(words)]);
        n.title = t.join(QLatin1Char(' '));
        n.rawText = body.join(QLatin1Char(' '));
        n.languageCode = QStringLiteral("en");
        n.audioDuration = 10;
        out << n;
    }
    return out;
}

// Waits until the window has put a new frame on screen; the time since the clock started.
double untilFrame(QQuickWindow *w, const QElapsedTimer &clock)
{
    QEventLoop loop;
    // Stays at -1 if no frame arrives before the timeout.
    double at = -1;
    // With the threaded render loop the signal comes from the render thread. Having the local loop
    // as context queues the lambda to this thread, so the time is written here and includes that
    // delivery.
    auto c = QObject::connect(w, &QQuickWindow::frameSwapped, &loop, [&] {
        at = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    // Without this limit a window that draws nothing would block the run for good. The timer is
    // bound to the loop and goes away with it when a frame comes first.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return at;
}

// Spins an event loop instead of sleeping, so that timers, animations and rendering go on
// meanwhile.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// User plus system time of all threads in this process, so a separate render thread is counted;
// the X server's work is not.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Share of one core used over the next ms milliseconds.
double cpuShare(int ms)
{
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    wait(ms);
    // Divides by the time really elapsed, since the loop may overrun ms. For example, 0.25 s of
    // CPU over 5 s gives 5; several busy threads can pass 100.
    return 100.0 * (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
}

// Works on a copy, so the caller's order is kept. An even count gives the upper middle value: 1,
// 2, 3, 4 yields 3. An empty list yields 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One scenario in this process; prints "key=value" lines for the parent.
int runCase(QGuiApplication &app, const QString &name)
{
    if (qEnvironmentVariableIsSet("ORVANTA_BENCH_CHOOSE")) {
        // As the shell does before its first window.
        QElapsedTimer probe;
        probe.start();
        // Has to stay ahead of the HUD and panel below, as the choice must be made before the
        // first window.
        SceneGraphBackend::chooseForThisMachine();
        std::printf("probe=%.1f\n", probe.nsecsElapsed() / 1e6);
    }
    AppState appState;
    RecordingHUD hud;
    BenchNotes notes;
    notes.notes = makeNotes(1000);

    if (name == QLatin1String("open-cold") || name == QLatin1String("open-preload")) {
        // The panel keeps pointers to the notes, state and HUD; being declared after them, it is
        // destroyed first.
        RetrievalPanelController panel(&notes, &appState, &hud);
        if (name == QLatin1String("open-preload")) {
            // As the shell does: once the event loop is idle after start-up.
            QTimer::singleShot(0, &panel, [&panel] { panel.preload(); });
            wait(600);
        }
        // Started after any preloading, so "first" covers the opening alone.
        QElapsedTimer clock;
        clock.start();
        panel.show();
        // How long show() itself blocks. The same clock runs on into untilFrame, so "first"
        // includes this part.
        const double showCall = clock.nsecsElapsed() / 1e6;
        const double first = untilFrame(panel.panel(), clock);
        std::printf("showcall=%.1f\nfirst=%.1f\n", showCall, first);
        std::vector<double> again;
        for (int i = 0; i < 5; ++i) {
            // The pauses let the last opening and hiding settle, so their leftover work does not
            // weigh on the next timing.
            wait(150);
            panel.hide();
            wait(100);
            QElapsedTimer c2;
            c2.start();
            panel.show();
            again.push_back(untilFrame(panel.panel(), c2));
        }
        std::printf("reopen=%.1f\n", median(again));
        return 0;
    }
    if (name == QLatin1String("typing")) {
        // Replaces the 1,000 notes before the panel exists, so the panel only ever sees the larger
        // set.
        notes.notes = makeNotes(10000);
        RetrievalPanelController panel(&notes, &appState, &hud);
        panel.show();
        wait(300);
        const QString query = QStringLiteral("meeting budg");
        std::vector<double> model, drawn;
        for (int round = 0; round < 5; ++round) {
            for (int i = 1; i <= query.size(); ++i) {
                QElapsedTimer clock;
                clock.start();
                // Sends growing prefixes as a typist would: "m", "me", up to the whole query. The
                // time taken is that of the synchronous call.
                panel.model()->setQuery(query.left(i));
                model.push_back(clock.nsecsElapsed() / 1e6);
                if (qEnvironmentVariableIsSet("ORVANTA_BENCH_DETAIL"))
                    std::fprintf(stderr, "%d '%s' %.2f\n", round, qPrintable(query.left(i)), model.back());
                // Same clock as the model figure, so the drawn time counts from the keystroke and
                // contains the model's share.
                drawn.push_back(untilFrame(panel.panel(), clock));
            }
            // Clearing the field is a keystroke too (Ctrl+Backspace, or the last Backspace).
            QElapsedTimer clock;
            clock.start();
            panel.model()->setQuery(QString());
            model.push_back(clock.nsecsElapsed() / 1e6);
            if (qEnvironmentVariableIsSet("ORVANTA_BENCH_DETAIL"))
                std::fprintf(stderr, "%d clear %.2f\n", round, model.back());
            drawn.push_back(untilFrame(panel.panel(), clock));
            wait(100);
        }
        // Sorted here because the 90th percentile and the worst value are read by position; with
        // 20 values the former is index 18.
        std::sort(model.begin(), model.end());
        std::sort(drawn.begin(), drawn.end());
        std::printf("model_median=%.2f\nmodel_p90=%.2f\nmodel_worst=%.2f\ndrawn_median=%.1f\ndrawn_worst=%.1f\n",
                    median(model), model[model.size() * 9 / 10], model.back(), median(drawn), drawn.back());
        return 0;
    }
    if (name == QLatin1String("hud")) {
        float phase = 0;
        // The level swings between 0 and 1, about 31 calls to a cycle, so the row always has
        // something new to draw. The callback refers to phase, which must live as long as the HUD
        // may call it.
        hud.showRecording(QDateTime::currentDateTime(), [&phase] {
            phase += 0.2f;
            return 0.5f + 0.5f * std::sin(phase);
        });
        // Leaves the appearance of the row out of the measurement.
        wait(1000);
        int frames = 0;
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            // The application as context brings each signal to the main thread, so the counter
            // needs no lock.
            if (auto *q = qobject_cast<QQuickWindow *>(w); q && q->isVisible())
                QObject::connect(q, &QQuickWindow::frameSwapped, &app, [&frames] { ++frames; });
        }
        // Frames are counted while this call runs the event loop; its 5000 ms and the 5.0 below
        // must change together.
        std::printf("recording=%.2f\n", cpuShare(5000));
        std::printf("fps=%.1f\n", frames / 5.0);
        hud.hide();
        wait(1000);
        const double afterRecording = cpuShare(3000);
        // A progress row (its spinner) left behind by a hide must not keep animating either.
        hud.show(HUDContent::progress(QStringLiteral("Transcribing…")));
        wait(1000);
        hud.hide();
        wait(1000);
        // Takes the worse of the two hidden periods, so an animation left running after either
        // kind of row shows up.
        std::printf("hidden=%.2f\n", std::max(afterRecording, cpuShare(3000)));
        return 0;
    }
    std::fprintf(stderr, "unknown case %s\n", qPrintable(name));
    return 2;
}

// Runs one scenario in a child process with extra environment; its figures, median over runs.
std::map<QString, double> runChild(const QString &name, const QStringList &env, int runs)
{
    // Collects one value per run under each key a child prints.
    std::map<QString, std::vector<double>> all;
    for (int r = 0; r < runs; ++r) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const QString &kv : env)
            e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(e);
        // Keeps the child's stderr, with its detail lines and warnings, out of the figures parsed
        // below.
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), name});
        // The limit must exceed the longest case: "hud" alone waits about 15 s. A child still
        // running when p goes out of scope is killed.
        p.waitForFinished(60000);
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            // "first=83.2" becomes key "first" with 83.2. Lines without a number after the sign,
            // such as the empty one at the end, are dropped.
            const QString key = line.section(QLatin1Char('='), 0, 0);
            bool ok = false;
            const double v = line.section(QLatin1Char('='), 1).toDouble(&ok);
            if (ok)
                all[key].push_back(v);
        }
    }
    std::map<QString, double> out;
    for (auto &[k, v] : all)
        out[k] = median(v);
    return out;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--case"))
        return runCase(app, args.at(2));

    struct Setup {
        const char *label;
        // KEY=VALUE entries added to the inherited environment; an empty list leaves it unchanged.
        QStringList env;
    };
    const std::vector<Setup> setups = {
        {"default (OpenGL, default loop)", {}},
        {"OpenGL, basic render loop", {QStringLiteral("QSG_RENDER_LOOP=basic")}},
        {"OpenGL, threaded render loop", {QStringLiteral("QSG_RENDER_LOOP=threaded")}},
        {"software renderer", {QStringLiteral("QT_QUICK_BACKEND=software")}},
        {"chosen for this machine", {QStringLiteral("ORVANTA_BENCH_CHOOSE=1")}},
    };
    const int runs = 3;
    std::printf("Medians of %d processes each; panel with 1,000 notes, targets: open < 100 ms, "
                "HUD recording row < 5 %% of one core.\n\n",
                runs);
    std::printf("%-32s %10s %10s %10s %10s %10s %6s\n", "set-up", "cold open", "preloaded", "reopen", "HUD rec %",
                "HUD hid %", "HUD fps");
    double probe = 0;
    for (const Setup &s : setups) {
        auto cold = runChild(QStringLiteral("open-cold"), s.env, runs);
        auto pre = runChild(QStringLiteral("open-preload"), s.env, runs);
        // One run is enough for a figure here, as the case itself averages over several seconds.
        auto hud = runChild(QStringLiteral("hud"), s.env, 1);
        // Looking up a key no child printed yields 0, so a 0.0 in the table can also mean a
        // missing figure.
        std::printf("%-32s %7.1f ms %7.1f ms %7.1f ms %9.1f  %9.1f %6.1f\n", s.label, cold[QStringLiteral("first")],
                    pre[QStringLiteral("first")], pre[QStringLiteral("reopen")], hud[QStringLiteral("recording")],
                    hud[QStringLiteral("hidden")], hud[QStringLiteral("fps")]);
        // Shows each row as soon as it is measured, even when stdout is a pipe or file.
        std::fflush(stdout);
        // Only a set-up with ORVANTA_BENCH_CHOOSE reports a probe; testing first keeps the others
        // from resetting it to 0.
        if (cold.count(QStringLiteral("probe")))
            probe = cold[QStringLiteral("probe")];
    }
    std::printf("(the renderer probe at start-up, before any window: %.1f ms)\n", probe);
    auto typing = runChild(QStringLiteral("typing"), {QStringLiteral("ORVANTA_BENCH_CHOOSE=1")}, 1);
    std::printf("\ntyping over 10,000 notes (66 keystrokes, target < 16 ms): model %.2f ms median, %.2f ms p90, "
                "%.2f ms worst; keystroke to drawn frame %.1f ms median, %.1f ms worst\n",
                typing[QStringLiteral("model_median")], typing[QStringLiteral("model_p90")],
                typing[QStringLiteral("model_worst")], typing[QStringLiteral("drawn_median")],
                typing[QStringLiteral("drawn_worst")]);
    return 0;
}
