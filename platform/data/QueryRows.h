#pragma once

// The rows of an executed query, `width` values each. On Firebird a select's
// rows are fetched through the client library straight into the values the
// Qt driver gives, without the driver's cache of each row (a fresh value
// list per row, then a copy of each value read); other queries are read
// through the driver.

#include <QSqlError>
#include <QVariant>
#include <memory>
#include <vector>

class QSqlQuery;
class QSqlRecord;

namespace data {

class ValueStore;

class QueryRows {
public:
    // Over `query`, executed and not yet read from, whose rows hold `width`
    // values (-1: whatever the statement describes, read only through
    // fetchStored). The query must outlive this and be read only through it.
    QueryRows(QSqlQuery &query, int width);
    ~QueryRows();
    QueryRows(const QueryRows &) = delete;
    QueryRows &operator=(const QueryRows &) = delete;

    // Whether the rows come through the client library: a Firebird select
    // with figures as doubles, every column of a type read here.
    bool direct() const { return m_state != nullptr; }
    // Appends the next row's values to `out`; false after the last row or
    // on a failure, which error() then tells.
    bool next(std::vector<QVariant> &out);
    // Appends the next row's values to `values` (a column each, a CHAR
    // value's trailing blanks dropped where `unpad` says), as appending
    // next()'s values would, without making a QVariant of each; false as
    // next(). Only when direct().
    bool nextInto(ValueStore &values, const std::vector<bool> &unpad);
    QSqlError error() const;

    // A row fetched on one thread and made into values on another (a
    // worker fetching ahead and its reader): the fetch copies the row as
    // the client library stored it, the reader makes its values from the
    // copy. `Stored` tells how the rows of one query read, the same for all
    // of them; its values are made on one thread at a time.
    class Stored {
    public:
        size_t rowBytes() const { return m_rowBytes; }
        // Appends the values of the row stored at `row`, as next() gives them.
        void values(const char *row, std::vector<QVariant> &out) const;
        // Appends them to `values`, as nextInto() does.
        void appendTo(const char *row, ValueStore &values, const std::vector<bool> &unpad) const;

    private:
        friend class QueryRows;
        struct Column;
        struct Stamps;
        std::vector<Column> m_columns;
        size_t m_rowBytes = 0;
        std::shared_ptr<Stamps> m_stamps;
    };
    // How this query's rows are stored; null when they come through the driver.
    std::shared_ptr<const Stored> stored() const;
    // Appends the next row as stored (stored()->rowBytes() bytes); false as
    // next() is. Only when stored() is not null.
    bool fetchStored(std::vector<char> &into);

private:
    bool fetch();
    struct State;
    QSqlQuery &m_query;
    int m_width;
    std::unique_ptr<State> m_state;
    QSqlError m_error;
};

// The columns of `query`, executed, as the Qt driver's record() gives them.
// The driver looks up the definition of each scaled figure in the system
// tables with a statement of its own (a table of forty figures, a dozen
// milliseconds); here one statement looks them all up.
QSqlRecord describedColumns(const QSqlQuery &query);

}  // namespace data
