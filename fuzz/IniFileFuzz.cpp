// Ini files: any content reads; a write keeps every other line or, into a damaged file, writes nothing.

#include "FuzzSupport.h"
#include "platform/core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // In memory where the system has it: every write syncs to disk. A static
    // object, so that the folder goes when the fuzzer exits.
    static QTemporaryDir dir((fuzz::quietQt(), QFileInfo(QStringLiteral("/dev/shm")).isWritable())
                                 ? QStringLiteral("/dev/shm/fuzz-ini-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz-ini-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("Fuzz.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    platform::IniFile ini(path);
    const QStringList sections = ini.readSections();
    for (const QString &section : sections)
        for (const QString &key : ini.readSection(section))
            (void)ini.readString(section, key);
    const QString first = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.first();
    try {
        ini.writeString(first, QStringLiteral("FuzzKey"), QStringLiteral("value"));
    } catch (const platform::IniFileDamaged &) {
        // A damaged file is refused and left byte for byte.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != QByteArray(reinterpret_cast<const char *>(data), qint64(size)))
            std::abort();
        return 0;
    }
    if (ini.readString(first, QStringLiteral("FuzzKey")) != QLatin1String("value"))
        std::abort();
    ini.deleteKey(first, QStringLiteral("FuzzKey"));
    return 0;
}
