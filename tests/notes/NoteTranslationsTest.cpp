// The catalogues of the notes, of the dictation and of the command line are built into their
// libraries and translate the texts that users see.
#include "core/Settings.h"
#include "notes/NoteStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class NoteTranslationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row holds the full expected wording, number included, because the singular and plural
    // forms can differ in more than the noun: German has "werden" for 3 and "wird" for 1.
    void catalogueTranslates_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("interrupted");
        QTest::addColumn<QString>("threeWaiting");
        QTest::addColumn<QString>("oneWaiting");
        QTest::newRow("fr") << "fr"
                            << "Dictée interrompue"
                            << "Transcription de 3 fenniks…"
                            << "Transcription de 1 fennik…";
        QTest::newRow("es") << "es"
                            << "Dictado interrumpido"
                            << "Transcribiendo 3 fenniks…"
                            << "Transcribiendo 1 fennik…";
        QTest::newRow("de") << "de"
                            << "Unterbrochenes Diktat"
                            << "3 Fenniks werden transkribiert…"
                            << "1 Fennik wird transkribiert…";
    }

    void catalogueTranslates()
    {
        QFETCH(QString, language);
        QFETCH(QString, interrupted);
        QFETCH(QString, threeWaiting);
        QFETCH(QString, oneWaiting);
        QTranslator translators[3];
        const char *catalogues[] = {"notes", "dictation", "cli"};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(translators[i].load(QStringLiteral(":/i18n/%1_%2.qm").arg(QLatin1String(catalogues[i]), language)));
            QVERIFY(QCoreApplication::installTranslator(&translators[i]));
        }

        // Through the real code path: start-up repair titles the note in the interface language.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Notes.store"));
        {
            // Left by a process that has ended.
            auto earlier = std::move(NoteStore::open(path)).value();
            earlier->insert(new VoiceNote(QStringLiteral("Transcribing…"), QString(), NoteStatus::Processing, 1));
            QVERIFY(earlier->save());
        }
        auto store = std::move(NoteStore::open(path)).value();
        NoteStore::recoverInterruptedNotes(store.get());
        QCOMPARE(store->fetch({})->first()->title(), interrupted);

        QCOMPARE(QCoreApplication::translate("DictationHudPresenter", "Transcribing %n fenniks…", nullptr, 3),
                 threeWaiting);
        QCOMPARE(QCoreApplication::translate("DictationHudPresenter", "Transcribing %n fenniks…", nullptr, 1),
                 oneWaiting);
        const QString usage = QCoreApplication::translate("CommandOutput", "Try 'orvanta --help'.");
        QVERIFY(usage != QStringLiteral("Try 'orvanta --help'."));
        QVERIFY(usage.contains(QStringLiteral("orvanta --help")));
        for (QTranslator &t : translators)
            QCoreApplication::removeTranslator(&t);
    }
};

QTEST_GUILESS_MAIN(NoteTranslationsTest)
#include "NoteTranslationsTest.moc"
