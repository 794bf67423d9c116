#pragma once

// The scaffolding every data module shares: connections registered under the
// module's own names and opened by alias, code-list datasets with their SQL,
// lookup fields from a table, and a teardown that frees the datasets before
// the connections they read through. A module holds one as a member, so a
// constructor that fails half way leaves no connection name taken.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <tuple>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace session {

// A lookup field of a dataset: `name` shows `result` of the `source` row whose
// `sourceKey` matches the dataset's `key`.
struct LookupField {
    const char *name;
    const char *key;
    data::Dataset *source;
    const char *sourceKey;
    const char *result;
};

// The item classification code lists: brand, category, group, department.
using ItemCodeLists = std::tuple<data::Dataset *, data::Dataset *, data::Dataset *, data::Dataset *>;

// The code lists every analysis filter offers: store, region, brand,
// category, group, department and supplier (for std::tie).
using AnalysisCodeLists = std::tuple<data::Dataset *, data::Dataset *, data::Dataset *, data::Dataset *,
                                     data::Dataset *, data::Dataset *, data::Dataset *>;

class DataModule {
public:
    // Everything made is owned by `owner` (and freed here first).
    explicit DataModule(QObject *owner) : m_owner(owner) {}
    ~DataModule() { release(); }

    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;

    // A dataset named `name` reading through the connection `databaseName`.
    data::Dataset *dataset(const char *name, const QString &databaseName, const QStringList &sqlLines = {});
    // A code list: "Select <columns> From <table> Order By M_Code".
    data::Dataset *codeList(const char *name, const QString &databaseName, const QString &columns,
                            const char *table);
    // Stores (M_Region and `moreStoreColumns` beside the codes) and regions
    // read `sysDb`; brands, categories, groups, departments and suppliers
    // `appDb`. Each is named `prefix` and its kind ("tblStore", "wwTableBrand").
    // Brands, categories, groups and departments read `appDb`, named as above.
    ItemCodeLists itemCodeLists(const char *prefix, const QString &appDb);
    AnalysisCodeLists analysisCodeLists(const char *prefix, const QString &sysDb, const QString &appDb,
                                        const QString &moreStoreColumns = {});
    // "qqryStock": the item codes (as M_CODE) with their descriptions, colour and size.
    data::Dataset *itemCodeList(const QString &appDb);
    enum Access { ReadOnly, ReadWrite };
    enum Opening { Now, OnFirstUse };
    // Registers `databaseName` for `alias` (credentials come from the alias
    // settings) and opens it now or on first use. Raises data::DatabaseError;
    // the name is free again then.
    data::Connection *connect(const char *name, const QString &databaseName, const char *alias,
                              Access access = ReadOnly, Opening opening = Now);

    static void addLookups(data::Dataset *target, std::initializer_list<LookupField> lookups);

    // Unlinks details from their masters, frees the datasets, then the
    // connections, newest first. Runs again harmlessly.
    void release();

private:
    data::Dataset *namedCodeList(const char *prefix, const char *kind, const QString &databaseName,
                                 const QString &columns, const char *table);

    QObject *m_owner;
    QList<QPointer<data::Dataset>> m_datasets;
    QList<QPointer<data::Connection>> m_connections;
};

}  // namespace session
