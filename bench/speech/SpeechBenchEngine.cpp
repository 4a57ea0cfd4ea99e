// Orvanta's engine path on one WAV file, for bench/speech/speech-bench: model check and load,
// then transcription with the application's decoding options and clean-up. Prints one JSON line.
//   orvanta-bench-speech-engine MODEL WAV LANGUAGE THREADS
#include "core/AudioFormat.h"
#include "speech/TranscriptCleanup.h"
#include "speech/WhisperEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <sndfile.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: orvanta-bench-speech-engine MODEL WAV LANGUAGE THREADS\n");
        return 2;
    }
    SF_INFO info{};
    SNDFILE *f = sf_open(args[2].toLocal8Bit().constData(), SFM_READ, &info);
    if (!f || info.samplerate != AudioFormat::sampleRate || info.channels != 1) {
        std::fprintf(stderr, "need a 16 kHz mono WAV file\n");
        return 2;
    }
    std::vector<float> samples(size_t(info.frames));
    sf_readf_float(f, samples.data(), info.frames);
    sf_close(f);

    WhisperEngine engine(args[4].toInt());
    QElapsedTimer clock;
    clock.start();
    auto loaded = engine.load(args[1], 1);
    loaded.waitForFinished();
    if (!loaded.result()) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.result().error().description()));
        return 1;
    }
    const double loadSeconds = double(clock.nsecsElapsed()) / 1e9;
    clock.restart();
    auto done = engine.transcribe(samples, args[3]);
    done.waitForFinished();
    if (!done.result()) {
        std::fprintf(stderr, "%s\n", qPrintable(done.result().error().description()));
        return 1;
    }
    const double transcribeSeconds = double(clock.nsecsElapsed()) / 1e9;
    const QJsonObject out{{"text", cleanTranscript(done.result().value().text)},
                          {"load_s", loadSeconds},
                          {"transcribe_s", transcribeSeconds}};
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return 0;
}
