/*
 * Checks how the chosen model and each model's install folder are stored in and read from the
 * settings. The choice is kept as a raw value, and whatever does not match one exactly reads as
 * the large model. An install folder has a key of its own per model and is reported only while the
 * model's entry still exists in it. Settings are wiped before each test, so a test starts with
 * nothing stored.
 */
#include "speech/WhisperModel.h"

#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class WhisperModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well, so one row's stored value cannot reach the next.
    void init() { Settings::open()->clear(); }

    void current_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        const QString large = QStringLiteral("openai_whisper-large-v3-v20240930_turbo_632MB");
        const QString small = QStringLiteral("openai_whisper-small_216MB");
        // An invalid QVariant stands for a missing key, and current() then writes nothing. The
        // empty row differs: a QVariant holding an empty string is valid, so it is stored.
        QTest::newRow("absent") << QVariant() << large;
        QTest::newRow("small raw value") << QVariant(small) << small;
        QTest::newRow("large raw value") << QVariant(large) << large;
        QTest::newRow("case name, not a raw value") << QVariant(QStringLiteral("small")) << large;
        QTest::newRow("empty") << QVariant(QString()) << large;
        QTest::newRow("different case") << QVariant(small.toUpper()) << large;
        QTest::newRow("trailing space") << QVariant(small + QLatin1Char(' ')) << large;
        // Two entries matter here: QVariant turns a string list with exactly one entry into a
        // plain string, which would match.
        QTest::newRow("another type") << QVariant(QStringList{small, small}) << large;
    }
    void current()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        if (stored.isValid())
            Settings::setValue(SettingsKey::whisperModel, stored);
        QCOMPARE(WhisperModel::current().rawValue(), expected);
    }

    void rawValuesRoundTrip()
    {
        // Order and strings are both pinned. Raw values are what the settings hold, so after a
        // change to one, a choice stored earlier would no longer match and would read as the large
        // model.
        const auto all = WhisperModel::allCases();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].value(), WhisperModel::Case::largeV3Turbo);
        QCOMPARE(all[1].value(), WhisperModel::Case::small);
        for (const WhisperModel &m : all) {
            QCOMPARE(WhisperModel::fromRawValue(m.rawValue()), m);
            QCOMPARE(m.id(), m.rawValue());
        }
        QVERIFY(!WhisperModel::fromRawValue(QStringLiteral("small")));
        QVERIFY(!WhisperModel::fromRawValue(QString()));
        QCOMPARE(all[0].fileName(), QStringLiteral("ggml-large-v3-turbo-q5_0.bin"));
        QCOMPARE(all[1].fileName(), QStringLiteral("ggml-small-q5_1.bin"));
        QCOMPARE(all[0].label(), QStringLiteral("Large v3 Turbo (recommended, 630 MB)"));
        QCOMPARE(all[1].label(), QStringLiteral("Small (lighter, 220 MB)"));
    }

    void modelsDirectoryFollowsXdgDataHome()
    {
        const QString expected = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Orvanta/Models");
        QCOMPARE(WhisperModel::modelsDirectory(), expected);
        // Removed first, so that the check below sees only what the call itself creates.
        QDir(expected).removeRecursively();
        (void)WhisperModel::modelsDirectory();
        QVERIFY(!QFileInfo::exists(expected)); // reading it creates nothing
    }

    void installedFolder_data()
    {
        QTest::addColumn<QString>("entry"); // "file", "dir" or "none"
        QTest::addColumn<bool>("installed");
        QTest::newRow("model file present") << "file" << true;
        // Existence is what counts; the kind of entry does not matter.
        QTest::newRow("a directory of that name") << "dir" << true;
        QTest::newRow("folder without the file") << "none" << false;
    }
    void installedFolder()
    {
        QFETCH(QString, entry);
        QFETCH(bool, installed);
        QTemporaryDir dir;
        const WhisperModel small(WhisperModel::Case::small);
        const QString path = dir.filePath(small.fileName());
        if (entry == QLatin1String("file")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (entry == QLatin1String("dir")) {
            QVERIFY(QDir().mkpath(path));
        }
        // The setter works on a const object because the folder goes to the settings, not into the
        // object.
        small.setInstalledFolder(dir.path());
        QCOMPARE(small.installedFolder().has_value(), installed);
        if (installed)
            QCOMPARE(*small.installedFolder(), dir.path());
    }

    void deletedEntryMeansNotInstalledButKeyStays()
    {
        QTemporaryDir dir;
        const WhisperModel small(WhisperModel::Case::small);
        QFile f(dir.filePath(small.fileName()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        small.setInstalledFolder(dir.path());
        QVERIFY(small.installedFolder());
        // The same object changes its answer once the file is gone, so installedFolder() has to
        // look at the disk again on a later call.
        QVERIFY(f.remove());
        QVERIFY(!small.installedFolder());
        QVERIFY(Settings::contains(SettingsKey::whisperModelFolderPrefix + small.rawValue()));
    }

    void vanishedFolderIsNotInstalled()
    {
        const WhisperModel large(WhisperModel::Case::largeV3Turbo);
        large.setInstalledFolder(QStringLiteral("/nonexistent/orvanta/models"));
        QVERIFY(!large.installedFolder());
        // An empty stored path must read as no folder too.
        Settings::setValue(SettingsKey::whisperModelFolderPrefix + large.rawValue(), QString());
        QVERIFY(!large.installedFolder());
    }

    void foldersAreIndependent()
    {
        const WhisperModel large(WhisperModel::Case::largeV3Turbo);
        const WhisperModel small(WhisperModel::Case::small);
        small.setInstalledFolder(QStringLiteral("/a"));
        large.setInstalledFolder(QStringLiteral("/b"));
        // Read through Settings because these made-up folders hold no model file, so
        // installedFolder() would report nothing.
        QCOMPARE(Settings::value(SettingsKey::whisperModelFolderPrefix + small.rawValue()).toString(),
                 QStringLiteral("/a"));
        small.setInstalledFolder(QStringLiteral("/c"));
        QCOMPARE(Settings::value(SettingsKey::whisperModelFolderPrefix + large.rawValue()).toString(),
                 QStringLiteral("/b"));
    }
};

QTEST_GUILESS_MAIN(WhisperModelTest)
#include "WhisperModelTest.moc"
