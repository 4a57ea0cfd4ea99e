#include "speech/TranscriptCleanup.h"

#include <QTest>

class TranscriptCleanupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clean_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("phrase 6 capitalised with full stop") << "Thank you for watching."
                                                             << "";
        QTest::newRow("phrase 4 whole, before phrase 5") << "Merci d'avoir regardé cette vidéo !"
                                                         << "";
        QTest::newRow("phrase 4 without space before !") << "Merci d'avoir regardé cette vidéo!"
                                                         << "";
        QTest::newRow("phrase 9 before phrase 10") << "Gracias por ver el video."
                                                   << "";
        QTest::newRow("phrase 5 in capitals without accent") << "MERCI D'AVOIR REGARDE"
                                                             << "";
        QTest::newRow("phrase 13 with umlaut folded") << "Vielen Dank FURS Zuschauen!"
                                                      << "";
        QTest::newRow("phrase 1 subtitle credit") << "Sous-titres réalisés par la communauté d'Amara.org"
                                                  << "";
        QTest::newRow("phrase 8 subtitle credit") << "Subtitulos realizados por la comunidad de amara.org"
                                                  << "";
        QTest::newRow("phrase 11 subtitle credit") << "Untertitel der Amara.org-Community"
                                                   << "";
        QTest::newRow("phrase 2") << "Sous-titrage ST' 501"
                                  << "";
        QTest::newRow("phrase 12") << "Untertitel im Auftrag des ZDF, 2021"
                                   << ", 2021";
        QTest::newRow("only a bracketed annotation") << "[Musique]"
                                                     << "";
        QTest::newRow("annotation between words") << "Bonjour [rires] à tous"
                                                  << "Bonjour à tous";
        QTest::newRow("parentheses between words are kept") << "Bonjour (rires) à tous"
                                                            << "Bonjour (rires) à tous";
        QTest::newRow("user's aside mid-sentence kept") << "Il a dit (entre nous) que oui."
                                                        << "Il a dit (entre nous) que oui.";
        QTest::newRow("only a foreign-language note") << "(speaking in foreign language)"
                                                      << "";
        QTest::newRow("only a sound note") << " (upbeat music) "
                                           << "";
        QTest::newRow("only a note between asterisks") << "*music*"
                                                       << "";
        QTest::newRow("notes of both kinds, then a full stop") << "(Musique) *applaudissements* ."
                                                               << "";
        QTest::newRow("note before the words") << "(upbeat music) Hello there."
                                               << "Hello there.";
        QTest::newRow("note after the words, before the full stop") << "Bonjour à tous (rires)."
                                                                    << "Bonjour à tous.";
        QTest::newRow("note at the end without stop") << "Bonjour (rires)"
                                                      << "Bonjour";
        QTest::newRow("note between two sentences") << "First one. (upbeat music) Second one."
                                                    << "First one. Second one.";
        QTest::newRow("asterisks between words kept") << "It was *really* good"
                                                      << "It was *really* good";
        QTest::newRow("multiplication kept") << "2 * 3 * 4 makes 24"
                                             << "2 * 3 * 4 makes 24";
        QTest::newRow("unclosed parenthesis kept") << "(a b c"
                                                   << "(a b c";
        QTest::newRow("lone asterisk kept") << "a * b"
                                            << "a * b";
        QTest::newRow("empty parentheses are nothing") << "()"
                                                       << "";
        QTest::newRow("unclosed bracket kept") << "a [b c"
                                               << "a [b c";
        QTest::newRow("nested brackets") << "a [[b] c] d"
                                         << "a c] d";
        QTest::newRow("phrase 7 mid-sentence") << "Well thanks for watching and goodbye"
                                               << "Well and goodbye";
        QTest::newRow("phrase inside a word") << "xthanks for watchingy"
                                              << "xy";
        QTest::newRow("every occurrence") << "thanks for watching a thanks for watching b"
                                          << "a b";
        QTest::newRow("single newline stays") << "One.\nTwo."
                                              << "One.\nTwo.";
        QTest::newRow("two newlines become a space") << "One.\n\nTwo."
                                                     << "One. Two.";
        QTest::newRow("tabs and spaces collapse") << "a \t b"
                                                  << "a b";
        QTest::newRow("only full stops") << "..."
                                         << "";
        QTest::newRow("commas and spaces") << " , , ,"
                                           << "";
        QTest::newRow("unicode punctuation only") << "« … » ¿¡ —"
                                                  << "";
        QTest::newRow("music notes kept") << "♪♪"
                                          << "♪♪";
        QTest::newRow("typographic apostrophe does not match") << "Merci d’avoir regardé"
                                                               << "Merci d’avoir regardé";
        QTest::newRow("inner and final punctuation kept") << "  Hello, world!  "
                                                          << "Hello, world!";
        QTest::newRow("case kept") << "Bonjour Paris"
                                   << "Bonjour Paris";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no-break space trimmed") << QString::fromUtf8("\u00a0Salut\u00a0") << "Salut";
        QTest::newRow("decomposed accent matches") << QString::fromUtf8("merci d'avoir regarde\u0301") << "";
        QTest::newRow("accented letter after phrase stays whole")
            << QString::fromUtf8("thanks for watchinge\u0301") << QString::fromUtf8("e\u0301");
        QTest::newRow("sharp s not split") << "straße"
                                           << "straße";
        QTest::newRow("lone surrogate survives") << QString(QChar(0xD800)) + "abc" << QString(QChar(0xD800)) + "abc";
        QTest::newRow("emoji kept") << "👍 ok"
                                    << "👍 ok";
    }
    void clean()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(cleanTranscript(input), expected);
    }

    void phraseList()
    {
        const QStringList &p = hallucinationPhrases();
        QCOMPARE(p.size(), 13);
        QCOMPARE(p[3], QStringLiteral("merci d'avoir regardé cette vidéo"));
        QCOMPARE(p[4], QStringLiteral("merci d'avoir regardé"));
        for (const QString &s : p)
            QCOMPARE(s, s.toLower());
        // A longer phrase always precedes a shorter phrase it contains.
        for (qsizetype i = 0; i < p.size(); ++i)
            for (qsizetype j = i + 1; j < p.size(); ++j)
                QVERIFY2(!p[j].contains(p[i]), qPrintable(p[j]));
    }

    // Each repeat has 24 characters, 960,000 in all. Without the phrase it shrinks to "mot ", 4
    // characters, and the last space is trimmed: 40000 * 4 - 1 = 159,999. Work that grew with the
    // square of the length would show here as a very long run.
    void longText()
    {
        QString big;
        for (int i = 0; i < 40000; ++i)
            big += QStringLiteral("mot thanks for watching ");
        QCOMPARE(cleanTranscript(big).size(), 40000 * 4 - 1);
    }
};

QTEST_APPLESS_MAIN(TranscriptCleanupTest)
#include "TranscriptCleanupTest.moc"
