/*
 * Checks what the typed readers of Settings answer for the different contents a settings file can
 * have, and what setValue() and remove() do to that file. The data-driven tests hand a row's bytes
 * to SettingsFixture::writeRaw() and compare one reader's answer with the expected value. The
 * other tests go through setValue() and remove(), then look at the reader, the file itself or the
 * log. They share one settings file, so none of them may count on what an earlier one stored.
 */
#include "core/Settings.h"

#include "SettingsFixture.h"

#include <QRegularExpression>
#include <QTest>

// Typed readers over a hand-edited INI file: wrong types and bad bytes give the defaults.
class SettingsTest : public QObject
{
    Q_OBJECT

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
