#include "OrvantaProcess.h"
#include "core/Settings.h"
#include "notes/NoteStore.h"
#include "speech/SpokenSamples.h"
#include "speech/WhisperModel.h"
#include "speech/WordErrorRate.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>

#include <limits>
#include <sndfile.h>
#include <sqlite3.h>

// `orvanta transcribe` of espeak-ng speech with the real small model (tools/provision-models
// converts it from the publisher's files), imported as a user would.
namespace {
QString testModel()
{
    const QString env = qEnvironmentVariable("ORVANTA_TEST_MODEL");
    return env.isEmpty() ? QDir::home().filePath(QStringLiteral(".cache/orvanta/models/ggml-small-q5_0.bin")) : env;
}
const char *sentence = "The weather is nice today, and I would like to go for a walk in the park with my friends.";
} // namespace

class CommandLineModelTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // It clears the settings and installs models: only ever in the folders ctest gives it.
        if (qEnvironmentVariableIsEmpty("ORVANTA_TEST_HOME"))
            QSKIP("run through ctest, which gives the test its own XDG folders");
        if (!QFile::exists(testModel()))
            QSKIP(qPrintable("no real Whisper model at " + testModel() +
                             " (run tools/provision-models, or set ORVANTA_TEST_MODEL)"));
        if (!speechToolsPresent())
            QSKIP("espeak-ng and sox are needed to make the test speech");
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Settings::open()->clear();
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(NoteStore::storePath() + suffix);
        const OrvantaRun imported = runOrvanta({"models", "import", "small", testModel(), "--select"});
        QVERIFY2(imported.code == 0, imported.err.constData());
    }

    void transcribesAndStoresTheNote()
    {
        const QString wav = m_dir.filePath(QStringLiteral("speech.wav"));
        QVERIFY(speak(QStringLiteral("en"), QString::fromLatin1(sentence), wav));
        Settings::setValue(SettingsKey::spokenLanguages, QStringList{"fr", "en"});
        // Formatting on, with nothing listening at its endpoint: the raw text is kept.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        Settings::setValue(SettingsKey::formattingEnabled, true);
        Settings::setValue(SettingsKey::formattingEndpoint, QStringLiteral("http://127.0.0.1:%1/v1").arg(port));

        const OrvantaRun r =
            runOrvanta({"transcribe", wav, "--json"}, {}, {}, 400000); // small is slow on a busy machine
        QVERIFY2(r.code == 0, r.err.constData());
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        const QJsonObject note = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(note.value("statusRaw").toString(), QStringLiteral("pending"));
        QCOMPARE(note.value("languageCode").toString(), QStringLiteral("en"));
        QVERIFY(note.value("formattedText").isNull());
        const QString text = note.value("rawText").toString();
        QVERIFY2(wordErrorRate(QString::fromLatin1(sentence), text) < 0.35, qPrintable(text));
        QVERIFY(!note.value("title").toString().isEmpty());

        // Stored, and the plain form prints the title and the text.
        auto store = std::move(NoteStore::open()).value();
        VoiceNote *stored = store->find(QUuid::fromString(note.value("id").toString())).value();
        QVERIFY(stored);
        QCOMPARE(stored->rawText(), text);
        const OrvantaRun latest = runOrvanta({"notes", "show", "--latest"});
        QCOMPARE(QString::fromUtf8(latest.out), text);
    }

    // One wild sample in a float WAV (a broken recorder, a hand-made file) among real speech:
    // the speech is still transcribed, not turned into "no speech" by a flattened spectrogram.
    void wildSampleDoesNotSilenceTheSpeech_data()
    {
        QTest::addColumn<float>("value");
        QTest::newRow("1e30") << 1e30f;
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
    }
    void wildSampleDoesNotSilenceTheSpeech()
    {
        QFETCH(float, value);
        auto speech = speak(QStringLiteral("en"), QString::fromLatin1(sentence));
        QVERIFY(speech);
        (*speech)[speech->size() / 3] = value;
        const QString wav = m_dir.filePath(QStringLiteral("wild.wav"));
        SF_INFO info{};
        info.samplerate = 16000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE *f = sf_open(QFile::encodeName(wav).constData(), SFM_WRITE, &info);
        QVERIFY(f);
        // Written as it is, not clipped on the way.
        sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
        QCOMPARE(sf_writef_float(f, speech->data(), sf_count_t(speech->size())), sf_count_t(speech->size()));
        sf_close(f);
        Settings::setValue(SettingsKey::spokenLanguages, QStringList{"en"});
        Settings::setValue(SettingsKey::formattingEnabled, false);

        const OrvantaRun r = runOrvanta({"transcribe", wav, "--json"});
        QVERIFY2(r.code == 0, r.err.constData());
        const QString text = QJsonDocument::fromJson(r.out).object().value("rawText").toString();
        QVERIFY2(wordErrorRate(QString::fromLatin1(sentence), text) < 0.35, qPrintable(text));
    }

    // The store takes the placeholder but refuses the finished note: the command fails and says
    // why, rather than print a note that is on no disk.
    void unsavedNoteIsAFailure()
    {
        const QString wav = m_dir.filePath(QStringLiteral("short.wav"));
        QVERIFY(speak(QStringLiteral("en"), QStringLiteral("Buy bread and milk."), wav));
        Settings::setValue(SettingsKey::spokenLanguages, QStringList{"en"});
        Settings::setValue(SettingsKey::formattingEnabled, false);
        const qsizetype pendingBefore = [] {
            auto store = std::move(NoteStore::open()).value();
            return NoteStore::allPending(store.get())->size();
        }();
        const auto exec = [](const char *sql) {
            sqlite3 *db = nullptr;
            sqlite3_open(NoteStore::storePath().toUtf8().constData(), &db);
            const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            sqlite3_close(db);
            return rc;
        };
        QCOMPARE(exec("CREATE TRIGGER full BEFORE UPDATE ON notes WHEN NEW.statusRaw = 'pending'"
                      " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"),
                 SQLITE_OK);
        const auto dropTrigger = qScopeGuard([&] { exec("DROP TRIGGER full"); });

        const OrvantaRun r = runOrvanta({"transcribe", wav}, {}, {}, 400000);
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("The note could not be saved: database or disk is full"), r.err.constData());
        auto store = std::move(NoteStore::open()).value();
        QCOMPARE(NoteStore::allPending(store.get())->size(), pendingBefore);
    }
};

QTEST_GUILESS_MAIN(CommandLineModelTest)
#include "CommandLineModelTest.moc"
