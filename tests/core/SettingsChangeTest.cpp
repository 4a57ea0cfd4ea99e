#include "SettingsFixture.h"
#include "core/Settings.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

// The settings the views bind to: one signal per real change, the value in the file itself, and
// a write that cannot reach the file neither signalled nor reported as done.
class SettingsChangeTest : public QObject
{
    Q_OBJECT

    static QMetaProperty property(const char *name)
    {
        const QMetaObject &mo = Settings::staticMetaObject;
        return mo.property(mo.indexOfProperty(name));
    }
    // For every row of the table, a key and a value that differs from its default.
    static QList<std::pair<QString, QVariant>> awayFromDefaults()
    {
        namespace K = SettingsKey;
        return {
            {K::onboardingCompleted, true},
            {K::settingsTab, u"dictation"_qs},
            {K::spokenLanguages, u"ja"_qs},
            {K::transcriptionLanguage, u"ja"_qs},
            {K::dictationLanguageLock, u"fr"_qs},
            {K::microphoneUID, u"alsa_input.usb-Mic-00.mono-fallback"_qs},
            {K::whisperModel, u"openai_whisper-small_216MB"_qs},
            {K::whisperModelFolderPrefix + u"openai_whisper-small_216MB"_qs, u"/tmp/models"_qs},
            {K::speechDevice, u"cpu"_qs},
            {K::formattingEnabled, false},
            {K::pasteAfterCopying, true},
            {K::usedNotesRetentionDays, 30},
            {K::interfaceLanguages, QStringList{u"de"_qs}},
            {K::formattingEndpoint, u"http://localhost:8080/v1"_qs},
            {K::formattingModel, u"qwen2.5:3b"_qs},
            {K::formattingServer, Settings::otherFormattingServer},
            {K::formattingModelFile, u"/tmp/user-model.gguf"_qs},
            {K::modelRepositoryURL, u"http://127.0.0.1:9/hub"_qs},
            {K::updateFeedURL, u"https://updates.example.org/feed.xml"_qs},
            {K::updatesAutomaticChecks, false},
            {K::updatesAutomaticDownloads, true},
            {K::updatesLastCheck, u"2026-12-30T10:00:00.000Z"_qs},
            {K::updatesSkippedVersion, u"1.4.0"_qs},
            {K::shortcutDictation, u"Ctrl+Shift+D"_qs},
        };
    }

    static QByteArray fileContents()
    {
        QFile file(SettingsFixture::settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        SettingsFixture::reset();
        Settings::instance()->reload(); // the one instance has seen earlier tests' values
    }

    void changeSignalsOnceAndReachesTheFile_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("reads");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("bool off by default on") << QByteArray("formattingEnabled") << QVariant(false) << QVariant(false)
                                                << QByteArray("formattingEnabled=false");
        QTest::newRow("bool on by default off") << QByteArray("onboardingCompleted") << QVariant(true) << QVariant(true)
                                                << QByteArray("onboardingCompleted=true");
        QTest::newRow("text") << QByteArray("dictationLanguageLock") << QVariant(u"de"_qs) << QVariant(u"de"_qs)
                              << QByteArray("dictationLanguageLock=de");
        QTest::newRow("languages kept supported and once")
            << QByteArray("spokenLanguages") << QVariant(QStringList{u"de"_qs, u"xx"_qs, u"it"_qs, u"de"_qs})
            << QVariant(QStringList{u"de"_qs, u"it"_qs}) << QByteArray("spokenLanguages=\"de,it\"");
        QTest::newRow("endpoint") << QByteArray("formattingEndpoint") << QVariant(u"http://localhost:8080/v1"_qs)
                                  << QVariant(u"http://localhost:8080/v1"_qs)
                                  << QByteArray("formattingEndpoint=http://localhost:8080/v1");
    }

    void changeSignalsOnceAndReachesTheFile()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        QFETCH(QVariant, reads);
        QFETCH(QByteArray, line);
        Settings &store = *Settings::instance();
        const QMetaProperty p = property(name.constData());
        QVERIFY(p.isValid() && p.hasNotifySignal());
        QSignalSpy changed(&store, p.notifySignal());
        QVERIFY(p.write(&store, value));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(p.read(&store), reads);
        // The same value again: stored already, nothing to say.
        QVERIFY(p.write(&store, value));
        QCOMPARE(changed.count(), 1);
        // What another process (or the next launch) reads: the file itself.
        QVERIFY2(fileContents().contains(line), fileContents().constData());
        QCOMPARE(p.read(&store), reads);
    }

    // Every key's signal, whoever writes it: once when the value changes, not for the same value
    // again, once more when removing it brings the default back.
    void everyKeySignalsOncePerChange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        for (const auto &[key, value] : awayFromDefaults())
            QTest::newRow(qPrintable(key)) << key << value;
    }
    void everyKeySignalsOncePerChange()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        SettingsFixture::setLocaleEnvironment("fr:en", "fr_FR.UTF-8");
        Settings::instance()->reload();
        const SettingDefinition *row = Settings::definition(key);
        QVERIFY(row);
        QSignalSpy changed(Settings::instance(), QMetaMethod::fromSignal(row->changed));
        const QVariant before = row->current();
        QVERIFY(Settings::setValue(key, value));
        QCOMPARE(changed.count(), 1);
        QVERIFY(row->current() != before);
        QVERIFY(Settings::setValue(key, value));
        QCOMPARE(changed.count(), 1);
        QVERIFY(Settings::remove(key));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(row->current(), before);
        QVERIFY(Settings::remove(key));
        QCOMPARE(changed.count(), 2);
    }

    // A key added to the table without a row above would go untested.
    void everyRowIsExercised()
    {
        QSet<const SettingDefinition *> exercised;
        for (const auto &[key, value] : awayFromDefaults())
            exercised.insert(Settings::definition(key));
        for (const SettingDefinition &row : Settings::table())
            QVERIFY2(exercised.contains(&row), qPrintable(row.key));
    }

    // A key outside the table is neither stored nor read.
    void unknownKeyIsRefused()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Réglage inconnu ignoré : colour$"_qs));
        QVERIFY(!Settings::setValue(u"colour"_qs, u"blue"_qs));
        QVERIFY(!fileContents().contains("colour"));
    }

    // Writing what a property reads already (a default) stores it without a signal.
    void writingTheDefaultSaysNothing()
    {
        Settings &store = *Settings::instance();
        QSignalSpy changed(&store, &Settings::formattingEnabledChanged);
        QVERIFY(store.setFormattingEnabled(true));
        QCOMPARE(changed.count(), 0);
        QVERIFY(fileContents().contains("formattingEnabled=true"));
    }

    // An empty endpoint removes the key, so that the default applies again.
    void emptyEndpointGoesBackToTheDefault()
    {
        Settings &store = *Settings::instance();
        QVERIFY(store.setFormattingEndpoint(u"http://127.0.0.1:9000/v1"_qs));
        QSignalSpy changed(&store, &Settings::formattingEndpointChanged);
        QVERIFY(store.setFormattingEndpoint(QString()));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.formattingEndpoint(), Settings::defaultFormattingEndpoint);
        QVERIFY(!fileContents().contains("formattingEndpoint"));
    }

    // A person (or another process) edits the file: reload() signals what changed, and only that.
    void reloadSignalsWhatChangedOutside()
    {
        SettingsFixture::writeRaw("formattingModel=llama\nspokenLanguages=\"fr,en\"");
        Settings &store = *Settings::instance();
        store.reload();
        QSignalSpy model(&store, &Settings::formattingModelChanged);
        QSignalSpy spoken(&store, &Settings::spokenLanguagesChanged);
        SettingsFixture::writeRaw("formattingModel=qwen\nspokenLanguages=\"fr,en\"");
        store.reload();
        QCOMPARE(model.count(), 1);
        QCOMPARE(spoken.count(), 0);
        QCOMPARE(store.formattingModel(), u"qwen"_qs);
        store.reload();
        QCOMPARE(model.count(), 1);
    }

    // A folder stands where the file goes (root ignores permission bits): every write is logged,
    // returns false, signals nothing, and the property keeps reading what the file holds.
    void unwritableFileIsNotReportedAsDone()
    {
        Settings &store = *Settings::instance();
        QVERIFY(QDir().mkpath(SettingsFixture::settingsPath()));
        QSignalSpy enabled(&store, &Settings::formattingEnabledChanged);
        QSignalSpy spoken(&store, &Settings::spokenLanguagesChanged);
        QSignalSpy endpoint(&store, &Settings::formattingEndpointChanged);
        const QStringList before = store.spokenLanguages();
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^Impossible d'enregistrer le réglage formattingEnabled"_qs));
        QVERIFY(!store.setFormattingEnabled(false));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^Impossible d'enregistrer le réglage spokenLanguages"_qs));
        QVERIFY(!store.setSpokenLanguages({u"ja"_qs}));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^Impossible d'enregistrer le réglage formattingEndpoint"_qs));
        QVERIFY(!store.setFormattingEndpoint(QString()));
        QCOMPARE(enabled.count(), 0);
        QCOMPARE(spoken.count(), 0);
        QCOMPARE(endpoint.count(), 0);
        QVERIFY(store.formattingEnabled());
        QCOMPARE(store.spokenLanguages(), before);
        QVERIFY(QFileInfo(SettingsFixture::settingsPath()).isDir());
    }
};

QTEST_GUILESS_MAIN(SettingsChangeTest)
#include "SettingsChangeTest.moc"
