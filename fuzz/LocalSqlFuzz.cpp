// Cross-database query texts: any input parses or raises LocalSqlError.

#include "FuzzSupport.h"
#include "platform/data/localsql/LocalSqlEngine.h"
#include "platform/data/localsql/SqlParser.h"

#include <cstddef>
#include <cstdint>

// Decodes the bytes as UTF-8 and gives the text to parseSelect. A LocalSqlError is an ordinary
// outcome and is swallowed; another exception, a crash or a sanitizer report ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (fuzz::quietQt(), true);
    (void)quiet;
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        data::localsql::ParseNotes notes;
        data::localsql::parseSelect(sql, &notes);
    } catch (const data::localsql::LocalSqlError &) {
    }
    return 0;
}
