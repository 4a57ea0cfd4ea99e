#include "core/Settings.h"

#include "SettingsFixture.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <functional>

using Reader = std::function<QVariant()>;
Q_DECLARE_METATYPE(Reader)

// Typed readers over a hand-edited INI file: wrong types and bad bytes give the defaults.
class SettingsTest : public QObject
{
    Q_OBJECT

    static void writePreviousFile()
    {
        QFile previous(qEnvironmentVariable("ORVANTA_SOURCE_DIR") + u"/tests/core/data/previous-settings.conf"_qs);
        QVERIFY(previous.open(QIODevice::ReadOnly));
        const QByteArray contents = previous.readAll();
        // writeRaw adds the [General] header itself.
        SettingsFixture::writeRaw(contents.mid(contents.indexOf('\n') + 1));
    }
    // The file's lines, sorted: QSettings orders keys its own way within a group.
    static QByteArray fileLines()
    {
        QFile file(SettingsFixture::settingsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = file.readAll().split('\n');
        lines.removeAll(QByteArray());
        std::sort(lines.begin(), lines.end());
        return lines.join('\n');
    }
    static QByteArray withoutReadOnlyKeys(const QByteArray &lines)
    {
        QList<QByteArray> kept;
        for (const QByteArray &line : lines.split('\n')) {
            if (!line.startsWith("transcriptionLanguage=") && !line.startsWith("speechDevice=") &&
                !line.startsWith("usedNotesRetentionDays=") && !line.startsWith("modelRepositoryURL=") &&
                !line.startsWith("updateFeedURL="))
                kept.append(line);
        }
        return kept.join('\n');
    }

private Q_SLOTS:
    // Qt Test calls init() before each test function and again before each data row.
    void init() { SettingsFixture::reset(); }

    void fileIsUnderXdgConfigHome()
    {
        // The expected path comes from the environment, so XDG_CONFIG_HOME must be set. Unset, the
        // expectation would become /Orvanta/Orvanta.conf, at the root of the disk.
        QCOMPARE(SettingsFixture::settingsPath(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Orvanta/Orvanta.conf"));
        Settings::setValue(SettingsKey::onboardingCompleted, true);
        // Opened directly, because a reader in this process could answer from memory. This shows
        // that the value has reached the disk by the time setValue() returns.
        QFile file(SettingsFixture::settingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("onboardingCompleted=true"));
    }

    // A file the previous version wrote, with every key set away from its default: each reader
    // answers what that version read, and writing the same values back gives the same lines.
    void previousFileReadsTheSame_data()
    {
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QVariant>("expected");
        const auto row = [](const char *name, Reader read, QVariant expected) {
            QTest::newRow(name) << read << expected;
        };
        row(
            "onboardingCompleted", [] { return QVariant(Settings::onboardingCompleted()); }, true);
        row(
            "settingsTab", [] { return QVariant(Settings::settingsTab()); }, u"dictation"_qs);
        row(
            "spokenLanguages", [] { return QVariant(Settings::spokenLanguages()); }, QStringList{"fr", "en", "de"});
        row(
            "legacy language", [] { return QVariant(*Settings::legacyTranscriptionLanguage()); }, u"it"_qs);
        row(
            "dictationLanguageLock", [] { return QVariant(Settings::dictationLanguageLock()); }, u"de"_qs);
        row(
            "microphoneUID", [] { return QVariant(Settings::microphoneUID()); },
            u"alsa_input.usb-Mic-00.mono-fallback"_qs);
        row(
            "whisperModel", [] { return QVariant(Settings::whisperModel()); }, u"openai_whisper-small_216MB"_qs);
        row(
            "whisperModelFolder",
            [] { return QVariant(Settings::whisperModelFolder(u"openai_whisper-small_216MB"_qs)); },
            u"/home/user/.local/share/Orvanta/Models"_qs);
        row(
            "speechDevice", [] { return QVariant(Settings::speechDevice()); }, u"cpu"_qs);
        row(
            "formattingEnabled", [] { return QVariant(Settings::formattingEnabled()); }, false);
        row(
            "pasteAfterCopying", [] { return QVariant(Settings::pasteAfterCopying()); }, true);
        row(
            "usedNotesRetentionDays", [] { return QVariant(Settings::usedNotesRetentionDays()); }, 30);
        row(
            "interfaceLanguages", [] { return QVariant(Settings::interfaceLanguages()); }, QStringList{"fr"});
        row(
            "formattingEndpoint", [] { return QVariant(Settings::formattingEndpoint()); },
            u"http://127.0.0.1:8080/v1"_qs);
        row(
            "formattingModel", [] { return QVariant(Settings::formattingModel()); }, u"qwen2.5:3b"_qs);
        row(
            "formattingServer", [] { return QVariant(Settings::formattingServer()); }, u"other"_qs);
        row(
            "formattingModelFile", [] { return QVariant(Settings::formattingModelFile()); },
            u"/home/user/.local/share/Orvanta/Formatting/user-model.gguf"_qs);
        row(
            "modelRepositoryURL", [] { return QVariant(Settings::modelRepositoryURL()); },
            u"http://127.0.0.1:9/hub"_qs);
        row(
            "updateFeedURL", [] { return QVariant(Settings::updateFeedURL()); },
            u"https://updates.example.org/feed.xml"_qs);
        row(
            "automaticChecks", [] { return QVariant(Settings::updatesAutomaticChecks()); }, false);
        row(
            "automaticDownloads", [] { return QVariant(Settings::updatesAutomaticDownloads()); }, true);
        row(
            "lastCheck", [] { return QVariant(Settings::updatesLastCheck()); },
            QDateTime(QDate(2026, 12, 30), QTime(10, 0), Qt::UTC));
        row(
            "skippedVersion", [] { return QVariant(Settings::updatesSkippedVersion()); }, u"1.4.0"_qs);
        row(
            "dictation shortcut", [] { return QVariant(Settings::shortcut(Settings::shortcutDictation)); },
            u"Ctrl+Shift+D"_qs);
        row(
            "removed shortcut", [] { return QVariant(Settings::shortcut(Settings::shortcutOpenPanel)); }, QString());
    }
    void previousFileReadsTheSame()
    {
        QFETCH(Reader, read);
        QFETCH(QVariant, expected);
        writePreviousFile();
        QCOMPARE(read(), expected);
    }

    void writersKeepTheFormat()
    {
        writePreviousFile();
        const QStringList spoken = Settings::spokenLanguages();
        const QString lock = Settings::dictationLanguageLock();
        const QString microphone = Settings::microphoneUID();
        const QString model = Settings::whisperModel();
        const QString folder = Settings::whisperModelFolder(model);
        const QStringList interface = Settings::interfaceLanguages();
        const QString endpoint = Settings::formattingEndpoint();
        const QString formattingModel = Settings::formattingModel();
        const QString modelFile = Settings::formattingModelFile();
        const QDateTime lastCheck = Settings::updatesLastCheck();
        const QString dictation = Settings::shortcut(Settings::shortcutDictation);
        const QByteArray before = fileLines();

        SettingsFixture::reset();
        QVERIFY(Settings::setOnboardingCompleted(true));
        QVERIFY(Settings::setSettingsTab(u"dictation"_qs));
        QVERIFY(Settings::setSpokenLanguages(spoken));
        QVERIFY(Settings::setDictationLanguageLock(lock));
        QVERIFY(Settings::setMicrophoneUID(microphone));
        QVERIFY(Settings::setWhisperModel(model));
        QVERIFY(Settings::setWhisperModelFolder(model, folder));
        QVERIFY(Settings::setFormattingEnabled(false));
        QVERIFY(Settings::setPasteAfterCopying(true));
        QVERIFY(Settings::setInterfaceLanguages(interface));
        QVERIFY(Settings::setFormattingEndpoint(endpoint));
        QVERIFY(Settings::setFormattingModel(formattingModel));
        QVERIFY(Settings::setFormattingServer(Settings::otherFormattingServer));
        QVERIFY(Settings::setFormattingModelFile(modelFile));
        QVERIFY(Settings::setUpdatesAutomaticChecks(false));
        QVERIFY(Settings::setUpdatesAutomaticDownloads(true));
        QVERIFY(Settings::setUpdatesLastCheck(lastCheck));
        QVERIFY(Settings::setUpdatesSkippedVersion(u"1.4.0"_qs));
        QVERIFY(Settings::setShortcut(Settings::shortcutDictation, dictation));
        QVERIFY(Settings::setShortcut(Settings::shortcutOpenPanel, QString()));
        // Keys without a writer (the legacy language; values only a person or the environment sets).
        QCOMPARE(fileLines(), withoutReadOnlyKeys(before));
    }

    void formattingEnabled_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("expected");
        // The default is true, so only the "false" row proves that a stored value is read; the
        // other odd values must fall back to true.
        QTest::newRow("absent") << QByteArray() << true;
        QTest::newRow("false") << QByteArray("formattingEnabled=false") << false;
        QTest::newRow("true") << QByteArray("formattingEnabled=true") << true;
        // QVariant::toBool() would turn "0", and "False" in the next row, into false. Expecting
        // true shows that just the exact lower-case words count.
        QTest::newRow("number is not a bool") << QByteArray("formattingEnabled=0") << true;
        QTest::newRow("capitalised") << QByteArray("formattingEnabled=False") << true;
        // QSettings splits unquoted text at commas, so the reader meets a list of two items here,
        // not a string.
        QTest::newRow("list") << QByteArray("formattingEnabled=false, false") << true;
        QTest::newRow("typed int") << QByteArray("formattingEnabled=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0)") << true;
        // The byte 0xFF never occurs in valid UTF-8.
        QTest::newRow("invalid utf-8") << QByteArray("formattingEnabled=f\xff") << true;
    }
    void formattingEnabled()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, expected);
        SettingsFixture::writeRaw(file);
        QCOMPARE(Settings::formattingEnabled(), expected);
    }

    void onboardingCompleted_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("expected");
        QTest::newRow("absent") << QByteArray() << false;
        QTest::newRow("true") << QByteArray("onboardingCompleted=true") << true;
        // QVariant::toBool() would take "yes" for true, as it does most non-empty text.
        QTest::newRow("yes is not a bool") << QByteArray("onboardingCompleted=yes") << false;
    }
    void onboardingCompleted()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, expected);
        SettingsFixture::writeRaw(file);
        QCOMPARE(Settings::onboardingCompleted(), expected);
    }

    void retentionDays_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << QByteArray() << 7;
        QTest::newRow("one") << QByteArray("usedNotesRetentionDays=1") << 1;
        QTest::newRow("thirty") << QByteArray("usedNotesRetentionDays=30") << 30;
        // Zero and negative numbers parse well but are no retention period: the smallest count
        // accepted is 1.
        QTest::newRow("zero") << QByteArray("usedNotesRetentionDays=0") << 7;
        QTest::newRow("negative") << QByteArray("usedNotesRetentionDays=-3") << 7;
        // An int stored with its type is accepted here, while the bool and string readers refuse
        // one.
        QTest::newRow("typed int") << QByteArray("usedNotesRetentionDays=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)") << 5;
        QTest::newRow("text") << QByteArray("usedNotesRetentionDays=week") << 7;
        QTest::newRow("fraction") << QByteArray("usedNotesRetentionDays=3.5") << 7;
        // The largest int is 2147483647, so this must neither wrap round nor be clamped.
        QTest::newRow("beyond int") << QByteArray("usedNotesRetentionDays=99999999999") << 7;
        QTest::newRow("bool") << QByteArray("usedNotesRetentionDays=true") << 7;
        QTest::newRow("list") << QByteArray("usedNotesRetentionDays=3, 4") << 7;
    }
    void retentionDays()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, expected);
        SettingsFixture::writeRaw(file);
        QCOMPARE(Settings::usedNotesRetentionDays(), expected);
    }

    // Within one process QSettings hands back the written QVariant, not the file's text.
    void retentionDaysWrittenAsBoolIsNotADayCount()
    {
        // QVariant::toInt() would make 1 of this bool, and notes would be kept one day instead of
        // 7.
        Settings::setValue(SettingsKey::usedNotesRetentionDays, true);
        QCOMPARE(Settings::usedNotesRetentionDays(), 7);
        Settings::setValue(SettingsKey::formattingEnabled, false);
        QCOMPARE(Settings::formattingEnabled(), false);
    }

    void stringValue_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << QByteArray() << QStringLiteral("general");
        QTest::newRow("stored") << QByteArray("settingsTab=dictation") << QStringLiteral("dictation");
        // QSettings reads this as a list of "a" and "b"; the reader has to join them with the
        // comma again.
        QTest::newRow("unquoted commas") << QByteArray("settingsTab=a,b") << QStringLiteral("a,b");
        // 0xC3 opens a two-byte sequence, and "(" cannot continue it.
        QTest::newRow("invalid utf-8") << QByteArray("settingsTab=dict\xc3(tion") << QStringLiteral("general");
        QTest::newRow("bytes") << QByteArray("settingsTab=@ByteArray(dictation)") << QStringLiteral("general");
        QTest::newRow("typed int") << QByteArray("settingsTab=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)")
                                   << QStringLiteral("general");
        QTest::newRow("not an INI file") << QByteArray("\xff\xfe\0\x01=[[[") << QStringLiteral("general");
    }
    void stringValue()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        SettingsFixture::writeRaw(file);
        QCOMPARE(Settings::settingsTab(), expected);
    }

    void stringRoundTrip()
    {
        Settings::setValue(SettingsKey::microphoneUID, QStringLiteral("alsa_input.usb-Mic,1"));
        QCOMPARE(Settings::microphoneUID(), QStringLiteral("alsa_input.usb-Mic,1"));
        Settings::remove(SettingsKey::microphoneUID);
        // An absent key and a stored empty text read the same, so contains() has to tell them
        // apart.
        QVERIFY(!Settings::contains(SettingsKey::microphoneUID));
        QCOMPARE(Settings::microphoneUID(), QString());
    }

    // A file a person broke is replaced by the next write, which is not reported as a failure.
    void writeOverMalformedFile()
    {
        SettingsFixture::writeRaw(QByteArray("\xff\xfe\0\x01=[[[\n[General\nx"));
        // Must come before the write, as it acts on the warnings that follow it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        Settings::setValue(SettingsKey::settingsTab, QStringLiteral("dictation"));
        QCOMPARE(Settings::settingsTab(), QStringLiteral("dictation"));
        QFile file(SettingsFixture::settingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("settingsTab=dictation"));
    }

    // A settings path that cannot be written (here a folder stands where the file goes; root ignores
    // permission bits) is logged and the program goes on with the defaults.
    void unwritableFileIsLoggedNotFatal()
    {
        const QString path = SettingsFixture::settingsPath();
        QVERIFY(QDir().mkpath(path));
        // ignoreMessage() also demands the message: the test fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Impossible d'enregistrer le réglage "
                                                                             "formattingEnabled")));
        Settings::setValue(SettingsKey::formattingEnabled, false);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Impossible d'enregistrer le réglage settingsTab")));
        Settings::remove(SettingsKey::settingsTab);
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(Settings::usedNotesRetentionDays(), 7);
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "SettingsTest.moc"
