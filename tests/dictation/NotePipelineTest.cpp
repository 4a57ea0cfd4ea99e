#include "dictation/NotePipeline.h"

#include "core/AppState.h"
#include "core/Settings.h"
#include "dictation/DictationHudPresenter.h"
#include "notes/NoteStore.h"
#include "notes/TestDoubles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(LanguageChoice)

namespace {
RecordedAudio audioOf(double seconds)
{
    return RecordedAudio{std::vector<float>(size_t(seconds * 16000), 0.f)};
}

TranscriptionOutcome said(const QString &text, const QString &code = QStringLiteral("en"))
{
    return TranscriptionResult{text, code};
}

void execRaw(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 5000);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}
} // namespace

class NotePipelineTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<NoteStore> m_store;
    ScriptedTranscriber *m_transcriber = nullptr;
    ScriptedFormatter *m_formatter = nullptr;
    HudDouble m_hud;
    AppState *m_state = nullptr;
    NotePipeline *m_pipeline = nullptr;
    DictationHudPresenter *m_presenter = nullptr;
    QString m_lock;
    QStringList m_spoken;
    QList<int> m_pendingSeen;

    QString storeFile() const { return m_dir.filePath(QStringLiteral("Notes.store")); }
    VoiceNote *note(const QUuid &id) { return m_store->find(id).value(); }

private Q_SLOTS:
    void init()
    {
        QFile::remove(storeFile());
        QFile::remove(storeFile() + QStringLiteral("-wal"));
        QFile::remove(storeFile() + QStringLiteral("-shm"));
        Settings::remove(SettingsKey::formattingEnabled);
        m_store = std::move(NoteStore::open(storeFile())).value();
        m_transcriber = new ScriptedTranscriber;
        m_formatter = new ScriptedFormatter;
        m_state = new AppState;
        m_hud.shown.clear();
        m_lock.clear();
        m_spoken = {QStringLiteral("en")};
        m_pendingSeen = {m_state->pendingJobs()};
        connect(m_state, &AppState::pendingJobsChanged, this, [this] { m_pendingSeen << m_state->pendingJobs(); });
        m_pipeline = new NotePipeline(m_store.get(), m_transcriber, m_formatter, m_state,
                                      {[this] { return m_lock; }, [this] { return m_spoken; }},
                                      [] { return Settings::formattingEnabled(); });
        m_presenter = new DictationHudPresenter(m_pipeline, &m_hud, m_state);
    }
    void cleanup()
    {
        QTRY_VERIFY(m_pipeline->isIdle());
        delete m_presenter;
        delete m_pipeline;
        delete m_state;
        delete m_formatter;
        delete m_transcriber;
        m_store.reset();
    }

    // A transcriber that answers at once (its model already failed to load): enqueue still
    // returns first, so whoever enqueued can watch the job end.
    void enqueueReturnsBeforeAnImmediateAnswer()
    {
        m_transcriber->immediate = true;
        m_transcriber->script = {TranscriptionError::modelUnavailable(QStringLiteral("no model installed"))};
        QSignalSpy finished(m_pipeline, &NotePipeline::jobFinished);
        const QUuid id = m_pipeline->enqueue(audioOf(1));
        QCOMPARE(finished.size(), 0);
        QCOMPARE(m_state->pendingJobs(), 1);
        QCOMPARE(note(id)->status(), NoteStatus::Processing);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).value<NotePipeline::JobOutcome>(), NotePipeline::JobOutcome::Failed);
        QCOMPARE(note(id)->title(), QStringLiteral("Transcription failed"));
        QCOMPARE(m_state->pendingJobs(), 0);
    }

    // A recording the length limit ended: the saved message says it was cut; one the user ended
    // does not.
    void cutAtTheLimitReachesTheSavedMessage_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("released") << false;
        QTest::newRow("cut at the limit") << true;
    }
    void cutAtTheLimitReachesTheSavedMessage()
    {
        QFETCH(bool, cut);
        m_transcriber->script = {said(QStringLiteral("a long thought about the garden"))};
        QSignalSpy finished(m_pipeline, &NotePipeline::jobFinished);
        RecordedAudio audio = audioOf(2);
        audio.cutAtLimit = cut;
        m_pipeline->enqueue(std::move(audio));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(4).toBool(), cut);
        QCOMPARE(m_hud.shown.last().content.kind, HUDContent::Kind::Saved);
        QCOMPARE(m_hud.shown.last().content.cutAtLimit, cut);
    }

    void oneRecordingWithFormatting()
    {
        m_transcriber->script = {said(QStringLiteral("buy milk and eggs on the way home tonight"))};
        m_formatter->script = {FormattedNote{QStringLiteral("Groceries"), QStringLiteral("Buy milk and eggs.")}};
        QSignalSpy finished(m_pipeline, &NotePipeline::jobFinished);
        const QUuid id = m_pipeline->enqueue(audioOf(2.5));
        // The placeholder is in the file before any transcription.
        {
            auto other = std::move(NoteStore::open(storeFile())).value();
            auto processing = NoteStore::processing(other.get());
            QCOMPARE(processing->size(), 1);
            QCOMPARE(processing->first()->title(), QStringLiteral("Transcribing…"));
            QCOMPARE(processing->first()->rawText(), QString());
            QCOMPARE(processing->first()->audioDuration(), 2.5);
        }
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(m_hud.texts(), (QStringList{"Transcribing…", "Formatting…", "Groceries"}));
        QCOMPARE(m_hud.shown.last().content.kind, HUDContent::Kind::Saved);
        QCOMPARE(m_hud.shown.last().hideAfter, std::optional(1800ms));
        QCOMPARE(m_hud.shown.at(1).hideAfter, std::nullopt);
        QCOMPARE(m_pendingSeen, (QList<int>{0, 1, 0}));
        VoiceNote *n = note(id);
        QCOMPARE(n->status(), NoteStatus::Pending);
        QCOMPARE(n->title(), QStringLiteral("Groceries"));
        QCOMPARE(n->formattedText(), std::optional<QString>(QStringLiteral("Buy milk and eggs.")));
        QCOMPARE(n->languageCode(), std::optional<QString>(QStringLiteral("en")));
        QCOMPARE(m_formatter->calls.size(), 1);
        QCOMPARE(m_formatter->calls.first().languageCode, std::optional<QString>(QStringLiteral("en")));
        QCOMPARE(m_transcriber->calls.first().sampleCount, size_t(40000));
        QVERIFY(!m_store->hasChanges());
    }

    void titles_data()
    {
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<QString>("title");
        QTest::newRow("recipient") << "Message to Julie, running late for the meeting tonight."
                                   << "Julie – Running late for the meeting…";
        QTest::newRow("six words") << "one two three four five six"
                                   << "one two three four five six";
        QTest::newRow("seven words") << "one two three four five six seven"
                                     << "one two three four five six…";
        QTest::newRow("recipient, too little after") << "Message to Julie: ok"
                                                     << "Message to Julie: ok";
        QTest::newRow("lower-case name") << "message to julie running late"
                                         << "message to julie running late";
    }
    void titles()
    {
        QFETCH(QString, transcript);
        QFETCH(QString, title);
        Settings::setValue(SettingsKey::formattingEnabled, false);
        m_transcriber->script = {said(transcript)};
        const QUuid id = m_pipeline->enqueue(audioOf(1));
        QTRY_VERIFY(m_pipeline->isIdle());
        QCOMPARE(note(id)->title(), title);
        QCOMPARE(note(id)->formattedText(), std::nullopt);
        QVERIFY(m_formatter->calls.isEmpty());
        QVERIFY(!m_hud.texts().contains(QStringLiteral("Formatting…")));
    }

    void formattingSetting_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("formats");
        QTest::newRow("missing") << QVariant() << true;
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("not a Boolean") << QVariant(QStringLiteral("nope")) << true;
    }
    void formattingSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, formats);
        if (stored.isValid())
            Settings::setValue(SettingsKey::formattingEnabled, stored);
        m_pipeline->enqueue(audioOf(1));
        QTRY_VERIFY(m_pipeline->isIdle());
        QCOMPARE(m_formatter->calls.size(), formats ? 1 : 0);
    }

    void formatterGivesNothing()
    {
        m_transcriber->script = {said(QStringLiteral("Call the dentist."))};
        const QUuid id = m_pipeline->enqueue(audioOf(1));
        QTRY_VERIFY(m_pipeline->isIdle());
        QCOMPARE(note(id)->title(), QStringLiteral("Call the dentist"));
        QCOMPARE(note(id)->formattedText(), std::nullopt);
        QCOMPARE(m_hud.texts(), (QStringList{"Transcribing…", "Formatting…", "Call the dentist"}));
    }

    void hudTextsWithSeveralJobs()
    {
        Settings::setValue(SettingsKey::formattingEnabled, false);
        m_transcriber->holding = true;
        m_transcriber->script = {said(QStringLiteral("alpha")), said(QStringLiteral("bravo")),
                                 said(QStringLiteral("charlie"))};
        m_pipeline->enqueue(audioOf(1));
        QTRY_COMPARE(m_transcriber->waiting, 1);
        m_pipeline->enqueue(audioOf(1));
        m_pipeline->enqueue(audioOf(1));
        QCOMPARE(m_hud.texts(), (QStringList{"Transcribing…", "Transcribing…", "Transcribing 2 fenniks…"}));
        QCOMPARE(m_state->pendingJobs(), 3);
        m_transcriber->release();
        QTRY_COMPARE(m_transcriber->calls.size(), 2);
        QTRY_COMPARE(m_transcriber->waiting, 1);
        QCOMPARE(m_hud.texts().last(), QStringLiteral("Transcribing 2 fenniks…"));
        m_transcriber->release();
        QTRY_COMPARE(m_transcriber->calls.size(), 3);
        QTRY_COMPARE(m_transcriber->waiting, 1);
        QCOMPARE(m_hud.texts().last(), QStringLiteral("Transcribing…"));
        m_transcriber->release();
        QTRY_VERIFY(m_pipeline->isIdle());
        QCOMPARE(m_hud.shown.last().content, HUDContent::saved(QStringLiteral("charlie")));
        QCOMPARE(m_state->pendingJobs(), 0);
        // Arrival order: notes became pending oldest first.
        auto pending = NoteStore::allPending(m_store.get());
        QStringList titles;
        for (auto *n : pending.value())
            titles << n->title();
        QCOMPARE(titles, (QStringList{"charlie", "bravo", "alpha"}));
    }

    void whileRecordingTheHudIsLeftAlone()
    {
        m_state->setRecording(true);
        m_pipeline->enqueue(audioOf(1));
        QTRY_VERIFY(m_pipeline->isIdle());
        QVERIFY(m_hud.shown.isEmpty());
        QCOMPARE(m_state->pendingJobs(), 0);
    }

    void noSpeechDeletesTheNote()
    {
        m_transcriber->script = {TranscriptionError::noSpeech()};
        LogRecorder log;
        const QUuid id = m_pipeline->enqueue(audioOf(1));
        QTRY_VERIFY(m_pipeline->isIdle());
        QCOMPARE(note(id), nullptr);
        QVERIFY(std::move(NoteStore::open(storeFile())).value()->fetch({})->isEmpty());
        QCOMPARE(m_hud.shown.last().content,
                 HUDContent::message(QStringLiteral("waveform.slash"), QStringLiteral("No speech detected")));
        QCOMPARE(m_hud.shown.last().hideAfter, std::optional(1500ms));
        QVERIFY(LogRecorder::messages(QStringLiteral("com.orvanta.app.Pipeline")).isEmpty());
        QCOMPARE(m_pendingSeen, (QList<int>{0, 1, 0}));
    }

    void failureMarksTheNoteFailed()
    {
        const auto error = TranscriptionError::modelUnavailable(QStringLiteral("no model installed"));
        m_transcriber->script = {error};
        LogRecorder log;
        const QUuid id = m_pipeline->enqueue(audioOf(1));
        QTRY_VERIFY(m_pipeline->isIdle());
        VoiceNote *n = note(id);
        QCOMPARE(n->status(), NoteStatus::Failed);
        QCOMPARE(n->title(), QStringLiteral("Transcription failed"));
        QCOMPARE(n->rawText(), QString());
        QCOMPARE(m_hud.shown.last().content,
                 HUDContent::message(QStringLiteral("exclamationmark.triangle"), error.description()));
        QCOMPARE(m_hud.shown.last().hideAfter, std::optional(4000ms));
        QCOMPARE(LogRecorder::messages(QStringLiteral("com.orvanta.app.Pipeline")),
                 QStringList{QStringLiteral("Échec de transcription : ") + error.description()});
        QVERIFY(NoteStore::allPending(m_store.get())->isEmpty());
    }

    void failureWhileOthersWaitShowsProgress()
    {
        m_transcriber->holding = true;
        m_transcriber->script = {TranscriptionError::engine(QStringLiteral("boom")), said(QStringLiteral("fine"))};
        Settings::setValue(SettingsKey::formattingEnabled, false);
        m_pipeline->enqueue(audioOf(1));
        m_pipeline->enqueue(audioOf(1));
        QTRY_COMPARE(m_transcriber->waiting, 1);
        m_transcriber->release();
        QTRY_COMPARE(m_transcriber->calls.size(), 2);
        QCOMPARE(m_hud.shown.last().content, HUDContent::progress(QStringLiteral("Transcribing…")));
        QTRY_COMPARE(m_transcriber->waiting, 1);
        m_transcriber->release();
        QTRY_VERIFY(m_pipeline->isIdle());
        QCOMPARE(m_hud.shown.last().content, HUDContent::saved(QStringLiteral("fine")));
    }

    void languageChoice_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<LanguageChoice>("choice");
        QTest::newRow("lock") << "de" << QStringList{"fr", "de"} << LanguageChoice::fixed("de");
        QTest::newRow("one spoken") << "" << QStringList{"fr"} << LanguageChoice::fixed("fr");
        QTest::newRow("several, stored order")
            << "" << QStringList{"fr", "en", "es"} << LanguageChoice::detect({"fr", "en", "es"});
    }
    void languageChoice()
    {
        QFETCH(QString, lock);
        QFETCH(QStringList, spoken);
        QFETCH(LanguageChoice, choice);
        m_lock = lock;
        m_spoken = spoken;
        m_pipeline->enqueue(audioOf(1));
        QTRY_VERIFY(m_pipeline->isIdle());
        QCOMPARE(m_transcriber->calls.first().languages, choice);
    }

    // A recording is transcribed under the session it was made in, with the languages read when
    // it started: preferences changed while it waits do not reach it. A file's recording is a
    // session of its own, its languages read when it is queued.
    void jobKeepsItsSession()
    {
        m_transcriber->holding = true;
        m_spoken = {QStringLiteral("fr"), QStringLiteral("en")};
        const DictationSession dictated(LanguageChoice::fixed(QStringLiteral("de")));
        m_pipeline->enqueue(audioOf(1), dictated);
        m_pipeline->enqueue(audioOf(2));
        m_lock = QStringLiteral("es");
        m_spoken = {QStringLiteral("es")};
        QTRY_COMPARE(m_transcriber->waiting, 1);
        m_transcriber->release();
        QTRY_COMPARE(m_transcriber->calls.size(), 2);
        QTRY_COMPARE(m_transcriber->waiting, 1);
        m_transcriber->release();
        QTRY_VERIFY(m_pipeline->isIdle());
        QCOMPARE(m_transcriber->calls[0].session, dictated.id());
        QCOMPARE(m_transcriber->calls[0].languages, LanguageChoice::fixed(QStringLiteral("de")));
        QCOMPARE(m_transcriber->calls[1].languages,
                 LanguageChoice::detect({QStringLiteral("fr"), QStringLiteral("en")}));
        QVERIFY(m_transcriber->calls[1].session != 0);
        QVERIFY(m_transcriber->calls[1].session != dictated.id());
    }

    // A note that does not reach the disk is never reported as saved; it waits in memory and is
    // written by itself once the store takes writes again.
    void failedSaveIsReportedAndWrittenLater()
    {
        Settings::setValue(SettingsKey::formattingEnabled, false);
        m_transcriber->holding = true;
        QSignalSpy finished(m_pipeline, &NotePipeline::jobFinished);
        QSignalSpy failures(m_store.get(), &NoteStore::saveFailureChanged);
        const QUuid id = m_pipeline->enqueue(audioOf(1));
        QTRY_COMPARE(m_transcriber->waiting, 1);
        execRaw(storeFile(),
                "CREATE TRIGGER full BEFORE UPDATE ON notes BEGIN SELECT RAISE(ABORT, 'disque plein simulé'); END");
        LogRecorder log;
        m_transcriber->release();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).value<NotePipeline::JobOutcome>(), NotePipeline::JobOutcome::NotSaved);
        QCOMPARE(finished.first().at(2).toString(), QStringLiteral("disque plein simulé"));
        QCOMPARE(LogRecorder::messages(QStringLiteral("com.orvanta.app.Pipeline")),
                 QStringList{QStringLiteral("Échec d'enregistrement de la base : disque plein simulé")});
        QCOMPARE(m_hud.shown.last().content.kind, HUDContent::Kind::Message);
        QCOMPARE(m_hud.shown.last().content.text, QStringLiteral("The fennik could not be saved: disque plein simulé"));
        QCOMPARE(m_state->pendingJobs(), 0);
        QCOMPARE(note(id)->status(), NoteStatus::Pending);
        QVERIFY(m_store->hasChanges());
        QCOMPARE(failures.size(), 1);
        QCOMPARE(m_store->saveFailure()->description, QStringLiteral("disque plein simulé"));

        execRaw(storeFile(), "DROP TRIGGER full");
        QTRY_VERIFY_WITH_TIMEOUT(!m_store->hasChanges(), 20000);
        QVERIFY(!m_store->saveFailure());
        QCOMPARE(failures.size(), 2);
        auto reader = std::move(NoteStore::open(storeFile())).value();
        auto pending = NoteStore::allPending(reader.get());
        QCOMPARE(pending->size(), 1);
        QCOMPARE(pending->first()->title(), QStringLiteral("hello world"));
    }

    void noteDeletedWhileTranscribingIsNotResurrected()
    {
        m_transcriber->holding = true;
        QSignalSpy finished(m_pipeline, &NotePipeline::jobFinished);
        const QUuid id = m_pipeline->enqueue(audioOf(1));
        QTRY_COMPARE(m_transcriber->waiting, 1);
        m_store->remove(note(id));
        QVERIFY(m_store->save());
        m_transcriber->release();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).value<NotePipeline::JobOutcome>(), NotePipeline::JobOutcome::Lost);
        QVERIFY(m_store->fetch({})->isEmpty());
        QCOMPARE(m_state->pendingJobs(), 0);
    }
};

QTEST_GUILESS_MAIN(NotePipelineTest)
#include "NotePipelineTest.moc"
