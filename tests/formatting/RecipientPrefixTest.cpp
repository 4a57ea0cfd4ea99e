/*
 * Pins down how a dictated opening such as "Message to Julie, …" is separated from the note, and
 * how the name is put back into a title. Tables of rows feed three functions: split finds
 * recipient and remainder, combine builds "name – topic", and capitalizeFirstLetter is checked on
 * its own although its effect also shows in the expected results of the other two. Rows that must
 * not split matter as much as those that must, since a false match would remove words from a note.
 * Very long inputs are tried separately.
 */
#include "formatting/RecipientPrefix.h"

#include <QTest>

using RecipientPrefix::Split;

class RecipientPrefixTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void split_data();
    void split();
    void splitLongTexts();
    void combine_data();
    void combine();
    void capitalizeFirstLetter_data();
    void capitalizeFirstLetter();
};

void RecipientPrefixTest::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("recipient"); // empty: no split
    QTest::addColumn<QString>("remainder");

    auto split = [](const char *name, const QString &text, const QString &recipient, const QString &remainder) {
        QTest::newRow(name) << text << recipient << remainder;
    };
    // An empty recipient column tells split() to expect no result at all.
    auto none = [](const char *name, const QString &text) { QTest::newRow(name) << text << QString() << QString(); };

    split("english", u"Message to Julie, running late for the meeting tonight."_qs, u"Julie"_qs,
          u"Running late for the meeting tonight."_qs);
    split("filler and french", u"euh, mail pour Paul : on décale la réunion à jeudi"_qs, u"Paul"_qs,
          u"On décale la réunion à jeudi"_qs);
    // Two words, "A quick", may stand before the message word; the "three articles" row below
    // shows that three may not.
    split("two articles, two names", u"A quick note to Marie Claire: call me back"_qs, u"Marie Claire"_qs,
          u"Call me back"_qs);
    // A name takes at most two words, so "Dupont" opens the remainder and keeps its comma.
    split("third name word stays", u"Message to Jean Pierre Dupont, see you later"_qs, u"Jean Pierre"_qs,
          u"Dupont, see you later"_qs);
    split("german", u"Nachricht an Jonas: ich komme später"_qs, u"Jonas"_qs, u"Ich komme später"_qs);
    split("spanish accented name", u"Mensaje para Ángela — llego tarde hoy"_qs, u"Ángela"_qs, u"Llego tarde hoy"_qs);
    split("case-insensitive prefix", u"MESSAGE TO Julie: running late"_qs, u"Julie"_qs, u"Running late"_qs);
    // Ignoring case has to cover accented letters too: "À" must match as "à" does.
    split("capital a-grave", u"Petit message À Élodie : je serai en retard"_qs, u"Élodie"_qs, u"Je serai en retard"_qs);
    split("leading white space and line break", u"  \n message à Julie\n\nà demain soir"_qs, u"Julie"_qs,
          u"À demain soir"_qs);
    split("filler without comma", u"so message to Julie running late"_qs, u"Julie"_qs, u"Running late"_qs);
    split("hyphen and apostrophes in names", u"Note for Anne-Marie O’Brien: see you at noon"_qs,
          u"Anne-Marie O’Brien"_qs, u"See you at noon"_qs);
    // A second word joins the name if it starts with a capital, so "running" goes to the
    // remainder.
    split("second word lower-case", u"Message to Julie running late"_qs, u"Julie"_qs, u"Running late"_qs);
    split("two spaces before a lower-case word", u"Message to Julie  running late"_qs, u"Julie"_qs, u"Running late"_qs);
    // Spaces can join two name words but a tab cannot: "Martin" is capitalised and still belongs
    // to the remainder. In the next row three spaces do join, and the recipient gets a single one.
    split("tab ends the name", u"Message to Julie\tMartin is late"_qs, u"Julie"_qs, u"Martin is late"_qs);
    split("several spaces between names", u"Message to Julie   Martin: on arrive"_qs, u"Julie Martin"_qs,
          u"On arrive"_qs);
    split("separators all dropped", u"Message to Julie -–—,:;.! \n see you"_qs, u"Julie"_qs, u"See you"_qs);
    // The guillemet is not a separator, so it stays, and the capital goes to the first letter
    // after it.
    split("guillemet kept, letter capitalised", u"Message to Julie: « bonjour » à toi"_qs, u"Julie"_qs,
          u"« Bonjour » à toi"_qs);
    // This capital takes two UTF-16 units, so testing a single QChar for upper case would miss it.
    split("supplementary capital letter", u"Message to 𝐀lice: see you soon"_qs, u"𝐀lice"_qs, u"See you soon"_qs);

    none("nothing after the name", u"Message to Julie"_qs);
    // The remainder needs at least two words; "ok" is one, so the text stays whole.
    none("one word after the name", u"Message to Julie: ok"_qs);
    // The prefix ignores case but the name does not: without a capital there is no recipient.
    none("lower-case name", u"message to julie running late"_qs);
    none("prefix not at the start", u"Julie, message to Paul: on arrive bientôt"_qs);
    none("no message word", u"Tell Mark that I'm late"_qs);
    none("three articles", u"Une petite petite note pour Julie : on arrive bientôt"_qs);
    none("no space after the preposition", u"Message to:Julie running late"_qs);
    none("name starts with a digit", u"Message to 2Pac: see you there"_qs);
    none("only the prefix", u"Message to "_qs);
    none("empty", QString());
    none("white space only", u" \n\t "_qs);
    // The message word must match as a whole word, so "Messages" does not count.
    none("message word inside another word", u"Messages to Julie: on arrive bientôt"_qs);
}

void RecipientPrefixTest::split()
{
    QFETCH(QString, text);
    QFETCH(QString, recipient);
    QFETCH(QString, remainder);

    const std::optional<Split> result = RecipientPrefix::split(text);
    if (recipient.isEmpty()) {
        // The failure text reads result only if it holds a value, because the expression may be
        // evaluated even when the check passes.
        QVERIFY2(!result, qPrintable(result ? result->recipient + u" / "_qs + result->remainder : QString()));
    } else {
        // QVERIFY returns from the test on failure, so the lines below can dereference result.
        QVERIFY(result);
        QCOMPARE(result->recipient, recipient);
        QCOMPARE(result->remainder, remainder);
    }
}

// Long inputs must neither crash nor exhaust the regular-expression engine.
void RecipientPrefixTest::splitLongTexts()
{
    // 1 << 20 is 1,048,576 spaces, first with no prefix at all, then with one at the very end and
    // no name after it. Both must give no split.
    const QString spaces(1 << 20, u' ');
    QVERIFY(!RecipientPrefix::split(spaces));
    QVERIFY(!RecipientPrefix::split(spaces + u"message to"_qs));

    const QString longName = u"Message to J"_qs + QString(1 << 20, u'a') + u" see you later"_qs;
    const auto result = RecipientPrefix::split(longName);
    QVERIFY(result);
    // The leading J plus 1,048,576 times "a" makes 1,048,577 units: the name must come back uncut.
    QCOMPARE(result->recipient.size(), (1 << 20) + 1);
    QCOMPARE(result->remainder, u"See you later"_qs);

    // About 500,000 characters follow the prefix, which must not keep the short name from being
    // found.
    QString body = u"Message to Julie: "_qs;
    for (int i = 0; i < 100000; ++i)
        body += u"word "_qs;
    const auto long_ = RecipientPrefix::split(body);
    QVERIFY(long_);
    QCOMPARE(long_->recipient, u"Julie"_qs);
    QVERIFY(long_->remainder.startsWith(u"Word word"_qs));
}

void RecipientPrefixTest::combine_data()
{
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");

    // The name and its separator are taken off the title, the topic is capitalised, and both are
    // joined again with an en dash, so the name does not appear twice.
    QTest::newRow("already named") << u"Julie"_qs << u"Julie – running late"_qs << u"Julie – Running late"_qs;
    QTest::newRow("topic only") << u"Julie"_qs << u"running late"_qs << u"Julie – Running late"_qs;
    QTest::newRow("name only") << u"Julie"_qs << u"Julie"_qs << u"Julie"_qs;
    QTest::newRow("empty title") << u"Julie"_qs << QString() << u"Julie"_qs;
    QTest::newRow("french") << u"Julie"_qs << u"Julie – retard ce soir"_qs << u"Julie – Retard ce soir"_qs;
    QTest::newRow("french topic") << u"Julie"_qs << u"Retard ce soir"_qs << u"Julie – Retard ce soir"_qs;
    // The name in the title matches in any case, and the result uses the recipient's own spelling.
    QTest::newRow("other case, colon") << u"Julie"_qs << u"  JULIE: running late\t"_qs << u"Julie – Running late"_qs;
    QTest::newRow("em dash and hyphen") << u"Julie"_qs << u"julie —- rdv"_qs << u"Julie – Rdv"_qs;
    // Once name and separators are gone no topic is left, so the result is the bare name without a
    // dash.
    QTest::newRow("name with separators only") << u"Julie"_qs << u"\tjulie , – "_qs << u"Julie"_qs;
    QTest::newRow("two-word recipient") << u"Marie Claire"_qs << u"Marie Claire – rappel"_qs
                                        << u"Marie Claire – Rappel"_qs;
    // "Julien" begins with "Julie" but is a longer word, so the title is kept whole as the topic.
    QTest::newRow("longer name is another word")
        << u"Julie"_qs << u"Julien arrive ce soir"_qs << u"Julie – Julien arrive ce soir"_qs;
    QTest::newRow("title only spaces") << u"Julie"_qs << u"   "_qs << u"Julie"_qs;
    // Spaces and tabs around a title are dropped, a line break is not; the capital still lands on
    // the first letter after it.
    QTest::newRow("line breaks are not trimmed") << u"Julie"_qs << u"\nretard"_qs << u"Julie – \nRetard"_qs;
}

void RecipientPrefixTest::combine()
{
    QFETCH(QString, recipient);
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QCOMPARE(RecipientPrefix::combine(recipient, title), expected);
}

void RecipientPrefixTest::capitalizeFirstLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("guillemets") << u"« bonjour »"_qs << u"« Bonjour »"_qs;
    QTest::newRow("digits only") << u"123"_qs << u"123"_qs;
    // Leading digits are skipped, so the capital goes to the first letter wherever it stands, not
    // to the first character.
    QTest::newRow("digits then word") << u"12 rue des Lilas"_qs << u"12 Rue des Lilas"_qs;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("already upper") << u"Bonjour"_qs << u"Bonjour"_qs;
    QTest::newRow("accented") << u"élan"_qs << u"Élan"_qs;
    // Upper-casing can lengthen the text: "ß" becomes "SS", so 6 units become 7. Callers cannot
    // assume that the size is unchanged.
    QTest::newRow("sharp s grows") << u"ßtraße"_qs << u"SStraße"_qs;
    // Letter and capital are surrogate pairs here, so both halves must be read and replaced
    // together.
    QTest::newRow("supplementary letter") << u"…𐐨ab"_qs << u"…𐐀ab"_qs;
    QTest::newRow("only the first letter") << u"a b c"_qs << u"A b c"_qs;
    QTest::newRow("no dotted capital I") << u"istanbul"_qs << u"Istanbul"_qs;
    // Half a surrogate pair is not a letter: it is left as it is and the search goes on to "x".
    QTest::newRow("lone surrogate skipped") << QString(QChar(0xD800)) + u"x"_qs << QString(QChar(0xD800)) + u"X"_qs;
}

void RecipientPrefixTest::capitalizeFirstLetter()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RecipientPrefix::capitalizeFirstLetter(text), expected);
}

QTEST_GUILESS_MAIN(RecipientPrefixTest)
#include "RecipientPrefixTest.moc"
