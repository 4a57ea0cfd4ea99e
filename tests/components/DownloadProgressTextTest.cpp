#include "components/DownloadProgressText.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

// The download's texts in the interface language's number formats.
class DownloadProgressTextTest : public QObject
{
    Q_OBJECT

    // ICU separates a number from its unit with a no-break space (narrow in French).
    static QString plain(QString s) { return s.replace(QChar(0x202F), u' ').replace(QChar(0xA0), u' '); }

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void percent_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        QTest::newRow("English has no space") << "en_US" << 0.04 << "4%";
        QTest::newRow("French has one") << "fr_FR" << 0.42 << "42 %";
        QTest::newRow("German") << "de_DE" << 0.999 << "100 %";
        QTest::newRow("over the end") << "en_US" << 1.7 << "100%";
        QTest::newRow("below zero") << "en_US" << -0.2 << "0%";
        QTest::newRow("not a number") << "en_US" << std::nan("") << "0%";
    }
    void percent()
    {
        QFETCH(QString, locale);
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(plain(DownloadProgressText::percent(fraction)), text);
    }

    void units_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("speedText");
        QTest::newRow("megabytes") << "en_US" << qint64(967'000'000) << 3.25e6 << "967 MB"
                                   << "3.2 MB/s";
        QTest::newRow("French units") << "fr_FR" << qint64(967'000'000) << 3.25e6 << "967 Mo"
                                      << "3,2 Mo/s";
        QTest::newRow("not rounded up to the total") << "en_US" << qint64(966'999'999) << 12.6e6 << "966 MB"
                                                     << "13 MB/s";
        QTest::newRow("gigabytes") << "en_US" << qint64(1'620'000'000) << 250e3 << "1.6 GB"
                                   << "250 kB/s";
        QTest::newRow("kilobytes") << "de_DE" << qint64(2'500) << 0.0 << "2 kB"
                                   << "0 kB/s";
    }
    void units()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, bytes);
        QFETCH(double, speed);
        QFETCH(QString, size);
        QFETCH(QString, speedText);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(plain(DownloadProgressText::byteCount(bytes)), size);
        QCOMPARE(plain(DownloadProgressText::speed(speed)), speedText);
    }

    void detail_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<QString>("text");
        QTest::newRow("everything known")
            << qint64(120e6) << qint64(967e6) << 3.2e6 << 230 << "120 MB of 967 MB · 3.2 MB/s · 4 min left";
        QTest::newRow("minutes rounded up") << qint64(0) << qint64(967e6) << 0.0 << 61 << "0 kB of 967 MB · 2 min left";
        QTest::newRow("seconds") << qint64(900e6) << qint64(967e6) << 5e6 << 14
                                 << "900 MB of 967 MB · 5 MB/s · 14 sec left";
        QTest::newRow("hours and minutes")
            << qint64(1e6) << qint64(3e9) << 0.0 << 3900 << "1 MB of 3 GB · 1 hr 5 min left";
        QTest::newRow("total unknown") << qint64(120e6) << qint64(0) << 0.0 << -1 << "120 MB";
        QTest::newRow("more than the total") << qint64(990e6) << qint64(967e6) << 0.0 << -1 << "967 MB of 967 MB";
        QTest::newRow("nothing known yet") << qint64(0) << qint64(0) << 0.0 << -1 << "";
    }
    void detail()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(double, speed);
        QFETCH(int, secondsLeft);
        QFETCH(QString, text);
        DownloadProgressText progress;
        progress.setBytesReceived(received);
        progress.setBytesTotal(total);
        progress.setBytesPerSecond(speed);
        progress.setSecondsLeft(secondsLeft);
        QCOMPARE(plain(progress.detailText()), text);
    }

    void notifiesOnlyOnChange()
    {
        DownloadProgressText progress;
        QSignalSpy changed(&progress, &DownloadProgressText::changed);
        progress.setFraction(0.5);
        progress.setFraction(0.5);
        progress.setSecondsLeft(-1); // the initial value
        progress.setBytesTotal(10);
        progress.setBytesTotal(10);
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_GUILESS_MAIN(DownloadProgressTextTest)
#include "DownloadProgressTextTest.moc"
