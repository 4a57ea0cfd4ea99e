#include "speech/TranscriptionService.h"

#include "LoopbackHttpServer.h"
#include "TraceEvents.h"
#include "core/Settings.h"
#include "speech/AwaitTask.h"
#include "speech/HubFiles.h"
#include "speech/TinyModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using State = TranscriptionService::State;
using Kind = TranscriptionService::StateKind;

namespace {
// Built once and reused, since many tests install or serve the same bytes. Transcribing with this
// model ends in noSpeech, which the tests use as the sign that the engine really ran.
const QByteArray &silentModel()
{
    static const QByteArray b = TinyModel::bytes(true);
    return b;
}

const WhisperModel small(WhisperModel::Case::small);
const WhisperModel large(WhisperModel::Case::largeV3Turbo);

// Records every state the service goes through.
struct StateRecorder
{
    QList<State> states;
    // The lambda captures this, but the connection lasts as long as s. The recorder must therefore
    // stay where it was built, and s must emit nothing after the recorder is gone. It has to be
    // created before prepare to catch the first state.
    explicit StateRecorder(TranscriptionService &s)
    {
        QObject::connect(&s, &TranscriptionService::stateChanged, &s, [this, &s] { states << s.state(); });
    }
    // Merges neighbouring states of the same kind, so a download that reports 0, 0.3 and 0.8
    // before loading gives Downloading, Loading. A kind that comes back later is listed again.
    QList<Kind> kinds() const
    {
        QList<Kind> k;
        for (const State &s : states)
            if (k.isEmpty() || k.last() != s.kind)
                k << s.kind;
        return k;
    }
};

// Looks at the present state before waiting, so it returns at once if the state is already
// reached. The 60 s limit applies to each signal, not to the whole wait. On a timeout QVERIFY
// marks the test failed and leaves this helper only; the calling test carries on with its next
// line.
void waitForState(TranscriptionService &s, Kind kind)
{
    QSignalSpy spy(&s, &TranscriptionService::stateChanged);
    while (s.stateKind() != kind)
        QVERIFY(spy.wait(60000));
}
} // namespace

class TranscriptionServiceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TraceRecorder> m_trace;

    // Installs a model file in a folder of its own and remembers it.
    QString install(const WhisperModel &m, const QByteArray &content)
    {
        const QString folder = m_dir->filePath(m.rawValue());
        QDir().mkpath(folder);
        TinyModel::write(QDir(folder).filePath(m.fileName()), content);
        // Works on a const model, so the folder is recorded outside the object. Installing the
        // same model again in one test uses the same path and so replaces its content, which the
        // retry tests rely on.
        m.setInstalledFolder(folder);
        return folder;
    }

private Q_SLOTS:
    void init()
    {
        Settings::open()->clear();
        QDir(WhisperModel::modelsDirectory()).removeRecursively();
        m_dir = std::make_unique<QTemporaryDir>();
        m_trace = std::make_unique<TraceRecorder>();
    }

    // Building the service reads the chosen model from the settings but prepares nothing: the
    // generation is still 0, and it only rises when a preparation starts.
    void initialValues()
    {
        Settings::setValue(SettingsKey::whisperModel, small.rawValue());
        TranscriptionService s;
        QCOMPARE(s.state(), State::idle());
        QCOMPARE(s.model(), small);
        QCOMPARE(s.property("model").toString(), small.rawValue());
        QCOMPARE(s.property("stateKind").value<Kind>(), Kind::Idle);
        QCOMPARE(s.generation(), 0);
        QVERIFY(!s.hasPreparation());
    }

    void installedModelLoadsThenIsReady()
    {
        install(small, silentModel());
        TranscriptionService s;
        StateRecorder rec(s);
        QSignalSpy modelSpy(&s, &TranscriptionService::modelChanged);
        s.prepare(small);
        QCOMPARE(s.state(), State::idle()); // prepare returns before any work
        waitForState(s, Kind::Ready);
        QCOMPARE(rec.states, (QList<State>{State::loading(), State::ready()}));
        QCOMPARE(s.generation(), 1);
        QCOMPARE(modelSpy.count(), 1);
        QCOMPARE(m_trace->count("model.loaded"), 1);
        QCOMPARE(m_trace->last("model.loaded").value("model"), small.rawValue());
        QVERIFY(m_trace->last("model.loaded").value("seconds").toDouble(-1) >= 0);

        QSignalSpy stateSpy(&s, &TranscriptionService::stateChanged);
        s.prepare(small); // already prepared: nothing happens
        QCoreApplication::processEvents();
        QCOMPARE(s.generation(), 1);
        QCOMPARE(stateSpy.count(), 0);
        QCOMPARE(modelSpy.count(), 1);
    }

    // The second call arrives while the first preparation is still pending, as control has not
    // returned to the event loop. It joins that preparation instead of starting another, so the
    // generation stays at 1.
    void prepareTwiceStartsOnePreparation()
    {
        install(small, silentModel());
        TranscriptionService s;
        s.prepare(small);
        s.prepare(small);
        QCOMPARE(s.generation(), 1);
        waitForState(s, Kind::Ready);
    }

    // The publisher's small model, replayed by a loopback server from the cache: downloaded,
    // checked, converted, installed under its own name, the download removed, then loaded.
    void downloadsConvertsAndLoadsWhenNotInstalled()
    {
        LoopbackHttpServer server;
        if (!HubFiles::serve(server, small.source()))
            QFAIL(qPrintable("whisper-small is not in " + HubFiles::cacheFolder(small.source()) +
                             ": run tools/provision-models"));
        Settings::setValue(SettingsKey::modelRepositoryURL, server.base().toString());
        TranscriptionService s;
        StateRecorder rec(s);
        s.prepare(small);
        waitForState(s, Kind::Ready);
        QCOMPARE(rec.kinds(), (QList<Kind>{Kind::Downloading, Kind::Loading, Kind::Ready}));
        QCOMPARE(rec.states.first(), State::downloading(0));
        qint64 lastBytes = -1;
        bool converted = false;
        for (const State &st : rec.states.mid(1)) { // after downloading(0), which knows no total yet
            if (st.kind != Kind::Downloading)
                continue;
            if (st.converting) {
                converted = true;
                continue;
            }
            QVERIFY(!converted); // no download progress once converting
            QVERIFY(st.bytesReceived >= lastBytes);
            lastBytes = st.bytesReceived;
            QCOMPARE(st.bytesTotal, small.source().totalSize());
        }
        QVERIFY(converted);
        QCOMPARE(lastBytes, small.source().totalSize());
        const QString folder = QDir(WhisperModel::modelsDirectory()).filePath(small.rawValue());
        QCOMPARE(small.installedFolder(), std::optional<QString>(folder));
        QCOMPARE(small.installedFile(), std::optional<QString>(QDir(folder).filePath("ggml-small-q8_0.bin")));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"ggml-small-q8_0.bin"});
        QVERIFY(!QFileInfo::exists(folder + ".download")); // the weights are in the converted file now
        QCOMPARE(m_trace->count("model.downloading"), 1);
        QCOMPARE(m_trace->last("model.downloading").value("model"), small.rawValue());
    }

    void switchingModelsDuringADownload()
    {
        LoopbackHttpServer server;
        QVERIFY(HubFiles::serve(server, small.source(), {.chunk = 8192}));
        Settings::setValue(SettingsKey::modelRepositoryURL, server.base().toString());
        install(large, silentModel());
        TranscriptionService s;
        StateRecorder rec(s);
        s.prepare(small);
        QSignalSpy spy(&s, &TranscriptionService::stateChanged);
        while (!(s.stateKind() == Kind::Downloading && s.bytesReceived() > 0))
            QVERIFY(spy.wait(60000));
        const qsizetype switchedAt = rec.states.size();
        s.prepare(large);
        QCOMPARE(s.generation(), 2);
        QCOMPARE(s.model(), large);
        waitForState(s, Kind::Ready);
        // After the switch the state follows the large model only: no progress of small's download.
        QCOMPARE(rec.states.mid(switchedAt), (QList<State>{State::loading(), State::ready()}));
        QTest::qWait(50);
        QCOMPARE(s.state(), State::ready());
        const QDir staging(QDir(WhisperModel::modelsDirectory()).filePath(small.rawValue() + ".download"));
        QVERIFY(!staging.entryList(QDir::Files).isEmpty()); // kept for a later resume
        QVERIFY(!m_trace->contains("model.failed"));        // a superseded preparation reports no failure
    }

    // Cancel goes back to a state that offers the download again, keeps what came, and the next
    // preparation resumes it.
    void cancelledDownloadResumesNextTime()
    {
        LoopbackHttpServer server;
        QVERIFY(HubFiles::serve(server, small.source(), {.chunk = 16384}));
        Settings::setValue(SettingsKey::modelRepositoryURL, server.base().toString());
        TranscriptionService s;
        s.prepare(small);
        QSignalSpy spy(&s, &TranscriptionService::stateChanged);
        while (!(s.stateKind() == Kind::Downloading && s.bytesReceived() > 1000000))
            QVERIFY(spy.wait(60000));
        s.cancelPreparation();
        QCOMPARE(s.state(), State::idle());
        QVERIFY(!s.hasPreparation());
        QTest::qWait(100);
        QCOMPARE(s.state(), State::idle()); // the cancelled work publishes nothing
        QVERIFY(!m_trace->contains("model.failed"));

        server.requests.clear();
        s.prepare(small);
        while (!(s.stateKind() == Kind::Downloading && !server.requests.isEmpty()))
            QVERIFY(spy.wait(60000));
        QVERIFY(s.bytesReceived() > 1000000); // what came before counts
        QVERIFY2(server.requests.first().range.startsWith("bytes="), server.requests.first().range.constData());
        s.cancelPreparation();
    }

    // A file or hub folder the user has: checked as the download is, then loaded.
    void importsAModelTheUserHas()
    {
        const QString cached = HubFiles::cacheRoot() + "/models/ggml-small-q5_0.bin";
        if (!QFileInfo::exists(cached))
            QFAIL(qPrintable(cached + " is missing: run tools/provision-models"));
        TranscriptionService s;
        StateRecorder rec(s);
        s.importModel(small.rawValue(), QUrl::fromLocalFile(cached).toString());
        waitForState(s, Kind::Ready);
        QCOMPARE(rec.kinds(), (QList<Kind>{Kind::Loading, Kind::Ready}));
        QCOMPARE(small.installedFile(),
                 std::optional<QString>(
                     QDir(WhisperModel::modelsDirectory()).filePath(small.rawValue() + "/" + small.fileName())));
    }

    void importRefusesWhatIsNotThatModel_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("source"); // in the test's folder
        QTest::addColumn<QString>("needle");
        QTest::newRow("another model's shape") << small.rawValue() << "tiny.bin"
                                               << "not the Whisper model small";
        QTest::newRow("a folder without weights") << small.rawValue() << "empty"
                                                  << "config.json";
        QTest::newRow("nothing there") << small.rawValue() << "missing.bin"
                                       << "No such file";
        QTest::newRow("unknown model") << "whisper-huge"
                                       << "tiny.bin"
                                       << "Unknown speech model";
    }
    void importRefusesWhatIsNotThatModel()
    {
        QFETCH(QString, raw);
        QFETCH(QString, source);
        QFETCH(QString, needle);
        TinyModel::write(m_dir->filePath("tiny.bin"), silentModel());
        QDir().mkpath(m_dir->filePath("empty"));
        TranscriptionService s;
        s.importModel(raw, m_dir->filePath(source));
        waitForState(s, Kind::Failed);
        QVERIFY2(s.message().contains(needle), qPrintable(s.message()));
        QVERIFY(!small.installedFolder());
        QVERIFY(!QFileInfo::exists(
            QDir(WhisperModel::modelsDirectory()).filePath(small.rawValue() + "/" + small.fileName())));
    }

    void failureThenTryAgain()
    {
        install(small, QByteArray("not a model"));
        TranscriptionService s;
        s.prepare(small);
        waitForState(s, Kind::Failed);
        QCOMPARE(s.message(), QStringLiteral("The file is not a Whisper model in ggml format"));
        QVERIFY(!s.hasPreparation());
        QCOMPARE(m_trace->named("model.failed").size(), 1);
        QCOMPARE(m_trace->last("model.failed").value("description"), s.message());

        install(small, silentModel());
        s.prepare(small); // the "Try again" button
        QCOMPARE(s.generation(), 2);
        waitForState(s, Kind::Ready);
    }

    void lateFailureOfASupersededPreparationChangesNothing()
    {
        install(small, QByteArray("not a model"));
        install(large, silentModel());
        TranscriptionService s;
        StateRecorder rec(s);
        bool switched = false;
        connect(&s, &TranscriptionService::stateChanged, &s, [&] {
            if (!switched && s.stateKind() == Kind::Loading) {
                switched = true;
                s.prepare(large); // while small's load is on its way to failing
            }
        });
        s.prepare(small);
        waitForState(s, Kind::Ready);
        QTest::qWait(50);
        QCOMPARE(s.state(), State::ready());
        QCOMPARE(s.model(), large);
        QVERIFY(s.hasPreparation());
        for (const State &st : rec.states)
            QVERIFY(st.kind != Kind::Failed);
        QCOMPARE(m_trace->count("model.failed"), 1); // still reported
    }

    void vanishedFolderDownloadsAgain()
    {
        LoopbackHttpServer server;
        QVERIFY(HubFiles::serve(server, small.source(), {.chunk = 16384}));
        Settings::setValue(SettingsKey::modelRepositoryURL, server.base().toString());
        small.setInstalledFolder(m_dir->filePath("gone"));
        TranscriptionService s;
        StateRecorder rec(s);
        s.prepare(small);
        QSignalSpy spy(&s, &TranscriptionService::stateChanged);
        while (server.requests.isEmpty())
            QVERIFY(spy.wait(60000));
        QCOMPARE(rec.kinds().first(), Kind::Downloading);
        QCOMPARE(server.requests.first().path, HubFiles::path(small.source(), "config.json"));
        s.cancelPreparation();
    }

    // A status of 0 is a marker for "no server", not an HTTP code. The server has no routes, so in
    // the other row a request gets 404.
    void downloadErrorFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("needle");
        QTest::newRow("404") << 404 << "404";
        QTest::newRow("connection refused") << 0 << "cannot be reached";
    }
    void downloadErrorFails()
    {
        QFETCH(int, status);
        QFETCH(QString, needle);
        auto server = std::make_unique<LoopbackHttpServer>();
        Settings::setValue(SettingsKey::modelRepositoryURL, server->base().toString());
        // The server is started first to obtain a port and then destroyed, so the address is well
        // formed but nothing listens there.
        if (status == 0)
            server.reset();
        TranscriptionService s;
        s.prepare(small);
        waitForState(s, Kind::Failed);
        QVERIFY2(s.message().contains(needle), qPrintable(s.message()));
    }

    void transcribeBeforeAnyPreparation()
    {
        Settings::setValue(SettingsKey::whisperModel, small.rawValue());
        install(small, silentModel());
        TranscriptionService s;
        const auto r = awaitTask(s.transcribe(std::vector<float>(24000, 0.0f), LanguageChoice::fixed("fr"), 0));
        QCOMPARE(s.generation(), 1);
        QCOMPARE(s.state(), State::ready());
        QVERIFY(!r);
        QCOMPARE(r.error(), TranscriptionError::noSpeech()); // the tiny model hears nothing
        QCOMPARE(r.error().description(), QStringLiteral("No speech detected"));
        QCOMPARE(m_trace->count("speech.transcribed"), 1);
        QCOMPARE(m_trace->last("speech.transcribed").value("audioSeconds").toDouble(), 1.5);
        QVERIFY(m_trace->last("speech.transcribed").value("seconds").toDouble(-1) >= 0);
        QVERIFY(!m_trace->contains("language.detected"));
    }

    void detectionIsReported_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("scored"); // the codes with a probability
        QTest::newRow("single code: no table") << QStringList{"fr"} << QStringList{};
        QTest::newRow("two codes") << QStringList{"fr", "en"} << QStringList{"en", "fr"};
    }
    void detectionIsReported()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, scored);
        install(small, silentModel());
        TranscriptionService s;
        s.prepare(small);
        // Loud enough for the energy test, which answers quieter audio before any detection.
        const auto r = awaitTask(s.transcribe(std::vector<float>(16000, 0.02f), LanguageChoice::detect(codes), 0));
        QVERIFY(!r);
        QCOMPARE(r.error(), TranscriptionError::noSpeech());
        QCOMPARE(m_trace->count("language.detected"), 1);
        const QJsonObject detected = m_trace->last("language.detected");
        QCOMPARE(detected.value("among").toVariant().toStringList(), codes);
        QVERIFY2(codes.contains(detected.value("code").toString()), qPrintable(detected.value("code").toString()));
        const QJsonObject probabilities = detected.value("probabilities").toObject();
        QCOMPARE(probabilities.keys(), scored);
        double sum = 0;
        for (const QJsonValue p : probabilities) {
            QVERIFY(p.toDouble(-1) >= 0 && p.toDouble() <= 1);
            sum += p.toDouble();
        }
        if (!scored.isEmpty())
            QCOMPARE_LT(std::abs(sum - 1), 0.01);
    }

    void failedPreparationMakesTranscriptionUnavailable()
    {
        Settings::setValue(SettingsKey::whisperModel, small.rawValue());
        install(small, QByteArray("junk"));
        TranscriptionService s;
        const auto r = awaitTask(s.transcribe(std::vector<float>(16000), LanguageChoice::fixed("fr"), 0));
        QVERIFY(!r);
        QCOMPARE(r.error().kind(), TranscriptionError::Kind::ModelUnavailable);
        QCOMPARE(r.error().description(),
                 QStringLiteral("Speech model unavailable: The file is not a Whisper model in ggml format"));
        QVERIFY(!s.hasPreparation());
        // The next dictation starts a fresh attempt.
        install(small, silentModel());
        const auto again = awaitTask(s.transcribe(std::vector<float>(16000), LanguageChoice::fixed("fr"), 0));
        QCOMPARE(s.generation(), 2);
        QCOMPARE(again.error(), TranscriptionError::noSpeech());
    }

    void supersededPreparationMakesWaitingTranscriptionUnavailable()
    {
        install(small, silentModel());
        install(large, silentModel());
        TranscriptionService s;
        s.prepare(small);
        auto task = s.transcribe(std::vector<float>(16000), LanguageChoice::fixed("fr"), 0);
        s.prepare(large);
        const auto r = awaitTask(std::move(task));
        QVERIFY(!r);
        QCOMPARE(r.error(), TranscriptionError::modelUnavailable("cancelled"));
        waitForState(s, Kind::Ready);
    }

    void badSamples_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("NaN") << 0;
        QTest::newRow("121 s") << 1;
        QTest::newRow("empty") << 2;
    }
    void badSamples()
    {
        QFETCH(int, kind);
        install(small, silentModel());
        TranscriptionService s;
        s.prepare(small);
        std::vector<float> samples(kind == 1 ? 121 * 16000 : kind == 2 ? 0 : 8000, 0.0f);
        if (kind == 0)
            samples[10] = std::numeric_limits<float>::quiet_NaN();
        const auto r = awaitTask(s.transcribe(samples, LanguageChoice::detect({"fr", "en"}), 0));
        QVERIFY(!r);
        QCOMPARE(r.error().kind(), kind == 2 ? TranscriptionError::Kind::NoSpeech : TranscriptionError::Kind::Engine);
    }

    void probabilityTable_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<float>>("p");
        QTest::addColumn<QString>("text");
        QTest::newRow("example") << QStringList{"en", "fr"} << QList<float>{0.09f, 0.91f} << "fr 91 %, en 9 %";
        // Both values are exact in binary, so 12.5 and 87.5 are true halves and round up to 13 and
        // 88. Rounding halves to even would give 12. The percentages may add up to 101, as they do
        // here.
        QTest::newRow("half away from zero")
            << QStringList{"a", "b"} << QList<float>{0.125f, 0.875f} << "b 88 %, a 13 %";
        QTest::newRow("empty") << QStringList{} << QList<float>{} << "";
    }
    void probabilityTable()
    {
        QFETCH(QStringList, codes);
        QFETCH(QList<float>, p);
        QFETCH(QString, text);
        QMap<QString, float> m;
        // The map sorts by language code, so "en" comes before "fr" in it. The expected text puts
        // "fr" first because the table is ordered by falling probability.
        for (qsizetype i = 0; i < codes.size(); ++i)
            m.insert(codes[i], p[i]);
        QCOMPARE(TranscriptionService::describeProbabilities(m), text);
    }
};

// Creates a QCoreApplication, whose event loop the signal waits and the local server need, but no
// GUI.
QTEST_GUILESS_MAIN(TranscriptionServiceTest)
#include "TranscriptionServiceTest.moc"
