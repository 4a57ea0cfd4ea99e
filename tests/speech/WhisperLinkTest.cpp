/*
 * Checks that the linked library reports version 1.9 and that four language codes map to their ids
 * and back.
 */
#include <QTest>

#include <whisper.h>

// whisper.cpp is linked and its language table is what the catalogue relies on.
class WhisperLinkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionAndLanguages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("id");
        QTest::newRow("en") << "en" << 0;
        QTest::newRow("fr") << "fr" << 6;
        QTest::newRow("zh") << "zh" << 1;
        QTest::newRow("vi") << "vi" << 19;
    }
    void versionAndLanguages()
    {
        QFETCH(QString, code);
        QFETCH(int, id);
        QVERIFY(QByteArray(whisper_version()).startsWith("1.9."));
        QCOMPARE(whisper_lang_id(code.toLatin1().constData()), id);
        QCOMPARE(QByteArray(whisper_lang_str(id)), code.toLatin1());
        // Ids start at 0, so 98 means at least 99 languages; a library with more still passes.
        QVERIFY(whisper_lang_max_id() >= 98);
    }
};

// Plain C lookups need no application object.
QTEST_APPLESS_MAIN(WhisperLinkTest)
#include "WhisperLinkTest.moc"
