#include "core/Settings.h"

#include "SettingsFixture.h"

#include <QMetaProperty>
#include <QRegularExpression>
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
