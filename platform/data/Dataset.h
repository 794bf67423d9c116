#pragma once

// The one dataset class of the system: a query, a table opened on an index
// order, or an in-memory result, with its rows fetched on open and kept.

#include "platform/data/DatabaseError.h"
#include "platform/data/DetailCache.h"
#include "platform/data/Field.h"
#include "platform/data/ValueStore.h"
#include "platform/data/localsql/LocalSqlEngine.h"

#include <QFlags>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {

class Connection;
class FilterExpression;
class ReadAhead;

using ResultSet = localsql::ResultSet;
using Column = localsql::Column;

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(QObject *parent = nullptr);
    // An in-memory dataset over `rows`, already open.
    explicit Dataset(const ResultSet &rows, QObject *parent = nullptr);
    ~Dataset() override;

    // --- Source -----------------------------------------------------------
    // The connection's database name ("dbStk"), resolved at open; may be
    // empty for a text that names its tables as ":connection:table".
    void setDatabaseName(const QString &name);
    const QString &databaseName() const { return m_databaseName; }
    void setConnection(Connection *connection);

    // SQL text held as lines, joined with "\r\n" when run.
    const QStringList &sql() const { return m_sql; }
    void setSql(const QString &text);
    void setSqlLines(const QStringList &lines);
    void addSql(const QString &line);
    void clearSql();
    QString sqlText() const;

    // A table opened whole (SELECT * FROM table); its rows follow the index order.
    void setTableName(const QString &table);
    const QString &tableName() const { return m_tableName; }

    // Replaces the rows of an in-memory dataset (and makes it one); it opens.
    void setRows(const ResultSet &rows);
    // The same for rows that `produce` hands to the sink it is given, held
    // as they come instead of gathered first; a producer that raises leaves
    // the dataset as it was.
    void setRowsFrom(const std::function<void(localsql::RowSink &)> &produce);
    // The same with the data fields of `source`'s records at these positions
    // of its order (0 to its recordCount() - 1), copied straight from its storage (texts share their
    // buffers with it), so no intermediate result is held.
    void setRows(const Dataset &source, const std::vector<int> &positions);
    // Appends a row to an open dataset (work tables); it becomes current.
    void appendRecord(const QVariantList &values);

    // --- Parameters and master/detail --------------------------------------
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    QStringList paramNames() const;
    void clearParams();
    // A parameter named like a field of the master takes that field's value
    // in the master's current row; the dataset re-opens when the master
    // moves or re-opens. nullptr unlinks.
    void setMasterSource(Dataset *master);
    Dataset *masterSource() const { return m_master; }
    // For a detail whose text returns rows only of keys its master lists
    // (the master was chosen by the same conditions): when the keys need
    // more than one list, one statement reads the rows of all keys instead.
    // A text that returns rows of other keys too covers its master with
    // `allKeysCondition`, a condition on its own rows that keeps exactly
    // those of the master's keys: the statement of all keys has it in place
    // of its key condition.
    void setDetailCoversMaster(bool covers, const QString &allKeysCondition = {})
    {
        m_detailCoversMaster = covers;
        m_allKeysCondition = covers ? allKeysCondition : QString();
    }
    // For a detail walked whole with its master (a report's lines): one
    // statement joined with the master's text reads the rows of all its
    // keys, where key lists would cost the server a walk per list. A grouped
    // text is read so anyway; a grid that shows one master row's details at
    // a time keeps to lists.
    void setDetailReadWithMaster(bool whole) { m_detailReadWithMaster = whole; }
    // A text naming its tables' databases that groups a join by many texts
    // of the joined table: joined and grouped in memory even when both
    // tables share a database (see localsql::RunOptions).
    void setGroupJoinsInMemory(bool inMemory) { m_groupJoinsInMemory = inMemory; }

    // --- State ---------------------------------------------------------------
    // Raises DatabaseError with the server's message and the text.
    void open();
    void close();
    bool isOpen() const { return m_open || m_openPending; }
    // A list that may never be used (a lookup window's list, a lookup
    // source): open() only arms it, and it reads its rows when first asked
    // for its fields, rows or position.
    void setOpenOnDemand(bool onDemand) { m_openOnDemand = onDemand; }
    // Opens with the rows read on a worker thread over an attachment of its
    // own (the text with the parameters' values now), while the program goes
    // on: the first ask for its fields, rows or position takes them, waiting
    // for the rest, and raises the read's error. Once read, the rows are
    // taken when the program next waits for events, and opened() tells.
    // A detail whose rows are being read ahead (readDetailsAhead) waits for
    // its first ask the same way; another detail, a table or a
    // cross-database text opens as open() does.
    void openAhead();
    // For a detail that covers its master (setDetailCoversMaster): starts
    // reading the rows of all the master's keys the same way, before the
    // master holds its rows; the detail's first read takes them. The
    // master's fields tell which parameters are its keys; a master not read
    // yet (its statement read beside this one) has none, so `masterFields`
    // names them. A read started for earlier choices is dropped, and so is
    // this one when the master then fails to open.
    void readDetailsAhead(const QStringList &masterFields = {});
    // Re-reads the rows, staying on the same record number where possible.
    void refresh();
    // Runs a statement that returns no rows (committed on its own).
    void execSql();
    // Told of each text a dataset fetches from the databases, with its
    // connection and parameter values (benchmarks replay them bare); an
    // empty function stops it.
    struct Fetch {
        QString databaseName;
        QString text;
        QMap<QString, QVariant> params;
        const Dataset *dataset = nullptr;  // that fetches it
    };
    static void setFetchObserver(std::function<void(const Fetch &)> observer);

    // --- Fields ---------------------------------------------------------------
    int fieldCount() const { return openIfPending(), int(m_fields.size()); }
    Field &field(int index) const { return openIfPending(), *m_fields.at(size_t(index)); }
    // The value of a field in the record at a 0-based position of the
    // dataset's order, without moving (grids, report pipelines).
    QVariant valueAtRecord(int position, int fieldIndex) const;
    // The current record's value of a field the rows store, in place (report
    // pipelines read every printed field so): false when closed, at the end,
    // or for a lookup or calculated field.
    bool currentPlainValue(int fieldIndex, PlainValue &out) const;
    // For readers on other threads while this dataset moves on (a report's
    // pages drawn on a few threads): the current record's row in the store
    // (-1 when none), whether a field reads in place there, and the store.
    int currentStorageRow() const;
    bool readsInPlace(int fieldIndex) const
    {
        return fieldIndex >= 0 && fieldIndex < m_dataColumns && m_values.plainColumn(fieldIndex);
    }
    const ValueStore &storedValues() const { return m_values; }
    // Case-insensitive; raises DatabaseError naming the field when missing.
    Field &fieldByName(const QString &name) const;
    Field *findField(const QString &name) const;
    QStringList fieldNames() const;
    // Unique per build of the field list: field indexes resolved under one
    // layout stay valid until it changes (a re-open may reorder the fields).
    quint64 fieldLayout() const { return openIfPending(), m_layout; }

    // A lookup field: the value of `resultField` in the first row of
    // `lookupDataset` (in its order) whose `lookupKeyFields` equal this row's
    // `keyFields` ("A;B" lists). Key fields may themselves be lookup fields.
    // Lookups are cached until the lookup dataset re-opens or its filter changes.
    Field &addLookupField(const QString &name, const QString &keyFields, Dataset *lookupDataset,
                          const QString &lookupKeyFields, const QString &resultField);
    // A calculated field, filled by the calculation handler.
    Field &addCalculatedField(const QString &name, QMetaType::Type type, int size = 0);
    // Run for a row before its calculated fields are read; it reads fields of
    // this (and other) datasets and sets the calculated ones.
    void setOnCalcFields(std::function<void(Dataset &)> handler);

    // --- Navigation ----------------------------------------------------------
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const;  // 1-based; 0 when empty
    void setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);  // returns the distance moved
    bool eof() const { return openIfPending(), m_eof; }
    bool bof() const { return openIfPending(), m_bof; }

    // --- Search --------------------------------------------------------------
    // Finds the first row (in the dataset's order) whose fields ("A;B") match
    // the values and makes it current; false leaves the position unchanged.
    bool locate(const QString &fieldNames, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &fieldName, const QVariant &value, LocateOptions options = {});
    // A text that identifies the current row while the dataset stays open.
    QString bookmark() const;
    bool gotoBookmark(const QString &bookmark);

    // The fields ("M_Code;M_Access") that order the rows; empty keeps the
    // order of the source.
    void setIndexFieldNames(const QString &names);
    const QString &indexFieldNames() const { return m_indexFieldNames; }
    // Exact search on the leading index fields.
    bool findKey(const QVariantList &keyValues);

    // --- Client-side filter ----------------------------------------------------
    // Raises DatabaseError for a text that does not parse (when filtered).
    void setFilter(const QString &text);
    const QString &filter() const { return m_filterText; }
    void setFiltered(bool filtered);
    bool isFiltered() const { return m_filtered; }

    // The bytes its rows take in memory (a benchmark's measure of what a
    // report holds).
    size_t heldBytes() const;

    // The read-only connections that the datasets read through, with their
    // masters, details and lookup sources (for a ReadScope over a report's run).
    static QList<Connection *> readOnlyConnectionsOf(const QList<Dataset *> &datasets);

signals:
    void opened();
    void closed();
    void currentChanged();
    void filterChanged();  // also a change of index order: the visible rows changed
    void rowsChanged();    // rows appended or values set in memory

private:
    friend class Field;
    friend class FilterExpression;

    // The SQL text with what opening it needs to know about it, worked out
    // once per text: a detail re-opens on every row of its master.
    struct TextInfo {
        QString text;
        bool namesConnections = false;
        QStringList params;
    };
    const TextInfo &textInfo() const;

    void fetchFromDatabase();
    // Reads the rows of a dataset armed by open() on demand.
    void openIfPending() const
    {
        if (m_openPending)
            const_cast<Dataset *>(this)->openNow();
    }
    void openNow();
    void fetchFromResult(const ResultSet &rows);
    void fetchFromResult(ResultSet &&rows);
    class StoreSink;
    void takeRows(StoreSink &sink);  // the sink's rows and columns become the dataset's
    // Runs a select on the connection and appends its rows to m_values
    // (replacing them, and the fields, unless `append`). Returns the columns.
    QList<Column> readRows(Connection *c, const QString &text, const std::function<QVariant(const QString &)> &valueOf,
                           bool append);
    // Serves the master's current row from the rows read for many master
    // rows (reading the next batch of keys when needed); false when the
    // detail reads per row.
    bool openFromDetailCache();
    void readDetailBatch(const std::vector<int> &masterFields);
    bool masterJoinable(Connection *c) const;
    // The grouped detail text joined with the master's own text, when that
    // reads the groups of exactly the master's keys; empty otherwise.
    QString masterJoinText(Connection *c, const std::vector<int> &keyFields, const QHash<QString, int> &wanted);
    QVariant masterReadParam(const QString &name) const;
    QString masterKey(int masterRow, const std::vector<int> &masterFields) const;
    void closeRows(bool keepDetailRows);
    void lookupSourceChanged();
    const QHash<QString, int> &exactIndex(const QString &name, const std::vector<int> &fields, bool caseInsensitive,
                                          int depth = 0) const;
    void buildFields(const QList<Column> &columns);
    void afterOpen();
    QList<Column> dataColumns() const;
    int positionOfRow(int row) const;
    QString rowKey(int row, const std::vector<int> &fields, bool caseInsensitive, int depth = 0) const;
    void rebuildView();
    int insertIntoView(int row);  // the new row's position, or -1 when filtered out
    std::unique_ptr<FilterExpression> parseFilter(const QString &text, bool filtered) const;
    void applyFilter(std::unique_ptr<FilterExpression> expr);
    void setPosition(int pos, bool notify = true);
    void invalidateCaches();
    static quint64 nextIndexEpoch();
    QVariant paramValue(const QString &name) const;
    void masterMoved();
    void connectLookup(Dataset *lookup);

    // Storage rows index m_values; view positions index m_view.
    int storageRow(int pos) const { return m_hasView ? m_view[size_t(pos)] : pos; }
    QVariant valueAt(int row, int fieldIndex, int depth = 0) const;
    bool plainValueAt(int row, int fieldIndex, PlainValue &out) const;
    QVariant lookupValue(const Field &f, int row, int depth) const;
    // Null when a key field of this dataset is missing (the lookup reads null).
    std::shared_ptr<const Field::LookupPlan> resolveLookup(const Field &f) const;
    QVariant calculatedValue(int row, int fieldIndex) const;
    void setCurrentValue(int fieldIndex, const QVariant &value);
    int indexOfField(const QString &name) const;
    std::vector<int> fieldIndexes(const QString &names) const;

    QString m_databaseName;
    QStringList m_sql;
    mutable std::optional<TextInfo> m_textInfo;  // dropped whenever m_sql changes
    QString m_tableName;
    bool m_inMemory = false;

    QList<QPair<QString, QVariant>> m_params;
    Dataset *m_master = nullptr;
    QList<Dataset *> m_details;

    // Field objects live as long as the dataset, so references stay valid
    // across re-opening: a data field is reused by name, one that a new text
    // no longer returns stays behind detached (it reads null).
    std::vector<Field *> m_fields;                       // data fields, then lookup and calculated ones
    std::vector<std::unique_ptr<Field>> m_dataFields;    // owned data fields, current and detached
    std::vector<std::unique_ptr<Field>> m_extraFields;   // lookup and calculated definitions
    QHash<QString, int> m_fieldIndex;                    // lower-case name -> index
    mutable QHash<QString, Field *> m_fieldsAsWritten;   // names as callers spell them (no case folding per call)
    int m_dataColumns = 0;
    quint64 m_layout = 0;  // unique per build of m_fields (0: never built)
    ValueStore m_values;  // m_dataColumns columns of m_rowCount values
    int m_rowCount = 0;
    quint64 m_dataVersion = 0;  // bumped whenever stored rows are replaced or edited
    quint64 m_editCount = 0;    // bumped whenever a stored value is set or the rows are dropped

    // A detail served from rows read for many master rows: m_values holds
    // them all, m_subset the storage rows of the master's current row.
    std::unique_ptr<DetailCache> m_detailCache;
    std::vector<int> m_subset;
    bool m_hasSubset = false;
    bool m_detailCoversMaster = false;
    QString m_allKeysCondition;  // see setDetailCoversMaster
    bool m_detailReadWithMaster = false;
    bool m_groupJoinsInMemory = false;

    // What the rows were read from, while they are as read: the database
    // text, its parameters' values, the data version the rows had and the
    // read transaction they came in (a grouped detail joins the same text).
    QString m_readText;
    QList<QPair<QString, QVariant>> m_readParams;
    quint64 m_readVersion = 0;
    quint64 m_readTransaction = 0;
    quint64 m_lastReadTransaction = 0;  // of the last readRows()

    // A read started before it was asked for, until a read of its text takes it.
    std::unique_ptr<ReadAhead> m_ahead;
    void startAhead(Connection *c, const QString &text, const QList<QPair<QString, QVariant>> &params,
                    std::function<void()> whenDone);

    bool m_open = false;
    bool m_openOnDemand = false;
    bool m_openPending = false;  // armed by open(), rows not read yet
    bool m_hasView = false;
    std::vector<int> m_view;
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;

    QString m_indexFieldNames;
    QString m_filterText;
    bool m_filtered = false;
    std::unique_ptr<FilterExpression> m_filterExpr;

    std::function<void(Dataset &)> m_onCalcFields;
    mutable int m_calcRow = -1;
    mutable std::vector<QVariant> m_calcValues;  // per field index; only calculated ones used
    mutable bool m_inCalc = false;
    mutable int m_calcOverrideRow = -1;

    QList<QMetaObject::Connection> m_lookupConnections;
    // Exact-search indexes: field list (and case option) -> first position
    // per key, built on the first locate or lookup into this dataset and
    // dropped when its visible rows change. Lookup fields of other datasets
    // probe them, so they last as long as this dataset's rows.
    mutable QHash<QString, QHash<QString, int>> m_locateIndexes;
    QSet<QString> m_locateScanned;  // field lists located once by a scan
    quint64 m_indexEpoch = nextIndexEpoch();  // unique per set of search indexes (taken anew when they are dropped)
    // The row and key the last lookup on one key field list found, with what
    // it found: a report reads several lookup fields of one row on the same
    // key, often on two keys in turn (an item's and its supplier's), and the
    // next rows often repeat a key.
    struct LookupMemo {
        const Dataset *source = nullptr;
        quint64 sourceEpoch = 0;
        QString indexName;  // the source's key fields
        std::vector<int> keys;  // this dataset's
        int row = -1;
        quint64 dataVersion = 0;
        QString key;  // the row's key
        int position = -1;  // in the source's order; -1: no row has the key
    };
    mutable std::vector<LookupMemo> m_lookupMemos;  // one per key field list
    int m_generation = 0;  // bumped on every open: old bookmarks stop working
};

// A dataset as data modules declare them: named (its objectName), on a
// registered connection, with its SQL lines; not opened.
Dataset *makeDataset(QObject *parent, const QString &name, const QString &databaseName,
                     const QStringList &sqlLines = {});

// Read for every field of every record a report prints: inline.
inline int Dataset::recordCount() const
{
    openIfPending();
    if (!m_open)
        return 0;
    return m_hasView ? int(m_view.size()) : m_rowCount;
}

inline int Dataset::currentStorageRow() const
{
    openIfPending();
    if (m_calcOverrideRow >= 0)
        return m_calcOverrideRow;
    if (!m_open || m_pos < 0 || m_pos >= recordCount())
        return -1;
    return storageRow(m_pos);
}

inline bool Dataset::plainValueAt(int row, int fieldIndex, PlainValue &out) const
{
    if (row < 0 || fieldIndex < 0 || fieldIndex >= m_dataColumns)
        return false;
    return m_values.plainValue(size_t(row), fieldIndex, out);
}

inline bool Dataset::currentPlainValue(int fieldIndex, PlainValue &out) const
{
    openIfPending();
    if (!m_open || m_eof)
        return false;
    return plainValueAt(currentStorageRow(), fieldIndex, out);
}

}  // namespace data

Q_DECLARE_OPERATORS_FOR_FLAGS(data::LocateOptions)
