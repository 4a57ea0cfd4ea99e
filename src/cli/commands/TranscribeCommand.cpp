#include "cli/commands/TranscribeCommand.h"

#include "cli/AudioFile.h"
#include "cli/ModelDownloadCommand.h"
#include "cli/commands/CommandOutput.h"
#include "cli/commands/CommandParser.h"
#include "core/AppState.h"
#include "dictation/DictationPipeline.h"
#include "dictation/NotePipeline.h"
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"
#include "speech/ModelInstall.h"
#include "speech/TranscriptionService.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>

#include <unistd.h>

namespace {
using Out = CommandOutput;

void printNote(const QJsonObject &note, bool json)
{
    if (json)
        Out::out() << QJsonDocument(note).toJson(QJsonDocument::Indented);
    else
        Out::out() << note.value(QStringLiteral("title")).toString() << "\n\n"
                   << note.value(QStringLiteral("displayText")).toString() << "\n";
    Out::out().flush();
}

QString notInstalled(WhisperModel model)
{
    return TranscribeCommand::tr("The speech model %1 is not installed. Download it with 'orvanta models download "
                                 "%2', install a ggml file or model hub folder you already have with 'orvanta "
                                 "models import %2 FILE', or run this command again with --download.")
        .arg(model.label(), ModelInstall::shortName(model));
}

void sayTruncated()
{
    Out::err() << TranscribeCommand::tr("orvanta: only the first 120 seconds were transcribed.") << "\n";
    Out::err().flush();
}

// Waits until the model is loaded (or downloaded first, when the caller allowed it), with the
// download's progress on stderr.
std::optional<QString> prepareSpeech(TranscriptionService &speech, WhisperModel model)
{
    if (const auto failed = ModelDownloadCommand::prepare(speech, model, Out::err()))
        return TranscriptionError::modelUnavailable(*failed).description();
    return std::nullopt;
}

// The running application transcribes it with its loaded model and its own store.
int throughTheApplication(const QString &path, bool json, bool download, const CommandEnvironment &environment)
{
    const auto answer = environment.ask({{QStringLiteral("cmd"), QStringLiteral("transcribe")},
                                         {QStringLiteral("path"), path},
                                         {QStringLiteral("download"), download}},
                                        -1);
    if (!answer)
        return Out::failure(TranscribeCommand::tr("Orvanta is running but did not answer."));
    const QString code = answer->value(QStringLiteral("code")).toString();
    // As without the application: no download unasked.
    if (code == QLatin1String("noModel"))
        return Out::failure(notInstalled(WhisperModel::current()), Out::NoModel);
    // Said as this terminal's language says it, whatever the application's.
    if (code == QLatin1String("noSpeech"))
        return Out::failure(TranscriptionError::noSpeech().description());
    if (!answer->value(QStringLiteral("ok")).toBool())
        return Out::failure(answer->value(QStringLiteral("error")).toString(), Out::exitCodeOf(*answer));
    if (answer->value(QStringLiteral("truncated")).toBool())
        sayTruncated();
    printNote(answer->value(QStringLiteral("note")).toObject(), json);
    return Out::Ok;
}

int here(const QString &path, bool json, bool download)
{
    auto audio = AudioFile::read(path);
    if (!audio)
        return Out::failure(audio.error().description, Out::BadAudio);
    // A command does not start a long download unasked.
    const WhisperModel model = WhisperModel::current();
    if (!model.installedFolder() && !download)
        return Out::failure(notInstalled(model), Out::NoModel);
    auto opened = NoteStore::open();
    if (!opened)
        return Out::failure(TranscribeCommand::tr("Cannot open the note store: %1").arg(opened.error().description));
    std::unique_ptr<NoteStore> store = std::move(opened).value();
    if (audio->truncated)
        sayTruncated();

    // The same services and pipeline as the desktop application's, with no HUD to show them.
    // With no server listening, the formatting service gives up at the refused connection.
    AppState state;
    DictationPipeline dictation = DictationPipeline::build(store.get(), &state);
    NotePipeline &pipeline = *dictation.pipeline;
    // Ready before the note exists: a model that cannot be had leaves no failed note behind.
    if (const auto failed = prepareSpeech(*dictation.transcription, model))
        return Out::failure(*failed);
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
        return Out::failure(TranscribeCommand::tr("The note could not be saved: %1").arg(message));
    if (outcome != NotePipeline::JobOutcome::Saved)
        return Out::failure(message.isEmpty() ? TranscribeCommand::tr("Transcription failed") : message);
    auto found = store->find(id);
    if (!found || !found.value())
        return Out::failure(TranscribeCommand::tr("The note could not be read back."));
    printNote(NoteJson::toJson(*found.value()), json);
    return Out::Ok;
}
} // namespace

int TranscribeCommand::run(const QStringList &args, const CommandEnvironment &environment)
{
    CommandParser parser(
        QStringLiteral("transcribe"), QStringLiteral("FILE [--json] [--download]"),
        TranscribeCommand::tr("Transcribes a WAV, FLAC, Ogg or MP3 file (its first 120 s) into a note and prints it. "
                              "A file whose name starts with '-' comes after '--'."));
    parser.addOption({QStringLiteral("json"), TranscribeCommand::tr("print the note as JSON")});
    parser.addOption(
        {QStringLiteral("download"), TranscribeCommand::tr("download the chosen speech model first when it is not "
                                                           "installed (progress on stderr)")});
    if (const auto stop = parser.parse(args, 1, 1, TranscribeCommand::tr("transcribe takes one audio file.")))
        return *stop;
    const QString path = QFileInfo(parser.arguments().first()).absoluteFilePath();
    const bool json = parser.isSet(QStringLiteral("json"));
    const bool download = parser.isSet(QStringLiteral("download"));
    return environment.applicationIsRunning() ? throughTheApplication(path, json, download, environment)
                                              : here(path, json, download);
}
