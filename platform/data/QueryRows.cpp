// The rows of an executed query: a Firebird select's through the client library, into the driver's values.

#include "platform/data/QueryRows.h"

#include "platform/data/FirebirdStatus.h"
#include "platform/data/ValueStore.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QSqlResult>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ibase.h>
#include <memory>

namespace data {

namespace {

// The day the client library counts its dates from.
const QDate kDayZero(1858, 11, 17);

// The type the driver gives a column's values (and its nulls) by; Unknown
// for a column read only through the driver.
QMetaType typeOf(const XSQLVAR &v)
{
    // A negative scale marks a decimal stored as an integer, such as 1250 with scale -2 for 12.50.
    // Such columns are given as doubles, while unscaled ones keep a whole-number type.
    const bool scaled = v.sqlscale < 0;
    // The lowest bit of sqltype says whether the column may be null; it is masked off so that both
    // variants of a type reach the same case.
    switch (v.sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT: return QMetaType::fromType<QString>();
    case SQL_INT64: return scaled ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>();
    case SQL_LONG:
        // The readers copy exactly four bytes for this type, so a column of another length is
        // reported as unknown and the query goes through the driver.
        if (v.sqllen != 4)
            return {};
        return scaled ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    case SQL_SHORT: return scaled ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    case SQL_FLOAT:
    case SQL_DOUBLE: return QMetaType::fromType<double>();
    case SQL_TIMESTAMP: return QMetaType::fromType<QDateTime>();
    case SQL_TYPE_TIME: return QMetaType::fromType<QTime>();
    case SQL_TYPE_DATE: return QMetaType::fromType<QDate>();
    // An invalid type is a refusal: the QueryRows constructor then leaves the reading to the
    // driver, and describedColumns() falls back to the driver's record().
    default: return {};
    }
}

// The statement's result columns, in a list the caller frees; null on a failure.
XSQLDA *describe(isc_stmt_handle &statement, ISC_STATUS *status)
{
    XSQLDA *columns = nullptr;
    // Starts with room for 16 columns and repeats only when the statement has more. With 40
    // columns the first call fills in sqld = 40, the list is freed and a second one of exactly 40
    // is described.
    for (short room = 16;;) {
        std::free(columns);
        // Zeroed memory leaves the data and null-flag pointers null until the caller sets them.
        // The list comes from calloc, so it has to be released with free, not delete.
        columns = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(room)));
        if (!columns)
            return nullptr;
        columns->version = SQLDA_VERSION1;
        columns->sqln = room;
        if (isc_dsql_describe(status, &statement, SQLDA_VERSION1, columns)) {
            std::free(columns);
            return nullptr;
        }
        // sqld is the number of columns the statement has, sqln the number the list can hold; the
        // descriptions are complete only when the first fits into the second.
        if (columns->sqld <= room)
            return columns;
        room = columns->sqld;
    }
}

// The statement handle of a Firebird query; 0 for any other.
isc_stmt_handle statementOf(const QSqlQuery &query)
{
    const QSqlDriver *driver = query.driver();
    // The handle below has the client library's meaning only for this driver, and an inactive
    // query has no executed statement to read from.
    if (!driver || driver->dbmsType() != QSqlDriver::Interbase || !query.isActive())
        return 0;
    const QVariant handle = query.result()->handle();
    // The driver wraps its handle in a QVariant of a type of its own, so the size is compared
    // before the raw bytes are copied out. Any mismatch gives 0, which callers treat as "read
    // through the driver".
    if (handle.metaType().sizeOf() != int(sizeof(isc_stmt_handle)) || !handle.constData())
        return 0;
    isc_stmt_handle statement = 0;
    std::memcpy(&statement, handle.constData(), sizeof statement);
    return statement;
}

// The descriptor gives each name with its length, so the length is passed on and no terminating
// zero is relied on.
QString latin1(const char *text, short length) { return QString::fromLatin1(text, length); }

// A value as the fetch buffer holds it (not always aligned for its type).
template <typename T>
T fromBuffer(const char *buf)
{
    // Copying bytes avoids a misaligned read. Rows stored one after another need not start on an
    // 8-byte boundary: three 16-byte values and three 2-byte flags make 54 bytes, so the second
    // row starts at 54.
    T value;
    std::memcpy(&value, buf, sizeof value);
    return value;
}

// An integer column: a double scaled by its scale, or the whole number.
template <typename Stored, typename Whole>
QVariant whole(const char *buf, bool scaled, double scale)
{
    // Stored is the width in the buffer and Whole the type handed out, so a 16-bit column still
    // gives an int. With a scale of 0.01, a stored 12345 becomes the double 123.45.
    const Stored n = fromBuffer<Stored>(buf);
    return scaled ? QVariant(double(n) * scale) : QVariant(Whole(n));
}

}  // namespace

// A column of a stored row: where its value and its null flag lie, and how it reads.
struct QueryRows::Stored::Column {
    short sqltype = 0;  // without the null flag
    short sqllen = 0;
    bool nullable = false;
    bool scaled = false;
    double scale = 1;  // 10 to the power of its scale
    QMetaType type;
    // Offsets from the start of the row rather than pointers, so the same column reads the fetch
    // buffer and any later copy of it.
    size_t at = 0, nullAt = 0;
};

// Timestamps recur (a day's documents, items made on one day): each read
// once, then found by its stored day and time. A local time takes a
// time-zone look-up to make.
struct QueryRows::Stored::Stamps {
    struct Stamp {
        // All bits set marks an unused slot. No real timestamp has this key, because its lower
        // half would be a time far beyond the 864,000,000 units of a day.
        quint64 stored = ~quint64(0);
        QDateTime value;
    };
    // A direct-mapped cache: each key has one possible slot, and a different timestamp falling on
    // it replaces the earlier one. Memory stays fixed however many distinct timestamps a query
    // returns.
    std::array<Stamp, 1024> cache;

    QDateTime timestamp(const ISC_TIMESTAMP &t)
    {
        // The day fills the upper 32 bits and the time the lower 32, so two different timestamps
        // cannot share a key and comparing keys is an exact test.
        const quint64 key = quint64(quint32(t.timestamp_date)) << 32 | quint32(t.timestamp_time);
        // Multiplying spreads nearby days and times over the high bits; shifting right by 54 keeps
        // the top 10 of 64, an index from 0 to 1023 that matches the cache size.
        Stamp &s = cache[size_t((key * 0x9E3779B97F4A7C15ull) >> 54)];
        if (s.stored != key) {
            // The client library counts time in ten-thousandths of a second, so dividing by 10
            // gives milliseconds: 36,000,000 units are 3,600,000 ms, or 01:00. The remaining tenth
            // of a millisecond is dropped.
            s.value = QDateTime(kDayZero.addDays(t.timestamp_date), QTime(0, 0).addMSecs(int(t.timestamp_time / 10)));
            s.stored = key;
        }
        return s.value;
    }
};

// Adds one value per column, in column order, after whatever `out` already holds; clearing it
// between rows is up to the caller. Although const, it changes the timestamp cache shared through
// m_stamps, which has no lock, so two threads must not make values from the same Stored at once.
void QueryRows::Stored::values(const char *row, std::vector<QVariant> &out) const
{
    for (const Column &c : m_columns) {
        // The flag is consulted only for columns described as nullable; a nonzero flag means null,
        // and the bytes in the value's place are then not looked at.
        if (c.nullable && fromBuffer<ISC_SHORT>(row + c.nullAt)) {
            // Builds a null that still carries the column's type, not an invalid QVariant.
            out.emplace_back(c.type);
            continue;
        }
        const char *buf = row + c.at;
        switch (c.sqltype) {
        // A varying text starts with its length in bytes as a short, and the characters follow it.
        // Bytes after that length may be left from an earlier row.
        case SQL_VARYING: out.emplace_back(QString::fromUtf8(buf + sizeof(ISC_SHORT), fromBuffer<ISC_SHORT>(buf))); break;
        // A fixed-length text has no length prefix: all sqllen bytes are taken, padding blanks
        // included.
        case SQL_TEXT: out.emplace_back(QString::fromUtf8(buf, c.sqllen)); break;
        case SQL_INT64: out.push_back(whole<qint64, qlonglong>(buf, c.scaled, c.scale)); break;
        case SQL_LONG: out.push_back(whole<qint32, int>(buf, c.scaled, c.scale)); break;
        case SQL_SHORT: out.push_back(whole<qint16, int>(buf, c.scaled, c.scale)); break;
        case SQL_FLOAT: out.emplace_back(double(fromBuffer<float>(buf))); break;
        case SQL_DOUBLE: out.emplace_back(fromBuffer<double>(buf)); break;
        case SQL_TIMESTAMP: out.emplace_back(m_stamps->timestamp(fromBuffer<ISC_TIMESTAMP>(buf))); break;
        case SQL_TYPE_TIME: out.emplace_back(QTime(0, 0).addMSecs(int(fromBuffer<ISC_TIME>(buf) / 10))); break;
        case SQL_TYPE_DATE: out.emplace_back(kDayZero.addDays(fromBuffer<ISC_DATE>(buf))); break;
        default: out.emplace_back(c.type);
        }
    }
}

// Mirrors values() case by case, so a change to how a type is read must be made in both. Each
// column gets exactly one append per row, nulls too, which keeps the columns of the store equally
// long. `unpad` is indexed by column and needs an entry for each text column.
void QueryRows::Stored::appendTo(const char *row, ValueStore &values, const std::vector<bool> &unpad) const
{
    int i = 0;
    for (const Column &c : m_columns) {
        const int at = i++;
        if (c.nullable && fromBuffer<ISC_SHORT>(row + c.nullAt)) {
            values.appendNull(at, c.type);
            continue;
        }
        const char *buf = row + c.at;
        switch (c.sqltype) {
        case SQL_VARYING:
            values.appendUtf8(at, buf + sizeof(ISC_SHORT), fromBuffer<ISC_SHORT>(buf), unpad[size_t(at)]);
            break;
        case SQL_TEXT: values.appendUtf8(at, buf, c.sqllen, unpad[size_t(at)]); break;
        case SQL_INT64: {
            const qint64 n = fromBuffer<qint64>(buf);
            c.scaled ? values.appendDouble(at, double(n) * c.scale) : values.appendLongLong(at, n);
            break;
        }
        case SQL_LONG: {
            const qint32 n = fromBuffer<qint32>(buf);
            c.scaled ? values.appendDouble(at, double(n) * c.scale) : values.appendInt(at, n);
            break;
        }
        case SQL_SHORT: {
            const qint16 n = fromBuffer<qint16>(buf);
            c.scaled ? values.appendDouble(at, double(n) * c.scale) : values.appendInt(at, n);
            break;
        }
        case SQL_FLOAT: values.appendDouble(at, double(fromBuffer<float>(buf))); break;
        case SQL_DOUBLE: values.appendDouble(at, fromBuffer<double>(buf)); break;
        case SQL_TYPE_DATE: values.appendDate(at, kDayZero.addDays(fromBuffer<ISC_DATE>(buf))); break;
        // Timestamps and times go in as QVariants through the general append(), unlike the other
        // types, which have typed appends.
        case SQL_TIMESTAMP: values.append(at, QVariant(m_stamps->timestamp(fromBuffer<ISC_TIMESTAMP>(buf)))); break;
        case SQL_TYPE_TIME: values.append(at, QVariant(QTime(0, 0).addMSecs(int(fromBuffer<ISC_TIME>(buf) / 10)))); break;
        default: values.appendNull(at, c.type);
        }
    }
}

struct QueryRows::State {
    isc_stmt_handle statement = 0;
    XSQLDA *columns = nullptr;
    std::vector<char> row;  // the fetch's buffer: the values, then the null flags
    std::shared_ptr<Stored> stored;
    ISC_STATUS_ARRAY status{};

    // The list comes from describe(), which allocates it with calloc. Its entries point into
    // `row`, so nothing else is freed here.
    ~State() { std::free(columns); }
};

QueryRows::QueryRows(QSqlQuery &query, int width) : m_query(query), m_width(width)
{
    // Every early return in this constructor leaves m_state null, and the rows are then read
    // through the driver. The query must stand before its first row, since both ways advance the
    // same cursor and a row already fetched would be missed here. The precision policy must be
    // doubles because scaled figures are made into doubles.
    if (!query.isSelect() || query.at() != QSql::BeforeFirstRow
        || query.numericalPrecisionPolicy() != QSql::LowPrecisionDouble)
        return;
    auto state = std::make_unique<State>();
    state->statement = statementOf(query);
    if (!state->statement)
        return;
    // Described into a list of its own; the driver's stays unused.
    state->columns = describe(state->statement, state->status);
    if (!state->columns)
        return;
    const int n = state->columns->sqld;
    if (n == 0 || (width >= 0 && n != width))
        return;
    // Each value's room: a varying text's length prefix included, 8-aligned;
    // the null flags after the values.
    auto stored = std::make_shared<Stored>();
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        const XSQLVAR &v = state->columns->sqlvar[i];
        Stored::Column c;
        c.type = typeOf(v);
        // One column of an unknown type sends the whole query to the driver; a row is not split
        // between the two ways of reading.
        if (!c.type.isValid())
            return;
        c.sqltype = short(v.sqltype & ~1);
        c.sqllen = v.sqllen;
        c.nullable = v.sqltype & 1;
        c.scaled = v.sqlscale < 0;
        // The scale is zero or negative for a decimal, so -2 gives the factor 0.01.
        c.scale = std::pow(10.0, v.sqlscale);
        c.at = at;
        // Two bytes are added for a length prefix whatever the type, then the sum is rounded up to
        // a multiple of 8. A varying text of 10 bytes takes (10 + 2 + 7) & ~7 = 16.
        at += (size_t(v.sqllen) + sizeof(ISC_SHORT) + 7) & ~size_t(7);
        stored->m_columns.push_back(c);
    }
    for (Stored::Column &c : stored->m_columns) {
        c.nullAt = at;
        at += sizeof(ISC_SHORT);
    }
    stored->m_rowBytes = at;
    stored->m_stamps = std::make_shared<Stored::Stamps>();
    // The buffer gets its final size before any address in it is taken. Resizing it later would
    // leave the descriptor pointing at released memory.
    state->row.resize(at);
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = state->columns->sqlvar[i];
        const Stored::Column &c = stored->m_columns[size_t(i)];
        v.sqldata = state->row.data() + c.at;
        // Each column gets a place for its flag, nullable or not. The flags start at a multiple of
        // 8 and are two bytes apart, so they are aligned for a short.
        v.sqlind = reinterpret_cast<ISC_SHORT *>(state->row.data() + c.nullAt);
    }
    state->stored = std::move(stored);
    // Set last, once the buffers are bound: a non-null m_state is what makes direct() true.
    m_state = std::move(state);
}

QueryRows::~QueryRows() = default;

bool QueryRows::fetch()
{
    // Requires m_state, so callers other than next() must have checked direct() or stored() first.
    // Each success overwrites the row buffer, and its values have to be read or copied before the
    // next call.
    State &s = *m_state;
    const ISC_STATUS fetched = isc_dsql_fetch(s.status, &s.statement, SQLDA_VERSION1, s.columns);
    // 100 is the client library's code for the end of the rows. It is not an error, so m_error
    // stays unset and the caller can tell the end from a failure.
    if (fetched == 100)
        return false;
    if (fetched != 0) {
        m_error = QSqlError(QStringLiteral("Could not fetch next item"), firebirdStatusText(s.status),
                            QSqlError::StatementError, QString::number(isc_sqlcode(s.status)));
        return false;
    }
    return true;
}

bool QueryRows::next(std::vector<QVariant> &out)
{
    if (!m_state) {
        if (!m_query.next())
            return false;
        for (int i = 0; i < m_width; ++i)
            out.push_back(m_query.value(i));
        return true;
    }
    if (!fetch())
        return false;
    m_state->stored->values(m_state->row.data(), out);
    return true;
}

bool QueryRows::nextInto(ValueStore &values, const std::vector<bool> &unpad)
{
    if (!fetch())
        return false;
    m_state->stored->appendTo(m_state->row.data(), values, unpad);
    return true;
}

std::shared_ptr<const QueryRows::Stored> QueryRows::stored() const
{
    return m_state ? m_state->stored : nullptr;
}

bool QueryRows::fetchStored(std::vector<char> &into)
{
    if (!fetch())
        return false;
    // Adds to the end, so a batch of rows can share one buffer: in a buffer that began empty, row
    // k starts at k * rowBytes(). The null flags are copied along with the values.
    into.insert(into.end(), m_state->row.begin(), m_state->row.end());
    return true;
}

QSqlRecord describedColumns(const QSqlQuery &query)
{
    isc_stmt_handle statement = statementOf(query);
    ISC_STATUS_ARRAY status{};
    const std::unique_ptr<XSQLDA, decltype(&std::free)> columns(statement ? describe(statement, status) : nullptr,
                                                               &std::free);
    // Without a Firebird statement, or when describing fails, the driver's own record is the
    // answer; the later fallbacks do the same, so the caller gets a record either way.
    if (!columns)
        return query.record();
    // The relations whose scaled figures the driver would look up, one by one.
    QStringList relations;
    for (int i = 0; i < columns->sqld; ++i) {
        const XSQLVAR &v = columns->sqlvar[i];
        if (!typeOf(v).isValid())
            return query.record();
        const QString relation = latin1(v.relname, v.relname_length);
        // Only relations with a scaled column need the look-up, each listed once. A computed
        // column has no relation and keeps what the descriptor says.
        if (v.sqlscale < 0 && !relation.isEmpty() && !relations.contains(relation))
            relations << relation;
    }
    struct Defined {
        int precision = 0, scale = 0;
        bool notNull = false;
    };
    QHash<QString, Defined> defined;  // by relation and column, apart by a unit separator
    if (!relations.isEmpty()) {
        // A result made by the same driver runs on the same connection, and QSqlQuery takes
        // ownership of it.
        QSqlQuery look(query.driver()->createResult());
        look.setForwardOnly(true);
        // One placeholder per relation, so three relations give "?,?,?" and the names are bound as
        // values instead of being put into the text.
        QStringList marks(relations.size(), QStringLiteral("?"));
        if (!look.prepare(QStringLiteral("SELECT TRIM(a.RDB$RELATION_NAME), TRIM(a.RDB$FIELD_NAME), "
                                         "b.RDB$FIELD_PRECISION, b.RDB$FIELD_SCALE, a.RDB$NULL_FLAG "
                                         "FROM RDB$RELATION_FIELDS a "
                                         "JOIN RDB$FIELDS b ON b.RDB$FIELD_NAME = a.RDB$FIELD_SOURCE "
                                         "WHERE a.RDB$RELATION_NAME IN (%1)")
                              .arg(marks.join(u','))))
            return query.record();
        for (int i = 0; i < relations.size(); ++i)
            look.bindValue(i, relations.at(i));
        if (!look.exec())
            return query.record();
        while (look.next())
            defined.insert(look.value(0).toString() + QChar(0x1f) + look.value(1).toString(),
                           {look.value(2).toInt(), look.value(3).toInt(), look.value(4).toBool()});
    }
    // Each field as the driver makes it.
    QSqlRecord record;
    for (int i = 0; i < columns->sqld; ++i) {
        const XSQLVAR &v = columns->sqlvar[i];
        const QString relation = latin1(v.relname, v.relname_length);
        QSqlField f(latin1(v.aliasname, v.aliasname_length).simplified(), typeOf(v), relation);
        // For a figure this is its storage size in bytes, for instance 8 for a NUMERIC(15,2) held
        // in 64 bits; the looked-up definition below replaces it with 15.
        f.setLength(v.sqllen);
        f.setPrecision(qAbs(v.sqlscale));
        f.setRequiredStatus((v.sqltype & 1) == 0 ? QSqlField::Required : QSqlField::Optional);
        // The look-up goes by sqlname, the column's own name in its relation, because the alias
        // used for the field may differ. With no match the descriptor's values stay.
        if (v.sqlscale < 0)
            if (const auto it = defined.constFind(relation + QChar(0x1f) + latin1(v.sqlname, v.sqlname_length));
                it != defined.cend()) {
                f.setLength(it->precision);
                f.setPrecision(qAbs(it->scale));
                f.setRequiredStatus(it->notNull ? QSqlField::Required : QSqlField::Optional);
            }
        f.setSqlType(v.sqltype);
        record.append(f);
    }
    return record;
}

// A direct read bypasses the driver's result, so its failures are kept in m_error and lastError()
// would not show them.
QSqlError QueryRows::error() const { return m_state ? m_error : m_query.lastError(); }

}  // namespace data
