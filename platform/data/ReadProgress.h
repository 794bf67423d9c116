#pragma once

// Progress of long reads: the dataset's fetch loop reports its stage and the
// rows read so far to the hooks installed; a hook answering false stops the
// read, which then raises ReadCancelled and keeps no rows.

#include "platform/data/DatabaseError.h"

#include <QString>
#include <functional>

namespace data {

struct ReadProgress {
    QString dataset;  // the dataset's objectName
    QString stage;    // "Running the query", "Reading rows"
    qint64 rows = 0;  // read so far by this dataset
};

using ReadProgressHook = std::function<bool(const ReadProgress &)>;

// Installs a hook for the reads made while the object lives; hooks nest and
// every one installed is asked.
class ReadProgressScope {
public:
    explicit ReadProgressScope(ReadProgressHook hook);
    ~ReadProgressScope();
    ReadProgressScope(const ReadProgressScope &) = delete;
    ReadProgressScope &operator=(const ReadProgressScope &) = delete;
};

// A read stopped through a progress hook (the user's Cancel).
class ReadCancelled : public DatabaseError {
public:
    ReadCancelled() : DatabaseError("The read was cancelled.") {}
};

// Tells the hooks; false when one of them asks to stop. Rows are reported
// every `kReadProgressRows` rows.
bool reportReadProgress(const ReadProgress &progress);
inline constexpr qint64 kReadProgressRows = 1000;
// True when hooks are installed (the fetch loop counts only then).
bool readProgressWatched();

}  // namespace data
