// Prints how long the store's everyday operations take with 10,000 notes.
#include "notes/NoteStore.h"
#include "notes/SearchText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sqlite3.h>

namespace {
// Read in nanoseconds because QElapsedTimer::elapsed() gives whole milliseconds, which would show
// the quickest operations as 0.
double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Notes.store"));
    const int count = 10000;
    {
        auto store = std::move(NoteStore::open(path)).value();
        const QString body =
            QStringLiteral("Penser à rappeler l'équipe pour la réunion de jeudi, et acheter du café. ");
        for (int i = 0; i < count; ++i) {
            const NoteStatus status = i % 10 == 0 ? NoteStatus::Used : NoteStatus::Pending;
            auto *n = new VoiceNote(QStringLiteral("Note %1").arg(i), body.repeated(1 + i % 4) + QString::number(i),
                                    status, 12.5);
            store->insert(n);
        }
        if (!store->save()) {
            std::fprintf(stderr, "fill failed\n");
            return 1;
        }
    }
    std::printf("notes in the store: %d (%.1f MB)\n", count, double(QFile(path).size()) / 1e6);

    QElapsedTimer t;
    t.start();
    auto store = std::move(NoteStore::open(path)).value();
    std::printf("open:                 %8.2f ms\n", ms(t));

    t.restart();
    auto pending = NoteStore::allPending(store.get());
    std::printf("pending query (cold): %8.2f ms  (%lld notes)\n", ms(t), qlonglong(pending->size()));
    t.restart();
    pending = NoteStore::allPending(store.get());
    std::printf("pending query (warm): %8.2f ms\n", ms(t));
    t.restart();
    auto recent = NoteStore::recentPending(store.get());
    std::printf("recent pending (5):   %8.2f ms\n", ms(t));

    t.restart();
    const QStringList tokens = SearchText::tokens(QStringLiteral("REUNION cafe"));
    const auto search = [&] {
        int matches = 0;
        for (const VoiceNote *n : std::as_const(pending.value()))
            matches += SearchText::containsAll(n->searchText(), tokens) ? 1 : 0;
        return matches;
    };
    int matches = search();
    std::printf("search (first, folds):%8.2f ms  (%d matches)\n", ms(t), matches);
    t.restart();
    matches = search();
    std::printf("search over all notes:%8.2f ms  (%d matches)\n", ms(t), matches);
    t.restart();
    const QStringList rare = SearchText::tokens(QStringLiteral("équipe 4242"));
    int rareMatches = 0;
    for (const VoiceNote *n : std::as_const(pending.value()))
        rareMatches += SearchText::containsAll(n->searchText(), rare) ? 1 : 0;
    std::printf("search, one match:    %8.2f ms  (%d matches)\n", ms(t), rareMatches);

    // Another process changes one note: the next query re-reads that row only.
    {
        sqlite3 *other = nullptr;
        sqlite3_open(path.toUtf8().constData(), &other);
        sqlite3_busy_timeout(other, 5000);
        sqlite3_exec(other, "UPDATE notes SET title = 'Elsewhere' WHERE rowid = 17", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    t.restart();
    pending = NoteStore::allPending(store.get());
    std::printf("pending after a write by another process:%8.2f ms\n", ms(t));
    t.restart();
    pending = NoteStore::allPending(store.get());
    std::printf("pending query (warm again): %8.2f ms\n", ms(t));

    pending->first()->setTitle(QStringLiteral("Changed"));
    t.restart();
    const bool saved = bool(store->save());
    std::printf("save (one change):    %8.2f ms%s\n", ms(t), saved ? "" : "  FAILED");
    t.restart();
    store->insert(new VoiceNote(QStringLiteral("New"), QStringLiteral("text"), NoteStatus::Processing, 1));
    store->save();
    std::printf("save (one insert):    %8.2f ms\n", ms(t));
    t.restart();
    pending = NoteStore::allPending(store.get());
    std::printf("pending after own save:%7.2f ms\n", ms(t));
    return saved ? 0 : 1;
}
