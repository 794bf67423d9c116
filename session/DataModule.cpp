// Connections, code lists, lookups and teardown shared by the data modules.
#include "session/DataModule.h"

#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QByteArray>

namespace session {

// Creates the datasets and connections of a data module, notes each one in a list, and frees them
// in a fixed order. The code-list methods build on one another and all end in dataset(), while
// connect() does the same for connections. The lists hold QPointers, so an object that its owner
// has already deleted reads as null and release() does not free it twice.
data::Dataset *DataModule::dataset(const char *name, const QString &databaseName, const QStringList &sqlLines)
{
    data::Dataset *made = data::makeDataset(m_owner, QLatin1String(name), databaseName, sqlLines);
    m_datasets << made;
    return made;
}

data::Dataset *DataModule::codeList(const char *name, const QString &databaseName, const QString &columns,
                                    const char *table)
{
    return dataset(name, databaseName, {"Select", columns, "From", QLatin1String(table), "Order By", "M_Code"});
}

namespace {

// Shared by the lists below, so that each offers the same three columns.
const QString CodeColumns = QStringLiteral("M_Code, M_Desc, M_ODesc");

}  // namespace

data::Dataset *DataModule::namedCodeList(const char *prefix, const char *kind, const QString &databaseName,
                                         const QString &columns, const char *table)
{
    // The joined name, such as "tbl" and "Brand" giving "tblBrand", lives only until this
    // statement ends; the pointer must not be kept beyond the call.
    return codeList((QByteArray(prefix) + kind).constData(), databaseName, columns, table);
}

// All four entries have the same type, so a changed order would still compile and hand callers the
// wrong list.
ItemCodeLists DataModule::itemCodeLists(const char *prefix, const QString &appDb)
{
    return {namedCodeList(prefix, "Brand", appDb, CodeColumns, "Mas_Brand"),
            namedCodeList(prefix, "Category", appDb, CodeColumns, "Mas_Category"),
            namedCodeList(prefix, "Group", appDb, CodeColumns, "Mas_Group"),
            namedCodeList(prefix, "Department", appDb, CodeColumns, "Mas_Department")};
}

AnalysisCodeLists DataModule::analysisCodeLists(const char *prefix, const QString &sysDb, const QString &appDb,
                                                const QString &moreStoreColumns)
{
    // The extra columns are appended as they are, so a non-empty moreStoreColumns must begin with
    // its own comma.
    data::Dataset *store =
        namedCodeList(prefix, "Store", sysDb, CodeColumns + QStringLiteral(", M_Region") + moreStoreColumns, "Mas_Store");
    data::Dataset *region = namedCodeList(prefix, "Region", sysDb, CodeColumns, "Mas_Region");
    const auto [brand, category, group, department] = itemCodeLists(prefix, appDb);
    return {store, region, brand, category, group, department,
            namedCodeList(prefix, "Supplier", appDb, CodeColumns, "Mas_Supplier")};
}

data::Dataset *DataModule::itemCodeList(const QString &appDb)
{
    // M_PluCode is renamed to M_CODE so that items offer their code under the same column name as
    // the other code lists.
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
    // Reached only when the constructor did not throw, so a failed connection never enters the
    // list.
    m_connections << connection;
    return connection;
}

// Uses no member of the module, so the target and the source datasets may come from different
// ones.
void DataModule::addLookups(data::Dataset *target, std::initializer_list<LookupField> lookups)
{
    for (const LookupField &l : lookups)
        target->addLookupField(QLatin1String(l.name), QLatin1String(l.key), l.source, QLatin1String(l.sourceKey),
                               QLatin1String(l.result));
}

void DataModule::release()
{
    // A separate pass over all datasets before the first is deleted, so that no detail is still
    // linked to a master that is already gone.
    for (const QPointer<data::Dataset> &d : std::as_const(m_datasets))
        if (d)
            d->setMasterSource(nullptr);
    // Deleting a null pointer does nothing, which covers datasets freed elsewhere.
    for (const QPointer<data::Dataset> &d : std::as_const(m_datasets))
        delete d.data();
    m_datasets.clear();
    // Starts only after the datasets are gone, since they read through these connections.
    for (auto it = m_connections.crbegin(); it != m_connections.crend(); ++it)
        delete it->data();
    // With both lists empty, the destructor finds nothing left to do after an explicit release().
    m_connections.clear();
}

}  // namespace session
