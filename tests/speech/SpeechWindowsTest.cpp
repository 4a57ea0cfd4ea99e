#include "speech/SpeechWindows.h"

#include <QRandomGenerator>
#include <QTest>

Q_DECLARE_METATYPE(std::vector<float>)
Q_DECLARE_METATYPE(std::vector<SampleSpan>)
Q_DECLARE_METATYPE(std::optional<SampleSpan>)

namespace {
constexpr size_t frame = SpeechCutRules::frame;
constexpr size_t pad = 4000;

// Probabilities frame by frame: runs of (frames, value).
std::vector<float> runs(std::initializer_list<std::pair<int, float>> parts)
{
    std::vector<float> p;
    for (const auto &[n, v] : parts)
        p.insert(p.end(), size_t(n), v);
    return p;
}
} // namespace

class SpeechWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windows_data()
    {
        QTest::addColumn<std::vector<float>>("probabilities");
        QTest::addColumn<std::vector<SampleSpan>>("expected");

        QTest::newRow("silence") << runs({{300, 0.01f}}) << std::vector<SampleSpan>{};
        QTest::newRow("a click: too little speech")
            << runs({{100, 0.0f}, {5, 0.9f}, {100, 0.0f}}) << std::vector<SampleSpan>{};
        QTest::newRow("silence around is cut, a pad kept")
            << runs({{100, 0.0f}, {100, 0.9f}, {200, 0.0f}})
            << std::vector{SampleSpan{100 * frame - pad, 200 * frame + pad}};
        QTest::newRow("the pad stops at the recording's ends")
            << runs({{2, 0.0f}, {100, 0.9f}}) << std::vector{SampleSpan{0, 102 * frame}};
        // Pauses before 25 s never cut; the first one after does, 320 ms into it.
        QTest::newRow("cut at the first pause after 25 s")
            << runs({{700, 0.9f}, {20, 0.1f}, {200, 0.9f}, {30, 0.1f}, {100, 0.9f}})
            << std::vector{SampleSpan{0, 920 * frame + pad}, SampleSpan{950 * frame - pad, 1050 * frame}};
        QTest::newRow("a pause too short to cut")
            << runs({{800, 0.9f}, {9, 0.1f}, {100, 0.9f}}) << std::vector{SampleSpan{0, 909 * frame}};
        // 35 s without a pause: cut at the quietest frame of the last 5 s of the first 30 s.
        QTest::newRow("no pause: cut where it is quietest")
            << runs({{850, 0.9f}, {1, 0.55f}, {243, 0.9f}})
            << std::vector{SampleSpan{0, 850 * frame}, SampleSpan{850 * frame, 1094 * frame}};
    }
    void windows()
    {
        QFETCH(std::vector<float>, probabilities);
        QFETCH(std::vector<SampleSpan>, expected);
        const size_t total = probabilities.size() * frame;
        const auto got = SpeechCutter::windows(probabilities, total);
        for (const SampleSpan &w : got)
            qInfo() << w.begin / double(frame) << w.end / double(frame);
        QCOMPARE(got, expected);
        for (size_t i = 0; i < got.size(); ++i) {
            QVERIFY(got[i].size() <= 30 * 16000);
            if (i > 0)
                QVERIFY(got[i].begin >= got[i - 1].end);
        }
    }

    // At a pause, the window the recording would end with if nothing more were said: only once
    // its pad is heard, and then the very window finish() gives after more silence.
    void settledWindow_data()
    {
        QTest::addColumn<std::vector<float>>("probabilities");
        QTest::addColumn<std::optional<SampleSpan>>("expected");
        QTest::newRow("still speaking") << runs({{100, 0.9f}}) << std::optional<SampleSpan>();
        QTest::newRow("pause shorter than the pad") << runs({{100, 0.9f}, {5, 0.1f}}) << std::optional<SampleSpan>();
        QTest::newRow("pause past the pad") << runs({{20, 0.0f}, {100, 0.9f}, {9, 0.1f}})
                                            << std::optional(SampleSpan{20 * frame - pad, 120 * frame + pad});
        QTest::newRow("nothing said") << runs({{50, 0.0f}, {5, 0.9f}, {50, 0.0f}}) << std::optional<SampleSpan>();
        // Between the thresholds a frame is neither speech nor silence: not yet a pause.
        QTest::newRow("unsure frames") << runs({{100, 0.9f}, {20, 0.4f}}) << std::optional<SampleSpan>();
    }
    void settledWindow()
    {
        QFETCH(std::vector<float>, probabilities);
        QFETCH(std::optional<SampleSpan>, expected);
        SpeechCutter cutter;
        QVERIFY(cutter.add(probabilities).empty());
        const auto settled = cutter.settled(probabilities.size() * frame);
        QCOMPARE(settled, expected);
        if (!settled)
            return;
        const std::vector<float> silence(30, 0.05f);
        QVERIFY(cutter.add(silence).empty());
        QCOMPARE(cutter.finish((probabilities.size() + silence.size()) * frame - 100), settled);
    }

    // At the end, a long last window whose start was decoded at a pause ends at that pause, and
    // the speech after it is a window of its own; never when that would drop speech.
    void endCutAtTheDecodedPause_data()
    {
        QTest::addColumn<std::vector<float>>("before"); // up to the pause that was decoded
        QTest::addColumn<std::vector<float>>("after");
        QTest::addColumn<std::vector<SampleSpan>>("expected");
        const SampleSpan decoded{20 * frame - pad, 420 * frame + pad};
        QTest::newRow("a long last window ends at the pause")
            << runs({{20, 0.0f}, {400, 0.9f}, {9, 0.1f}}) << runs({{20, 0.1f}, {150, 0.9f}})
            << std::vector{decoded, SampleSpan{449 * frame - pad, 599 * frame}};
        QTest::newRow("nothing said after the pause")
            << runs({{20, 0.0f}, {400, 0.9f}, {9, 0.1f}}) << runs({{100, 0.1f}}) << std::vector{decoded};
        QTest::newRow("a short last window stays whole")
            << runs({{20, 0.0f}, {200, 0.9f}, {9, 0.1f}}) << runs({{20, 0.1f}, {50, 0.9f}})
            << std::vector{SampleSpan{20 * frame - pad, 299 * frame}};
        QTest::newRow("speech too short for a window of its own stays in")
            << runs({{20, 0.0f}, {400, 0.9f}, {9, 0.1f}}) << runs({{20, 0.1f}, {5, 0.9f}, {10, 0.1f}})
            << std::vector{SampleSpan{20 * frame - pad, 454 * frame + pad}};
        // The decoded pause became a cut of its own: the last window is the one after it.
        QTest::newRow("the decoded window already closed")
            << runs({{800, 0.9f}, {9, 0.1f}}) << runs({{1, 0.1f}, {100, 0.9f}, {20, 0.1f}, {100, 0.9f}})
            << std::vector{SampleSpan{0, 800 * frame + pad}, SampleSpan{810 * frame, 1030 * frame}};
    }
    void endCutAtTheDecodedPause()
    {
        QFETCH(std::vector<float>, before);
        QFETCH(std::vector<float>, after);
        QFETCH(std::vector<SampleSpan>, expected);
        SpeechCutter cutter;
        std::vector<SampleSpan> got = cutter.add(before);
        const auto decoded = cutter.settled(before.size() * frame);
        QVERIFY(decoded);
        for (const SampleSpan &w : cutter.add(after))
            got.push_back(w);
        for (const SampleSpan &w : cutter.finish((before.size() + after.size()) * frame, decoded))
            got.push_back(w);
        QCOMPARE(got, expected);
    }

    // The same cut for a window that closed at a pause, when the recording ends while it is
    // being decoded; only for the window closed last.
    void closedWindowCutAtTheDecodedPause()
    {
        SpeechCutter cutter;
        QVERIFY(cutter.add(runs({{20, 0.0f}, {400, 0.9f}, {9, 0.1f}})).empty());
        const auto decoded = cutter.settled(429 * frame);
        QVERIFY(decoded);
        const auto closed = cutter.add(runs({{20, 0.1f}, {400, 0.9f}, {20, 0.1f}}));
        QCOMPARE(closed, (std::vector{SampleSpan{20 * frame - pad, 849 * frame + pad}}));
        QCOMPARE(cutter.cutClosedAt(*decoded, closed[0]),
                 (std::vector{*decoded, SampleSpan{449 * frame - pad, 849 * frame + pad}}));
        QVERIFY(cutter.cutClosedAt(*decoded, SampleSpan{0, 849 * frame}).empty());
    }

    // What the live transcription relies on: probabilities given in pieces, as a recording
    // arrives, close the same windows as the whole recording at once.
    void piecesGiveTheSameWindows()
    {
        QRandomGenerator rng(7);
        std::vector<float> p;
        while (p.size() < 3750) { // 120 s: stretches of speech and pauses of every length
            p.insert(p.end(), size_t(rng.bounded(20, 400)), 0.9f);
            p.insert(p.end(), size_t(rng.bounded(1, 40)), 0.05f);
        }
        p.resize(3750);
        const size_t total = p.size() * frame - 100;
        const auto whole = SpeechCutter::windows(p, total);
        QVERIFY(whole.size() >= 4);
        SpeechCutter cutter;
        std::vector<SampleSpan> pieces;
        for (size_t at = 0; at < p.size();) {
            const size_t n = std::min(p.size() - at, size_t(rng.bounded(1, 60)));
            const auto closed = cutter.add(std::span<const float>(p).subspan(at, n));
            pieces.insert(pieces.end(), closed.begin(), closed.end());
            at += n;
        }
        if (const auto last = cutter.finish(total))
            pieces.push_back(*last);
        QCOMPARE(pieces, whole);
    }
};

QTEST_GUILESS_MAIN(SpeechWindowsTest)
#include "SpeechWindowsTest.moc"
