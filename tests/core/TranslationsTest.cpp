/*
 * Checks the translations in two forms. The compiled catalogues under :/i18n are loaded with
 * Translations::install() and questioned through QCoreApplication::translate(), while the .ts
 * sources are read as XML from the tree that ORVANTA_SOURCE_DIR names. Installing a language
 * changes the application's translators and the default QLocale, which the whole process shares,
 * so cleanup() goes back to English after each test and data row.
 */
#include "core/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

// The embedded catalogues of the guide, the settings window and the update service, loaded the
// way the shell loads them.
class TranslationsTest : public QObject
{
    Q_OBJECT

    static QString translated(const char *context, const char *source)
    {
        return QCoreApplication::translate(context, source);
    }

private Q_SLOTS:
    // The source texts are English, so this leaves no catalogue installed; switchingReplaces()
    // checks that the count is then 0.
    void cleanup() { Translations::install(*QCoreApplication::instance(), QStringLiteral("en")); }

    void eachSubsystemTranslates_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // The columns hold QStrings although the rows stream plain literals: Qt Test converts them
        // from UTF-8, so the accents survive.
        QTest::newRow("guide, fr") << "fr" << "OnboardingModel" << "Get started" << "Commencer";
        QTest::newRow("guide QML, fr") << "fr" << "OnboardingView" << "Your first fennik" << "Votre premier fennik";
        QTest::newRow("settings, fr") << "fr" << "SettingsView" << "Orvanta Settings" << "Réglages d’Orvanta";
        QTest::newRow("settings C++, fr") << "fr" << "DictationSettingsModel" << "Selected microphone (not connected)"
                                          << "Microphone choisi (non connecté)";
        QTest::newRow("updates, fr") << "fr" << "UpdateDialog" << "Skip this version" << "Ignorer cette version";
        QTest::newRow("updates service, fr") << "fr" << "UpdateService" << "Orvanta %1 is available. You have %2."
                                             << "Orvanta %1 est disponible. Vous avez la version %2.";
        // The region is dropped whether a hyphen or an underscore joins it: "fr-CA" loads fr and
        // "de_AT" loads de.
        QTest::newRow("region ignored") << "fr-CA" << "SettingsView" << "General" << "Général";
        QTest::newRow("underscore form") << "de_AT" << "SettingsView" << "General" << "Allgemein";
        QTest::newRow("es") << "es" << "UpdateDialog" << "Later" << "Más tarde";
        // translate() returns the source text when no catalogue has it, so this row and those
        // below expect "General" unchanged.
        QTest::newRow("English is the source") << "en" << "SettingsView" << "General" << "General";
        QTest::newRow("unknown language") << "xx" << "SettingsView" << "General" << "General";
        // Pasted into a file name or a name filter, this code and "*" could match real catalogues.
        // Neither may load one.
        QTest::newRow("not a code") << "../settings_fr" << "SettingsView" << "General" << "General";
        QTest::newRow("wildcard") << "*" << "SettingsView" << "General" << "General";
    }
    void eachSubsystemTranslates()
    {
        QFETCH(QString, code);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        Translations::install(*QCoreApplication::instance(), code);
        // The temporary byte arrays live until the end of the whole expression, so the pointers
        // stay valid during the call.
        QCOMPARE(translated(context.toUtf8().constData(), source.toUtf8().constData()), expected);
    }

    void localeFollows()
    {
        auto &app = *QCoreApplication::instance();
        Translations::install(app, QStringLiteral("de"));
        QCOMPARE(QLocale().language(), QLocale::German);
        // A refused code leaves the locale as the last accepted one set it, German here.
        Translations::install(app, QStringLiteral("../x"));
        QCOMPARE(QLocale().language(), QLocale::German);
        Translations::install(app, QStringLiteral("en"));
        QCOMPARE(QLocale().language(), QLocale::system().language() == QLocale::English ? QLocale::system().language()
                                                                                          : QLocale::English);
    }

    void oneCataloguePerSubsystem()
    {
        const QStringList files = QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("*_fr.qm")});
        for (const char *name : {"onboarding_fr.qm", "settings_fr.qm", "updates_fr.qm"})
            QVERIFY2(files.contains(QLatin1String(name)), name);
        // install() returns the number of catalogues it loaded. The expected count is taken from
        // the folder, so a further French catalogue needs no change here, but each one present
        // must load.
        QCOMPARE(Translations::install(*QCoreApplication::instance(), QStringLiteral("fr")), files.size());
    }

    // A second language replaces the first instead of stacking under it.
    void switchingReplaces()
    {
        auto &app = *QCoreApplication::instance();
        Translations::install(app, QStringLiteral("fr"));
        Translations::install(app, QStringLiteral("de"));
        QCOMPARE(translated("OnboardingModel", "Done"), QStringLiteral("Fertig"));
        // Qt asks the translator installed last first, so "Fertig" alone would not show that
        // French is gone. The count of 0 and the untranslated "Done" do.
        QCOMPARE(Translations::install(app, QStringLiteral("en")), 0);
        QCOMPARE(translated("OnboardingModel", "Done"), QStringLiteral("Done"));
    }

    // Every text of every catalogue is translated and keeps its placeholders and its edges.
    void cataloguesComplete_data()
    {
        QTest::addColumn<QString>("path");
        const QString root = qEnvironmentVariable("ORVANTA_SOURCE_DIR");
        for (const char *subsystem : {"onboarding", "settings", "updates"})
            for (const char *lang : {"fr", "es", "de"}) {
                // %2 occurs twice and gets the same name, as in src/settings/i18n/settings_fr.ts.
                // Passing the three values in one call keeps a % sign in the root path from being
                // replaced.
                const QString file = QStringLiteral("%1/src/%2/i18n/%2_%3.ts").arg(root, QLatin1String(subsystem), QLatin1String(lang));
                QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
            }
    }
    void cataloguesComplete()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QXmlStreamReader xml(&file);
        QString source;
        int messages = 0;
        static const QRegularExpression placeholder(QStringLiteral("%\\d|%n"));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source")) {
                // In a .ts message the source precedes its translation, so the text is kept for
                // the element that follows.
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                // Read before readElementText(), which moves the reader on to the end tag.
                const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
                const QString text = xml.readElementText();
                ++messages;
                // Also protects the calls to text.front() and text.back() below, which need a
                // non-empty string.
                QVERIFY2(!unfinished && !text.isEmpty(), qPrintable(source));
                // Placeholders may change their order in a translation, so each one is just looked
                // for somewhere in the text.
                for (auto it = placeholder.globalMatch(source); it.hasNext();) {
                    const QString ph = it.next().captured();
                    QVERIFY2(text.contains(ph), qPrintable(source + QStringLiteral(" → ") + text));
                }
                // Fragments joined to a value keep the space or punctuation that joins them.
                if (source.front().isSpace())
                    QVERIFY2(text.front().isSpace(), qPrintable(text));
                if (source.back().isSpace())
                    QVERIFY2(text.back().isSpace(), qPrintable(text));
                if (source.contains(QLatin1String("fennik")))
                    QVERIFY2(text.contains(QLatin1String("fennik")), qPrintable(text));
            }
        }
        // atEnd() is also true after a parse error, so a malformed file would otherwise look like
        // one read to its end.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Without this, a file with no messages would pass.
        QVERIFY(messages > 0);
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
