#include "LoopbackHttpServer.h"
#include "RunningApplication.h"
#include "cli/SingleInstance.h"
#include "core/Settings.h"
#include "core/Translations.h"
#include "dictation/NotePipeline.h"
#include "notes/NoteStore.h"
#include "notes/TestDoubles.h"
#include "speech/TranscriptionService.h"
#include "speech/WhisperModel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTranslator>

#include <sndfile.h>
#include <sqlite3.h>

// The real `orvanta` executable against a real store, alone or beside a running primary.
class CommandLineTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime;
    std::unique_ptr<NoteStore> m_store;

    struct Run
    {
        // The exit code of the child, or -1 when it did not start or crashed, which no test
        // expects.
        int code;
        QByteArray out;
        QByteArray err;
    };
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        return env;
    }
    // Runs the command while this process keeps serving its event loop; set: NAME=value pairs,
    // NAME= removes the variable.
    Run orvanta(const QStringList &args, const QStringList &set = {})
    {
        QProcess p;
        QProcessEnvironment env = environment();
        for (const QString &pair : set) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            const QString value = pair.section(QLatin1Char('='), 1);
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ORVANTA_EXE), args);
        if (!p.waitForStarted())
            return {-1, {}, {}};
        QDeadlineTimer deadline(30000);
        while (p.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(10);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }
    // The chosen model counts as installed when its file is in the remembered folder.
    void installModel(bool installed)
    {
        const WhisperModel model = WhisperModel::current();
        const QString folder = m_runtime.filePath(QStringLiteral("model"));
        if (!installed) {
            QDir(folder).removeRecursively();
            return;
        }
        QVERIFY(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(model.fileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        model.setInstalledFolder(folder);
    }
    QString writeWav(int frames = 16000)
    {
        const QString wav = m_runtime.filePath(QStringLiteral("speech.wav"));
        SF_INFO info{};
        info.samplerate = 16000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE *f = sf_open(wav.toUtf8().constData(), SFM_WRITE, &info);
        std::vector<short> samples(size_t(frames), 100);
        sf_writef_short(f, samples.data(), sf_count_t(samples.size()));
        sf_close(f);
        return wav;
    }
    VoiceNote *addNote(const QString &title, const QString &raw, NoteStatus status)
    {
        auto *note = new VoiceNote(title, raw, status, 3.0);
        m_store->insert(note);
        return note;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void init()
    {
        m_store.reset();
        QDir(QFileInfo(NoteStore::storePath()).absolutePath()).removeRecursively();
        m_store = std::move(NoteStore::open()).value();
    }

    void helpAndVersion()
    {
        const Run help = orvanta({QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.contains("orvanta notes show ID|--latest"));
        const Run version = orvanta({QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
        // The whole output is compared, so a script can rely on one line with the name and the
        // version and nothing else.
        QCOMPARE(version.out, QByteArray("orvanta " ORVANTA_VERSION "\n"));
    }

    // The command line speaks the interface language, like the desktop application.
    void speaksTheInterfaceLanguage()
    {
        Settings::setValue(SettingsKey::interfaceLanguages, QStringList{QStringLiteral("fr")});
        const Run help = orvanta({QStringLiteral("--help")});
        const Run bad = orvanta({QStringLiteral("notes"), QStringLiteral("show"), QStringLiteral("12")});
        // Removed before the checks, because a failing check returns at once and would leave the
        // later tests with French messages.
        Settings::remove(SettingsKey::interfaceLanguages);
        QCOMPARE(help.code, 0);
        QVERIFY2(help.out.startsWith("Utilisation :"), help.out.constData());
        QVERIFY(help.out.contains("Entretien des notes :\n  orvanta notes --all [--json]"));
        QVERIFY(help.out.contains("orvanta notes show ID|--latest"));
        QCOMPARE(bad.code, 2);
        QVERIFY2(bad.err.contains("Ce n'est pas un identifiant de note : 12"), bad.err.constData());
    }

    // Each command's own help, on stdout, without doing the command: no file opened, nothing
    // asked of an application, whether one runs or not.
    void commandHelp_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("usage");
        QTest::newRow("notes") << QStringList{"notes", "--help"} << QByteArray("Usage: orvanta notes [--all] [--json]");
        QTest::newRow("notes show") << QStringList{"notes", "show", "--help"}
                                    << QByteArray("Usage: orvanta notes show ID|--latest");
        QTest::newRow("notes delete, short")
            << QStringList{"notes", "delete", "-h"} << QByteArray("Usage: orvanta notes delete ID");
        QTest::newRow("notes check") << QStringList{"notes", "check", "--help"}
                                     << QByteArray("Usage: orvanta notes check");
        QTest::newRow("models") << QStringList{"models", "--help"} << QByteArray("Usage: orvanta models [--json]");
        QTest::newRow("models select") << QStringList{"models", "select", "--help"}
                                       << QByteArray("Usage: orvanta models select MODEL");
        QTest::newRow("models import after its arguments")
            << QStringList{"models", "import", "small", "x.bin", "--help"}
            << QByteArray("Usage: orvanta models import MODEL FILE");
        QTest::newRow("transcribe") << QStringList{"transcribe", "--help"}
                                    << QByteArray("Usage: orvanta transcribe FILE [--json] [--download]");
        QTest::newRow("transcribe, file first") << QStringList{"transcribe", "/nonexistent/x.wav", "--help"}
                                                << QByteArray("Usage: orvanta transcribe FILE");
        QTest::newRow("panel") << QStringList{"panel", "--help"} << QByteArray("Usage: orvanta panel");
        QTest::newRow("dictation") << QStringList{"dictation", "--help"}
                                   << QByteArray("Usage: orvanta dictation start|stop|toggle");
        QTest::newRow("help COMMAND") << QStringList{"help", "notes"} << QByteArray("Usage: orvanta notes ");
    }
    void commandHelp()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, usage);
        const Run alone = orvanta(args);
        QCOMPARE(alone.code, 0);
        QVERIFY2(alone.out.startsWith(usage), alone.out.constData());
        QVERIFY(alone.out.contains("-h, --help"));
        QVERIFY2(alone.err.isEmpty(), alone.err.constData());

        RunningApplication app(m_store.get());
        QVERIFY(app.serving);
        QSignalSpy panel(&app.primary, &SingleInstance::panelRequested);
        QSignalSpy dictation(&app.primary, &SingleInstance::dictationRequested);
        const Run beside = orvanta(args);
        QCOMPARE(beside.code, 0);
        QCOMPARE(beside.out, alone.out);
        QVERIFY(panel.isEmpty());
        QVERIFY(dictation.isEmpty());
        QVERIFY(app.transcriber.calls.isEmpty());
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << QByteArray("Unknown command: frobnicate");
        QTest::newRow("notes typo") << QStringList{"notes", "shwo", "x"} << 2
                                    << QByteArray("Unknown notes command: shwo");
        QTest::newRow("bad id") << QStringList{"notes", "show", "12"} << 2 << QByteArray("Not a note id: 12");
        QTest::newRow("no such note") << QStringList{"notes", "show",
                                                     QUuid::createUuid().toString(QUuid::WithoutBraces)}
                                      << 3 << QByteArray("No note has the id");
        QTest::newRow("delete no such note")
            << QStringList{"notes", "delete", QUuid::createUuid().toString(QUuid::WithoutBraces)} << 3
            << QByteArray("No note has the id");
        QTest::newRow("latest of nothing")
            << QStringList{"notes", "show", "--latest"} << 3 << QByteArray("No note is waiting.");
        QTest::newRow("show without its id") << QStringList{"notes", "show"} << 2
                                             << QByteArray("notes show takes a note id or --latest.\n"
                                                           "Try 'orvanta notes show --help'.");
        QTest::newRow("show with an id and --latest")
            << QStringList{"notes", "show", "--latest", QUuid::createUuid().toString()} << 2
            << QByteArray("Unexpected argument");
        QTest::newRow("delete without its id")
            << QStringList{"notes", "delete"} << 2 << QByteArray("notes delete takes a note id.");
        QTest::newRow("select without its model")
            << QStringList{"models", "select"} << 2 << QByteArray("models select takes a model.");
        QTest::newRow("import without its file")
            << QStringList{"models", "import", "small"} << 2 << QByteArray("models import takes a model and a file.");
        QTest::newRow("unknown option, not the desktop application")
            << QStringList{"--verbose"} << 2 << QByteArray("Unknown option: --verbose");
        QTest::newRow("one dash word") << QStringList{"-verbose"} << 2 << QByteArray("Unknown option: -verbose");
        QTest::newRow("unknown option of a command")
            << QStringList{"notes", "--jsn"} << 2 << QByteArray("Unknown option: --jsn\nTry 'orvanta notes --help'.");
        QTest::newRow("list option before a sub-command")
            << QStringList{"notes", "--json", "check"} << 2 << QByteArray("Unexpected argument: check");
        QTest::newRow("panel takes nothing")
            << QStringList{"panel", "now"} << 2 << QByteArray("Unexpected argument: now");
        QTest::newRow("transcribe two files")
            << QStringList{"transcribe", "a", "b"} << 2 << QByteArray("Unexpected argument: b");
        QTest::newRow("transcribe nothing")
            << QStringList{"transcribe", "--json"} << 2 << QByteArray("transcribe takes one audio file.");
        QTest::newRow("transcribe missing file")
            << QStringList{"transcribe", "/nonexistent/x.wav"} << 4 << QByteArray("/nonexistent/x.wav");
        // A file may be called --help: after "--" it is a file, not an option.
        QTest::newRow("a file named --help")
            << QStringList{"transcribe", "--", "--help"} << 4 << QByteArray("No such file: ");
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QByteArray, says);
        const Run r = orvanta(args);
        QCOMPARE(r.code, code);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.startsWith("orvanta: "));
        QVERIFY2(r.err.contains(says), r.err.constData());
    }

    // A note with no text says why instead of printing nothing, and the exit code says it failed.
    void showingANoteWithoutTextFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("failed") << int(NoteStatus::Failed)
                                << QByteArray("This note failed: Transcription failed: no speech model");
        QTest::newRow("still processing here")
            << int(NoteStatus::Processing) << QByteArray("This note is still being transcribed.");
    }
    void showingANoteWithoutTextFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, says);
        VoiceNote *note =
            addNote(QStringLiteral("Transcription failed: no speech model"), QString(), NoteStatus(status));
        QVERIFY(m_store->save());
        const Run r = orvanta({QStringLiteral("notes"), QStringLiteral("show"), note->id().toString()});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(says), r.err.constData());
    }

    // The running application speaks French; each terminal reads its answers in its own language.
    void theApplicationAnswersInTheTerminalsLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("noFile");
        QTest::addColumn<QByteArray>("noNote");
        QTest::newRow("English terminal")
            << QStringLiteral("en_US.UTF-8") << QByteArray("No such file: /nonexistent/x.wav")
            << QByteArray("No note has the id ");
        QTest::newRow("French terminal") << QStringLiteral("fr_FR.UTF-8")
                                         << QByteArray("Fichier introuvable : /nonexistent/x.wav")
                                         << QByteArray("Aucune note n'a l'identifiant ");
        QTest::newRow("German terminal") << QStringLiteral("de_DE.UTF-8")
                                         << QByteArray("Datei nicht gefunden: /nonexistent/x.wav")
                                         << QByteArray("Keine Notiz hat die ID ");
        // No catalogue for Italian: the terminal reads English, and so does the answer.
        QTest::newRow("terminal with no catalogue")
            << QStringLiteral("it_IT.UTF-8") << QByteArray("No such file: /nonexistent/x.wav")
            << QByteArray("No note has the id ");
    }
    void theApplicationAnswersInTheTerminalsLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QByteArray, noFile);
        QFETCH(QByteArray, noNote);
        QVERIFY(Translations::install(*QCoreApplication::instance(), QStringLiteral("fr")) > 0);
        const auto english =
            qScopeGuard([] { Translations::install(*QCoreApplication::instance(), QStringLiteral("en")); });
        installModel(true);
        RunningApplication app(m_store.get());
        QVERIFY(app.serving);
        // The application's own texts stay French meanwhile.
        QCOMPARE(QCoreApplication::translate("NotesCommand", "No note is waiting."),
                 QStringLiteral("Aucune note en attente."));
        const QStringList terminal{QStringLiteral("LANG=") + lang, QStringLiteral("LANGUAGE="),
                                   QStringLiteral("LC_ALL="), QStringLiteral("LC_MESSAGES=")};

        const Run file = orvanta({QStringLiteral("transcribe"), QStringLiteral("/nonexistent/x.wav")}, terminal);
        QCOMPARE(file.code, 4);
        QVERIFY2(file.err.contains(noFile), file.err.constData());
        const Run note =
            orvanta({QStringLiteral("notes"), QStringLiteral("delete"), QUuid::createUuid().toString()}, terminal);
        QCOMPARE(note.code, 3);
        QVERIFY2(note.err.contains(noNote), note.err.constData());
        QCOMPARE(QCoreApplication::translate("NotesCommand", "No note is waiting."),
                 QStringLiteral("Aucune note en attente."));
    }

    void listsWaitingNotesNewestFirst()
    {
        VoiceNote *older = addNote(QStringLiteral("Older"), QStringLiteral("first text"), NoteStatus::Pending);
        QTest::qWait(5);
        VoiceNote *newer = addNote(QStringLiteral("Newer"), QStringLiteral("raw"), NoteStatus::Pending);
        newer->setFormattedText(QStringLiteral("Formatted «text»\nline two"));
        addNote(QStringLiteral("Transcribing…"), QString(), NoteStatus::Processing);
        QVERIFY(m_store->save());

        const Run json = orvanta({QStringLiteral("notes"), QStringLiteral("--json")});
        QCOMPARE(json.code, 0);
        const QJsonArray array = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(array.size(), 2);
        const QJsonObject first = array.at(0).toObject();
        QStringList keys = first.keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"audioDuration", "createdAt", "displayText", "formattedText", "id", "languageCode",
                                    "rawText", "statusRaw", "title", "usedAt"}));
        QCOMPARE(first.value("id").toString(), newer->id().toString(QUuid::WithoutBraces));
        QCOMPARE(first.value("displayText").toString(), newer->displayText());
        QVERIFY(first.value("usedAt").isNull());
        QCOMPARE(array.at(1).toObject().value("formattedText").isNull(), true);
        QCOMPARE(array.at(1).toObject().value("title").toString(), older->title());

        const Run plain = orvanta({QStringLiteral("notes")});
        QCOMPARE(plain.code, 0);
        QCOMPARE(plain.out.count('\n'), 2);
        QVERIFY(plain.out.indexOf("Newer") < plain.out.indexOf("Older"));

        const Run latest = orvanta({QStringLiteral("notes"), QStringLiteral("show"), QStringLiteral("--latest")});
        QCOMPARE(latest.code, 0);
        QCOMPARE(QString::fromUtf8(latest.out), newer->displayText());
        const Run byId = orvanta({QStringLiteral("notes"), QStringLiteral("show"), older->id().toString()});
        QCOMPARE(QString::fromUtf8(byId.out), QStringLiteral("first text"));
    }

    // Every note with its status: what failed says why in its title, what is stuck can be found.
    void allListsEveryNoteWithItsStatus()
    {
        addNote(QStringLiteral("Waiting"), QStringLiteral("x"), NoteStatus::Pending);
        addNote(QStringLiteral("Transcription failed"), QString(), NoteStatus::Failed);
        addNote(QStringLiteral("Transcribing…"), QString(), NoteStatus::Processing);
        QVERIFY(m_store->save());
        const Run plain = orvanta({QStringLiteral("notes"), QStringLiteral("--all")});
        QCOMPARE(plain.code, 0);
        const QList<QByteArray> lines = plain.out.split('\n');
        QCOMPARE(lines.size(), 4);
        // Newest first; this process still runs the processing one.
        QVERIFY2(lines.at(0).endsWith("  processing  Transcribing…"), lines.at(0).constData());
        QVERIFY(lines.at(1).endsWith("  failed  Transcription failed"));
        QVERIFY(lines.at(2).endsWith("  pending  Waiting"));
        const Run json = orvanta({QStringLiteral("notes"), QStringLiteral("--json"), QStringLiteral("--all")});
        QCOMPARE(json.code, 0);
        const QJsonArray array = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(array.size(), 3);
        QCOMPARE(array.at(1).toObject().value("statusRaw").toString(), QStringLiteral("failed"));
        QCOMPARE(orvanta({QStringLiteral("notes"), QStringLiteral("--all"), QStringLiteral("--jsn")}).code, 2);
    }

    void deletesWithoutTheApplication()
    {
        VoiceNote *note = addNote(QStringLiteral("Bye"), QStringLiteral("x"), NoteStatus::Pending);
        VoiceNote *busy = addNote(QStringLiteral("Busy"), QString(), NoteStatus::Processing);
        QVERIFY(m_store->save());
        QCOMPARE(orvanta({QStringLiteral("notes"), QStringLiteral("delete"), busy->id().toString()}).code, 1);
        QCOMPARE(orvanta({QStringLiteral("notes"), QStringLiteral("delete"), note->id().toString()}).code, 0);
        auto reopened = std::move(NoteStore::open()).value();
        QCOMPARE(reopened->find(note->id()).value(), nullptr);
        QVERIFY(reopened->find(busy->id()).value());
        // Its process is gone (this one's store closed): nothing will finish it, so it can go.
        const QString stuck = busy->id().toString();
        m_store.reset();
        QCOMPARE(orvanta({QStringLiteral("notes"), QStringLiteral("delete"), stuck}).code, 0);
        QCOMPARE(reopened->find(QUuid::fromString(stuck)).value(), nullptr);
    }

    void unopenableStoreIsReported()
    {
        m_store.reset();
        QFile f(NoteStore::storePath());
        QFile::remove(NoteStore::storePath() + QStringLiteral("-wal"));
        QFile::remove(NoteStore::storePath() + QStringLiteral("-shm"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("garbage ").repeated(1000));
        f.close();
        const Run r = orvanta({QStringLiteral("notes")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("orvanta: Cannot open the note store: file is not a database"), r.err.constData());
        // The interface language, not the log's: the log line is French whatever the session.
        Settings::setValue(SettingsKey::interfaceLanguages, QStringList{QStringLiteral("de")});
        const Run german = orvanta({QStringLiteral("notes")});
        Settings::remove(SettingsKey::interfaceLanguages);
        QCOMPARE(german.code, 1);
        QVERIFY2(
            german.err.startsWith("orvanta: Die Notizdatenbank kann nicht geöffnet werden: file is not a database"),
            german.err.constData());
    }

    void changesGoThroughTheRunningApplication()
    {
        Settings::setValue(SettingsKey::formattingEnabled, false);
        RunningApplication app(m_store.get());
        QVERIFY(app.serving);
        app.transcriber.script = {TranscriptionResult{
            QStringLiteral("Message to Julie, running late for the meeting tonight."), QStringLiteral("en")}};
        QSignalSpy saves(m_store.get(), &NoteStore::didSave);

        VoiceNote *note = addNote(QStringLiteral("Bye"), QStringLiteral("x"), NoteStatus::Pending);
        QVERIFY(m_store->save());
        QCOMPARE(orvanta({QStringLiteral("notes"), QStringLiteral("delete"), note->id().toString()}).code, 0);
        // The application's own store made the change, so its lists are already right.
        QCOMPARE(saves.size(), 2);
        QVERIFY(NoteStore::allPending(m_store.get())->isEmpty());

        installModel(true);
        const QString wav = writeWav();
        const Run r = orvanta({QStringLiteral("transcribe"), wav});
        QCOMPARE(r.code, 0);
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("Julie – Running late for the meeting…\n\n"
                                                          "Message to Julie, running late for the meeting tonight.\n"));
        QCOMPARE(app.transcriber.calls.size(), 1);
        QCOMPARE(app.transcriber.calls.first().sampleCount, size_t(16000));
        QCOMPARE(NoteStore::allPending(m_store.get())->size(), 1);

        app.transcriber.script = {TranscriptionError::noSpeech()};
        const Run silent = orvanta({QStringLiteral("transcribe"), wav});
        QCOMPARE(silent.code, 1);
        QVERIFY(silent.err.contains("No speech detected"));

        // A service that answers without waiting (no model) still gets its answer to the caller.
        app.transcriber.immediate = true;
        app.transcriber.script = {TranscriptionError::modelUnavailable(QStringLiteral("no speech model installed"))};
        const Run failed = orvanta({QStringLiteral("transcribe"), wav});
        QCOMPARE(failed.code, 1);
        QVERIFY2(failed.err.contains("no speech model installed"), failed.err.constData());

        QSignalSpy toggles(&app.primary, &SingleInstance::dictationRequested);
        QCOMPARE(orvanta({QStringLiteral("toggle-dictation")}).code, 0);
        QCOMPARE(toggles.size(), 1);
        QCOMPARE(toggles.last().first().toString(), QStringLiteral("toggle"));
        for (const char *action : {"start", "stop", "toggle"}) {
            QCOMPARE(orvanta({QStringLiteral("dictation"), QString::fromLatin1(action)}).code, 0);
            QCOMPARE(toggles.last().first().toString(), QString::fromLatin1(action));
        }
        QCOMPARE(orvanta({QStringLiteral("dictation"), QStringLiteral("pause")}).code, 2);
        QCOMPARE(orvanta({QStringLiteral("dictation")}).code, 2);
        QCOMPARE(toggles.size(), 4);
        QSignalSpy panel(&app.primary, &SingleInstance::panelRequested);
        QCOMPARE(orvanta({QStringLiteral("panel")}).code, 0);
        QCOMPARE(panel.size(), 1);
    }

    // Through the running application as without it: no model, no download unless asked.
    void missingModelThroughTheApplicationIsNotDownloadedUnasked()
    {
        installModel(false);
        Settings::setValue(SettingsKey::formattingEnabled, false);
        RunningApplication app(m_store.get());
        QVERIFY(app.serving);
        app.transcriber.script = {TranscriptionResult{QStringLiteral("Downloaded and heard."), QStringLiteral("en")}};
        const QString wav = writeWav();

        const Run refused = orvanta({QStringLiteral("transcribe"), wav});
        QCOMPARE(refused.code, 5);
        QVERIFY2(refused.err.contains("is not installed") && refused.err.contains("--download"),
                 refused.err.constData());
        QVERIFY(refused.out.isEmpty());
        QVERIFY(app.transcriber.calls.isEmpty());
        QVERIFY(m_store->fetch({})->isEmpty());
        // A file that is no audio is said first, as without the application.
        QCOMPARE(orvanta({QStringLiteral("transcribe"), QStringLiteral("/nonexistent/x.wav")}).code, 4);

        // Asked: the application's service gets the recording (and would download its model).
        const Run asked = orvanta({QStringLiteral("transcribe"), wav, QStringLiteral("--download")});
        QCOMPARE(asked.code, 0);
        QCOMPARE(app.transcriber.calls.size(), 1);
    }

    // A download the command asked the running application for, from a server that stops
    // sending: the command gets the stall's error instead of waiting for ever.
    void joinedDownloadFromAStalledServerFails()
    {
        installModel(false);
        qputenv("ORVANTA_DOWNLOAD_STALL_MS", "1000");
        const auto unset = qScopeGuard([] { qunsetenv("ORVANTA_DOWNLOAD_STALL_MS"); });
        LoopbackHttpServer server;
        // The chosen model's first file: a third of it comes, then nothing.
        const qint64 size = WhisperModel::current().source().files.first().size;
        server.handler = [size](const LoopbackHttpServer::Request &) -> std::optional<LoopbackHttpServer::Response> {
            return LoopbackHttpServer::Response{.body = QByteArray(size, '{'), .stallAfter = size / 3};
        };
        Settings::setValue(SettingsKey::modelRepositoryURL, server.base().toString());
        TranscriptionService speech;
        Settings::setValue(SettingsKey::formattingEnabled, false);
        RunningApplication app(m_store.get(), &speech);
        QVERIFY(app.serving);

        const Run asked = orvanta({QStringLiteral("transcribe"), writeWav(), QStringLiteral("--download")});
        QCOMPARE(asked.code, 1);
        QVERIFY2(asked.err.contains("stopped sending data"), asked.err.constData());
        QVERIFY(server.requests.size() >= 1);
    }

    // The application could not write the note: the command says so and fails; the application
    // writes it once it can.
    void unsavedNoteIsAFailureThroughTheApplication()
    {
        installModel(true);
        Settings::setValue(SettingsKey::formattingEnabled, false);
        RunningApplication app(m_store.get());
        QVERIFY(app.serving);
        app.transcriber.script = {TranscriptionResult{QStringLiteral("Remember the keys."), QStringLiteral("en")}};
        const QString store = NoteStore::storePath();
        const auto exec = [&](const char *sql) {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        };
        exec("CREATE TRIGGER full BEFORE UPDATE ON notes BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");

        const Run r = orvanta({QStringLiteral("transcribe"), writeWav()});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("The note could not be saved: database or disk is full"), r.err.constData());

        exec("DROP TRIGGER full");
        QTRY_VERIFY_WITH_TIMEOUT(!m_store->hasChanges(), 20000);
        auto reader = std::move(NoteStore::open()).value();
        QCOMPARE(NoteStore::allPending(reader.get())->size(), 1);
    }

    // One damaged index page under notes left "processing" by a process that is gone: the store
    // says it is damaged and how to get out; the repaired copy lies beside the untouched original.
    void damagedStoreIsSaidPlainlyAndRepairedBeside()
    {
        VoiceNote *stuck = addNote(QStringLiteral("Transcribing…"), QString(), NoteStatus::Processing);
        for (int i = 0; i < 50; ++i)
            addNote(QStringLiteral("Kept %1").arg(i), QStringLiteral("text ").repeated(40), NoteStatus::Pending);
        QVERIFY(m_store->save());
        const QString id = stuck->id().toString(QUuid::WithoutBraces);
        m_store.reset(); // the last connection: the file holds everything, and its owner is gone

        const QString store = NoteStore::storePath();
        int page = 0;
        int pageSize = 0;
        {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(db,
                               "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                               "WHERE name = 'notes_revision'",
                               -1, &s, nullptr);
            QCOMPARE(sqlite3_step(s), SQLITE_ROW);
            page = sqlite3_column_int(s, 0);
            pageSize = sqlite3_column_int(s, 1);
            sqlite3_finalize(s);
            sqlite3_close(db);
        }
        QVERIFY(page > 1);
        QVERIFY(!QFile::exists(store + QStringLiteral("-wal")) ||
                QFileInfo(store + QStringLiteral("-wal")).size() == 0);
        {
            QFile f(store);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(qint64(page - 1) * pageSize));
            f.write(QByteArray(pageSize, '\x5a'));
        }
        const auto hash = [&] {
            QFile f(store);
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                               : QByteArray();
        };
        const QByteArray damaged = hash();

        // Listed, with what can be done about it.
        const Run all = orvanta({QStringLiteral("notes"), QStringLiteral("--all")});
        QCOMPARE(all.code, 0);
        QCOMPARE(all.out.count('\n'), 51);
        QVERIFY2(all.out.contains("processing (no longer running)  Transcribing…"), all.out.constData());

        const Run deleted = orvanta({QStringLiteral("notes"), QStringLiteral("delete"), id});
        QCOMPARE(deleted.code, 1);
        QVERIFY2(deleted.err.contains("malformed") && deleted.err.contains("the note store is damaged") &&
                     deleted.err.contains("orvanta notes repair"),
                 deleted.err.constData());

        const Run check = orvanta({QStringLiteral("notes"), QStringLiteral("check")});
        QCOMPARE(check.code, 1);
        QVERIFY2(check.out.startsWith("The note store is damaged:\n"), check.out + check.err);

        const Run repair = orvanta({QStringLiteral("notes"), QStringLiteral("repair")});
        QVERIFY2(repair.code == 0, repair.err.constData());
        const QString copy = QString::fromUtf8(repair.out.trimmed());
        QVERIFY2(copy.startsWith(store + QStringLiteral(".repaired-")), repair.out.constData());
        QVERIFY(repair.err.contains("put it in place of"));
        QCOMPARE(hash(), damaged);
        QVERIFY(NoteStore::checkIntegrity(copy)->isEmpty());

        // Put in place by the user: every note is there, and the stuck one can go at last.
        QVERIFY(QFile::remove(store));
        QFile::remove(store + QStringLiteral("-wal"));
        QFile::remove(store + QStringLiteral("-shm"));
        QVERIFY(QFile::rename(copy, store));
        QCOMPARE(orvanta({QStringLiteral("notes"), QStringLiteral("delete"), id}).code, 0);
        m_store = std::move(NoteStore::open()).value();
        QCOMPARE(NoteStore::allPending(m_store.get())->size(), 50);
        QCOMPARE(m_store->find(QUuid::fromString(id)).value(), nullptr);
        QCOMPARE(orvanta({QStringLiteral("notes"), QStringLiteral("check")}).out,
                 QByteArray("The note store is sound.\n"));
    }

    // The running application reads the file on a thread of its own: its main thread, which
    // draws the HUD and the panel and serves every other client, never decodes. The texts the
    // reading translates tell where it ran.
    void theApplicationReadsAudioFilesOffItsMainThread()
    {
        class ThreadSpy : public QTranslator
        {
        public:
            bool isEmpty() const override { return false; }
            QString translate(const char *context, const char *, const char *, int) const override
            {
                if (qstrcmp(context, "AudioFile") == 0) {
                    QMutexLocker locker(&mutex);
                    threads.append(QThread::currentThread());
                }
                return {};
            }
            mutable QMutex mutex;
            mutable QList<QThread *> threads;
        };
        ThreadSpy spy;
        QCoreApplication::installTranslator(&spy);
        const auto removeSpy = qScopeGuard([&] { QCoreApplication::removeTranslator(&spy); });
        RunningApplication app(m_store.get());
        QVERIFY(app.serving);

        const Run r = orvanta({QStringLiteral("transcribe"), QStringLiteral("/nonexistent/x.wav")});
        QCOMPARE(r.code, 4);
        QMutexLocker locker(&spy.mutex);
        QVERIFY(!spy.threads.isEmpty());
        for (QThread *thread : std::as_const(spy.threads))
            QVERIFY(thread != QThread::currentThread());
    }

    void staleSocketDoesNotBlockTheNextStart()
    {
        const QString path = m_runtime.filePath(QStringLiteral("stale.socket"));
        // An ordinary file takes the place of a socket left behind by a process that ended without
        // cleaning up. Binding to a name that already exists fails, so it has to be cleared first.
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        // Uses a path of its own instead of the default one, so the leftover can be put in place
        // before the instance starts.
        SingleInstance primary(path, nullptr);
        QVERIFY(primary.tryBecomePrimary());
        QVERIFY(primary.isPrimary());
        QVERIFY(SingleInstance::isRunning(path));
    }
};

// Creates a QCoreApplication, which gives the sockets, timers and qWait() an event loop without
// needing a display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
