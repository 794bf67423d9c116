// The rows of an executed query: a Firebird select's through the client library, into the driver's values.

#include "platform/data/QueryRows.h"

#include "platform/data/FirebirdStatus.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ibase.h>

namespace data {

namespace {

// The day the client library counts its dates from.
const QDate kDayZero(1858, 11, 17);

// The type the driver gives a column's values (and its nulls) by; Unknown
// for a column read only through the driver.
QMetaType typeOf(const XSQLVAR &v)
{
    const bool scaled = v.sqlscale < 0;
    switch (v.sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT: return QMetaType::fromType<QString>();
    case SQL_INT64: return scaled ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>();
    case SQL_LONG:
        if (v.sqllen != 4)
            return {};
        return scaled ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    case SQL_SHORT: return scaled ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    case SQL_FLOAT:
    case SQL_DOUBLE: return QMetaType::fromType<double>();
    case SQL_TIMESTAMP: return QMetaType::fromType<QDateTime>();
    case SQL_TYPE_TIME: return QMetaType::fromType<QTime>();
    case SQL_TYPE_DATE: return QMetaType::fromType<QDate>();
    default: return {};
    }
}

// A value as the fetch buffer holds it (not always aligned for its type).
template <typename T>
T stored(const char *buf)
{
    T value;
    std::memcpy(&value, buf, sizeof value);
    return value;
}

// An integer column: a double scaled by its scale, or the whole number.
template <typename Stored, typename Whole>
QVariant whole(const char *buf, bool scaled, double scale)
{
    const Stored n = stored<Stored>(buf);
    return scaled ? QVariant(double(n) * scale) : QVariant(Whole(n));
}

}  // namespace

struct QueryRows::State {
    isc_stmt_handle statement = 0;
    XSQLDA *columns = nullptr;
    std::vector<QMetaType> types;
    std::vector<char> data;
    std::vector<ISC_SHORT> nulls;
    std::vector<double> scales;  // per column: 10 to the power of its scale
    // Timestamps recur (a day's documents, items made on one day): each read
    // once, then found by its stored day and time. A local time takes a
    // time-zone look-up to make.
    struct Stamp {
        quint64 stored = ~quint64(0);
        QDateTime value;
    };
    std::array<Stamp, 1024> stamps;
    ISC_STATUS_ARRAY status{};

    ~State() { std::free(columns); }

    QDateTime timestamp(const ISC_TIMESTAMP &t)
    {
        const quint64 key = quint64(quint32(t.timestamp_date)) << 32 | quint32(t.timestamp_time);
        Stamp &s = stamps[size_t((key * 0x9E3779B97F4A7C15ull) >> 54)];
        if (s.stored != key) {
            s.value = QDateTime(kDayZero.addDays(t.timestamp_date), QTime(0, 0).addMSecs(int(t.timestamp_time / 10)));
            s.stored = key;
        }
        return s.value;
    }

    QVariant value(int i)
    {
        const XSQLVAR &v = columns->sqlvar[i];
        if ((v.sqltype & 1) && *v.sqlind)
            return QVariant(types[size_t(i)]);
        const char *buf = v.sqldata;
        const bool scaled = v.sqlscale < 0;
        const double scale = scales[size_t(i)];
        switch (v.sqltype & ~1) {
        case SQL_VARYING: return QString::fromUtf8(buf + sizeof(ISC_SHORT), stored<ISC_SHORT>(buf));
        case SQL_TEXT: return QString::fromUtf8(buf, v.sqllen);
        case SQL_INT64: return whole<qint64, qlonglong>(buf, scaled, scale);
        case SQL_LONG: return whole<qint32, int>(buf, scaled, scale);
        case SQL_SHORT: return whole<qint16, int>(buf, scaled, scale);
        case SQL_FLOAT: return QVariant(double(stored<float>(buf)));
        case SQL_DOUBLE: return QVariant(stored<double>(buf));
        case SQL_TIMESTAMP: return timestamp(stored<ISC_TIMESTAMP>(buf));
        case SQL_TYPE_TIME: return QTime(0, 0).addMSecs(int(stored<ISC_TIME>(buf) / 10));
        case SQL_TYPE_DATE: return kDayZero.addDays(stored<ISC_DATE>(buf));
        default: return QVariant(types[size_t(i)]);
        }
    }
};

QueryRows::QueryRows(QSqlQuery &query, int width) : m_query(query), m_width(width)
{
    const QSqlDriver *driver = query.driver();
    if (!driver || driver->dbmsType() != QSqlDriver::Interbase || !query.isActive() || !query.isSelect()
        || query.at() != QSql::BeforeFirstRow || query.numericalPrecisionPolicy() != QSql::LowPrecisionDouble)
        return;
    const QVariant handle = query.result()->handle();
    if (handle.metaType().sizeOf() != int(sizeof(isc_stmt_handle)) || !handle.constData())
        return;
    auto state = std::make_unique<State>();
    std::memcpy(&state->statement, handle.constData(), sizeof(isc_stmt_handle));
    if (!state->statement)
        return;
    // Described into a list of its own; the driver's stays unused.
    for (short room = 16;;) {
        std::free(state->columns);
        state->columns = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(room)));
        if (!state->columns)
            return;
        state->columns->version = SQLDA_VERSION1;
        state->columns->sqln = room;
        if (isc_dsql_describe(state->status, &state->statement, SQLDA_VERSION1, state->columns))
            return;
        if (state->columns->sqld <= room)
            break;
        room = state->columns->sqld;
    }
    const int n = state->columns->sqld;
    if (n == 0 || n != width)
        return;
    // Each value's room: a varying text's length prefix included, 8-aligned.
    const auto roomOf = [](const XSQLVAR &v) { return (size_t(v.sqllen) + sizeof(ISC_SHORT) + 7) & ~size_t(7); };
    size_t bytes = 0;
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = state->columns->sqlvar[i];
        const QMetaType type = typeOf(v);
        if (!type.isValid())
            return;
        state->types.push_back(type);
        state->scales.push_back(std::pow(10.0, v.sqlscale));
        bytes += roomOf(v);
    }
    state->data.resize(bytes);
    state->nulls.resize(size_t(n));
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = state->columns->sqlvar[i];
        v.sqldata = state->data.data() + at;
        v.sqlind = &state->nulls[size_t(i)];
        at += roomOf(v);
    }
    m_state = std::move(state);
}

QueryRows::~QueryRows() = default;

bool QueryRows::next(std::vector<QVariant> &out)
{
    if (!m_state) {
        if (!m_query.next())
            return false;
        for (int i = 0; i < m_width; ++i)
            out.push_back(m_query.value(i));
        return true;
    }
    State &s = *m_state;
    const ISC_STATUS fetched = isc_dsql_fetch(s.status, &s.statement, SQLDA_VERSION1, s.columns);
    if (fetched == 100)
        return false;
    if (fetched != 0) {
        m_error = QSqlError(QStringLiteral("Could not fetch next item"), firebirdStatusText(s.status),
                            QSqlError::StatementError, QString::number(isc_sqlcode(s.status)));
        return false;
    }
    for (int i = 0, n = s.columns->sqld; i < n; ++i)
        out.push_back(s.value(i));
    return true;
}

QSqlError QueryRows::error() const { return m_state ? m_error : m_query.lastError(); }

}  // namespace data
