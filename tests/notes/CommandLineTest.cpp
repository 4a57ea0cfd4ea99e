/*
 * Runs the built program as a child process and checks its exit code, its output and what it did
 * to the note store. Most tests leave the child alone with the store. One makes this process the
 * primary instance, so the child hands its request over and the change is made here. Both
 * processes use the same XDG_RUNTIME_DIR, and init() gives each test an empty store. Notes added
 * here have to be saved before a child can see them.
 */
#include "TestDoubles.h"
#include "app/AppState.h"
#include "app/Settings.h"
#include "app/shell/SingleInstance.h"
#include "notes/NotePipeline.h"
#include "notes/NoteStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

// The real `orvanta` executable against a real store, alone or beside a running primary.
class CommandLineTest : public QObject
{
    Q_OBJECT

private:
    // A folder of its own keeps the test apart from an application already running in the user's
    // session.
    QTemporaryDir m_runtime;
    std::unique_ptr<NoteContext> m_context;

    struct Run
    {
        // The exit code, or -1 when the program could not be started or crashed.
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
    // Runs the command while this process keeps serving its event loop.
    Run orvanta(const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(ORVANTA_EXE), args);
        if (!p.waitForStarted())
            return {-1, {}, {}};
        QDeadlineTimer deadline(30000);
        // QTest::qWait() keeps this event loop turning, which waitForFinished() would not do. When
        // this process is the primary it has to answer the child, and with a blocked loop the two
        // would wait for each other.
        while (p.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(10);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }
    // Inserts the note without saving, so a test can add or change several notes and write them
    // with one save().
    VoiceNote *addNote(const QString &title, const QString &raw, NoteStatus status)
    {
        auto *note = new VoiceNote(title, raw, status, 3.0);
        m_context->insert(note);
        return note;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set in this process too, so that a SingleInstance created here with the default path is
        // the one a child looks for.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        // Access for the owner alone, as the XDG specification demands of a runtime directory.
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void init()
    {
        // The order matters: the old context is let go before its files are deleted, and the new
        // one is opened on an empty folder.
        m_context.reset();
        QDir(QFileInfo(NoteStore::storePath()).absolutePath()).removeRecursively();
        m_context = std::move(NoteStore::open()).value();
    }

    void helpAndVersion()
    {
        const Run help = orvanta({QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.contains("orvanta notes show ID|--latest"));
        const Run version = orvanta({QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
        QCOMPARE(version.out, QByteArray("orvanta " ORVANTA_VERSION "\n"));
    }

    // The command line speaks the interface language, like the desktop application.
    void speaksTheInterfaceLanguage()
    {
        Settings::setValue(SettingsKey::interfaceLanguages, QStringList{QStringLiteral("fr")});
        const Run help = orvanta({QStringLiteral("--help")});
        const Run bad = orvanta({QStringLiteral("notes"), QStringLiteral("show"), QStringLiteral("12")});
        // Removed before the first check, because a failing check returns at once and would leave
        // later tests running in French.
        Settings::remove(SettingsKey::interfaceLanguages);
        QCOMPARE(help.code, 0);
        QVERIFY2(help.out.startsWith("Utilisation :"), help.out.constData());
        QVERIFY(help.out.contains("orvanta notes show ID|--latest"));
        QCOMPARE(bad.code, 2);
        QVERIFY2(bad.err.contains("Ce n'est pas un identifiant de note : 12"), bad.err.constData());
    }

    // The codes tell the kinds of failure apart: 2 for a command line that makes no sense, 3 for a
    // note that does not exist, 4 for an audio file that is missing.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
        QTest::newRow("notes typo") << QStringList{"notes", "shwo", "x"} << 2;
        QTest::newRow("bad id") << QStringList{"notes", "show", "12"} << 2;
        // A well-formed random identifier passes the syntax check that "12" fails, so the lookup
        // itself is what comes back empty.
        QTest::newRow("no such note") << QStringList{"notes", "show",
                                                     QUuid::createUuid().toString(QUuid::WithoutBraces)}
                                      << 3;
        QTest::newRow("delete no such note")
            << QStringList{"notes", "delete", QUuid::createUuid().toString(QUuid::WithoutBraces)} << 3;
        // Relies on init() having emptied the store.
        QTest::newRow("latest of nothing") << QStringList{"notes", "show", "--latest"} << 3;
        QTest::newRow("transcribe two files") << QStringList{"transcribe", "a", "b"} << 2;
        QTest::newRow("transcribe missing file") << QStringList{"transcribe", "/nonexistent/x.wav"} << 4;
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        const Run r = orvanta(args);
        QCOMPARE(r.code, code);
        // Errors leave standard output empty, so a script that captures it never takes a message
        // for a note.
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.startsWith("orvanta: "));
    }

    void listsWaitingNotesNewestFirst()
    {
        VoiceNote *older = addNote(QStringLiteral("Older"), QStringLiteral("first text"), NoteStatus::Pending);
        // Keeps the two creation times apart; with equal times "newest first" would not settle the
        // order.
        QTest::qWait(5);
        VoiceNote *newer = addNote(QStringLiteral("Newer"), QStringLiteral("raw"), NoteStatus::Pending);
        // The quotes, the non-ASCII characters and the line break have to come through the JSON
        // and the plain output unharmed.
        newer->setFormattedText(QStringLiteral("Formatted «text»\nline two"));
        // Still being processed, so it must not be listed: three notes are stored and two are
        // expected.
        addNote(QStringLiteral("Transcribing…"), QString(), NoteStatus::Processing);
        QVERIFY(m_context->save());

        const Run json = orvanta({QStringLiteral("notes"), QStringLiteral("--json")});
        QCOMPARE(json.code, 0);
        const QJsonArray array = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(array.size(), 2);
        const QJsonObject first = array.at(0).toObject();
        QStringList keys = first.keys();
        keys.sort();
        // The whole set of keys is compared, so adding, renaming or dropping one fails here.
        // Scripts may depend on these names.
        QCOMPARE(keys, (QStringList{"audioDuration", "createdAt", "displayText", "formattedText", "id", "languageCode",
                                    "rawText", "statusRaw", "title", "usedAt"}));
        QCOMPARE(first.value("id").toString(), newer->id().toString(QUuid::WithoutBraces));
        QCOMPARE(first.value("displayText").toString(), newer->displayText());
        // The key has to be present with a null value. A missing key would give an undefined
        // value, for which isNull() is false.
        QVERIFY(first.value("usedAt").isNull());
        QCOMPARE(array.at(1).toObject().value("formattedText").isNull(), true);
        QCOMPARE(array.at(1).toObject().value("title").toString(), older->title());

        const Run plain = orvanta({QStringLiteral("notes")});
        QCOMPARE(plain.code, 0);
        // One line per note, although the newer note's text contains a line break itself.
        QCOMPARE(plain.out.count('\n'), 2);
        QVERIFY(plain.out.indexOf("Newer") < plain.out.indexOf("Older"));

        const Run latest = orvanta({QStringLiteral("notes"), QStringLiteral("show"), QStringLiteral("--latest")});
        QCOMPARE(latest.code, 0);
        // Compared without trimming: show prints the text alone, with no line break added.
        QCOMPARE(QString::fromUtf8(latest.out), newer->displayText());
        // This identifier has braces, unlike the one in the JSON; the command accepts both forms.
        const Run byId = orvanta({QStringLiteral("notes"), QStringLiteral("show"), older->id().toString()});
        QCOMPARE(QString::fromUtf8(byId.out), QStringLiteral("first text"));
    }

    void deletesWithoutTheApplication()
    {
        VoiceNote *note = addNote(QStringLiteral("Bye"), QStringLiteral("x"), NoteStatus::Pending);
        VoiceNote *busy = addNote(QStringLiteral("Busy"), QString(), NoteStatus::Processing);
        QVERIFY(m_context->save());
        // A note still being processed is refused with code 1 and has to remain in the store, as
        // the last check confirms.
        QCOMPARE(orvanta({QStringLiteral("notes"), QStringLiteral("delete"), busy->id().toString()}).code, 1);
        QCOMPARE(orvanta({QStringLiteral("notes"), QStringLiteral("delete"), note->id().toString()}).code, 0);
        // A second context reads what the child wrote, independent of the objects m_context
        // already holds.
        auto reopened = std::move(NoteStore::open()).value();
        QCOMPARE(reopened->find(note->id()).value(), nullptr);
        QVERIFY(reopened->find(busy->id()).value());
    }

    void unopenableStoreIsReported()
    {
        // Lets go of the database before its file is overwritten.
        m_context.reset();
        QFile f(NoteStore::storePath());
        // The write-ahead log and its index belong to the old database. They are removed so that
        // SQLite finds nothing but the damaged file.
        QFile::remove(NoteStore::storePath() + QStringLiteral("-wal"));
        QFile::remove(NoteStore::storePath() + QStringLiteral("-shm"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 8000 bytes without SQLite's file header, which gives the "not a database" error instead
        // of an empty store.
        f.write(QByteArray("garbage ").repeated(1000));
        f.close();
        const Run r = orvanta({QStringLiteral("notes")});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains("Impossible d'ouvrir la base de notes : file is not a database"));
    }

    // With a primary running, the child changes nothing itself: delete, transcribe, dictation and
    // panel requests are carried out here, and the child passes on the outcome as exit code and
    // text. The steps build on one another, since the store, the spies and the transcriber's
    // script carry over.
    void changesGoThroughTheRunningApplication()
    {
        ScriptedTranscriber transcriber;
        transcriber.script = {TranscriptionResult{
            QStringLiteral("Message to Julie, running late for the meeting tonight."), QStringLiteral("en")}};
        ScriptedFormatter formatter;
        AppState state;
        RecordingHud hud;
        // With formatting off, the text expected below is the transcriber's own.
        Settings::setValue(SettingsKey::formattingEnabled, false);
        // Declared after the objects it points to and before the primary that uses it, so
        // destruction in reverse order never leaves a pointer to something already gone.
        NotePipeline pipeline(m_context.get(), &transcriber, &formatter, &state, &hud,
                              {[] { return QString(); }, [] { return QStringList{QStringLiteral("en")}; }});
        SingleInstance primary;
        QVERIFY(primary.tryBecomePrimary());
        primary.serveNotes(m_context.get(), &pipeline);
        // Created before the note is added, so it counts two saves: the one made below and the one
        // caused by the child's delete. Had the child written to the store itself, the second
        // would be missing.
        QSignalSpy saves(m_context.get(), &NoteContext::didSave);

        VoiceNote *note = addNote(QStringLiteral("Bye"), QStringLiteral("x"), NoteStatus::Pending);
        QVERIFY(m_context->save());
        QCOMPARE(orvanta({QStringLiteral("notes"), QStringLiteral("delete"), note->id().toString()}).code, 0);
        // The application's own context made the change, so its lists are already right.
        QCOMPARE(saves.size(), 2);
        QVERIFY(NoteStore::allPending(m_context.get())->isEmpty());

        const QString wav = m_runtime.filePath(QStringLiteral("speech.wav"));
        SF_INFO info{};
        info.samplerate = 16000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE *f = sf_open(wav.toUtf8().constData(), SFM_WRITE, &info);
        // One second of a constant value. The scripted transcriber does not need real speech, and
        // at 16 kHz mono nothing is resampled, so exactly 16000 samples must arrive.
        std::vector<short> samples(16000, 100);
        sf_writef_short(f, samples.data(), sf_count_t(samples.size()));
        sf_close(f);
        const Run r = orvanta({QStringLiteral("transcribe"), wav});
        QCOMPARE(r.code, 0);
        // The title, an empty line, then the text.
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("Julie – Running late for the meeting…\n\n"
                                                          "Message to Julie, running late for the meeting tonight.\n"));
        QCOMPARE(transcriber.calls.size(), 1);
        QCOMPARE(transcriber.calls.first().sampleCount, size_t(16000));
        // The transcript was also kept as a note. It is the only one, because the earlier note has
        // been deleted.
        QCOMPARE(NoteStore::allPending(m_context.get())->size(), 1);

        transcriber.script = {TranscriptionError::noSpeech()};
        const Run silent = orvanta({QStringLiteral("transcribe"), wav});
        QCOMPARE(silent.code, 1);
        QVERIFY(silent.err.contains("No speech detected"));

        // A service that answers without waiting (no model) still gets its answer to the caller.
        transcriber.immediate = true;
        transcriber.script = {TranscriptionError::modelUnavailable(QStringLiteral("no speech model installed"))};
        const Run failed = orvanta({QStringLiteral("transcribe"), wav});
        QCOMPARE(failed.code, 1);
        QVERIFY2(failed.err.contains("no speech model installed"), failed.err.constData());

        QSignalSpy toggles(&primary, &SingleInstance::dictationRequested);
        QCOMPARE(orvanta({QStringLiteral("toggle-dictation")}).code, 0);
        QCOMPARE(toggles.size(), 1);
        QCOMPARE(toggles.last().first().toString(), QStringLiteral("toggle"));
        for (const char *action : {"start", "stop", "toggle"}) {
            QCOMPARE(orvanta({QStringLiteral("dictation"), QString::fromLatin1(action)}).code, 0);
            QCOMPARE(toggles.last().first().toString(), QString::fromLatin1(action));
        }
        QCOMPARE(orvanta({QStringLiteral("dictation"), QStringLiteral("pause")}).code, 2);
        QCOMPARE(orvanta({QStringLiteral("dictation")}).code, 2);
        // One from toggle-dictation and three from the loop. The unknown and the missing action
        // were turned down with code 2 and never reached the primary.
        QCOMPARE(toggles.size(), 4);
        QSignalSpy panel(&primary, &SingleInstance::panelRequested);
        QCOMPARE(orvanta({QStringLiteral("panel")}).code, 0);
        QCOMPARE(panel.size(), 1);
    }

    // A plain file takes the place of a socket left behind by a process that died: the path exists
    // but nobody answers on it. Becoming primary has to replace it, and isRunning() must then find
    // the new instance there.
    void staleSocketDoesNotBlockTheNextStart()
    {
        const QString path = m_runtime.filePath(QStringLiteral("stale.socket"));
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        SingleInstance primary(path, nullptr);
        QVERIFY(primary.tryBecomePrimary());
        QVERIFY(primary.isPrimary());
        QVERIFY(SingleInstance::isRunning(path));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
