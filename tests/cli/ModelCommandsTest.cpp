#include "LoopbackHttpServer.h"
#include "OrvantaProcess.h"
#include "core/Settings.h"
#include "notes/NoteStore.h"
#include "speech/HubFiles.h"
#include "speech/ModelInstall.h"
#include "speech/TinyModel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

// Lets a ModelFileInfo be stored in a QVariant, which a column of test data requires. The macro
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ModelFileInfo)

namespace {
// The developer override of earlier versions: it must let nothing through now.
const QString oldOverride = QStringLiteral("ORVANTA_ALLOW_MODEL_SHAPE_MISMATCH=1");

// Sets just the five numbers that tell the Whisper sizes apart in these tests and leaves the other
// fields as ModelFileInfo initialises them.
ModelFileInfo shape(int vocab, int audioLayers, int textLayers, int width, int mels)
{
    ModelFileInfo info;
    info.nVocab = vocab;
    info.nAudioLayer = audioLayers;
    info.nTextLayer = textLayers;
    info.nAudioState = width;
    info.nMels = mels;
    return info;
}

// Builds the path independently of the importer: the models folder, a folder named after the
// model's raw value, then the file name. A change to that layout has to be made here too.
QString installedPath(WhisperModel model)
{
    return QDir(WhisperModel::modelsDirectory()).filePath(model.rawValue() + QLatin1Char('/') + model.fileName());
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// known content fails in both cases.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Comparing the byte count catches a short write. The file is closed on return, so the child sees
// its full content.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// The mask keeps the permission bits and drops the file type. A path that does not exist gives -1,
// which equals no mode, so a folder that was not created fails the comparison.
int modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
} // namespace

// `orvanta models …` and `orvanta transcribe` before a model is there, with the real executable,
// the real small model and a whisper.cpp-loadable tiny fixture of another shape.
class ModelCommandsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_tiny;
    QString m_realSmall = HubFiles::cacheRoot() + QStringLiteral("/models/ggml-small-q5_0.bin");
    QString m_wav;
    const WhisperModel m_small{WhisperModel::Case::small};
    const WhisperModel m_large{WhisperModel::Case::largeV3Turbo};

private Q_SLOTS:
    void initTestCase()
    {
        // It clears the settings and installs models: only ever in the folders ctest gives it.
        if (qEnvironmentVariableIsEmpty("ORVANTA_TEST_HOME"))
            QSKIP("run through ctest, which gives the test its own XDG folders");
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!QFile::exists(m_realSmall) || !QFile::exists(HubFiles::cacheFolder(m_small.source())))
            QFAIL("the small model is not in the cache: run tools/provision-models");
        m_tiny = m_dir.filePath(QStringLiteral("tiny.bin"));
        QVERIFY(TinyModel::write(m_tiny, TinyModel::bytes(true)));
        // One second of a tone: audio, but nothing the quiet tiny model will call speech.
        m_wav = m_dir.filePath(QStringLiteral("tone.wav"));
        SF_INFO info{};
        info.samplerate = 16000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE *f = sf_open(m_wav.toUtf8().constData(), SFM_WRITE, &info);
        QVERIFY(f);
        std::vector<short> samples(16000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = short(8000 * std::sin(double(i) * 2 * M_PI * 440 / 16000));
        sf_writef_short(f, samples.data(), sf_count_t(samples.size()));
        sf_close(f);
    }
    void init()
    {
        Settings::open()->clear();
        QDir(WhisperModel::modelsDirectory()).removeRecursively();
    }

    // A model can be named in its short form, by its raw value or by its case name. The rows with
    // -1 are names of Whisper models outside the catalogue, the empty name, and a raw value with
    // something appended, which must not match by its beginning.
    void resolvesNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("model"); // -1: none
        QTest::newRow("small") << "small" << int(WhisperModel::Case::small);
        QTest::newRow("Small") << "Small" << int(WhisperModel::Case::small);
        QTest::newRow("small raw") << "openai_whisper-small_216MB" << int(WhisperModel::Case::small);
        QTest::newRow("turbo short") << "large-v3-turbo" << int(WhisperModel::Case::largeV3Turbo);
        QTest::newRow("case name") << "largeV3Turbo" << int(WhisperModel::Case::largeV3Turbo);
        QTest::newRow("large raw") << "openai_whisper-large-v3-v20240930_turbo_632MB"
                                   << int(WhisperModel::Case::largeV3Turbo);
        QTest::newRow("tiny") << "tiny" << -1;
        QTest::newRow("base") << "base" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("raw with a suffix") << "openai_whisper-small_216MB.bin" << -1;
    }
    void resolvesNames()
    {
        QFETCH(QString, name);
        QFETCH(int, model);
        const auto found = ModelInstall::resolve(name);
        // A name that is not found becomes -1, so both outcomes fit the integer column.
        QCOMPARE(found ? int(found->value()) : -1, model);
    }

    // The catalogue entry's shape decides; quantization does not.
    void recognisesTheCatalogueShapes_data()
    {
        QTest::addColumn<ModelFileInfo>("info");
        QTest::addColumn<bool>("small");
        QTest::addColumn<bool>("large");
        // Each row that matches neither model differs from a catalogue entry in few numbers, so
        // that leaving one out of the comparison would show. large-v3 differs from turbo only in
        // its 32 decoder layers against 4, and small.en from small only in a vocabulary of 51864
        // against 51865.
        QTest::newRow("small") << shape(51865, 12, 12, 768, 80) << true << false;
        QTest::newRow("large-v3-turbo") << shape(51866, 32, 4, 1280, 128) << false << true;
        QTest::newRow("large-v3 (32 decoder layers)") << shape(51866, 32, 32, 1280, 128) << false << false;
        QTest::newRow("large-v2 (80 mels)") << shape(51865, 32, 32, 1280, 80) << false << false;
        QTest::newRow("base") << shape(51865, 6, 6, 512, 80) << false << false;
        QTest::newRow("small.en") << shape(51864, 12, 12, 768, 80) << false << false;
        QTest::newRow("medium") << shape(51865, 24, 24, 1024, 80) << false << false;
    }
    void recognisesTheCatalogueShapes()
    {
        QFETCH(ModelFileInfo, info);
        QFETCH(bool, small);
        QFETCH(bool, large);
        // Each shape is tried against both models, so a row also shows that it is not taken for
        // the other one.
        QCOMPARE(ModelInstall::hasShape(info, m_small), small);
        QCOMPARE(ModelInstall::hasShape(info, m_large), large);
    }

    void refusesUnusableFiles_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: a directory
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QByteArray>("message");
        const QByteArray tiny = TinyModel::bytes(true);
        QTest::newRow("another size") << tiny << QStringList{} << QByteArray("is not the Whisper model small");
        QTest::newRow("another size, the old override set")
            << tiny << QStringList{oldOverride} << QByteArray("is not the Whisper model small");
        QTest::newRow("truncated") << tiny.left(tiny.size() - 1000) << QStringList{}
                                   << QByteArray("damaged or incomplete");
        QTest::newRow("header only") << tiny.left(48) << QStringList{} << QByteArray("damaged or incomplete");
        QTest::newRow("not ggml") << QByteArray("RIFF....WAVEfmt ").repeated(100) << QStringList{}
                                  << QByteArray("not a Whisper model in ggml format");
        QTest::newRow("trailing bytes") << tiny + QByteArray(100, '\0') << QStringList{}
                                        << QByteArray("not a Whisper model in ggml format");
        QTest::newRow("folder without a model") << QByteArray() << QStringList{} << QByteArray("config.json");
    }
    // Nothing is installed or remembered, and a model installed before stays as it was.
    void refusesUnusableFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, env);
        QFETCH(QByteArray, message);
        QCOMPARE(runOrvanta({"models", "import", "small", m_realSmall}).code, 0);
        const QByteArray before = readAll(installedPath(m_small));
        QCOMPARE(before.size(), QFileInfo(m_realSmall).size());

        QTemporaryDir dir;
        QString candidate = dir.filePath(QStringLiteral("candidate.bin"));
        if (content.isEmpty())
            candidate = dir.path();
        else
            QVERIFY(writeFile(candidate, content));
        const OrvantaRun r = runOrvanta({"models", "import", "small", candidate, "--select"}, env);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QVERIFY(r.out.isEmpty());
        QCOMPARE(readAll(installedPath(m_small)), before);
        QCOMPARE(QDir(QFileInfo(installedPath(m_small)).path()).entryList(QDir::Files),
                 QStringList{m_small.fileName()});
        QVERIFY(!Settings::contains(SettingsKey::whisperModel));
    }

    // Only a file of that model: another one is refused, with its shape and the expected one.
    void importsTheModelItselfOnly()
    {
        const OrvantaRun refused = runOrvanta({"models", "import", "small", m_tiny}, {oldOverride});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains("1 encoder layers, 1 decoder layers, width 64, 80 mels, multilingual"),
                 refused.err.constData());
        QVERIFY(!m_small.installedFolder());
        QVERIFY(!QFile::exists(installedPath(m_small)));

        const OrvantaRun r = runOrvanta({"models", "import", "small", m_realSmall, "--select"});
        QCOMPARE(r.code, 0);
        QVERIFY2(!r.err.contains("warning"), r.err.constData());
        QCOMPARE(r.out, installedPath(m_small).toUtf8() + '\n');
        QCOMPARE(QFileInfo(installedPath(m_small)).size(), QFileInfo(m_realSmall).size());
        QCOMPARE(m_small.installedFolder(), QFileInfo(installedPath(m_small)).path());
        QCOMPARE(WhisperModel::current(), m_small);
        QVERIFY(!m_large.installedFolder());

        // Imported again by its raw value, without --select: replaced in place, choice untouched.
        Settings::setValue(SettingsKey::whisperModel, m_large.rawValue());
        QCOMPARE(runOrvanta({"models", "import", m_small.rawValue(), installedPath(m_small)}).code, 0);
        QCOMPARE(QFileInfo(installedPath(m_small)).size(), QFileInfo(m_realSmall).size());
        QCOMPARE(WhisperModel::current(), m_large);
    }

    // A disk that fills in the middle of the copy (a write that stores part of its block): the
    // command says so in the system's words, and leaves no model behind. The full disk is a 6 MB
    // tmpfs in a user and mount namespace of its own; the model, larger than a copy block, is the
    // real small model that scripts/setup caches.
    void fullDiskIsReported()
    {
        const QString model = m_realSmall;
        if (!QFile::exists(model))
            QSKIP("no small model in ~/.cache/orvanta/models (scripts/setup)");
        const QString data = QFileInfo(WhisperModel::modelsDirectory()).path();
        QVERIFY(QDir().mkpath(data));
        QProcess p;
        p.start(QStringLiteral("unshare"),
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs -o size=6m tmpfs \"$1\" || exit 77; \"$2\" models import small \"$3\"; "
                                "echo \"rc=$?\"; ls -A \"$1\"/Models/* 2>/dev/null"),
                 QStringLiteral("sh"), data, QStringLiteral(ORVANTA_EXE), model});
        QVERIFY(p.waitForFinished(60000));
        if (p.exitCode() == 77 || p.exitStatus() != QProcess::NormalExit)
            QSKIP("no user and mount namespaces here: " + p.readAllStandardError());
        const QByteArray err = p.readAllStandardError();
        const QByteArray out = p.readAllStandardOutput();
        QVERIFY2(out.startsWith("rc=1\n"), out.constData());
        QVERIFY2(err.contains("No space left on device"), err.constData());
        QVERIFY2(!err.contains("Unknown error"), err.constData());
        // Neither a model nor a temporary file is left.
        QCOMPARE(out, QByteArray("rc=1\n"));
    }

    void listsTheCatalogue()
    {
        QCOMPARE(runOrvanta({"models", "import", "small", m_realSmall, "--select"}).code, 0);
        const OrvantaRun r = runOrvanta({"models"});
        QCOMPARE(r.code, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        QCOMPARE(lines.size(), 4); // two models, the legend, the final line break
        QVERIFY2(lines.at(0).startsWith("  " + m_large.rawValue().toUtf8()), lines.at(0).constData());
        QVERIFY(lines.at(0).contains(m_large.label().toUtf8()));
        QVERIFY(lines.at(0).endsWith("not installed"));
        QVERIFY2(lines.at(1).startsWith("* " + m_small.rawValue().toUtf8()), lines.at(1).constData());
        QVERIFY(lines.at(1).endsWith(m_small.installedFolder()->toUtf8()));
        // The columns line up.
        QCOMPARE(lines.at(0).indexOf("Large"), lines.at(1).indexOf("Small"));
        QVERIFY(lines.at(3).isEmpty());

        const OrvantaRun json = runOrvanta({"models", "--json"});
        QCOMPARE(json.code, 0);
        const QJsonArray array = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(array.size(), 2);
        QCOMPARE(array.at(0).toObject().value("rawValue").toString(), m_large.rawValue());
        QVERIFY(array.at(0).toObject().value("installedFolder").isNull());
        QCOMPARE(array.at(0).toObject().value("selected").toBool(), false);
        QCOMPARE(array.at(1).toObject().value("installedFolder").toString(), *m_small.installedFolder());
        QCOMPARE(array.at(1).toObject().value("selected").toBool(), true);

        // A remembered folder whose file went away counts as not installed.
        QVERIFY(QFile::remove(installedPath(m_small)));
        QVERIFY(runOrvanta({"models"}).out.split('\n').at(1).endsWith("not installed"));
    }

    void selects_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("stored"); // empty: untouched
        QTest::newRow("small") << QStringList{"models", "select", "small"} << 0 << m_small.rawValue();
        QTest::newRow("turbo raw") << QStringList{"models", "select", m_large.rawValue()} << 0 << m_large.rawValue();
        QTest::newRow("unknown") << QStringList{"models", "select", "medium"} << 2 << QString();
        QTest::newRow("no model") << QStringList{"models", "select"} << 2 << QString();
        QTest::newRow("import without file") << QStringList{"models", "import", "small"} << 2 << QString();
        QTest::newRow("import unknown model") << QStringList{"models", "import", "tiny", m_tiny} << 2 << QString();
        // A mistyped subcommand must end as a usage error and not fall back to the plain list.
        QTest::newRow("typo") << QStringList{"models", "lst"} << 2 << QString();
    }
    void selects()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, stored);
        const OrvantaRun r = runOrvanta(args);
        QCOMPARE(r.code, code);
        QVERIFY(r.out.isEmpty());
        // init() cleared the settings, so a refused command has to leave the key without a value.
        QCOMPARE(Settings::stringValue(SettingsKey::whisperModel), stored);
        // A model can be chosen before it is there. The command succeeds and mentions on stderr
        // that the model still has to be installed.
        if (code == 0)
            QVERIFY2(r.err.contains("not installed yet"), r.err.constData());
    }

    // Without a model, transcribe says what to do and leaves no note behind.
    void transcribeNeedsAnInstalledModel()
    {
        const OrvantaRun r = runOrvanta({"transcribe", m_wav});
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains("is not installed"), r.err.constData());
        QVERIFY(r.err.contains("orvanta models import large-v3-turbo FILE"));
        QVERIFY(r.err.contains("--download"));
        QVERIFY(r.out.isEmpty());
        auto store = std::move(NoteStore::open()).value();
        QCOMPARE(store->fetch({std::nullopt, true, std::nullopt})->size(), 0);
        QVERIFY(!QFile::exists(WhisperModel::modelsDirectory()));
    }

    // --download fetches the publisher's files (here replayed on loopback), converts them, then
    // transcribes, with the progress on stderr.
    void transcribeDownloadsWhenAsked()
    {
        LoopbackHttpServer server;
        QVERIFY(HubFiles::serve(server, m_small.source()));
        Settings::setValue(SettingsKey::modelRepositoryURL, server.base().toString());
        Settings::setValue(SettingsKey::whisperModel, m_small.rawValue());
        Settings::setValue(SettingsKey::formattingEnabled, false);

        const OrvantaRun r = runOrvanta({"transcribe", m_wav, "--download"});
        // A tone: the model may hear nothing, and then no note is made.
        QVERIFY2(r.code == 0 || r.err.contains("No speech detected"), r.err.constData());
        QVERIFY2(r.err.contains("downloading the speech model"), r.err.constData());
        QVERIFY(r.err.contains("967.9 MB of 967.9 MB"));
        QVERIFY(r.err.contains("converting the speech model"));
        QVERIFY(QFile::exists(installedPath(m_small)));
        QCOMPARE(m_small.installedFolder(), QFileInfo(installedPath(m_small)).path());

        // Installed now: no second download.
        const int requests = server.requests.size();
        const OrvantaRun again = runOrvanta({"transcribe", m_wav});
        QVERIFY(!again.err.contains("downloading"));
        QCOMPARE(server.requests.size(), requests);
    }

    // Killed in the middle of the weights, the command starts again where it was.
    void downloadKilledMidwayFinishesNextTime()
    {
        LoopbackHttpServer server;
        QVERIFY(HubFiles::serve(server, m_small.source(), {.chunk = 65536}));
        Settings::setValue(SettingsKey::modelRepositoryURL, server.base().toString());
        const QString partial =
            QDir(WhisperModel::modelsDirectory()).filePath(m_small.rawValue() + ".download/model.safetensors.partial");
        QProcess first;
        first.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        first.start(QStringLiteral(ORVANTA_EXE), {"models", "download", "small"});
        QVERIFY(first.waitForStarted());
        QDeadlineTimer deadline(60000);
        while (QFileInfo(partial).size() < 5000000 && !deadline.hasExpired())
            QTest::qWait(20);
        QVERIFY(QFileInfo(partial).size() >= 5000000);
        first.kill();
        QVERIFY(first.waitForFinished());
        const qint64 kept = QFileInfo(partial).size();
        QVERIFY(!QFile::exists(installedPath(m_small)));

        QVERIFY(HubFiles::serve(server, m_small.source())); // full speed now
        server.requests.clear();
        const OrvantaRun r = runOrvanta({"models", "download", "small"});
        QVERIFY2(r.code == 0, r.err.constData());
        QCOMPARE(r.out, installedPath(m_small).toUtf8() + '\n');
        QCOMPARE(server.requests.size(), 1); // the small files were whole already
        const QByteArray range = server.requests.first().range;
        QVERIFY2(range.startsWith("bytes=") && range.mid(6, range.size() - 7).toLongLong() >= kept - 65536 * 4,
                 range.constData());
        QVERIFY(!QFileInfo::exists(QFileInfo(partial).path()));
        QCOMPARE(m_small.installedFolder(), QFileInfo(installedPath(m_small)).path());
    }

    // A folder in the hub's layout is converted on the way in.
    void importsAHubFolder()
    {
        const OrvantaRun r = runOrvanta({"models", "import", "small", HubFiles::cacheFolder(m_small.source())});
        QVERIFY2(r.code == 0, r.err.constData());
        QCOMPARE(r.out, installedPath(m_small).toUtf8() + '\n');
        QVERIFY(QFileInfo(installedPath(m_small)).size() > 100000000);
    }

    void helpEndsWithOneLineBreak()
    {
        const OrvantaRun r = runOrvanta({"--help"});
        QCOMPARE(r.code, 0);
        // Together with the next check this pins the end of the help text: a full stop and exactly
        // one line break.
        QVERIFY(r.out.endsWith(".\n"));
        QVERIFY(!r.out.endsWith("\n\n"));
        QVERIFY(r.out.contains("orvanta models import MODEL FILE [--select]"));
        QVERIFY(r.out.contains("--download"));
    }

    // No runtime folder (ssh, cron): no warning, a private folder of our own for the socket.
    void missingRuntimeFolderFallsBackQuietly_data()
    {
        QTest::addColumn<QString>("runtime"); // "unset", "open" (mode 0755), "wide" (our fallback at 0755)
        QTest::newRow("unset") << "unset";
        QTest::newRow("not private") << "open";
        QTest::newRow("fallback too wide") << "wide";
    }
    void missingRuntimeFolderFallsBackQuietly()
    {
        QFETCH(QString, runtime);
        QTemporaryDir tmp;
        // The name contains the user id, so users who share a temporary folder do not meet in the
        // same one.
        const QString fallback = tmp.filePath(QStringLiteral("orvanta-%1").arg(::getuid()));
        // Moves the temporary folder into tmp, which makes the fallback's place known to the test
        // and keeps the run away from the system's own.
        QStringList set{QStringLiteral("TMPDIR=") + tmp.path()};
        QStringList unset;
        if (runtime == QLatin1String("open")) {
            // With mode 0755 other users can enter this folder. The XDG specification wants a
            // runtime folder open to its owner alone, so it must not be used although it is set.
            const QString open = tmp.filePath(QStringLiteral("run"));
            QVERIFY(QDir().mkdir(open));
            QVERIFY(::chmod(QFile::encodeName(open).constData(), 0755) == 0);
            set << QStringLiteral("XDG_RUNTIME_DIR=") + open;
        } else {
            // initTestCase put the variable into this process's environment, so it has to be taken
            // out explicitly for the child.
            unset << QStringLiteral("XDG_RUNTIME_DIR");
        }
        if (runtime == QLatin1String("wide")) {
            // Here the fallback already exists with the wrong mode, as if something else had made
            // it. chmod sets the mode exactly, whereas a plain mkdir depends on the umask.
            QVERIFY(QDir().mkdir(fallback));
            QVERIFY(::chmod(QFile::encodeName(fallback).constData(), 0755) == 0);
        }
        const OrvantaRun r = runOrvanta({"notes"}, set, unset);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // The fallback has to end up private in all three rows: newly created when the variable is
        // unset or its folder is too open, and narrowed from 0755 when it was already there.
        QCOMPARE(modeOf(fallback), 0700);
    }
};

QTEST_GUILESS_MAIN(ModelCommandsTest)
#include "ModelCommandsTest.moc"
