#include "speech/WhisperModel.h"

#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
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
        QCOMPARE(all[1].fileName(), QStringLiteral("ggml-small-q8_0.bin"));
        QCOMPARE(all[0].label(), QStringLiteral("Large v3 Turbo (recommended, 574 MB)"));
        QCOMPARE(all[1].label(), QStringLiteral("Small (lighter, 264 MB)"));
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

    // An earlier version's file still counts, so that its users keep their model; the current
    // name wins when both are there.
    void earlierFileNameStillCounts_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("found"); // empty: not installed
        QTest::newRow("earlier q5_1") << QStringList{"ggml-small-q5_1.bin"} << "ggml-small-q5_1.bin";
        QTest::newRow("earlier q5_0") << QStringList{"ggml-small-q5_0.bin"} << "ggml-small-q5_0.bin";
        QTest::newRow("both earlier ones")
            << QStringList{"ggml-small-q5_1.bin", "ggml-small-q5_0.bin"} << "ggml-small-q5_0.bin";
        QTest::newRow("all three") << QStringList{"ggml-small-q5_1.bin", "ggml-small-q5_0.bin", "ggml-small-q8_0.bin"}
                                   << "ggml-small-q8_0.bin";
        QTest::newRow("another model's file") << QStringList{"ggml-base.bin"} << "";
        QTest::newRow("a download under way") << QStringList{"ggml-small-q8_0.bin.converting"} << "";
    }
    void earlierFileNameStillCounts()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, found);
        QTemporaryDir dir;
        for (const QString &name : present) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const WhisperModel small(WhisperModel::Case::small);
        small.setInstalledFolder(dir.path());
        QCOMPARE(small.installedFile().value_or(QString()), found.isEmpty() ? QString() : dir.filePath(found));
        QCOMPARE(small.installedFolder().has_value(), !found.isEmpty());
    }

    // Each entry names the publisher's repository at a pinned commit, with the weights' SHA-256.
    void sourcesArePinned()
    {
        for (const WhisperModel &m : WhisperModel::allCases()) {
            const ModelSource src = m.source();
            QVERIFY(src.repository.startsWith("openai/whisper-"));
            QCOMPARE(src.revision.size(), 40);
            QStringList names;
            for (const HubFile &f : src.files) {
                names << f.name;
                QVERIFY(f.size > 0);
                QVERIFY2(f.sha256.size() == 64 || f.gitOid.size() == 40, qPrintable(f.name));
            }
            QCOMPARE(names, (QStringList{"config.json", "vocab.json", "added_tokens.json", "model.safetensors"}));
            QCOMPARE(src.files.last().sha256.size(), 64);
            QVERIFY(m.installedSize() < src.totalSize());
        }
        QCOMPARE(WhisperModel(WhisperModel::Case::small).source().repository, QString("openai/whisper-small"));
        QCOMPARE(WhisperModel(WhisperModel::Case::largeV3Turbo).source().repository,
                 QString("openai/whisper-large-v3-turbo"));
    }

    // The hub's address: a chosen one wins, else HF_ENDPOINT, else the hub itself.
    void repositoryAddress_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("endpoint");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << "" << QByteArray() << "https://huggingface.co";
        QTest::newRow("HF_ENDPOINT") << "" << QByteArray("http://127.0.0.1:9/") << "http://127.0.0.1:9";
        QTest::newRow("setting wins") << "http://mirror.local" << QByteArray("http://127.0.0.1:9")
                                      << "http://mirror.local";
    }
    void repositoryAddress()
    {
        QFETCH(QString, setting);
        QFETCH(QByteArray, endpoint);
        QFETCH(QString, expected);
        const QByteArray previous = qgetenv("HF_ENDPOINT");
        const bool had = qEnvironmentVariableIsSet("HF_ENDPOINT");
        auto restore = qScopeGuard([&] {
            if (had)
                qputenv("HF_ENDPOINT", previous);
            else
                qunsetenv("HF_ENDPOINT");
            Settings::setValue(SettingsKey::modelRepositoryURL, QString());
        });
        if (endpoint.isEmpty())
            qunsetenv("HF_ENDPOINT");
        else
            qputenv("HF_ENDPOINT", endpoint);
        Settings::setValue(SettingsKey::modelRepositoryURL, setting);
        QCOMPARE(Settings::modelRepositoryURL(), expected);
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
