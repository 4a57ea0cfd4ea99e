#include "core/Trace.h"

#include "TraceEvents.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>

namespace {
double now()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// The trace as the tests and benchmarks read it: the file ORVANTA_TRACE names (set by CMake for
// this test) and the in-process signal.
class TraceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TraceFile> m_file;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!Trace::filePath().isEmpty());
        QFile::remove(Trace::filePath()); // left by an earlier run; created again by the first event
        m_file = std::make_unique<TraceFile>(Trace::filePath());
    }
    void init() { m_file->clear(); }

    void fieldsKeepTheirTypes_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("integer") << QJsonValue(42);
        QTest::newRow("large integer") << QJsonValue(qint64(1) << 50);
        QTest::newRow("fraction") << QJsonValue(0.125);
        QTest::newRow("true") << QJsonValue(true);
        QTest::newRow("false") << QJsonValue(false);
        QTest::newRow("text with quotes and a line break") << QJsonValue(QStringLiteral("« dit \"oui\" »\nfin"));
        QTest::newRow("list") << QJsonValue(QJsonArray{QStringLiteral("fr"), QStringLiteral("en")});
        QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("fr"), 0.75}, {QStringLiteral("en"), 0.25}});
    }
    void fieldsKeepTheirTypes()
    {
        QFETCH(QJsonValue, value);
        TraceRecorder recorder;
        const double before = now();
        Trace::event("test.typed", {{QStringLiteral("value"), value}, {QStringLiteral("other"), 1}});
        const double after = now();
        for (const TraceEvents *events :
             {static_cast<const TraceEvents *>(m_file.get()), static_cast<const TraceEvents *>(&recorder)}) {
            const QList<TraceEvent> all = events->all();
            QCOMPARE(all.size(), 1);
            QCOMPARE(all.first().name, QStringLiteral("test.typed"));
            QCOMPARE(all.first().fields, (QJsonObject{{QStringLiteral("value"), value}, {QStringLiteral("other"), 1}}));
            // On the monotonic clock, the same in every process.
            QVERIFY(all.first().milliseconds >= before && all.first().milliseconds <= after);
        }
    }

    // Lines written at once by several threads stay whole; each thread's events keep their order,
    // and a recorder on the main thread receives them all.
    void eventsOfManyThreadsAreWholeLines()
    {
        constexpr int threads = 6, each = 300;
        TraceRecorder recorder;
        std::vector<std::unique_ptr<QThread>> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back(QThread::create([t] {
                for (int n = 0; n < each; ++n)
                    Trace::event("test.thread", {{QStringLiteral("thread"), t},
                                                 {QStringLiteral("n"), n},
                                                 {QStringLiteral("padding"), QString(200, u'x')}});
            }));
        for (auto &w : workers)
            w->start();
        for (auto &w : workers)
            QVERIFY(w->wait(20000));

        for (const TraceEvents *events :
             {static_cast<const TraceEvents *>(m_file.get()), static_cast<const TraceEvents *>(&recorder)}) {
            const QList<TraceEvent> all = events->all();
            QCOMPARE(all.size(), threads * each); // a torn line would not parse, or not have this name
            std::vector<int> next(threads, 0);
            std::vector<double> last(threads, 0);
            for (const TraceEvent &e : all) {
                QCOMPARE(e.name, QStringLiteral("test.thread"));
                const int t = e.fields.value(QStringLiteral("thread")).toInt(-1);
                QVERIFY(t >= 0 && t < threads);
                QCOMPARE(e.fields.value(QStringLiteral("n")).toInt(), next[t]++);
                QVERIFY(e.milliseconds >= last[t]);
                last[t] = e.milliseconds;
            }
        }
    }

    // The file is read as it grows: a line the program is still writing waits for its end.
    void aFileIsReadAsItGrows()
    {
        QTemporaryDir dir;
        TraceFile trace(dir.filePath(QStringLiteral("t.jsonl")));
        QCOMPARE(trace.count(QStringLiteral("a")), 0); // no file yet
        QFile f(trace.path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
        f.write(R"({"event":"a","t":1,"x":1})"
                "\n"
                R"({"event":"a","t":2,)");
        QCOMPARE(trace.count(QStringLiteral("a")), 1);
        f.write(R"("x":2})"
                "\n");
        QCOMPARE(trace.count(QStringLiteral("a")), 2);
        QCOMPARE(trace.last(QStringLiteral("a")), (QJsonObject{{QStringLiteral("x"), 2}}));
        QCOMPARE(trace.named(QStringLiteral("a")).last().milliseconds, 2.0);
        trace.clear();
        QCOMPARE(trace.count(QStringLiteral("a")), 0); // cleared: only what comes next counts
        f.write(R"({"event":"a","t":3})"
                "\n");
        QCOMPARE(trace.count(QStringLiteral("a")), 1);
    }
};

QTEST_GUILESS_MAIN(TraceTest)
#include "TraceTest.moc"
