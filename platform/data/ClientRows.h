#pragma once

// A Firebird select's rows read through the client library's fetch into
// the values the Qt driver gives, without the driver's cache of each row
// (a fresh value list per row, then a copy of each value read).

#include <QSqlError>
#include <QVariant>
#include <memory>
#include <vector>

class QSqlQuery;

namespace data {

class ClientRows {
public:
    // Over `query`'s executed select, before any row of it is read. Usable
    // when the query runs on the Firebird driver with figures as doubles and
    // every column has a type read here; the query must outlive this and
    // must not be moved on meanwhile.
    explicit ClientRows(const QSqlQuery &query);
    ~ClientRows();
    ClientRows(const ClientRows &) = delete;
    ClientRows &operator=(const ClientRows &) = delete;

    bool usable() const { return m_state != nullptr; }
    int width() const;
    // Appends the next row's values to `out`; false after the last row or
    // on a failure, which error() then tells.
    bool next(std::vector<QVariant> &out);
    const QSqlError &error() const { return m_error; }

private:
    struct State;
    std::unique_ptr<State> m_state;
    QSqlError m_error;
};

}  // namespace data
