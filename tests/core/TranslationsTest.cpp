#include "core/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>
#include <tuple>

// The embedded catalogues of every subsystem, loaded the way the shell loads them, and checked
// against the texts the sources mark for translation.
class TranslationsTest : public QObject
{
    Q_OBJECT

    static QString translated(const char *context, const char *source)
    {
        return QCoreApplication::translate(context, source);
    }

    // Every catalogue in the source tree, wherever its subsystem lives.
    static QStringList catalogues(const QString &language = QStringLiteral("*"))
    {
        QStringList out;
        QDirIterator it(qEnvironmentVariable("ORVANTA_SOURCE_DIR") + QStringLiteral("/src"),
                        {QStringLiteral("*_%1.ts").arg(language)}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }

    // (context, source, comment) → the translation's forms, empty when unfinished.
    using Key = std::tuple<QString, QString, QString>;
    static std::map<Key, QStringList> messages(const QString &path)
    {
        std::map<Key, QStringList> out;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        QXmlStreamReader xml(&file);
        QString context, source, comment;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto name = xml.name();
            if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                source.clear();
                comment.clear();
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                QStringList forms;
                while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != QLatin1String("translation")) {
                    if (xml.isCharacters() && !xml.isWhitespace())
                        forms << xml.text().toString();
                    else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                        forms << xml.readElementText();
                }
                forms.removeAll(QString());
                if (!type.isEmpty()) // unfinished, vanished, obsolete
                    forms.clear();
                out[{context, source, comment}] = forms;
            }
        }
        if (xml.hasError()) {
            qWarning("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
            out.clear();
        }
        return out;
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
        QTest::newRow("guide, fr") << "fr"
                                   << "OnboardingModel"
                                   << "Get started"
                                   << "Commencer";
        QTest::newRow("guide QML, fr") << "fr"
                                       << "OnboardingView"
                                       << "Your first fennik"
                                       << "Votre premier fennik";
        QTest::newRow("settings, fr") << "fr"
                                      << "SettingsView"
                                      << "Orvanta Settings"
                                      << "Réglages d’Orvanta";
        QTest::newRow("settings C++, fr") << "fr"
                                          << "DictationSettingsModel"
                                          << "Selected microphone (not connected)"
                                          << "Microphone choisi (non connecté)";
        QTest::newRow("updates, fr") << "fr"
                                     << "UpdateDialog"
                                     << "Skip this version"
                                     << "Ignorer cette version";
        QTest::newRow("updates service, fr") << "fr"
                                             << "UpdateService"
                                             << "Orvanta %1 is available. You have %2."
                                             << "Orvanta %1 est disponible. Vous avez la version %2.";
        QTest::newRow("region ignored") << "fr-CA"
                                        << "SettingsView"
                                        << "General"
                                        << "Général";
        QTest::newRow("underscore form") << "de_AT"
                                         << "SettingsView"
                                         << "General"
                                         << "Allgemein";
        QTest::newRow("es") << "es"
                            << "UpdateDialog"
                            << "Later"
                            << "Más tarde";
        QTest::newRow("speech, fr") << "fr"
                                    << "ModelDownloader"
                                    << "The downloaded model file has the wrong size"
                                    << "Le fichier du modèle téléchargé n'a pas la bonne taille";
        QTest::newRow("speech, de") << "de"
                                    << "TranscriptionError"
                                    << "Speech model unavailable: %1"
                                    << "Sprachmodell nicht verfügbar: %1";
        QTest::newRow("English is the source") << "en"
                                               << "SettingsView"
                                               << "General"
                                               << "General";
        QTest::newRow("unknown language") << "xx"
                                          << "SettingsView"
                                          << "General"
                                          << "General";
        QTest::newRow("not a code") << "../settings_fr"
                                    << "SettingsView"
                                    << "General"
                                    << "General";
        QTest::newRow("wildcard") << "*"
                                  << "SettingsView"
                                  << "General"
                                  << "General";
    }
    void eachSubsystemTranslates()
    {
        QFETCH(QString, code);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        Translations::install(*QCoreApplication::instance(), code);
        QCOMPARE(translated(context.toUtf8().constData(), source.toUtf8().constData()), expected);
    }

    void localeFollows()
    {
        auto &app = *QCoreApplication::instance();
        Translations::install(app, QStringLiteral("de"));
        QCOMPARE(QLocale().language(), QLocale::German);
        Translations::install(app, QStringLiteral("../x"));
        QCOMPARE(QLocale().language(), QLocale::German);
        Translations::install(app, QStringLiteral("en"));
        QCOMPARE(QLocale().language(),
                 QLocale::system().language() == QLocale::English ? QLocale::system().language() : QLocale::English);
    }

    // Each catalogue of the source tree is compiled into the program, and all are installed.
    void everyCatalogueCompiled()
    {
        const QStringList sources = catalogues();
        QVERIFY(sources.size() >= 30);
        for (const QString &ts : sources) {
            const QString qm = QStringLiteral(":/i18n/%1.qm").arg(QFileInfo(ts).completeBaseName());
            QVERIFY2(QFile::exists(qm), qPrintable(ts + QStringLiteral(" is not built into the program")));
        }
        const QStringList files = QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("*_fr.qm")});
        QCOMPARE(files.size(), catalogues(QStringLiteral("fr")).size());
        QCOMPARE(Translations::install(*QCoreApplication::instance(), QStringLiteral("fr")), files.size());
    }

    // Every text the sources mark for translation (C++ and QML of every surface) has a finished
    // translation in some catalogue of each language: lupdate extracts them afresh.
    void everyTextTranslated()
    {
        const QString lupdate = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
        if (!QFileInfo(lupdate).isExecutable())
            QSKIP("lupdate is not installed (qt6-l10n-tools)");
        QTemporaryDir dir;
        const QString extracted = dir.filePath(QStringLiteral("all.ts"));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(lupdate, {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                          QStringLiteral("-extensions"), QStringLiteral("cpp,h,qml"),
                          qEnvironmentVariable("ORVANTA_SOURCE_DIR") + QStringLiteral("/src"), QStringLiteral("-ts"),
                          extracted});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAll().constData());
        const auto wanted = messages(extracted);
        QVERIFY2(wanted.size() > 200, qPrintable(QString::number(wanted.size())));
        for (const char *language : {"fr", "es", "de"}) {
            std::map<Key, QStringList> have;
            for (const QString &ts : catalogues(QLatin1String(language)))
                for (auto &[key, forms] : messages(ts))
                    if (!forms.isEmpty())
                        have[key] = forms;
            QStringList missing;
            for (const auto &entry : wanted)
                if (!have.count(entry.first))
                    missing << QStringLiteral("%1: \"%2\"").arg(std::get<0>(entry.first), std::get<1>(entry.first));
            QVERIFY2(
                missing.isEmpty(),
                qPrintable(
                    QStringLiteral("%1 lacks %2").arg(QLatin1String(language), missing.join(QStringLiteral("; ")))));
        }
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
        for (const QString &file : catalogues())
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
    }
    void cataloguesComplete()
    {
        QFETCH(QString, path);
        const auto all = messages(path);
        QVERIFY2(!all.empty(), qPrintable(path));
        static const QRegularExpression placeholder(QStringLiteral("%\\d|%n"));
        for (const auto &[key, forms] : all) {
            const QString &source = std::get<1>(key);
            QVERIFY2(!forms.isEmpty(), qPrintable(source + QStringLiteral(" is not translated")));
            for (const QString &text : forms) {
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
                    QVERIFY2(text.contains(QLatin1String("fennik"), Qt::CaseInsensitive), qPrintable(text));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
