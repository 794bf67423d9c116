// The sales person report's connections and datasets.

#include "sales/salesperson/dm_SpSaleSchema.h"

#include "platform/data/Dataset.h"

namespace sales::salesperson {

namespace {

// Creates the report's datasets and the three connections they read through, tied together by the
// connection names below. The datasets are declared first, then the connections, and only then are
// the four code lists opened, as they need a live connection. The sales and bracket queries stay
// closed here; the dialog opens them for each extraction, and the sales query gets its text at
// that point.
const QString appDb = QStringLiteral("CoSpSaleSchemaApp");
const QString stkDb = QStringLiteral("CoSpSaleSchemaStk");
const QString sysDb = QStringLiteral("CoSpSaleSchemaSys");

}  // namespace

TdmSpSaleSchema::TdmSpSaleSchema(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmSpSaleSchema"));
    const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
    QueryUser = m_module.codeList("QueryUser", appDb, codes + QStringLiteral(", M_UserGroup, M_SCHEMA_CODE"), "Mas_User");
    QueryUserGroup = m_module.codeList("QueryUserGroup", sysDb, codes, "Mas_UserGroup");
    QueryStore = m_module.codeList("QueryStore", sysDb, codes + QStringLiteral(", M_Region"), "Mas_Store");
    tblRegion = m_module.codeList("tblRegion", sysDb, codes, "Mas_Region");
    qryRegionStores = m_module.dataset("qryRegionStores", sysDb);
    QuerySales = m_module.dataset("QuerySales", stkDb);
    QuerySpSchema = m_module.dataset("QuerySpSchema", appDb,
                                     {"Select M_SCHEMA_CODE, M_ID, M_SALES_FROM, M_SALES_TO, M_COMMISSION",
                                      "From Mas_Sp_Schema_Link Order By M_SCHEMA_CODE, M_ID"});
    QueryPdoxtblR = m_module.dataset("QueryPdoxtblR", QString());

    DbApp = m_module.connect("DbApp", appDb, "POSAPP");
    // This connection waits for its first use, so creating the module doesn't need the sales
    // database. A failure to connect then shows up when QuerySales is opened, not in this
    // constructor.
    DbStk = m_module.connect("DbStk", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);
    DbSys = m_module.connect("DbSys", sysDb, "POSSYS");
    for (data::Dataset *list : {QueryUser, QueryUserGroup, QueryStore, tblRegion})
        list->open();
}

TdmSpSaleSchema::~TdmSpSaleSchema() = default;

}  // namespace sales::salesperson
