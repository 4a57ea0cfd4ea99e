// Prints the surfaces' speed figures (needs an X server; run under Xvfb):
//   panel open with 1,000 waiting notes, typing a query over 10,000 notes, the HUD recording row's CPU.
#include "app/AppState.h"
#include "hud/FloatingPanel.h"
#include "hud/RecordingHUD.h"
#include "retrieval/RetrievalPanelController.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {
class BenchNotes : public RetrievalNoteSource
{
public:
    QList<RetrievalNote> notes;
    Expected<QList<RetrievalNote>, QString> pendingNotes() override { return notes; }
    Expected<qint64, QString> processingCount() override { return qint64(0); }
    std::optional<QString> deleteNote(const QUuid &) override { return std::nullopt; }
};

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

// Waits until the window has put a new frame on screen.
double untilFrame(QQuickWindow *w, const QElapsedTimer &clock)
{
    QEventLoop loop;
    double at = -1;
    auto c = QObject::connect(w, &QQuickWindow::frameSwapped, &loop, [&] {
        at = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return at;
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    AppState appState;
    RecordingHUD hud;

    // 1. Open the panel with 1,000 notes: show() to the first frame on screen.
    BenchNotes notes;
    notes.notes = makeNotes(1000);
    {
        RetrievalPanelController preloaded(&notes, &appState, &hud);
        preloaded.preload();
        wait(100);
        QElapsedTimer clock;
        clock.start();
        preloaded.show();
        const double first = untilFrame(preloaded.panel(), clock);
        preloaded.hide();
        std::printf("panel open, 1000 notes, window preloaded after launch: first %.1f ms\n", first);
    }
    RetrievalPanelController panel(&notes, &appState, &hud);
    std::vector<double> opens;
    for (int i = 0; i < 6; ++i) {
        QElapsedTimer clock;
        clock.start();
        panel.show();
        opens.push_back(untilFrame(panel.panel(), clock));
        wait(200);
        panel.hide();
        wait(100);
    }
    std::printf("panel open, 1000 notes: first %.1f ms (builds the window), then median %.1f ms (target < 100 ms)\n",
                opens.front(), median({opens.begin() + 1, opens.end()}));

    // 2. Typing a query over 10,000 notes: the model's filtering, and the keystroke to the drawn frame.
    notes.notes = makeNotes(10000);
    panel.show();
    wait(300);
    const QString query = QStringLiteral("meeting budg");
    std::vector<double> model, drawn;
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= query.size(); ++i) {
            QElapsedTimer clock;
            clock.start();
            panel.model()->setQuery(query.left(i));
            model.push_back(clock.nsecsElapsed() / 1e6);
            drawn.push_back(untilFrame(panel.panel(), clock));
        }
        panel.model()->setQuery(QString());
        wait(100);
    }
    std::printf("typing over 10000 notes: model %.2f ms per keystroke (median), %.2f ms worst; "
                "to the drawn frame %.1f ms median (target < 16 ms)\n",
                median(model), *std::max_element(model.begin(), model.end()), median(drawn));
    panel.hide();

    // 3. The HUD's recording row: CPU over 5 seconds of recording.
    float phase = 0;
    hud.showRecording(QDateTime::currentDateTime(), [&phase] {
        phase += 0.2f;
        return 0.5f + 0.5f * std::sin(phase);
    });
    wait(1000);
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    wait(5000);
    const double share = 100.0 * (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
    std::printf("HUD recording row: %.1f %% of one core (target < 5 %%), renderer: %s\n", share,
                qPrintable(QGuiApplication::platformName()));
    hud.hide();
    wait(300);
    return 0;
}
