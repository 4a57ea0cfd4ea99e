/*
 * Checks the physical core count against small made-up CPU trees in a temporary directory, laid
 * out as Linux describes CPUs in sysfs. Each row lists its CPUs as pairs of package and core, a
 * helper writes them as files, and the count must equal the number of distinct pairs among the
 * allowed CPUs.
 */
#include "speech/PhysicalCores.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Cpus = QList<QPair<int, int>>;

class PhysicalCoresTest : public QObject
{
    Q_OBJECT

    // cpuN -> (package, core); a negative core leaves the topology out.
    static QString tree(const QTemporaryDir &dir, const QList<QPair<int, int>> &cpus)
    {
        for (int i = 0; i < cpus.size(); ++i) {
            const QString topo = dir.filePath(QStringLiteral("cpu%1/topology").arg(i));
            QDir().mkpath(topo);
            // The directory exists but holds no files, so the ids of this CPU can't be read.
            if (cpus[i].second < 0)
                continue;
            QFile core(topo + QStringLiteral("/core_id")), package(topo + QStringLiteral("/physical_package_id"));
            if (!core.open(QIODevice::WriteOnly) || !package.open(QIODevice::WriteOnly))
                return {};
            core.write(QByteArray::number(cpus[i].second) + '\n');
            package.write(QByteArray::number(cpus[i].first) + '\n');
        }
        QDir().mkpath(dir.filePath(QStringLiteral("cpufreq"))); // not a CPU
        return dir.path();
    }

private Q_SLOTS:
    void count_data()
    {
        QTest::addColumn<Cpus>("cpus");
        QTest::addColumn<QList<int>>("allowed");
        QTest::addColumn<int>("expected");
        using T = Cpus;
        QTest::newRow("two cores, two threads each") << T{{0, 0}, {0, 1}, {0, 0}, {0, 1}} << QList<int>{} << 2;
        QTest::newRow("no SMT") << T{{0, 0}, {0, 1}, {0, 2}} << QList<int>{} << 3;
        // CPUs 0 and 2 are both the pair (0, 0), so they count once.
        QTest::newRow("affinity on siblings") << T{{0, 0}, {0, 1}, {0, 0}, {0, 1}} << QList<int>{0, 2} << 1;
        // Core ids repeat between packages, so the package has to be part of the key.
        QTest::newRow("same core id, two packages") << T{{0, 0}, {1, 0}} << QList<int>{} << 2;
        // One unreadable CPU makes the whole count 0, not 1.
        QTest::newRow("topology unreadable") << T{{0, 0}, {0, -1}} << QList<int>{} << 0;
    }

    void count()
    {
        QFETCH(Cpus, cpus);
        QFETCH(QList<int>, allowed);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString root = tree(dir, cpus);
        // An empty path means that a topology file couldn't be created.
        QVERIFY(!root.isEmpty());
        QCOMPARE(physicalCoreCount(root, allowed), expected);
    }

    void thisMachineHasAtLeastOne() { QVERIFY(physicalCoreCount() >= 1); }
};

QTEST_GUILESS_MAIN(PhysicalCoresTest)
#include "PhysicalCoresTest.moc"
