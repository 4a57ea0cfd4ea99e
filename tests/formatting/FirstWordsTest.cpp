/*
 * Checks firstWords(), which makes a short title from the first words of a text: where it cuts,
 * when it adds an ellipsis, and which punctuation and white space it drops.
 */
#include "formatting/NoteTitle.h"

#include <QTest>

class FirstWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("title");
        QTest::newRow("cut with ellipsis") << "so I think we should move the meeting to Friday." << 6
                                           << "so I think we should move…";
        QTest::newRow("short, final period trimmed") << "Call the dentist." << 6 << "Call the dentist";
        // Six words fill a limit of six without an ellipsis; the seventh word in the next row
        // brings the cut.
        QTest::newRow("exactly six") << "one two three four five six" << 6 << "one two three four five six";
        QTest::newRow("seven") << "one two three four five six seven" << 6 << "one two three four five six…";
        QTest::newRow("line breaks and tabs split") << "one\ntwo\t\tthree\r\nfour" << 6 << "one two three four";
        QTest::newRow("no-break space splits") << QString::fromUtf8("a\u00a0b") << 6 << "a b";
        // The cut falls after "there,", whose comma goes before the ellipsis is added. The commas
        // inside stay.
        QTest::newRow("ellipsis after trimmed comma") << "Well, so, then, now, here, there, again" << 6
                                                      << "Well, so, then, now, here, there…";
        QTest::newRow("quotes and guillemets") << QString::fromUtf8("« Bonjour ! »") << 6 << "Bonjour";
        // A text that is not empty can still give an empty title.
        QTest::newRow("only punctuation") << "... !!" << 6 << "";
        QTest::newRow("empty") << "" << 6 << "";
        QTest::newRow("whitespace only") << " \n\t " << 6 << "";
        QTest::newRow("emoji kept") << QString::fromUtf8("😀 party") << 6 << QString::fromUtf8("😀 party");
        QTest::newRow("limit five of remainder") << "Running late for the meeting tonight." << 5
                                                 << "Running late for the meeting…";
        QTest::newRow("inner punctuation kept") << "l'été, c'est bien." << 6 << "l'été, c'est bien";
        QTest::newRow("ellipsis char trimmed") << QString::fromUtf8("wait… ") << 6 << "wait";
    }
    void firstWords()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, title);
        // The leading :: is needed because the test method of the same name hides the free
        // function inside the class.
        QCOMPARE(::firstWords(text, limit), title);
    }

    void longTextIsFine()
    {
        // One million characters, of which two words are wanted.
        const QString text = QStringLiteral("word ").repeated(200'000);
        QCOMPARE(::firstWords(text, 2), QString::fromUtf8("word word…"));
    }
};

QTEST_GUILESS_MAIN(FirstWordsTest)
#include "FirstWordsTest.moc"
