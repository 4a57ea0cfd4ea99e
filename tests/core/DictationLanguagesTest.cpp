#include "core/DictationLanguages.h"

#include "SettingsFixture.h"
#include "core/Settings.h"

#include <QTest>

// Spoken languages, their defaults from the locale environment, and the language lock.
class DictationLanguagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        SettingsFixture::reset();
        // Tests that set no environment of their own rely on this one: their defaults are fr,en.
        SettingsFixture::setLocaleEnvironment("fr:en", "fr_FR.UTF-8");
    }

    void supportedOrder()
    {
        QCOMPARE(supportedDictationLanguages.join(QLatin1Char(',')),
                 QStringLiteral("en,es,fr,de,it,pt,nl,sv,da,tr,ja,ko,zh,vi"));
    }

    void parse_data()
    {
        // An empty optional as the result means "no usable list", which is what sends
        // spokenLanguages() to the defaults. The parser does not return an empty list in these
        // cases.
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QStringList>>("expected");
        using L = QStringList;
        QTest::newRow("nothing stored") << std::optional<QString>() << std::optional<L>();
        QTest::newRow("empty") << std::optional<QString>(u""_qs) << std::optional<L>();
        QTest::newRow("empty and unknown pieces")
            << std::optional<QString>(u"fr,,xx,en"_qs) << std::optional<L>(L{u"fr"_qs, u"en"_qs});
        QTest::newRow("capitals") << std::optional<QString>(u"FR"_qs) << std::optional<L>();
        // Regions are not cut off here, unlike in the locale variables, where fr_CA gives fr.
        // Stored codes must match exactly.
        QTest::newRow("region") << std::optional<QString>(u"fr-CA"_qs) << std::optional<L>();
        // The second piece is " en" with its leading space, which matches no code, so only fr is
        // left.
        QTest::newRow("spaces are not trimmed")
            << std::optional<QString>(u"fr, en"_qs) << std::optional<L>(L{u"fr"_qs});
        QTest::newRow("only commas") << std::optional<QString>(u",,,"_qs) << std::optional<L>();
        // The pieces de,fr,de,en,fr keep their first appearances only, giving de,fr,en.
        QTest::newRow("repeats dropped, first one wins")
            << std::optional<QString>(u"de,fr,de,en,fr"_qs) << std::optional<L>(L{u"de"_qs, u"fr"_qs, u"en"_qs});
        // A damaged setting: two million entries give the few distinct codes, not a list as long.
        QTest::newRow("two million entries") << std::optional<QString>(u"fr,en,xx,"_qs.repeated(500000) + u"de"_qs)
                                             << std::optional<L>(L{u"fr"_qs, u"en"_qs, u"de"_qs});
        // The reverse of the supported order, to show that the user's order is kept and not sorted
        // back.
        QTest::newRow("all, in stored order")
            << std::optional<QString>(u"vi,zh,ko,ja,tr,da,sv,nl,pt,it,de,fr,es,en"_qs)
            << std::optional<L>(L{u"vi"_qs, u"zh"_qs, u"ko"_qs, u"ja"_qs, u"tr"_qs, u"da"_qs, u"sv"_qs, u"nl"_qs,
                                  u"pt"_qs, u"it"_qs, u"de"_qs, u"fr"_qs, u"es"_qs, u"en"_qs});
    }
    void parse()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QStringList>, expected);
        QCOMPARE(parseSpokenLanguages(stored), expected);
    }

    // Columns: LANGUAGE, LANG, LC_ALL, LC_MESSAGES, the settings file, the default spoken languages.
    void defaults_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, QByteArray language, QByteArray lang, QByteArray file, const char *expected,
                      QByteArray lcAll = {}, QByteArray lcMessages = {}) {
            QTest::newRow(name) << language << lang << lcAll << lcMessages << file << QString::fromLatin1(expected);
        };
        row("french then english", "fr:en", "fr_FR.UTF-8", {}, "fr,en");
        row("only russian", {}, "ru_RU.UTF-8", {}, "en");
        row("russian list", "ru:uk", "ru_RU.UTF-8", {}, "en");
        row("no locale at all", {}, {}, {}, "en");
        row("C locale", {}, "C.UTF-8", {}, "en");
        row("LANGUAGE ignored under C", "fr:de", {}, {}, "en", "C");
        row("japanese: english interface, japanese spoken", {}, "ja_JP.UTF-8", {}, "en,ja");
        row("first shipped language leads", "pt_BR:es:en", "pt_BR.UTF-8", {}, "es,pt,en");
        row("region and modifier dropped", {}, "de_AT.UTF-8@euro", {}, "de");
        row("french canada", {}, "fr_CA.UTF-8", {}, "fr");
        row("chinese taiwan", "zh_TW:en", "zh_TW.UTF-8", {}, "en,zh");
        row("unknown entries skipped", "xx:sr@latin:it", "it_IT.UTF-8", {}, "en,it");
        row("LC_ALL beats LANG", {}, "fr_FR.UTF-8", {}, "es", "es_ES.UTF-8");
        row("LC_MESSAGES beats LANG", {}, "fr_FR.UTF-8", {}, "de", {}, "de_DE.UTF-8");
        row("legacy language appended", "fr:en", "fr_FR.UTF-8", "transcriptionLanguage=de", "fr,en,de");
        row("legacy auto adds nothing", "fr:en", "fr_FR.UTF-8", "transcriptionLanguage=auto", "fr,en");
        row("legacy already there", "fr:en", "fr_FR.UTF-8", "transcriptionLanguage=en", "fr,en");
        row("legacy unsupported", "fr:en", "fr_FR.UTF-8", "transcriptionLanguage=xx", "fr,en");
        row("legacy alone after russian", {}, "ru_RU.UTF-8", "transcriptionLanguage=de", "en,de");
        row("legacy of the wrong type", "fr:en", "fr_FR.UTF-8", "transcriptionLanguage=@ByteArray(de)", "fr,en");
    }
    void defaults()
    {
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        SettingsFixture::setLocaleEnvironment(language, lang, lcAll, lcMessages);
        SettingsFixture::writeRaw(file);
        QCOMPARE(defaultSpokenLanguages().join(QLatin1Char(',')), expected);
        QCOMPARE(Settings::spokenLanguages().join(QLatin1Char(',')), expected);
        QVERIFY2(!Settings::contains(SettingsKey::spokenLanguages), "the default is never written back");
    }

    // The system list is read at every call: a changed environment shows at the next read.
    void defaultsFollowTheEnvironment()
    {
        QCOMPARE(Settings::spokenLanguages(), QStringList({u"fr"_qs, u"en"_qs}));
        SettingsFixture::setLocaleEnvironment("de", "de_DE.UTF-8");
        QCOMPARE(Settings::spokenLanguages(), QStringList({u"de"_qs}));
    }

    // Hand-edited files; the environment is French then English, so the defaults are fr,en.
    void stored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << QByteArray() << u"fr,en"_qs;
        QTest::newRow("written by the program") << QByteArray("spokenLanguages=\"de,it\"") << u"de,it"_qs;
        QTest::newRow("unquoted list") << QByteArray("spokenLanguages=de,it") << u"de,it"_qs;
        QTest::newRow("empty and unknown pieces") << QByteArray("spokenLanguages=\"es,,xx,it\"") << u"es,it"_qs;
        QTest::newRow("capitals") << QByteArray("spokenLanguages=DE") << u"fr,en"_qs;
        QTest::newRow("empty") << QByteArray("spokenLanguages=") << u"fr,en"_qs;
        QTest::newRow("invalid utf-8") << QByteArray("spokenLanguages=\"de,\xff,it\"") << u"fr,en"_qs;
        QTest::newRow("typed int") << QByteArray("spokenLanguages=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)") << u"fr,en"_qs;
        QTest::newRow("bytes") << QByteArray("spokenLanguages=@ByteArray(de)") << u"fr,en"_qs;
    }
    void stored()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        SettingsFixture::writeRaw(file);
        QCOMPARE(Settings::spokenLanguages().join(QLatin1Char(',')), expected);
    }

    void lock_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("absent") << QByteArray("spokenLanguages=\"fr,en\"") << std::optional<QString>();
        QTest::newRow("empty") << QByteArray("spokenLanguages=\"fr,en\"\ndictationLanguageLock=")
                               << std::optional<QString>();
        QTest::newRow("spoken") << QByteArray("spokenLanguages=\"fr,en\"\ndictationLanguageLock=en")
                                << std::optional<QString>(u"en"_qs);
        QTest::newRow("not spoken") << QByteArray("spokenLanguages=\"fr,en\"\ndictationLanguageLock=es")
                                    << std::optional<QString>();
        QTest::newRow("capitals") << QByteArray("spokenLanguages=\"fr,en\"\ndictationLanguageLock=EN")
                                  << std::optional<QString>();
        // No spoken list is stored, so the lock is checked against the environment's fr,en and
        // holds.
        QTest::newRow("among the defaults")
            << QByteArray("dictationLanguageLock=fr") << std::optional<QString>(u"fr"_qs);
        QTest::newRow("invalid utf-8") << QByteArray("spokenLanguages=\"fr,en\"\ndictationLanguageLock=f\xff")
                                       << std::optional<QString>();
        QTest::newRow("wrong type") << QByteArray("spokenLanguages=\"fr,en\"\ndictationLanguageLock=@ByteArray(fr)")
                                    << std::optional<QString>();
    }
    void lock()
    {
        QFETCH(QByteArray, file);
        QFETCH(std::optional<QString>, expected);
        SettingsFixture::writeRaw(file);
        QCOMPARE(dictationLanguageLock(), expected);
    }

    // An ignored lock stays stored and comes back when its language is spoken again.
    // The rule the menu, the settings window and every dictation follow.
    void effectiveLanguage_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> detect;
        QTest::newRow("lock among spoken") << "fr" << QStringList{"fr", "en"} << std::optional<QString>(u"fr"_qs);
        QTest::newRow("lock not spoken is ignored") << "de" << QStringList{"fr", "en"} << detect;
        QTest::newRow("single language always wins") << "" << QStringList{"es"} << std::optional<QString>(u"es"_qs);
        QTest::newRow("single language over a stale lock")
            << "de" << QStringList{"es"} << std::optional<QString>(u"es"_qs);
        QTest::newRow("no lock") << "" << QStringList{"fr", "en"} << detect;
        QTest::newRow("nothing spoken") << "fr" << QStringList{} << detect;
    }
    void effectiveLanguage()
    {
        QFETCH(QString, lock);
        QFETCH(QStringList, spoken);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(effectiveDictationLanguage(lock, spoken), expected);
    }

    void lockComesBack()
    {
        Settings::setSpokenLanguages({u"fr"_qs, u"en"_qs});
        Settings::setValue(SettingsKey::dictationLanguageLock, u"es"_qs);
        QCOMPARE(dictationLanguageLock(), std::nullopt);
        Settings::setSpokenLanguages({u"fr"_qs, u"en"_qs, u"es"_qs});
        QCOMPARE(dictationLanguageLock(), std::optional<QString>(u"es"_qs));
        Settings::setSpokenLanguages({u"fr"_qs});
        QCOMPARE(dictationLanguageLock(), std::nullopt);
        QCOMPARE(Settings::stringValue(SettingsKey::dictationLanguageLock), u"es"_qs);
    }

    void store_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("stored");
        QTest::newRow("in order") << QStringList{u"de"_qs, u"fr"_qs} << u"de,fr"_qs;
        QTest::newRow("unsupported and repeated dropped")
            << QStringList{u"fr"_qs, u"xx"_qs, u"FR"_qs, u""_qs, u"fr"_qs, u"en"_qs} << u"fr,en"_qs;
    }
    void store()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, stored);
        Settings::setSpokenLanguages(codes);
        QCOMPARE(Settings::value(SettingsKey::spokenLanguages).toString(), stored);
        QCOMPARE(Settings::spokenLanguages().join(QLatin1Char(',')), stored);
        // The file keeps one string, not an INI list.
        QFile file(SettingsFixture::settingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("spokenLanguages=\"" + stored.toLatin1() + "\""));
    }
};

QTEST_GUILESS_MAIN(DictationLanguagesTest)
#include "DictationLanguagesTest.moc"
