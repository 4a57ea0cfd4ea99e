// A child process for the reliability tests: it is killed mid-work, or must exit in an orderly way.
//   NoteStoreHelper queue N   : queues N recordings whose transcription never ends, prints "ready"
//   NoteStoreHelper churn     : saves notes one at a time forever, printing each committed count
//   NoteStoreHelper open      : opens the store as start-up does
#include "TestDoubles.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "dictation/NotePipeline.h"
#include "notes/NoteStore.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    auto store = NoteStore::makeContainer();
    if (mode == QLatin1String("open")) {
        std::printf("opened\n");
        return 0;
    }
    if (mode == QLatin1String("queue")) {
        ScriptedTranscriber transcriber;
        transcriber.holding = true;
        ScriptedFormatter formatter;
        AppState state;
        NotePipeline pipeline(store.get(), &transcriber, &formatter, &state,
                              {[] { return QString(); }, [] { return QStringList{QStringLiteral("en")}; }},
                              [] { return Settings::formattingEnabled(); });
        const int n = args.value(2).toInt();
        for (int i = 0; i < n; ++i)
            pipeline.enqueue(RecordedAudio{std::vector<float>(16000, 0.f)});
        std::printf("ready\n");
        std::fflush(stdout);
        return app.exec();
    }
    if (mode == QLatin1String("churn")) {
        for (int i = 1;; ++i) {
            store->insert(new VoiceNote(QStringLiteral("n%1").arg(i), QStringLiteral("text ").repeated(50),
                                        NoteStatus::Pending, 1));
            if (!store->save())
                return 2;
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    }
    return 3;
}
