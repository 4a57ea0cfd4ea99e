// The real program in a fresh home with nothing else running: a speech model, the tests' language
// model (SmolLM2-135M-Instruct converted from the hub by tools/provision-llama) chosen for the
// built-in formatter, and a dictation sent to it by `orvanta transcribe`. Its note comes back
// formatted by the program's own helper, which listens on loopback only and ends with the program,
// whether it quits or is killed.
#include "ListeningSockets.h"
#include "XWindows.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QString cachePath(const QString &relative)
{
    QString cache = qEnvironmentVariable("ORVANTA_CACHE");
    if (cache.isEmpty())
        cache = QDir::homePath() + u"/.cache/orvanta"_qs;
    return cache + u'/' + relative;
}

QString configured(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(60'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The processes whose parent is `pid`.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    const QDir tasks(u"/proc/%1/task"_qs.arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + u"/children"_qs));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &word : file.readAll().simplified().split(' '))
            if (!word.isEmpty())
                children << word.toLongLong();
    }
    return children;
}

QString executableOf(qint64 pid)
{
    return QFileInfo(u"/proc/%1/exe"_qs.arg(pid)).symLinkTarget();
}

// The local addresses of the TCP sockets `pid` listens on, matched by the sockets' inodes among
// its open files.
QStringList listeningAddressesOf(qint64 pid)
{
    QSet<QByteArray> inodes;
    const QDir fds(u"/proc/%1/fd"_qs.arg(pid));
    static const QRegularExpression socketLink(u"^socket:\\[(\\d+)\\]$"_qs);
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const auto m = socketLink.match(QFileInfo(fds.filePath(fd)).symLinkTarget().section(u'/', -1));
        if (m.hasMatch())
            inodes.insert(m.captured(1).toLatin1());
    }
    QStringList addresses;
    for (const ListeningSocket &socket : listeningSockets())
        if (inodes.contains(socket.inode))
            addresses << socket.address;
    return addresses;
}

} // namespace

class BuiltInFormatterAppTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void dictationIsFormattedAndTheHelperEndsWithTheProgram_data();
    void dictationIsFormattedAndTheHelperEndsWithTheProgram();
    void cleanup();

private:
    void freshHome();
    QProcessEnvironment environment() const;

    QString m_helper;
    QString m_languageModel;
    QString m_speechModel;
    QTemporaryDir m_audio;
    QString m_dictation;
    QProcess m_app;
};

void BuiltInFormatterAppTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("ORVANTA_BINARY"))
        QSKIP("needs the program and the X server of scripts/test");
    m_helper = configured("ORVANTA_LLAMA_SERVER", cachePath(u"llama/bin/llama-server"_qs));
    m_languageModel = configured("ORVANTA_LLAMA_MODEL", cachePath(u"llama/models/SmolLM2-135M-Instruct-Q8_0.gguf"_qs));
    m_speechModel = configured("ORVANTA_TEST_WHISPER_MODEL", cachePath(u"models/ggml-small-q5_0.bin"_qs));
    if (!QFileInfo(m_helper).isExecutable() || !QFileInfo(m_languageModel).isFile())
        QSKIP("no llama-server or test language model (run tools/provision-llama)");
    if (!QFileInfo(m_speechModel).isFile())
        QSKIP("no test speech model in ~/.cache/orvanta/models");
    // A dictation this small model keeps usable (bench/formatting), spoken by espeak-ng.
    m_dictation = m_audio.filePath(u"dictation.wav"_qs);
    QVERIFY(run(u"espeak-ng"_qs, {u"-v"_qs, u"en"_qs, u"-s"_qs, u"150"_qs, u"-w"_qs, m_dictation,
                                  u"The invoice number is four five seven two and the total is three hundred and "
                                  u"twelve euros."_qs}));
}

void BuiltInFormatterAppTest::freshHome()
{
    const QString home = qEnvironmentVariable("ORVANTA_TEST_HOME");
    QVERIFY(!home.isEmpty());
    for (const char *folder : {"config", "data", "cache"})
        QVERIFY(QDir(home + u'/' + QLatin1String(folder)).removeRecursively());
    const QString speech = qEnvironmentVariable("XDG_DATA_HOME") + u"/test-model"_qs;
    QVERIFY(QDir().mkpath(speech));
    QVERIFY(QFile::link(m_speechModel, speech + u"/ggml-small-q5_0.bin"_qs)); // the "small" model it is
    // What the guide and the settings leave: a speech model, the built-in formatter with its
    // model chosen (the file where it is, not a copy), formatting on.
    QVERIFY(Settings::setValue(SettingsKey::whisperModel, u"openai_whisper-small_216MB"_qs));
    QVERIFY(Settings::setValue(SettingsKey::whisperModelFolderPrefix + u"openai_whisper-small_216MB"_qs, speech));
    QVERIFY(Settings::setValue(SettingsKey::onboardingCompleted, true));
    QVERIFY(Settings::setValue(SettingsKey::spokenLanguages, u"en"_qs));
    QVERIFY(Settings::setValue(SettingsKey::formattingEnabled, true));
    QVERIFY(Settings::setValue(SettingsKey::formattingServer, Settings::builtInFormattingServer));
    QVERIFY(Settings::setValue(SettingsKey::formattingModelFile, m_languageModel));
}

QProcessEnvironment BuiltInFormatterAppTest::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
    env.insert(u"ORVANTA_SHORTCUTS"_qs, u"none"_qs);
    env.insert(u"ORVANTA_LLAMA_SERVER"_qs, m_helper);
    return env;
}

void BuiltInFormatterAppTest::dictationIsFormattedAndTheHelperEndsWithTheProgram_data()
{
    QTest::addColumn<bool>("killed");
    QTest::addColumn<bool>("checkFormatted"); // once is enough: any note starts the helper
    QTest::newRow("quit from the tray window") << false << true;
    QTest::newRow("killed") << true << false;
}

void BuiltInFormatterAppTest::dictationIsFormattedAndTheHelperEndsWithTheProgram()
{
    QFETCH(bool, killed);
    QFETCH(bool, checkFormatted);
    freshHome();
    if (QTest::currentTestFailed())
        return;
    // A socket left by the program killed in an earlier run is not taken for this one's.
    const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/orvanta.socket"_qs;
    QFile::remove(socket);
    m_app.setProcessEnvironment(environment());
    m_app.setProcessChannelMode(QProcess::ForwardedChannels);
    m_app.start(qEnvironmentVariable("ORVANTA_BINARY"), {});
    QVERIFY(m_app.waitForStarted());
    // Listening once its start-up is done; the requests are served from then on.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 30'000);
    // Nothing is loaded before the first note.
    QVERIFY(childrenOf(m_app.processId()).isEmpty());

    // The first note starts the helper; on a busy machine its model may load past that note's
    // formatting deadline (the note keeps its raw text) and serve the next one.
    QJsonObject note;
    const int attempts = checkFormatted ? 2 : 1;
    for (int attempt = 0; attempt < attempts && !note.value(u"formattedText"_qs).isString(); ++attempt) {
        QProcess transcribe;
        transcribe.setProcessEnvironment(environment());
        transcribe.start(qEnvironmentVariable("ORVANTA_BINARY"), {u"transcribe"_qs, u"--json"_qs, m_dictation});
        QVERIFY(transcribe.waitForFinished(240'000));
        const QByteArray err = transcribe.readAllStandardError();
        QVERIFY2(transcribe.exitCode() == 0, err.constData());
        note = QJsonDocument::fromJson(transcribe.readAllStandardOutput()).object();
        const QString raw = note.value(u"rawText"_qs).toString();
        QVERIFY2(raw.contains(u"invoice"_qs, Qt::CaseInsensitive), qPrintable(raw));
    }
    if (checkFormatted) {
        // Formatted by the model: a body of its own beside the raw text.
        QVERIFY2(note.value(u"formattedText"_qs).isString(), QJsonDocument(note).toJson().constData());
        const QString body = note.value(u"formattedText"_qs).toString();
        QVERIFY(!body.trimmed().isEmpty());
        QVERIFY2(body.contains(u"invoice"_qs, Qt::CaseInsensitive), qPrintable(body));
        QVERIFY(!note.value(u"title"_qs).toString().trimmed().isEmpty());
    }

    // The helper is the program's own child, listening on loopback only (once it has bound its port).
    QList<qint64> helpers;
    for (qint64 child : childrenOf(m_app.processId()))
        if (QFileInfo(executableOf(child)).fileName() == u"llama-server")
            helpers << child;
    QCOMPARE(helpers.size(), 1);
    const qint64 helper = helpers.first();
    QTRY_COMPARE_WITH_TIMEOUT(listeningAddressesOf(helper), QStringList{u"0100007F"_qs}, 30'000); // 127.0.0.1

    if (killed) {
        QVERIFY(::kill(pid_t(m_app.processId()), SIGKILL) == 0);
        QVERIFY(m_app.waitForFinished(10'000));
    } else {
        // A second launch shows the tray window; its power button, at the footer's right end, quits.
        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(qEnvironmentVariable("ORVANTA_BINARY"), {});
        QVERIFY(second.waitForFinished(20'000));
        QList<QRect> windows;
        QTRY_VERIFY_WITH_TIMEOUT((windows = visibleXWindows(u"Orvanta"_qs)).size() == 1, 10'000);
        // Relative to the window: a window manager's frame moves what the root coordinates say.
        QProcess search;
        search.start(u"xdotool"_qs, {u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u"^Orvanta$"_qs});
        QVERIFY(search.waitForFinished(10'000));
        const QString window = QString::fromLatin1(search.readAllStandardOutput()).trimmed();
        QVERIFY(!window.isEmpty());
        QVERIFY(
            run(u"xdotool"_qs, {u"mousemove"_qs, u"--window"_qs, window, QString::number(windows.first().width() - 28),
                                QString::number(windows.first().height() - 26), u"click"_qs, u"1"_qs}));
        QVERIFY2(m_app.waitForFinished(15'000), "still running after Quit");
        QCOMPARE(m_app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_app.exitCode(), 0);
    }
    // The helper is gone with it, not left behind holding the model's memory.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(u"/proc/%1"_qs.arg(helper)) ||
                                 QFileInfo(executableOf(helper)).fileName() != u"llama-server",
                             10'000);
}

void BuiltInFormatterAppTest::cleanup()
{
    if (m_app.state() != QProcess::NotRunning) {
        m_app.kill();
        m_app.waitForFinished(5'000);
    }
}

QTEST_GUILESS_MAIN(BuiltInFormatterAppTest)
#include "BuiltInFormatterAppTest.moc"
