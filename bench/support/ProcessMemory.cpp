// Resident and peak memory from /proc (Linux).
#include "bench/support/ProcessMemory.h"

#include <QByteArray>
#include <QFile>

namespace bench {

// Reads and resets the kernel's memory counters for this process; a caller resets the peak before
// the work it measures and reads it afterwards.
long statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

void resetPeak()
{
    // Writing 5 asks the kernel to reset the peak; if the file cannot be opened, the old peak
    // stands.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

}  // namespace bench
