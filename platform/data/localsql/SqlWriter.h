#pragma once

// Writes bound query pieces back as text: single-table conditions in the
// server's syntax (for the copy of that table) and the whole query in
// SQLite's syntax over the copies.

#include "platform/data/localsql/LocalPlan.h"

#include <QVariant>

namespace data::localsql {

struct WriteContext {
    const LocalPlan *plan = nullptr;
    const QMap<QString, QVariant> *params = nullptr;
    QString sql;          // the original text, for messages
    QList<QVariant> binds;  // values of the "?" placeholders, in order
};

// A condition on one table, its columns written as T.NAME.
QString writeServerCondition(const Expr &e, WriteContext &ctx);

// The whole query over the local tables t<i> (aliases a<i>).
QString writeLocalQuery(WriteContext &ctx);

// How values are stored in the local database: dates and times as ISO text.
QString localDateText(const QDate &d);
QString localDateTimeText(const QDateTime &dt);
QVariant localBindValue(const QVariant &v);

}  // namespace data::localsql
