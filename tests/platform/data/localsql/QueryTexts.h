#pragma once

// The cross-database query texts of the reports, each built as its filter
// builds it with concrete choices.

#include <QList>
#include <QString>

namespace localsql_test {

struct QueryText {
    const char *name;    // the query component that runs the text
    QString sql;
    const char *expectedError = nullptr;  // set when the text is refused on both paths
    const char *ownConnection = nullptr;  // the query's own database, when it has one
};

QList<QueryText> reportQueryTexts();

}  // namespace localsql_test
