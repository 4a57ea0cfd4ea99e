#include "speech/SpeechWindows.h"

#include <QTest>

Q_DECLARE_METATYPE(std::vector<SampleSpan>)

namespace {
// Seconds to samples.
constexpr size_t s(double seconds)
{
    return size_t(seconds * 16000);
}
SampleSpan span(double from, double to)
{
    return {s(from), s(to)};
}
} // namespace

class SpeechWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windows_data()
    {
        QTest::addColumn<std::vector<SampleSpan>>("speech");
        QTest::addColumn<double>("total");
        QTest::addColumn<std::vector<SampleSpan>>("expected");

        QTest::newRow("no speech") << std::vector<SampleSpan>{} << 5.0 << std::vector<SampleSpan>{};
        QTest::newRow("silence around is cut, a pad kept")
            << std::vector{span(2, 3), span(3.5, 4)} << 8.0 << std::vector{span(1.75, 4.25)};
        QTest::newRow("the pad stops at the ends") << std::vector{span(0.1, 4.9)} << 5.0 << std::vector{span(0, 5)};
        QTest::newRow("exactly one window") << std::vector{span(0.25, 29.75)} << 40.0 << std::vector{span(0, 30)};
        // 45 s of speech with pauses: the last pause that begins within 30 s of the start.
        QTest::newRow("cut in the middle of the last pause in reach")
            << std::vector{span(1, 10), span(11, 20), span(21, 28), span(29, 40), span(41, 45)} << 46.0
            << std::vector{span(0.75, 28.5), span(28.5, 45.25)};
        QTest::newRow("a long pause: cut in its middle")
            << std::vector{span(0, 20), span(30, 50)} << 50.0 << std::vector{span(0, 25), span(25, 50)};
        QTest::newRow("a pause crossing the limit, its middle beyond")
            << std::vector{span(0, 29), span(40, 50)} << 50.0 << std::vector{span(0, 30), span(30, 50)};
        QTest::newRow("no pause in 30 s: a hard cut")
            << std::vector{span(0, 45)} << 45.0 << std::vector{span(0, 30), span(30, 45)};
        QTest::newRow("120 s: four windows")
            << std::vector{span(0, 25), span(26, 55), span(56, 85), span(86, 115), span(116, 120)} << 120.0
            << std::vector{span(0, 25.5), span(25.5, 55.5), span(55.5, 85.5), span(85.5, 115.5), span(115.5, 120)};
    }
    void windows()
    {
        QFETCH(std::vector<SampleSpan>, speech);
        QFETCH(double, total);
        QFETCH(std::vector<SampleSpan>, expected);
        const auto got = speechWindows(speech, s(total));
        for (const SampleSpan &w : got)
            qInfo() << double(w.begin) / 16000 << double(w.end) / 16000;
        QCOMPARE(got, expected);
        for (size_t i = 0; i < got.size(); ++i) {
            QVERIFY(got[i].size() <= s(30));
            if (i > 0)
                QCOMPARE(got[i].begin, got[i - 1].end); // nothing between windows is lost
        }
    }
};

QTEST_GUILESS_MAIN(SpeechWindowsTest)
#include "SpeechWindowsTest.moc"
