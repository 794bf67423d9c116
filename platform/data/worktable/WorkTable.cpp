// Local work tables on SQLite files.

#include "platform/data/worktable/WorkTable.h"

#include "platform/data/Dataset.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace data {

namespace {

// Keeps a work table in a SQLite file and the rows of its last fill in memory as well. The
// constructor checks the names, takes a lock, then opens, creates and empties the table. fill()
// pulls rows from the caller, converts them with storedValue() and passes them to a FileWriter,
// whose thread inserts them inside one transaction; the memory copy is taken over after the
// commit. rows() reads the file through SQL, while load() sorts the memory copy, so storedValue()
// and compareStored() must give the values and order that bind(), readValue() and the engine give.
bool isIdentifier(const QString &name)
{
    // Names are pasted into SQL text unquoted, because a placeholder can stand for a value but not
    // for a table or column. "A B" and "2X" do not match.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// Finalizes on every way out of a scope, including the exception from fail(). After a failed
// prepare the pointer is null, which sqlite3_finalize accepts.
struct Statement {
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Binds one value by its field's type, not by the type the variant happens to hold. The index
// counts from 1, as SQLite's parameters do.
void bind(sqlite3_stmt *stmt, int index, const QVariant &v, const WorkTableField &field)
{
    // A missing text is written as an empty one and a missing number as NULL, the same split
    // storedValue() makes.
    if (v.isNull() || !v.isValid()) {
        if (field.type == QMetaType::QString)
            sqlite3_bind_text(stmt, index, "", 0, SQLITE_STATIC);
        else
            sqlite3_bind_null(stmt, index);
        return;
    }
    switch (field.type) {
    case QMetaType::Int:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    default: {
        QString text = v.toString();
        if (field.size > 0 && text.size() > field.size)
            text.truncate(field.size);  // a CHAR field keeps its size
        const QByteArray utf8 = text.toUtf8();
        // The byte array dies at the end of this block, before the statement is stepped, so
        // SQLITE_TRANSIENT makes the engine take its own copy. The literal "" above lives on and
        // can be SQLITE_STATIC.
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

// A value as the file gives it back (readValue): a text cut to its field's
// size (empty for null; a broken UTF-16 sequence as its UTF-8 reads back), a
// number of the field's type or null (the engine keeps NaN as null).
QVariant storedValue(const QVariant &v, const WorkTableField &field)
{
    // Empty but not null, as an empty text comes back from readValue().
    static const QString empty = QString::fromUtf8("", 0);
    const bool missing = v.isNull() || !v.isValid();
    switch (field.type) {
    case QMetaType::Int:
        // Narrowed to int exactly as readValue() narrows the engine's 64-bit number: 4294967297
        // becomes 1 either way.
        return missing ? QVariant(QMetaType(QMetaType::Int)) : QVariant(int(v.toLongLong()));
    case QMetaType::Double: {
        const double d = missing ? 0.0 : v.toDouble();
        return missing || std::isnan(d) ? QVariant(QMetaType(QMetaType::Double)) : QVariant(d);
    }
    default:
        break;
    }
    if (missing)
        return empty;
    QString text = v.toString();
    // The same cut as in bind(): with size 3, "ABCDE" becomes "ABC"; size 0 sets no limit. The
    // size counts UTF-16 units, so the cut can fall inside a surrogate pair.
    if (field.size > 0 && text.size() > field.size)
        text.truncate(field.size);
    if (text.isEmpty())
        return empty;
    // Half a surrogate pair has no UTF-8 form, so the encoder puts a substitute in its place.
    // Going there and back gives the held row the same substitute as the file.
    if (!text.isValidUtf16())
        text = QString::fromUtf8(text.toUtf8());
    return text;
}

// The engine's order of two values of one column: null first, numbers by
// value, texts by their UTF-8 bytes, which is the order of code points
// (UTF-16 puts the surrogates of U+10000 and above before U+E000..U+FFFF).
int compareStored(const QVariant &a, const QVariant &b, QMetaType::Type type)
{
    if (type == QMetaType::Int || type == QMetaType::Double) {
        // Each side counts 0 when null and 1 otherwise: null against 5 gives 0 - 1 = -1, so null
        // comes first, and two nulls give 0.
        if (a.isNull() || b.isNull())
            return int(!a.isNull()) - int(!b.isNull());
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Read in place without a copy, so both variants must really hold a QString; storedValue()
    // sees to that for every field that is neither Int nor Double.
    const QString &x = *static_cast<const QString *>(a.constData());
    const QString &y = *static_cast<const QString *>(b.constData());
    const qsizetype n = std::min(x.size(), y.size());
    const QChar *p = x.constData(), *q = y.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != q[i]) {
            // Moves the surrogates above the rest: U+E000..U+FFFF drop to D800..F7FF and
            // D800..DFFF rise to F800..FFFF. U+10000 begins with D800, ranked F800, and so sorts
            // after U+FFFF, ranked F7FF.
            const auto rank = [](char16_t u) { return u < 0xD800 ? u : char16_t(u >= 0xE000 ? u - 0x800 : u + 0x2000); };
            return rank(p[i].unicode()) < rank(q[i].unicode()) ? -1 : 1;
        }
    }
    // With no difference in the common part the shorter text comes first: "AB" before "ABC".
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

// The caller's type decides how the value is read, and NULL becomes a null of that type, so a
// column keeps one type through all its rows.
QVariant readValue(sqlite3_stmt *stmt, int i, QMetaType::Type type)
{
    if (sqlite3_column_type(stmt, i) == SQLITE_NULL)
        return QVariant(QMetaType(type));
    switch (type) {
    case QMetaType::Int:
        return int(sqlite3_column_int64(stmt, i));
    case QMetaType::Double:
        return sqlite3_column_double(stmt, i);
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    }
}

}  // namespace

QString userWorkFolder(const QString &root, const QString &userCode)
{
    QString safe;
    for (const QChar c : userCode) {
        // The underscore is not plain either: "_" becomes "_005f" and "/" becomes "_002f", so a
        // code that spells out "_002f" itself gives "_005f002f" and stays apart from "/".
        const bool plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                           c == u'-';
        safe += plain ? QString(c) : QStringLiteral("_%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    // A lone "_" cannot come from a code with characters, where four hex digits follow each
    // underscore.
    if (safe.isEmpty())
        safe = QStringLiteral("_");
    return root + QLatin1Char('/') + safe;
}

// Joins the pieces as they are given, without checking or quoting them. At least one key is
// needed, because WHERE is written in any case.
QString workTableDetailSql(const QString &table, const QStringList &columns, const QList<DetailKey> &keys,
                           const QString &condition, const QString &orderBy)
{
    QStringList terms;
    for (const DetailKey &k : keys)
        terms << k.column + QStringLiteral(" = :") + k.masterField;
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table +
                  QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    // The parentheses keep an OR inside the condition from bypassing the key match: "K = :K AND (A
    // = 1 OR B = 2)".
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" AND (") + condition.trimmed() + QLatin1Char(')');
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

// The lock of the first of fileName, <name>_2, <name>_3 ... that no other
// running program holds; a lock left by a program that ended is taken over.
static std::unique_ptr<QLockFile> lockFreeCopy(const QString &folder, QString &fileName)
{
    const QFileInfo info(fileName);
    for (int copy = 1; copy <= 64; ++copy) {
        // For "Brands.db" the second try is "Brands_2.db", with its lock in "Brands_2.db.lock".
        const QString name = copy == 1 ? fileName
                                       : info.completeBaseName() + QStringLiteral("_%1.").arg(copy) + info.suffix();
        auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(name + QStringLiteral(".lock")));
        lock->setStaleLockTime(0);  // stale only when its program has ended
        // Does not wait: a name that cannot be locked at once is passed over for the next. The
        // caller's fileName changes only when a lock is obtained.
        if (lock->tryLock(0)) {
            fileName = name;
            return lock;
        }
    }
    throw DatabaseError(QStringLiteral("Every copy of the work table %1 in %2 is in use.")
                            .arg(fileName, QDir::toNativeSeparators(folder))
                            .toStdString());
}

WorkTable::WorkTable(const QString &folder, const QString &requestedName, WorkTableLayout layout)
    : m_layout(std::move(layout))
{
    QString fileName = requestedName;
    m_table = QFileInfo(fileName).completeBaseName();
    // Checked before the folder or any file is touched, since these names go into the SQL below.
    bool valid = isIdentifier(m_table) && isIdentifier(m_layout.keyField);
    for (const WorkTableField &f : m_layout.fields)
        valid = valid && isIdentifier(f.name);
    for (const WorkTableIndex &i : m_layout.indexes)
        valid = valid && isIdentifier(i.name) && isIdentifier(i.field);
    if (!valid)
        throw DatabaseError(QStringLiteral("The work table %1 has an invalid name or field.").arg(fileName).toStdString());
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw DatabaseError((QStringLiteral("Cannot create ") + QDir::toNativeSeparators(folder)).toStdString());
    // Must come before the file is opened and emptied; otherwise clear() could delete the rows of
    // another running program.
    m_lock = lockFreeCopy(folder, fileName);
    // Taken again because the copy's number is part of the table's name too: "Brands_2.db" holds
    // the table "Brands_2". The suffix keeps the name a valid identifier.
    m_table = QFileInfo(fileName).completeBaseName();
    m_path = QDir(folder).filePath(fileName);
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite normally returns a handle even when opening fails; it carries the message and
        // still has to be closed. It is null only when there was no memory for it.
        const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(QStringLiteral("Cannot open the work table %1: %2").arg(m_path, why).toStdString());
    }
    // Waits up to two seconds for another connection's lock on the file before a statement fails
    // as busy.
    sqlite3_busy_timeout(m_db, 2000);
    // A scratch copy: a lost one is extracted again, so the file is not synced.
    exec(QStringLiteral("PRAGMA synchronous = OFF"));
    // AUTOINCREMENT also makes the engine keep the sqlite_sequence table, which clear() relies on
    // to restart the key.
    QStringList columns{m_layout.keyField + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const WorkTableField &f : m_layout.fields) {
        const char *type = f.type == QMetaType::Double ? " REAL" : f.type == QMetaType::Int ? " INTEGER" : " TEXT";
        columns << f.name + QLatin1String(type);
    }
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + m_table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
         QLatin1Char(')'));
    createIndexes();
    clear();
}

// The key follows the field in each index, so the order orderBy() asks for can be read straight
// from the index. Runs in the constructor and, at the end of a fill, on the writer's thread.
void WorkTable::createIndexes() const
{
    for (const WorkTableIndex &i : m_layout.indexes)
        exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + i.name + QStringLiteral(" ON ") + m_table + QStringLiteral(" (") +
             i.field + QStringLiteral(", ") + m_layout.keyField + QLatin1Char(')'));
}

WorkTable::~WorkTable() { sqlite3_close(m_db); }  // then the lock goes

// Call it right after the failing call: the engine's message belongs to the connection and a later
// call replaces it.
void WorkTable::fail(const QString &what) const
{
    throw DatabaseError(
        QStringLiteral("Work table %1: %2: %3").arg(m_path, what, QString::fromUtf8(sqlite3_errmsg(m_db))).toStdString());
}

void WorkTable::exec(const QString &sql) const
{
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

void WorkTable::clear()
{
    // The key restarts at 1 with every extraction.
    exec(QStringLiteral("DELETE FROM ") + m_table);
    // Without this the engine would go on from the highest key used before, and the keys in the
    // file would no longer match those fill() counts from 1 for the held rows.
    exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = '") + m_table + QLatin1Char('\''));
    m_held.clear();
}

int WorkTable::rowCount() const
{
    Statement s;
    if (sqlite3_prepare_v2(m_db, ("SELECT COUNT(*) FROM " + m_table).toUtf8().constData(), -1, &s.stmt, nullptr) !=
            SQLITE_OK ||
        sqlite3_step(s.stmt) != SQLITE_ROW)
        fail(QStringLiteral("count"));
    return int(sqlite3_column_int64(s.stmt, 0));
}

namespace {

// Writes the rows a fill keeps into the file on a worker thread while the
// caller makes the next ones (binding texts as UTF-8, the engine's inserts,
// then sorting the indexes): a kept row is what the file gives back, so it
// binds as the caller's row would. The caller hands rows over in batches
// and waits for the end before it commits.
class FileWriter {
public:
    // `failing` starts the message of a row that cannot be written.
    FileWriter(sqlite3_stmt *insert, const QList<WorkTableField> &fields, QString failing,
               std::function<void()> afterLastRow)
        : m_insert(insert), m_fields(fields), m_failing(std::move(failing)), m_afterLastRow(std::move(afterLastRow)),
          m_thread([this] { run(); })
    {
    }
    // When the row source or the progress callback raises, this still joins the thread before the
    // statement is finalized and the transaction rolled back.
    ~FileWriter() { finish(false); }

    // The row stays where it is (a deque's element) until the writer is done.
    void add(const std::vector<QVariant> *row)
    {
        // The batch belongs to the caller's thread and needs no lock; the mutex is taken once per
        // kBatch rows.
        m_batch.push_back(row);
        if (m_batch.size() >= kBatch)
            handOver();
    }
    bool failed() const { return m_failed; }
    // Waits for the rows handed over (and the indexes when `complete`); the
    // writer's error, if any, is in `error`.
    void finish(bool complete)
    {
        // Makes a second call harmless: fill() finishes the writer and the destructor then does so
        // again.
        if (!m_thread.joinable())
            return;
        // The last, partly filled batch goes into the queue before m_ended is set, so the worker
        // cannot see the end without those rows.
        handOver();
        {
            std::lock_guard lock(m_mutex);
            m_ended = true;
            m_complete = complete;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    QString error;  // the whole message, read after finish()

private:
    static constexpr size_t kBatch = 256;

    void handOver()
    {
        if (m_batch.empty())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_queue.insert(m_queue.end(), m_batch.begin(), m_batch.end());
        }
        m_batch.clear();
        m_changed.notify_all();
    }

    void run()
    {
        std::vector<const std::vector<QVariant> *> rows;
        int written = 0;
        for (;;) {
            bool ended = false, complete = false;
            {
                std::unique_lock lock(m_mutex);
                // The condition is tested under the lock, so rows queued before the wait begins
                // are not missed and a spurious wakeup does nothing.
                m_changed.wait(lock, [&] { return m_ended || !m_queue.empty(); });
                // `rows` is empty here, so the swap takes the whole queue and leaves an empty one.
                // The slow inserts then run without the lock, and the caller can go on queueing.
                rows.swap(m_queue);
                ended = m_ended;
                complete = m_complete;
            }
            for (const std::vector<QVariant> *row : rows) {
                // Element 0 of a row is its key, which is not bound: the engine assigns it. Field
                // 0 is therefore element 1 and parameter 1.
                for (int i = 0; i < m_fields.size(); ++i)
                    bind(m_insert, i + 1, (*row)[size_t(i) + 1], m_fields.at(i));
                ++written;
                const int step = sqlite3_step(m_insert);
                sqlite3_reset(m_insert);
                if (step != SQLITE_DONE) {
                    error = m_failing + QStringLiteral("row %1: ").arg(written) +
                            QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_insert)));
                    // Set after the message is complete. The caller polls this flag to stop making
                    // rows, and reads the message once the thread is joined.
                    m_failed = true;
                    return;
                }
            }
            rows.clear();
            if (ended) {
                if (complete) {
                    // An exception that leaves a thread's function ends the program, so a failed
                    // index is carried to the caller as text.
                    try {
                        m_afterLastRow();
                    } catch (const DatabaseError &e) {
                        error = QString::fromUtf8(e.what());
                        m_failed = true;
                    }
                }
                return;
            }
        }
    }

    sqlite3_stmt *m_insert;
    // A reference: the list must outlive the writer, as the work table's layout does.
    const QList<WorkTableField> &m_fields;
    QString m_failing;
    std::function<void()> m_afterLastRow;
    std::vector<const std::vector<QVariant> *> m_batch;  // the caller's, not handed over yet
    // Guards m_queue, m_ended and m_complete.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<const std::vector<QVariant> *> m_queue;
    bool m_ended = false, m_complete = false;
    std::atomic<bool> m_failed = false;
    std::thread m_thread;  // last: starts once the rest exists
};

}  // namespace

bool WorkTable::fill(const RowSource &next, const Progress &progress)
{
    // Runs before BEGIN, so a rollback returns to the emptied table and not to the rows of an
    // earlier fill.
    clear();
    QStringList names, marks;
    for (const WorkTableField &f : m_layout.fields) {
        names << f.name;
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    exec(QStringLiteral("BEGIN"));
    // A deque, because the writer holds pointers to rows and appending to a deque does not move
    // its elements. Declared outside the try block so that it outlives the writer.
    std::deque<std::vector<QVariant>> held;
    bool done = false;
    try {
        // Indexes sorted once after the rows are in cost a fraction of
        // keeping them up to date row by row; a rollback restores them.
        for (const WorkTableIndex &i : m_layout.indexes)
            exec(QStringLiteral("DROP INDEX IF EXISTS ") + i.name);
        Statement insert;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &insert.stmt, nullptr) != SQLITE_OK)
            fail(sql);
        // Declared after `insert` and so destroyed first: the thread has ended before its
        // statement is finalized. Until finish() returns, the connection is the worker's and this
        // thread only makes rows.
        FileWriter writer(insert.stmt, m_layout.fields, QStringLiteral("Work table %1: ").arg(m_path),
                          [this] { createIndexes(); });
        QVariantList row;
        int copied = 0;
        const qsizetype width = m_layout.fields.size();
        while (!writer.failed()) {
            row.clear();
            if (!next(row)) {
                done = true;
                break;
            }
            std::vector<QVariant> &kept = held.emplace_back();
            kept.reserve(size_t(width) + 1);
            // The key the engine will assign to this row: the sequence was reset and rows are
            // inserted in this order, so the first is 1.
            kept.emplace_back(copied + 1);
            // value(i) gives an invalid variant past the end, so a row that is too short is filled
            // up with missing values; surplus values are ignored.
            for (int i = 0; i < width; ++i)
                kept.push_back(storedValue(row.value(i), m_layout.fields.at(i)));
            writer.add(&kept);
            ++copied;
            if (progress && !progress(copied))
                break;
        }
        // The indexes are built only when the source ran out of rows; after a cancel they would be
        // rolled back anyway.
        writer.finish(done);
        if (writer.failed())
            throw DatabaseError(writer.error.toStdString());
    } catch (...) {
        // Called directly with its result ignored: exec() could raise an error of its own here and
        // hide the one being passed on.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (!done) {
        exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    exec(QStringLiteral("COMMIT"));
    // Taken over only after the commit, so the held rows match the file. After a cancel or an
    // error m_held stays empty, as clear() left it.
    m_held = std::move(held);
    return true;
}

QString WorkTable::orderBy(const QString &indexName) const
{
    // The key is the tie-breaker that makes the order definite: an index on BRANDCODE gives
    // "BRANDCODE, ID".
    if (indexName.isEmpty())
        return m_layout.keyField;
    for (const WorkTableIndex &i : m_layout.indexes)
        if (i.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return i.field + QStringLiteral(", ") + m_layout.keyField;
    throw DatabaseError(QStringLiteral("The work table %1 has no index %2.").arg(m_path, indexName).toStdString());
}

localsql::ResultSet WorkTable::rows(const QString &indexName) const
{
    localsql::ResultSetSink sink;
    rows(indexName, sink);
    // The result is a member of the sink, which a plain return would copy.
    return std::move(sink.result);
}

// This order is shared by the SELECT in rows() and the held rows in load(): column i describes
// element i of a row.
QList<localsql::Column> WorkTable::columns() const
{
    QList<localsql::Column> columns{localsql::Column{m_layout.keyField, QMetaType::Int}};
    for (const WorkTableField &f : m_layout.fields) {
        localsql::Column c{f.name, f.type, f.size};
        c.fixedChar = f.type == QMetaType::QString;
        columns << c;
    }
    return columns;
}

void WorkTable::rows(const QString &indexName, localsql::RowSink &sink) const
{
    const QList<localsql::Column> columns = this->columns();
    QStringList names;
    for (const localsql::Column &c : columns)
        names << c.name;
    const QString sql = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_table +
                        QStringLiteral(" ORDER BY ") + orderBy(indexName);
    Statement s;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s.stmt, nullptr) != SQLITE_OK)
        fail(sql);
    sink.begin(columns);
    // One buffer serves all rows and is overwritten by the next, so a sink must not hold on to the
    // pointer.
    std::vector<QVariant> row(size_t(columns.size()));
    int step;
    while ((step = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        for (int i = 0; i < columns.size(); ++i)
            row[size_t(i)] = readValue(s.stmt, i, columns.at(i).type);
        sink.row(row.data());
    }
    // The loop also ends on an error, by which time the sink may already have received some rows.
    if (step != SQLITE_DONE)
        fail(sql);
}

void WorkTable::load(Dataset &target, const QString &indexName) const
{
    orderBy(indexName);  // an unknown index fails as rows() does
    // A position in a held row, where 0 is the key and field f stands at f + 1; -1 leaves the rows
    // in key order.
    int sortColumn = -1;
    for (int i = 0; i < m_layout.indexes.size() && !indexName.isEmpty(); ++i)
        if (m_layout.indexes.at(i).name.compare(indexName, Qt::CaseInsensitive) == 0)
            for (int f = 0; f < m_layout.fields.size(); ++f)
                if (m_layout.fields.at(f).name.compare(m_layout.indexes.at(i).field, Qt::CaseInsensitive) == 0)
                    sortColumn = f + 1;
    // Sorts row numbers instead of the rows, so m_held stays in key order for the next call.
    std::vector<int> order(m_held.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    if (sortColumn > 0) {
        const QMetaType::Type type = m_layout.fields.at(sortColumn - 1).type;
        // Held in key order: a stable sort keeps the key's order within a value.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return compareStored(m_held[size_t(a)][size_t(sortColumn)], m_held[size_t(b)][size_t(sortColumn)], type) < 0;
        });
    }
    target.setRowsFrom([&](localsql::RowSink &sink) {
        sink.begin(columns());
        std::vector<QVariant> row;
        for (const int r : order) {
            // A copy, so whatever the sink does to the values leaves the held row as it was for a
            // later load().
            row = m_held[size_t(r)];
            sink.row(row.data());
        }
    });
}

}  // namespace data
