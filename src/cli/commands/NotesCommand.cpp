#include "cli/commands/NotesCommand.h"

#include "cli/commands/CommandOutput.h"
#include "cli/commands/CommandParser.h"
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
using Out = CommandOutput;

QCommandLineOption jsonOption()
{
    return {QStringLiteral("json"), NotesCommand::tr("print JSON")};
}

std::unique_ptr<NoteStore> openStore(int *exitCode)
{
    auto opened = NoteStore::open();
    if (!opened) {
        // What a person reads, in the interface language (the log's French line is for the log).
        *exitCode = Out::failure(NotesCommand::tr("Cannot open the note store: %1").arg(opened.error().description));
        return nullptr;
    }
    return std::move(opened).value();
}

// The waiting notes; with all, every note, whatever its status (failed and stuck ones too).
int list(bool json, bool all)
{
    int code = Out::Ok;
    auto store = openStore(&code);
    if (!store)
        return code;
    auto notes = all ? store->fetch({std::nullopt, true, std::nullopt}) : NoteStore::allPending(store.get());
    if (!notes)
        return Out::storeFailure(notes.error());
    if (json) {
        QJsonArray array;
        for (const VoiceNote *n : std::as_const(notes.value()))
            array.append(NoteJson::toJson(*n));
        Out::out() << QJsonDocument(array).toJson(QJsonDocument::Indented);
    } else {
        for (const VoiceNote *n : std::as_const(notes.value())) {
            Out::out() << n->id().toString(QUuid::WithoutBraces) << "  "
                       << n->createdAt().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) << "  ";
            // The status, and for a processing note whose job runs nowhere, that it can go.
            if (all)
                Out::out() << (n->status() == NoteStatus::Processing && !store->isBeingProcessed(n)
                                   ? NotesCommand::tr("processing (no longer running)")
                                   : n->statusRaw())
                           << "  ";
            Out::out() << n->title() << "\n";
        }
    }
    Out::out().flush();
    return Out::Ok;
}

int show(const QStringList &args)
{
    CommandParser parser(
        QStringLiteral("notes show"), QStringLiteral("ID|--latest"),
        NotesCommand::tr("Prints a note's text and nothing else, so that it pipes into a clipboard tool "
                         "unchanged. --latest: the newest waiting note."));
    parser.addOption({QStringLiteral("latest"), NotesCommand::tr("the newest waiting note")});
    const bool latestAsked = args.contains(QStringLiteral("--latest"));
    if (const auto stop = parser.parse(args, latestAsked ? 0 : 1, latestAsked ? 0 : 1,
                                       NotesCommand::tr("notes show takes a note id or --latest.")))
        return *stop;
    int code = Out::Ok;
    auto store = openStore(&code);
    if (!store)
        return code;
    VoiceNote *note = nullptr;
    if (parser.isSet(QStringLiteral("latest"))) {
        auto latest = store->fetch({NoteStatusRaw::pending, true, 1});
        if (!latest)
            return Out::storeFailure(latest.error());
        if (latest->isEmpty())
            return Out::failure(NotesCommand::tr("No note is waiting."), Out::NotFound);
        note = latest->first();
    } else {
        const QString which = parser.arguments().first();
        const QUuid id = QUuid::fromString(which);
        if (id.isNull())
            return Out::usageError(NotesCommand::tr("Not a note id: %1").arg(which));
        auto found = store->find(id);
        if (!found)
            return Out::storeFailure(found.error());
        note = found.value();
        if (!note)
            return Out::failure(NotesCommand::tr("No note has the id %1").arg(which), Out::NotFound);
    }
    // A failed note has no text; its title says why.
    if (note->status() == NoteStatus::Failed)
        return Out::failure(NotesCommand::tr("This note failed: %1").arg(note->title()));
    if (note->status() == NoteStatus::Processing)
        return Out::failure(store->isBeingProcessed(note)
                                ? NotesCommand::tr("This note is still being transcribed.")
                                : NotesCommand::tr("This note was never finished: its "
                                                   "transcription stopped. It can be deleted."));
    // The text alone, with no line added, so that it pipes into a clipboard tool unchanged.
    Out::out() << note->displayText();
    Out::out().flush();
    return Out::Ok;
}

int remove(const QStringList &args, const CommandEnvironment &environment)
{
    CommandParser parser(QStringLiteral("notes delete"), QStringLiteral("ID"),
                         NotesCommand::tr("Deletes a note; through the running application when there is one."));
    if (const auto stop = parser.parse(args, 1, 1, NotesCommand::tr("notes delete takes a note id.")))
        return *stop;
    const QString which = parser.arguments().first();
    const QUuid id = QUuid::fromString(which);
    if (id.isNull())
        return Out::usageError(NotesCommand::tr("Not a note id: %1").arg(which));
    if (environment.applicationIsRunning()) {
        const auto answer =
            environment.ask({{QStringLiteral("cmd"), QStringLiteral("delete")}, {QStringLiteral("id"), which}});
        if (!answer)
            return Out::failure(NotesCommand::tr("Orvanta is running but did not answer."));
        if (!answer->value(QStringLiteral("ok")).toBool()) {
            const int code = Out::failure(answer->value(QStringLiteral("error")).toString(), Out::exitCodeOf(*answer));
            if (answer->value(QStringLiteral("damaged")).toBool())
                Out::adviseOnDamage();
            return code;
        }
        return Out::Ok;
    }
    int code = Out::Ok;
    auto store = openStore(&code);
    if (!store)
        return code;
    auto found = store->find(id);
    if (!found)
        return Out::storeFailure(found.error());
    if (!found.value())
        return Out::failure(NotesCommand::tr("No note has the id %1").arg(which), Out::NotFound);
    // A processing note whose job runs nowhere can go.
    if (store->isBeingProcessed(found.value()))
        return Out::failure(NotesCommand::tr("This note is still being transcribed."));
    store->remove(found.value());
    if (auto saved = store->save(); !saved)
        return Out::storeFailure(saved.error());
    return Out::Ok;
}

int check(const QStringList &args)
{
    CommandParser parser(
        QStringLiteral("notes check"), QString(),
        NotesCommand::tr("Checks the note store (SQLite's integrity check); exit code 1 when it is damaged."));
    if (const auto stop = parser.parse(args))
        return *stop;
    auto problems = NoteStore::checkIntegrity(NoteStore::storePath());
    if (!problems)
        return Out::storeFailure(problems.error());
    if (problems->isEmpty()) {
        Out::out() << NotesCommand::tr("The note store is sound.") << "\n";
        Out::out().flush();
        return Out::Ok;
    }
    Out::out() << NotesCommand::tr("The note store is damaged:") << "\n";
    for (const QString &problem : std::as_const(problems.value()))
        Out::out() << "  " << problem << "\n";
    Out::out().flush();
    Out::err() << NotesCommand::tr(
                      "orvanta: 'orvanta notes repair' writes a repaired copy beside it and leaves the store "
                      "as it is.")
               << "\n";
    Out::err().flush();
    return Out::Failure;
}

int repair(const QStringList &args)
{
    CommandParser parser(
        QStringLiteral("notes repair"), QString(),
        NotesCommand::tr("Writes a repaired copy beside a damaged store and prints its path; the store stays as "
                         "it is."));
    if (const auto stop = parser.parse(args))
        return *stop;
    const QString store = NoteStore::storePath();
    auto written = NoteStore::writeRepairedCopy(store);
    if (!written)
        return Out::storeFailure(written.error());
    const NoteStore::RepairedCopy copy = written.value();
    Out::out() << copy.path << "\n";
    Out::out().flush();
    Out::err() << (copy.complete
                       ? NotesCommand::tr("orvanta: the repaired copy holds all %n note(s).", nullptr, copy.copied)
                       : NotesCommand::tr("orvanta: the repaired copy holds the %n note(s) that could still be read; "
                                          "the others are lost.",
                                          nullptr, copy.copied))
               << "\n"
               << NotesCommand::tr(
                      "orvanta: to use it, quit Orvanta and put it in place of %1 (keep the damaged file until "
                      "you are sure).")
                      .arg(store)
               << "\n";
    Out::err().flush();
    return Out::Ok;
}
} // namespace

int NotesCommand::run(const QStringList &args, const CommandEnvironment &environment)
{
    CommandParser parser(
        QStringLiteral("notes"), QStringLiteral("[--all] [--json] | COMMAND"),
        NotesCommand::tr("Lists the waiting notes, newest first; with --all, every note with its status."));
    parser.addOption(jsonOption());
    parser.addOption(
        {QStringLiteral("all"), NotesCommand::tr("every note with its status: failed ones, and those still "
                                                 "processing")});
    parser.addSubcommand(QStringLiteral("show ID|--latest"), NotesCommand::tr("print a note's text, nothing else"));
    parser.addSubcommand(QStringLiteral("delete ID"), NotesCommand::tr("delete a note"));
    parser.addSubcommand(QStringLiteral("check"), NotesCommand::tr("check the note store"));
    parser.addSubcommand(QStringLiteral("repair"), NotesCommand::tr("write a repaired copy beside a damaged store"));
    parser.stopAtFirstArgument();
    if (const auto stop = parser.parse(args, 0, args.size()))
        return *stop;
    const QStringList words = parser.arguments();
    if (words.isEmpty())
        return list(parser.isSet(QStringLiteral("json")), parser.isSet(QStringLiteral("all")));
    // The list's options belong before nothing else.
    if (parser.isSet(QStringLiteral("json")) || parser.isSet(QStringLiteral("all")))
        return parser.usageError(NotesCommand::tr("Unexpected argument: %1").arg(words.first()));
    const QString sub = words.first();
    const QStringList rest = words.mid(1);
    if (sub == QLatin1String("show"))
        return show(rest);
    if (sub == QLatin1String("delete"))
        return remove(rest, environment);
    if (sub == QLatin1String("check"))
        return check(rest);
    if (sub == QLatin1String("repair"))
        return repair(rest);
    return parser.usageError(NotesCommand::tr("Unknown notes command: %1").arg(sub));
}
