#pragma once

// The Firebird client library's message for a failed call.

#include <QString>

#include <ibase.h>

namespace data {

// The server's message for a failed call, one line per status entry.
QString firebirdStatusText(const ISC_STATUS *status);

}  // namespace data
