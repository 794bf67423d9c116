// The columns and the fetch loop shared by a dataset's read and a read ahead.

#include "platform/data/RowFetch.h"

#include "platform/data/QueryRows.h"
#include "platform/data/ReadProgress.h"
#include "platform/data/localsql/RowsAhead.h"

#include <QSqlField>
#include <QSqlQuery>

namespace data {

namespace {

// Firebird's fixed-length text type (its nullable twin is one more).
constexpr int kSqlText = 452;

}  // namespace

int bytesPerChar(const QSqlDatabase &db)
{
    const QString options = db.connectOptions().toUpper();
    if (options.contains(QLatin1String("UTF8")))
        return 4;
    if (options.contains(QLatin1String("UNICODE_FSS")))
        return 3;
    return 1;
}

FetchColumns describeColumns(const QSqlRecord &rec, int perChar)
{
    FetchColumns out;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        localsql::Column col;
        col.name = f.name();
        col.type = QMetaType::Type(f.metaType().id());
        const bool text = col.type == QMetaType::QString;
        col.size = int(f.length() > 0 ? (text ? f.length() / perChar : f.length()) : 0);
        col.precision = int(f.precision() > 0 ? f.precision() : 0);
        col.fixedChar = text && (f.typeID() & ~1) == kSqlText;
        out.columns.append(col);
        out.isChar.push_back(col.fixedChar);
        out.isText.push_back(text);
    }
    return out;
}

namespace {

// Appends the rows `next` gives (a row's values, which may be moved from;
// null after the last) to `values`.
template <typename Next>
size_t appendRows(const FetchColumns &cols, ValueStore &values, Next next,
                  const std::function<void(qint64)> &progress)
{
    const int n = int(cols.columns.size());
    bool anyChar = false;
    for (bool b : cols.isChar)
        anyChar = anyChar || b;
    // A text that repeats in its column (a brand, a store, a size) is held
    // once; the others are kept as the driver gives them, and CHAR values
    // trimmed one row late: by then the driver has dropped its own copy of
    // them, so the text is trimmed in place (a shared text has no blanks).
    const auto trimRow = [&](size_t row) {
        for (int i = 0; i < n; ++i)
            if (cols.isChar[size_t(i)])
                values.trimRight(row, i);
    };
    size_t rows = values.rowCount();
    const size_t firstRow = rows;
    while (QVariant *row = next()) {
        if (anyChar && rows > firstRow)
            trimRow(rows - 1);
        for (int i = 0; i < n; ++i) {
            QVariant value = std::move(row[i]);
            if (!cols.isText[size_t(i)] || !values.appendShared(i, value, cols.isChar[size_t(i)]))
                values.append(i, std::move(value));
        }
        ++rows;
        if (progress && (rows - firstRow) % kReadProgressRows == 0)
            progress(qint64(rows - firstRow));
    }
    if (anyChar && rows > firstRow)
        trimRow(rows - 1);
    values.endSharing();
    return rows;
}

}  // namespace

size_t fetchRows(QSqlQuery &q, const FetchColumns &cols, ValueStore &values, QSqlError &failure,
                 const std::function<void(qint64)> &progress)
{
    QueryRows read(q, int(cols.columns.size()));
    if (read.direct()) {
        // Each value from the fetch's buffer into its column, no QVariant made.
        size_t rows = values.rowCount();
        const size_t firstRow = rows;
        while (read.nextInto(values, cols.isChar)) {
            ++rows;
            if (progress && (rows - firstRow) % kReadProgressRows == 0)
                progress(qint64(rows - firstRow));
        }
        values.endSharing();
        failure = read.error();
        return rows;
    }
    std::vector<QVariant> row;
    row.reserve(size_t(cols.columns.size()));
    const size_t rows = appendRows(cols, values, [&]() -> QVariant * {
        row.clear();
        return read.next(row) ? row.data() : nullptr;
    }, progress);
    failure = read.error();
    return rows;
}

size_t fetchRowsAhead(QSqlQuery query, const FetchColumns &cols, ValueStore &values, QSqlError &failure,
                      const std::function<void(qint64)> &progress)
{
    localsql::RowsAhead ahead(std::move(query), int(cols.columns.size()));
    const size_t rows = appendRows(cols, values, [&] { return ahead.next(); }, progress);
    failure = ahead.error();
    return rows;
}

}  // namespace data
