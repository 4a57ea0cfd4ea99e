#include "core/AppLanguage.h"

#include "SettingsFixture.h"
#include "core/DictationLanguages.h"
#include "core/Settings.h"

#include <QSignalSpy>
#include <QTest>

// The interface language: its stored override, apply() and the native names.
class AppLanguageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        SettingsFixture::reset();
        // With no spoken languages stored, this environment makes the defaults fr,en, which the
        // fresh install and setting object tests count on.
        SettingsFixture::setLocaleEnvironment("fr:en", "fr_FR.UTF-8");
    }

    void rawValues()
    {
        QStringList raw;
        for (const AppLanguage language : AppLanguage::allCases)
            raw.append(language.rawValue());
        // The system case is the empty string, so an empty code means "follow the system" wherever
        // raw values are passed. The order matters too: settingObject() expects French at index 2.
        QCOMPARE(raw, QStringList({u""_qs, u"en"_qs, u"fr"_qs, u"es"_qs, u"de"_qs}));
        QCOMPARE(AppLanguage::fromRawValue(u"de"_qs), std::optional<AppLanguage>(AppLanguage::german));
        QCOMPARE(AppLanguage::fromRawValue(u"ru"_qs), std::nullopt);
    }

    void nativeName_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<std::optional<QString>>("expected");
        // Following the system has no native name at all: the result is nullopt, not an empty
        // string.
        QTest::newRow("system") << int(AppLanguage::system) << std::optional<QString>();
        QTest::newRow("english") << int(AppLanguage::english) << std::optional<QString>(u"English"_qs);
        QTest::newRow("french") << int(AppLanguage::french) << std::optional<QString>(u"Français"_qs);
        QTest::newRow("spanish") << int(AppLanguage::spanish) << std::optional<QString>(u"Español"_qs);
        QTest::newRow("german") << int(AppLanguage::german) << std::optional<QString>(u"Deutsch"_qs);
    }
    void nativeName()
    {
        QFETCH(int, language);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(AppLanguage(AppLanguage::Value(language)).nativeName(), expected);
    }

    // Hand-edited files: an INI file keeps a one-element array as a plain string.
    void current_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("expected");
        // The file exists here with only its [General] header; it is the key that is absent.
        QTest::newRow("absent") << QByteArray() << int(AppLanguage::system);
        QTest::newRow("one code") << QByteArray("interfaceLanguages=de") << int(AppLanguage::german);
        QTest::newRow("region") << QByteArray("interfaceLanguages=fr-CA") << int(AppLanguage::french);
        // QSettings reads an unquoted comma as a list. Its first entry, es-MX, loses its region
        // and gives Spanish; fr is not considered.
        QTest::newRow("list, first wins") << QByteArray("interfaceLanguages=es-MX, fr") << int(AppLanguage::spanish);
        // Only the first entry counts: ru has no translation, and the search does not move on to
        // de but falls back to the system.
        QTest::newRow("unshipped") << QByteArray("interfaceLanguages=ru, de") << int(AppLanguage::system);
        QTest::newRow("capitals") << QByteArray("interfaceLanguages=FR") << int(AppLanguage::system);
        QTest::newRow("one letter") << QByteArray("interfaceLanguages=f") << int(AppLanguage::system);
        QTest::newRow("empty string") << QByteArray("interfaceLanguages=") << int(AppLanguage::system);
        QTest::newRow("empty array") << QByteArray("interfaceLanguages=@Invalid()") << int(AppLanguage::system);
        QTest::newRow("typed int") << QByteArray("interfaceLanguages=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)")
                                   << int(AppLanguage::system);
        // QSettings restores this as a QByteArray, and a value of that type is not taken for text
        // even though its bytes spell a valid code.
        QTest::newRow("bytes") << QByteArray("interfaceLanguages=@ByteArray(fr)") << int(AppLanguage::system);
        QTest::newRow("invalid utf-8") << QByteArray("interfaceLanguages=fr\xff") << int(AppLanguage::system);
    }
    void current()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, expected);
        SettingsFixture::writeRaw(file);
        QCOMPARE(int(AppLanguage::current()), expected);
    }

    void applyGermanTwice()
    {
        Settings::setSpokenLanguages({u"fr"_qs, u"en"_qs});
        QVERIFY(AppLanguage::apply(AppLanguage::german));
        QCOMPARE(Settings::value(SettingsKey::interfaceLanguages).toStringList(), QStringList{u"de"_qs});
        QCOMPARE(Settings::stringValue(SettingsKey::spokenLanguages), u"fr,en,de"_qs);
        QCOMPARE(AppLanguage::current(), AppLanguage::german);

        QVERIFY(!AppLanguage::apply(AppLanguage::german));
        QCOMPARE(Settings::stringValue(SettingsKey::spokenLanguages), u"fr,en,de"_qs);
    }

    // With nothing stored the defaults are what is spoken: de joins them and the list gets stored.
    void applyOnFreshInstall_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("added");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("german") << int(AppLanguage::german) << true << std::optional<QString>(u"fr,en,de"_qs);
        // English is already in the default fr,en, so nothing is added and the spoken key stays
        // absent, leaving later reads to follow the environment.
        QTest::newRow("english, already spoken") << int(AppLanguage::english) << false << std::optional<QString>();
    }
    void applyOnFreshInstall()
    {
        QFETCH(int, language);
        QFETCH(bool, added);
        QFETCH(std::optional<QString>, stored);
        QCOMPARE(AppLanguage::apply(AppLanguage::Value(language)), added);
        std::optional<QString> actual;
        // Checking for the key first keeps "never stored" apart from "stored as an empty string",
        // which stringValue alone might not show.
        if (Settings::contains(SettingsKey::spokenLanguages))
            actual = Settings::stringValue(SettingsKey::spokenLanguages);
        QCOMPARE(actual, stored);
    }

    void applySystem()
    {
        Settings::setSpokenLanguages({u"fr"_qs, u"en"_qs, u"de"_qs});
        QVERIFY(AppLanguage::apply(AppLanguage::spanish));
        QVERIFY(!AppLanguage::apply(AppLanguage::system));
        QVERIFY(!Settings::contains(SettingsKey::interfaceLanguages));
        QCOMPARE(AppLanguage::current(), AppLanguage::system);
        QCOMPARE(Settings::stringValue(SettingsKey::spokenLanguages), u"fr,en,de,es"_qs);
    }

    void localizationToLoad_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("system french") << QByteArray("fr:en") << QByteArray("fr_FR.UTF-8") << QByteArray() << u"fr"_qs;
        // Russian has no translation, so English is loaded as the fallback.
        QTest::newRow("system russian") << QByteArray() << QByteArray("ru_RU.UTF-8") << QByteArray() << u"en"_qs;
        // The stored choice wins over an environment that asks for French.
        QTest::newRow("chosen german") << QByteArray("fr:en") << QByteArray("fr_FR.UTF-8")
                                       << QByteArray("interfaceLanguages=de") << u"de"_qs;
    }
    void localizationToLoad()
    {
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        SettingsFixture::setLocaleEnvironment(language, lang);
        SettingsFixture::writeRaw(file);
        QCOMPARE(AppLanguage::localizationToLoad(), expected);
    }

    void settingObject()
    {
        AppLanguageSetting setting;
        QCOMPARE(setting.options().size(), 5);
        QCOMPARE(setting.options().at(2).toMap().value(u"nativeName"_qs).toString(), u"Français"_qs);
        QCOMPARE(setting.current(), QString());

        QSignalSpy changed(&setting, &AppLanguageSetting::currentChanged);
        QVERIFY(setting.apply(u"de"_qs));
        QCOMPARE(setting.current(), u"de"_qs);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!setting.apply(u"de"_qs));
        QCOMPARE(changed.count(), 1);
        // An unknown code is refused without touching the current choice. It also emits nothing:
        // the count is 1 before this call and reaches 2 only through the empty code below.
        QVERIFY(!setting.apply(u"xx"_qs));
        QCOMPARE(setting.current(), u"de"_qs);
        // False here does not mean failure: the choice is cleared and signalled, but no spoken
        // language was added.
        QVERIFY(!setting.apply(QString()));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(setting.current(), QString());
    }
};

QTEST_GUILESS_MAIN(AppLanguageTest)
#include "AppLanguageTest.moc"
