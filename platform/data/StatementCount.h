#pragma once

// The statements this process sent to any database, for tests and
// benchmarks that check how many statements a walk needs.

#include <QtGlobal>

namespace data {

quint64 statementsSent();
void countStatement();

}  // namespace data
