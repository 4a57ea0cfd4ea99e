/*
 * Table-driven Qt Test checks for detecting the main language of a short text and for cutting a
 * language identifier down to its base code. Qt Test runs each private slot as a test and pairs it
 * with the slot of the same name plus "_data", which supplies the rows, so renaming one without
 * the other breaks the link. QFETCH looks columns up by name and type, which must match addColumn.
 */
#include "formatting/LanguageRecognizer.h"

#include <QTest>

class LanguageRecognizerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dominantLanguage_data();
    void dominantLanguage();
    void baseCode_data();
    void baseCode();
};

void LanguageRecognizerTest::dominantLanguage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: none

    QTest::newRow("fr") << u"Je serai en retard ce soir"_qs << u"fr"_qs;
    QTest::newRow("fr four words") << u"Je suis en retard"_qs << u"fr"_qs;
    QTest::newRow("en") << u"I will be late tonight"_qs << u"en"_qs;
    QTest::newRow("en four words") << u"Call the dentist tomorrow"_qs << u"en"_qs;
    QTest::newRow("de") << u"Ich komme heute später nach Hause"_qs << u"de"_qs;
    QTest::newRow("de four words") << u"Wir verschieben das Treffen"_qs << u"de"_qs;
    QTest::newRow("es") << u"Llego tarde a la reunión de hoy"_qs << u"es"_qs;
    QTest::newRow("es four words") << u"Mañana llamo al médico"_qs << u"es"_qs;
    QTest::newRow("nl") << u"Ik kom vanavond later thuis"_qs << u"nl"_qs;
    QTest::newRow("nl four words") << u"Ik ben te laat"_qs << u"nl"_qs;
    QTest::newRow("zh gives base code") << u"我今天晚上会晚一点回家，请不要等我吃饭。"_qs << u"zh"_qs;
    QTest::newRow("he gives the current code") << u"אני אאחר הערב לארוחת הערב, אל תחכו לי"_qs << u"he"_qs;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("digits") << u"12 34 56"_qs << QString();
    // A high surrogate with no partner is not valid UTF-16, so this row covers malformed text that
    // is not empty.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QString();
}

void LanguageRecognizerTest::dominantLanguage()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto detected = LanguageRecognizer::dominantLanguage(text);
    // The result is optional; value_or turns "no language" into an empty string, which matches the
    // rows with an empty expected value.
    QCOMPARE(detected.value_or(QString()), expected);
}

void LanguageRecognizerTest::baseCode_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("expected");
    QTest::newRow("script") << u"zh-Hans"_qs << u"zh"_qs;
    QTest::newRow("underscore") << u"pt_BR"_qs << u"pt"_qs;
    QTest::newRow("plain") << u"fr"_qs << u"fr"_qs;
    // Mixed separators: cutting at the underscore gives "sr", while cutting at the hyphen would
    // leave "sr_Latn".
    QTest::newRow("first separator wins") << u"sr_Latn-RS"_qs << u"sr"_qs;
    QTest::newRow("empty") << QString() << QString();
    // The separator is at index 0, so nothing precedes it and the base code is empty.
    QTest::newRow("leading separator") << u"-x"_qs << QString();
}

void LanguageRecognizerTest::baseCode()
{
    QFETCH(QString, identifier);
    QFETCH(QString, expected);
    QCOMPARE(LanguageRecognizer::baseCode(identifier), expected);
}

// The guiless main creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(LanguageRecognizerTest)
#include "LanguageRecognizerTest.moc"
