#include "cli/CommandLine.h"

#include "cli/DictationPipeline.h"
#include "cli/FormatterCommand.h"
#include "cli/ModelInstall.h"
#include "cli/SingleInstance.h"
#include "core/AppLanguage.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "notes/AudioFile.h"
#include "notes/NoteJson.h"
#include "notes/NotePipeline.h"
#include "notes/NoteStore.h"
#include "speech/TranscriptionService.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// The same catalogues as the desktop application, in the same interface language.
void loadTranslations()
{
    const QString language = AppLanguage::localizationToLoad().left(2);
    if (language.isEmpty() || language == QLatin1String("en"))
        return;
    const QDir dir(QStringLiteral(":/i18n"));
    for (const QString &file : dir.entryList({QStringLiteral("*_%1.qm").arg(language)}, QDir::Files)) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(dir.filePath(file)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

QString usage()
{
    QString text = CommandLine::tr(
        "Usage:\n"
        "  orvanta                          start the desktop application\n"
        "  orvanta transcribe FILE [--json] [--download]\n"
        "                                   transcribe a WAV, FLAC or Ogg file (first 120 s) into a note;\n"
        "                                   --download fetches the chosen speech model first when it is\n"
        "                                   not installed (progress on stderr)\n"
        "  orvanta notes [--json]           list the waiting notes, newest first\n"
        "  orvanta notes show ID|--latest   print a note's text, nothing else\n"
        "  orvanta notes delete ID          delete a note\n"
        "  orvanta models [--json]          list the speech models, where they are installed, the chosen one (*)\n"
        "  orvanta models import MODEL FILE [--select]\n"
        "                                   install a Whisper ggml file you already have as MODEL\n"
        "                                   (small or large-v3-turbo, or the raw value); --select also chooses it\n"
        "  orvanta models select MODEL      choose the speech model\n"
        "  orvanta dictation start|stop|toggle\n"
        "                                   start, stop, or start or stop a recording in the running\n"
        "                                   application (for a desktop shortcut: start on the key's\n"
        "                                   press and stop on its release, or toggle on the press)\n"
        "  orvanta panel                    open or close the panel of waiting notes\n"
        "  orvanta --help | --version\n"
        "\n"
        "Exit codes: 0 done, 1 failed, 2 wrong usage, 3 no such note, 4 unusable audio file,\n"
        "5 speech model not installed.\n");
    text += QLatin1Char('\n') + CommandLine::tr("The built-in formatter:\n") + FormatterCommand::usage();
    text += QLatin1Char('\n') +
            CommandLine::tr("Looking after the notes:\n"
                            "  orvanta notes --all [--json]     every note with its status: failed ones, "
                            "and those still processing\n"
                            "  orvanta notes check              check the note store (SQLite's integrity "
                            "check)\n"
                            "  orvanta notes repair             write a repaired copy beside a damaged "
                            "store; the store stays as it is.\n");
    // Whatever a catalogue does with the last line, the text ends with exactly one line break.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text + QLatin1Char('\n');
}

int usageError(const QString &message)
{
    err() << "orvanta: " << message << "\n" << CommandLine::tr("Try 'orvanta --help'.") << "\n";
    err().flush();
    return CommandLine::Usage;
}

int failure(const QString &message, int code = CommandLine::Failure)
{
    err() << "orvanta: " << message << "\n";
    err().flush();
    return code;
}

// What a person can do about a damaged store, said after the error itself.
void adviseOnDamage()
{
    err() << CommandLine::tr("orvanta: the note store is damaged. 'orvanta notes check' says what is damaged; "
                             "'orvanta notes repair' writes a repaired copy beside it and leaves the store as it is.")
          << "\n";
    err().flush();
}

int storeFailure(const StoreError &error)
{
    const int code = failure(error.description);
    if (error.isDamage())
        adviseOnDamage();
    return code;
}

std::unique_ptr<NoteContext> openStore(int *exitCode)
{
    auto opened = NoteStore::open();
    if (!opened) {
        // What a person reads, in the interface language (the log's French line is for the log).
        *exitCode = failure(CommandLine::tr("Cannot open the note store: %1").arg(opened.error().description));
        return nullptr;
    }
    return std::move(opened).value();
}

void printNote(const QJsonObject &note, bool json)
{
    if (json)
        out() << QJsonDocument(note).toJson(QJsonDocument::Indented);
    else
        out() << note.value(QStringLiteral("title")).toString() << "\n\n"
              << note.value(QStringLiteral("displayText")).toString() << "\n";
    out().flush();
}

int exitCodeOf(const QJsonObject &answer)
{
    const QString code = answer.value(QStringLiteral("code")).toString();
    if (code == QLatin1String("notFound"))
        return CommandLine::NotFound;
    if (code == QLatin1String("audio"))
        return CommandLine::BadAudio;
    if (code == QLatin1String("usage"))
        return CommandLine::Usage;
    return CommandLine::Failure;
}

// The waiting notes; with all, every note, whatever its status (failed and stuck ones too).
int notesList(bool json, bool all)
{
    int code = CommandLine::Ok;
    auto context = openStore(&code);
    if (!context)
        return code;
    auto notes = all ? context->fetch({std::nullopt, true, std::nullopt}) : NoteStore::allPending(context.get());
    if (!notes)
        return storeFailure(notes.error());
    if (json) {
        QJsonArray array;
        for (const VoiceNote *n : std::as_const(notes.value()))
            array.append(NoteJson::toJson(*n));
        out() << QJsonDocument(array).toJson(QJsonDocument::Indented);
    } else {
        for (const VoiceNote *n : std::as_const(notes.value())) {
            out() << n->id().toString(QUuid::WithoutBraces) << "  "
                  << n->createdAt().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) << "  ";
            // The status, and for a processing note whose job runs nowhere, that it can go.
            if (all)
                out() << (n->status() == NoteStatus::Processing && !context->isBeingProcessed(n)
                              ? CommandLine::tr("processing (no longer running)")
                              : n->statusRaw())
                      << "  ";
            out() << n->title() << "\n";
        }
    }
    out().flush();
    return CommandLine::Ok;
}

int notesShow(const QString &which)
{
    int code = CommandLine::Ok;
    auto context = openStore(&code);
    if (!context)
        return code;
    VoiceNote *note = nullptr;
    if (which == QLatin1String("--latest")) {
        auto latest = context->fetch({NoteStatusRaw::pending, true, 1});
        if (!latest)
            return storeFailure(latest.error());
        if (latest->isEmpty())
            return failure(CommandLine::tr("No note is waiting."), CommandLine::NotFound);
        note = latest->first();
    } else {
        const QUuid id = QUuid::fromString(which);
        if (id.isNull())
            return usageError(CommandLine::tr("Not a note id: %1").arg(which));
        auto found = context->find(id);
        if (!found)
            return storeFailure(found.error());
        note = found.value();
        if (!note)
            return failure(CommandLine::tr("No note has the id %1").arg(which), CommandLine::NotFound);
    }
    // The text alone, with no line added, so that it pipes into a clipboard tool unchanged.
    out() << note->displayText();
    out().flush();
    return CommandLine::Ok;
}

int notesDelete(const QString &which, const QString &socketPath)
{
    const QUuid id = QUuid::fromString(which);
    if (id.isNull())
        return usageError(CommandLine::tr("Not a note id: %1").arg(which));
    if (SingleInstance::isRunning(socketPath)) {
        const auto answer = SingleInstance::request(
            socketPath, {{QStringLiteral("cmd"), QStringLiteral("delete")}, {QStringLiteral("id"), which}});
        if (!answer)
            return failure(CommandLine::tr("Orvanta is running but did not answer."));
        if (!answer->value(QStringLiteral("ok")).toBool()) {
            const int code = failure(answer->value(QStringLiteral("error")).toString(), exitCodeOf(*answer));
            if (answer->value(QStringLiteral("damaged")).toBool())
                adviseOnDamage();
            return code;
        }
        return CommandLine::Ok;
    }
    int code = CommandLine::Ok;
    auto context = openStore(&code);
    if (!context)
        return code;
    auto found = context->find(id);
    if (!found)
        return storeFailure(found.error());
    if (!found.value())
        return failure(CommandLine::tr("No note has the id %1").arg(which), CommandLine::NotFound);
    // A processing note whose job runs nowhere can go.
    if (context->isBeingProcessed(found.value()))
        return failure(CommandLine::tr("This note is still being transcribed."));
    context->remove(found.value());
    if (auto saved = context->save(); !saved)
        return storeFailure(saved.error());
    return CommandLine::Ok;
}

int notesCheck()
{
    auto problems = NoteStore::checkIntegrity(NoteStore::storePath());
    if (!problems)
        return storeFailure(problems.error());
    if (problems->isEmpty()) {
        out() << CommandLine::tr("The note store is sound.") << "\n";
        out().flush();
        return CommandLine::Ok;
    }
    out() << CommandLine::tr("The note store is damaged:") << "\n";
    for (const QString &problem : std::as_const(problems.value()))
        out() << "  " << problem << "\n";
    out().flush();
    err() << CommandLine::tr("orvanta: 'orvanta notes repair' writes a repaired copy beside it and leaves the store "
                             "as it is.")
          << "\n";
    err().flush();
    return CommandLine::Failure;
}

int notesRepair()
{
    const QString store = NoteStore::storePath();
    auto written = NoteStore::writeRepairedCopy(store);
    if (!written)
        return storeFailure(written.error());
    const NoteStore::RepairedCopy copy = written.value();
    out() << copy.path << "\n";
    out().flush();
    err() << (copy.complete
                  ? CommandLine::tr("orvanta: the repaired copy holds all %n note(s).", nullptr, copy.copied)
                  : CommandLine::tr("orvanta: the repaired copy holds the %n note(s) that could still be read; "
                                    "the others are lost.",
                                    nullptr, copy.copied))
          << "\n"
          << CommandLine::tr("orvanta: to use it, quit Orvanta and put it in place of %1 (keep the damaged file until "
                             "you are sure).")
                 .arg(store)
          << "\n";
    err().flush();
    return CommandLine::Ok;
}

QString notInstalled(WhisperModel model)
{
    return CommandLine::tr("The speech model %1 is not installed. Install a ggml file you already have with "
                           "'orvanta models import %2 FILE', let the Orvanta application download it, or run "
                           "this command again with --download.")
        .arg(model.label(), ModelInstall::shortName(model));
}

// Waits until the model is loaded (or downloaded first, when the caller allowed it), with the
// download's progress on stderr.
std::optional<QString> prepareSpeech(TranscriptionService &speech, WhisperModel model)
{
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    int shown = -1;
    QEventLoop loop;
    QObject::connect(&speech, &TranscriptionService::stateChanged, &loop, [&] {
        const auto state = speech.state();
        if (state.kind == TranscriptionService::StateKind::Downloading) {
            const int percent = int(state.progress * 100);
            // A terminal gets one updating line; a log file one line every tenth.
            if (percent != shown && (terminal || percent / 10 != shown / 10)) {
                shown = percent;
                err()
                    << (terminal ? "\r" : "")
                    << CommandLine::tr("orvanta: downloading the speech model %1… %2 %").arg(model.label()).arg(percent)
                    << (terminal ? "" : "\n");
                err().flush();
            }
        } else if (state.kind == TranscriptionService::StateKind::Ready ||
                   state.kind == TranscriptionService::StateKind::Failed) {
            loop.quit();
        }
    });
    speech.prepare(model); // nothing new when this model is already being prepared
    if (speech.stateKind() != TranscriptionService::StateKind::Ready &&
        speech.stateKind() != TranscriptionService::StateKind::Failed)
        loop.exec();
    if (shown >= 0 && terminal)
        err() << "\n";
    err().flush();
    if (speech.stateKind() == TranscriptionService::StateKind::Failed)
        return TranscriptionError::modelUnavailable(speech.message()).description();
    return std::nullopt;
}

int transcribe(const QString &file, bool json, bool download, const QString &socketPath)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    if (SingleInstance::isRunning(socketPath)) {
        // The running application transcribes it with its loaded model and its own store.
        const auto answer = SingleInstance::request(socketPath,
                                                    {{QStringLiteral("cmd"), QStringLiteral("transcribe")},
                                                     {QStringLiteral("path"), path},
                                                     {QStringLiteral("download"), download}},
                                                    -1);
        if (!answer)
            return failure(CommandLine::tr("Orvanta is running but did not answer."));
        // As without the application: no download unasked.
        if (answer->value(QStringLiteral("code")).toString() == QLatin1String("noModel"))
            return failure(notInstalled(WhisperModel::current()), CommandLine::NoModel);
        if (!answer->value(QStringLiteral("ok")).toBool())
            return failure(answer->value(QStringLiteral("error")).toString(), exitCodeOf(*answer));
        if (answer->value(QStringLiteral("truncated")).toBool())
            err() << CommandLine::tr("orvanta: only the first 120 seconds were transcribed.") << "\n";
        err().flush();
        printNote(answer->value(QStringLiteral("note")).toObject(), json);
        return CommandLine::Ok;
    }

    auto audio = AudioFile::read(path);
    if (!audio)
        return failure(audio.error().description, CommandLine::BadAudio);
    // A command does not start a long download unasked.
    const WhisperModel model = WhisperModel::current();
    if (!model.installedFolder() && !download)
        return failure(notInstalled(model), CommandLine::NoModel);
    int code = CommandLine::Ok;
    auto context = openStore(&code);
    if (!context)
        return code;
    if (audio->truncated)
        err() << CommandLine::tr("orvanta: only the first 120 seconds were transcribed.") << "\n";
    err().flush();

    // The same services and pipeline as the desktop application's, with no HUD to show them.
    // With no server listening, the formatting service gives up at the refused connection.
    AppState state;
    DictationPipeline dictation = DictationPipeline::build(context.get(), &state);
    NotePipeline &pipeline = *dictation.pipeline;
    // Ready before the note exists: a model that cannot be had leaves no failed note behind.
    if (const auto failed = prepareSpeech(*dictation.transcription, model))
        return failure(*failed);
    QEventLoop loop;
    NotePipeline::JobOutcome outcome = NotePipeline::JobOutcome::Failed;
    QString message;
    bool finished = false;
    QObject::connect(&pipeline, &NotePipeline::jobFinished, &loop,
                     [&](QUuid, NotePipeline::JobOutcome o, const QString &m) {
                         outcome = o;
                         message = m;
                         finished = true;
                         loop.quit();
                     });
    const QUuid id = pipeline.enqueue(std::move(audio->audio));
    if (!finished)
        loop.exec();
    // The note is not on disk, and this process is about to end.
    if (outcome == NotePipeline::JobOutcome::NotSaved)
        return failure(CommandLine::tr("The note could not be saved: %1").arg(message));
    if (outcome != NotePipeline::JobOutcome::Saved)
        return failure(message.isEmpty() ? CommandLine::tr("Transcription failed") : message);
    auto found = context->find(id);
    if (!found || !found.value())
        return failure(CommandLine::tr("The note could not be read back."));
    printNote(NoteJson::toJson(*found.value()), json);
    return CommandLine::Ok;
}

int modelsList(bool json)
{
    const WhisperModel chosen = WhisperModel::current();
    const QList<WhisperModel> models = WhisperModel::allCases();
    if (json) {
        QJsonArray array;
        for (const WhisperModel &m : models) {
            const auto folder = m.installedFolder();
            array.append(QJsonObject{{QStringLiteral("rawValue"), m.rawValue()},
                                     {QStringLiteral("label"), m.label()},
                                     {QStringLiteral("installedFolder"), folder ? QJsonValue(*folder) : QJsonValue()},
                                     {QStringLiteral("selected"), m == chosen}});
        }
        out() << QJsonDocument(array).toJson(QJsonDocument::Indented);
        out().flush();
        return CommandLine::Ok;
    }
    qsizetype rawWidth = 0;
    qsizetype labelWidth = 0;
    for (const WhisperModel &m : models) {
        rawWidth = std::max(rawWidth, m.rawValue().size());
        labelWidth = std::max(labelWidth, m.label().size());
    }
    for (const WhisperModel &m : models) {
        const auto folder = m.installedFolder();
        out() << (m == chosen ? "* " : "  ") << m.rawValue().leftJustified(rawWidth) << "  "
              << m.label().leftJustified(labelWidth) << "  " << (folder ? *folder : CommandLine::tr("not installed"))
              << "\n";
    }
    out() << CommandLine::tr("* chosen model") << "\n";
    out().flush();
    return CommandLine::Ok;
}

std::optional<WhisperModel> modelArgument(const QString &name, int *exitCode)
{
    const auto model = ModelInstall::resolve(name);
    if (!model)
        *exitCode = usageError(CommandLine::tr("Unknown speech model: %1 (small or large-v3-turbo)").arg(name));
    return model;
}

int modelsSelect(WhisperModel model)
{
    Settings::setValue(SettingsKey::whisperModel, model.rawValue());
    err() << CommandLine::tr("orvanta: chosen speech model: %1").arg(model.label()) << "\n";
    if (!model.installedFolder())
        err() << CommandLine::tr("orvanta: it is not installed yet; Orvanta downloads it when it next prepares it.")
              << "\n";
    err().flush();
    return CommandLine::Ok;
}

int modelsImport(WhisperModel model, const QString &file, bool select)
{
    const bool allowMismatch = ModelInstall::shapeMismatchAllowedByEnvironment();
    auto installed = ModelInstall::install(model, file, allowMismatch);
    if (!installed)
        return failure(installed.error());
    if (installed->shapeMismatch)
        err() << CommandLine::tr("orvanta: warning: installed a Whisper model of another size (%1) as the %2 "
                                 "model, because ORVANTA_ALLOW_MODEL_SHAPE_MISMATCH is set.")
                     .arg(ModelInstall::describe(installed->info), ModelInstall::shortName(model))
              << "\n";
    out() << installed->path << "\n";
    out().flush();
    err().flush();
    return select ? modelsSelect(model) : CommandLine::Ok;
}

} // namespace

bool CommandLine::isCommand(int argc, char **argv)
{
    if (argc < 2)
        return false;
    const QByteArray first(argv[1]);
    // Other options (-platform, --style, …) belong to Qt and the desktop application.
    return !first.startsWith('-') || first == "--help" || first == "-h" || first == "--version";
}

int CommandLine::run(int argc, char **argv)
{
    // The log is for the desktop application; a command speaks through its output and errors.
    // QT_LOGGING_RULES still turns it on.
    QLoggingCategory::setFilterRules(QStringLiteral("com.orvanta.app.*=false"));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    loadTranslations();
    const QStringList args = app.arguments().mid(1);
    const QString socketPath = SingleInstance::defaultSocketPath();
    const QString cmd = args.value(0);

    if (cmd == QLatin1String("--help") || cmd == QLatin1String("-h") || cmd == QLatin1String("help")) {
        out() << usage();
        out().flush();
        return Ok;
    }
    if (cmd == QLatin1String("--version")) {
        out() << "orvanta " << QCoreApplication::applicationVersion() << "\n";
        out().flush();
        return Ok;
    }
    if (cmd == QLatin1String("transcribe")) {
        QStringList rest = args.mid(1);
        const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
        const bool download = rest.removeAll(QStringLiteral("--download")) > 0;
        if (rest.size() != 1)
            return usageError(tr("transcribe takes one audio file."));
        return transcribe(rest.first(), json, download, socketPath);
    }
    if (cmd == QLatin1String("models")) {
        QStringList rest = args.mid(1);
        const QString sub = rest.value(0);
        if (rest.isEmpty())
            return modelsList(false);
        if (rest == QStringList{QStringLiteral("--json")})
            return modelsList(true);
        int code = Usage;
        if (sub == QLatin1String("select") && rest.size() == 2) {
            const auto model = modelArgument(rest.at(1), &code);
            return model ? modelsSelect(*model) : code;
        }
        if (sub == QLatin1String("import")) {
            const bool select = rest.removeAll(QStringLiteral("--select")) > 0;
            if (rest.size() != 3)
                return usageError(tr("models import takes a model and a file."));
            const auto model = modelArgument(rest.at(1), &code);
            return model ? modelsImport(*model, rest.at(2), select) : code;
        }
        return usageError(tr("Unknown models command: %1").arg(rest.join(QLatin1Char(' '))));
    }
    if (cmd == QLatin1String("formatter"))
        return FormatterCommand::run(args.mid(1));
    if (cmd == QLatin1String("notes")) {
        const QStringList rest = args.mid(1);
        if (rest.isEmpty())
            return notesList(false, false);
        if (rest == QStringList{QStringLiteral("--json")})
            return notesList(true, false);
        if (rest.contains(QStringLiteral("--all")) && rest.size() <= 2 &&
            (rest.size() == 1 || rest.contains(QStringLiteral("--json"))))
            return notesList(rest.contains(QStringLiteral("--json")), true);
        if (rest.first() == QLatin1String("show") && rest.size() == 2)
            return notesShow(rest.at(1));
        if (rest.first() == QLatin1String("delete") && rest.size() == 2)
            return notesDelete(rest.at(1), socketPath);
        if (rest == QStringList{QStringLiteral("check")})
            return notesCheck();
        if (rest == QStringList{QStringLiteral("repair")})
            return notesRepair();
        return usageError(tr("Unknown notes command: %1").arg(rest.join(QLatin1Char(' '))));
    }
    // For desktop shortcuts: what a held key does, when the program cannot see the key itself.
    QJsonObject forwarded;
    if (cmd == QLatin1String("toggle-dictation")) {
        forwarded = {{QStringLiteral("cmd"), QStringLiteral("toggle-dictation")}};
    } else if (cmd == QLatin1String("dictation")) {
        const QString action = args.value(1);
        if (args.size() != 2 ||
            (action != QLatin1String("start") && action != QLatin1String("stop") && action != QLatin1String("toggle")))
            return usageError(tr("dictation takes start, stop or toggle."));
        forwarded = {{QStringLiteral("cmd"), QStringLiteral("dictation")}, {QStringLiteral("action"), action}};
    } else if (cmd == QLatin1String("panel") && args.size() == 1) {
        forwarded = {{QStringLiteral("cmd"), QStringLiteral("panel")}};
    }
    if (!forwarded.isEmpty()) {
        const auto answer = SingleInstance::request(socketPath, forwarded);
        if (!answer)
            return failure(tr("Orvanta is not running."));
        return answer->value(QStringLiteral("ok")).toBool()
                   ? Ok
                   : failure(answer->value(QStringLiteral("error")).toString());
    }
    return usageError(tr("Unknown command: %1").arg(cmd));
}
