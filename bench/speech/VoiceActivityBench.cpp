// Time of the voice-activity model per second of audio, on one thread as the engine runs it
// while recording, for one or more ggml files side by side (runs interleaved, so that a drift of
// the machine's speed weighs on each alike). The model's cost does not depend on what is heard:
// the audio is a synthetic tone in noise. Pin it to one CPU, e.g. taskset -c 13.
//   orvanta-bench-voice-activity [--seconds N] [--runs N] FILE...
#include "speech/VoiceActivity.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <whisper.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    whisper_log_set([](ggml_log_level, const char *, void *) {}, nullptr);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("Audio per run (default 60)."), QStringLiteral("N"),
                      QStringLiteral("60")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs per file (default 20)."), QStringLiteral("N"),
                      QStringLiteral("20")});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("ggml voice-activity files"));
    parser.process(app);
    const int seconds = std::max(1, parser.value(QStringLiteral("seconds")).toInt());
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        parser.showHelp(2);

    std::vector<float> audio(size_t(16000) * seconds);
    std::mt19937 rng(1);
    std::normal_distribution<float> noise(0, 0.05f);
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = 0.3f * std::sin(float(i) * 0.07f) * std::sin(float(i) * 0.0003f) + noise(rng);

    std::vector<std::unique_ptr<VoiceActivity>> models;
    for (const QString &f : files) {
        models.push_back(VoiceActivity::load(f, 1));
        if (!models.back() || !models.back()->probabilities(audio.data(), audio.size())) {
            std::fprintf(stderr, "orvanta-bench-voice-activity: cannot run %s\n", qPrintable(f));
            return 1;
        }
    }
    std::vector<std::vector<double>> perSecond(models.size());
    for (int r = 0; r < runs; ++r) {
        for (size_t m = 0; m < models.size(); ++m) {
            QElapsedTimer clock;
            clock.start();
            if (!models[m]->probabilities(audio.data(), audio.size()))
                return 1;
            perSecond[m].push_back(double(clock.nsecsElapsed()) / 1e6 / seconds);
        }
    }
    for (size_t m = 0; m < models.size(); ++m) {
        std::vector<double> &v = perSecond[m];
        std::sort(v.begin(), v.end());
        std::printf("%s (%lld bytes): %.3f ms per second of audio (median; min %.3f, max %.3f; %d runs of %d s)\n",
                    qPrintable(files[int(m)]), QFileInfo(files[int(m)]).size(), v[v.size() / 2], v.front(), v.back(),
                    runs, seconds);
    }
    return 0;
}
