// The process-wide count of statements sent.
#include "platform/data/StatementCount.h"

#include <QAtomicInteger>

namespace data {

namespace {
QAtomicInteger<quint64> g_statements;
}  // namespace

quint64 statementsSent() { return g_statements.loadRelaxed(); }

void countStatement() { g_statements.fetchAndAddRelaxed(1); }

}  // namespace data
