/*
 * Counts the distinct physical cores behind a set of logical CPUs by reading their sysfs topology
 * files. The affinity mask selects the CPUs, and a set of package and core numbers makes hardware
 * threads of one core count once. A result of 0 from the two-argument overload means no usable
 * topology, which the parameterless one turns into a logical count of at least 1.
 */
#include "speech/PhysicalCores.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <sched.h>

namespace {

std::optional<int> readInt(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const int v = f.readAll().trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// An empty list means the call failed; the caller then counts every cpuN directory instead.
QList<int> affinity()
{
    QList<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &set))
                cpus << i;
    return cpus;
}

} // namespace

int physicalCoreCount(const QString &cpuRoot, const QList<int> &allowed)
{
    QList<int> cpus = allowed;
    if (cpus.isEmpty()) {
        static const QRegularExpression name(QStringLiteral("^cpu(\\d+)$"));
        for (const QString &entry : QDir(cpuRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (const auto m = name.match(entry); m.hasMatch())
                cpus << m.captured(1).toInt();
    }
    // Core numbers can repeat across packages, so the pair is the key: (0, 0) and (1, 0) are two
    // cores.
    QSet<QPair<int, int>> cores;
    for (int cpu : cpus) {
        const QString topo = QStringLiteral("%1/cpu%2/topology/").arg(cpuRoot).arg(cpu);
        const auto core = readInt(topo + QStringLiteral("core_id"));
        const auto package = readInt(topo + QStringLiteral("physical_package_id"));
        if (!core || !package)
            return 0; // unreadable: let the caller fall back
        cores.insert({*package, *core});
    }
    return int(cores.size());
}

int physicalCoreCount()
{
    const QList<int> allowed = affinity();
    const int n = physicalCoreCount(QStringLiteral("/sys/devices/system/cpu"), allowed);
    if (n > 0)
        return n;
    return std::max(1, allowed.isEmpty() ? QThread::idealThreadCount() : int(allowed.size()));
}
