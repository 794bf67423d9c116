// Connections, code lists, lookups and teardown shared by the data modules.
#include "app/session/DataModule.h"

#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QByteArray>

namespace app {

// The dataset belongs to m_owner and is also recorded here, so release can delete it earlier than
// the owner would.
data::Dataset *DataModule::dataset(const char *name, const QString &databaseName, const QStringList &sqlLines)
{
    data::Dataset *made = data::makeDataset(m_owner, QLatin1String(name), databaseName, sqlLines);
    m_datasets << made;
    return made;
}

// The rows are sorted by M_Code, so the table needs a column of that name whatever columns are
// asked for.
data::Dataset *DataModule::codeList(const char *name, const QString &databaseName, const QString &columns,
                                    const char *table)
{
    return dataset(name, databaseName, {"Select", columns, "From", QLatin1String(table), "Order By", "M_Code"});
}

// Each dataset is named prefix plus kind, so the prefix "qqry" gives "qqryStore". The extra store
// columns are appended as they stand and must start with a comma.
AnalysisCodeLists DataModule::analysisCodeLists(const char *prefix, const QString &sysDb, const QString &appDb,
                                                const QString &moreStoreColumns)
{
    const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
    const auto list = [&](const char *kind, const QString &databaseName, const QString &columns, const char *table) {
        return codeList((QByteArray(prefix) + kind).constData(), databaseName, columns, table);
    };
    // The values fill the result by position, so their order must match the fields of
    // AnalysisCodeLists. Stores and regions come from the system database, the other five lists
    // from the application database.
    return {list("Store", sysDb, codes + QStringLiteral(", M_Region") + moreStoreColumns, "Mas_Store"),
            list("Region", sysDb, codes, "Mas_Region"),
            list("Brand", appDb, codes, "Mas_Brand"),
            list("Category", appDb, codes, "Mas_Category"),
            list("Group", appDb, codes, "Mas_Group"),
            list("Department", appDb, codes, "Mas_Department"),
            list("Supplier", appDb, codes, "Mas_Supplier")};
}

// The item code is renamed to M_CODE, so lookups can use the same key name as with the other code
// lists.
data::Dataset *DataModule::itemCodeList(const QString &appDb)
{
    return dataset("qqryStock", appDb,
                   {"Select M_PluCode M_CODE, M_Desc, M_ODesc, M_Color, M_Size", "From Mas_Stock", "Order By M_PluCode"});
}

data::Connection *DataModule::connect(const char *name, const QString &databaseName, const char *alias,
                                      Access access, Opening opening)
{
    // The connection frees its name itself when opening fails.
    auto *connection = new data::Connection(databaseName, QLatin1String(alias), access == ReadOnly, opening == Now,
                                            m_owner);
    connection->setObjectName(QLatin1String(name));
    // Kept in the order of connecting, which release walks backwards.
    m_connections << connection;
    return connection;
}

// The source pointers are handed on as given, so each source dataset must be created before this
// call.
void DataModule::addLookups(data::Dataset *target, std::initializer_list<LookupField> lookups)
{
    for (const LookupField &l : lookups)
        target->addLookupField(QLatin1String(l.name), QLatin1String(l.key), l.source, QLatin1String(l.sourceKey),
                               QLatin1String(l.result));
}

// Tears down in a fixed order: master links, datasets, then connections, newest first. The lists
// are emptied as it goes, so a second call finds nothing to do.
void DataModule::release()
{
    // All links are cut before the first delete, so no dataset is left following a master that has
    // just been destroyed. The pointers turn null when an object was already deleted elsewhere,
    // hence the test.
    for (const QPointer<data::Dataset> &d : std::as_const(m_datasets))
        if (d)
            d->setMasterSource(nullptr);
    for (const QPointer<data::Dataset> &d : std::as_const(m_datasets))
        delete d.data();
    m_datasets.clear();
    for (auto it = m_connections.crbegin(); it != m_connections.crend(); ++it)
        delete it->data();
    m_connections.clear();
}

}  // namespace app
