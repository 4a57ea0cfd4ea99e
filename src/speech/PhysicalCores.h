#pragma once

#include <QString>

// Cores this process may run on, counting each physical core once (hardware threads of one core
// share its arithmetic units). Reads sysfs topology for the CPUs in the affinity mask; falls back
// to the logical count when the topology is unreadable.
int physicalCoreCount();

// The same from a sysfs tree (for tests): cpuRoot holds cpuN/topology/{core_id,physical_package_id};
// allowed lists the logical CPUs to count, empty = every CPU found.
int physicalCoreCount(const QString &cpuRoot, const QList<int> &allowed);
