// Prints how long the store's everyday operations take with 10,000 notes.
#include "notes/NoteStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// Case- and diacritic-insensitive, as the retrieval search compares.
QString folded(const QString &text)
{
    const QString d = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return out.toCaseFolded();
}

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
        auto context = std::move(NoteContext::open(path)).value();
        const QString body = QStringLiteral("Penser à rappeler l'équipe pour la réunion de jeudi, et acheter du café. ");
        for (int i = 0; i < count; ++i) {
            const NoteStatus status = i % 10 == 0 ? NoteStatus::Used : NoteStatus::Pending;
            auto *n = new VoiceNote(QStringLiteral("Note %1").arg(i), body.repeated(1 + i % 4) + QString::number(i),
                                    status, 12.5);
            context->insert(n);
        }
        if (!context->save()) {
            std::fprintf(stderr, "fill failed\n");
            return 1;
        }
    }
    std::printf("notes in the store: %d (%.1f MB)\n", count, double(QFile(path).size()) / 1e6);

    QElapsedTimer t;
    t.start();
    auto context = std::move(NoteContext::open(path)).value();
    std::printf("open:                 %8.2f ms\n", ms(t));

    t.restart();
    auto pending = NoteStore::allPending(context.get());
    std::printf("pending query (cold): %8.2f ms  (%lld notes)\n", ms(t), qlonglong(pending->size()));
    t.restart();
    pending = NoteStore::allPending(context.get());
    std::printf("pending query (warm): %8.2f ms\n", ms(t));
    t.restart();
    auto recent = NoteStore::recentPending(context.get());
    std::printf("recent pending (5):   %8.2f ms\n", ms(t));

    t.restart();
    const QStringList tokens = folded(QStringLiteral("REUNION cafe")).split(QLatin1Char(' '));
    int matches = 0;
    for (const VoiceNote *n : std::as_const(pending.value())) {
        const QString haystack = folded(n->title() + QLatin1Char('\n') + n->displayText());
        bool all = true;
        for (const QString &token : tokens)
            all = all && haystack.contains(token);
        matches += all ? 1 : 0;
    }
    std::printf("search over all notes:%8.2f ms  (%d matches)\n", ms(t), matches);

    pending->first()->setTitle(QStringLiteral("Changed"));
    t.restart();
    const bool saved = bool(context->save());
    std::printf("save (one change):    %8.2f ms%s\n", ms(t), saved ? "" : "  FAILED");
    t.restart();
    context->insert(new VoiceNote(QStringLiteral("New"), QStringLiteral("text"), NoteStatus::Processing, 1));
    context->save();
    std::printf("save (one insert):    %8.2f ms\n", ms(t));
    return saved ? 0 : 1;
}
