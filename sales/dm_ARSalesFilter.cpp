// The AR and free-of-charge filters' datasets.

#include "sales/dm_ARSalesFilter.h"

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "sales/SalesSql.h"

namespace sales {

// Creates the datasets behind the AR sales filters and gives result rows the name of their group.
// The constructor defines the datasets first, then connects the databases, and only then opens the
// code lists, which need those connections. Before an extraction, loadGroupNames copies the codes
// and names of the chosen grouping into a map; groupNameCalc then looks up each calculated row
// there, so a result opened without that step would show outdated or missing names.
TdmARSalesFilter::TdmARSalesFilter(const ArConnections &n, QObject *parent) : QObject(parent), names(n), m_module(this)
{
    setObjectName(QStringLiteral("dmARSalesFilter"));
    // The tie assigns by position, so its order must be the order in which analysisCodeLists
    // returns the lists.
    std::tie(QueryStore, QueryRegion, QueryBrand, QueryCategory, QueryGroup, QueryDepartment, QuerySupplier) =
        m_module.analysisCodeLists("Query", n.sys, n.app);
    qryStore = m_module.dataset("qryStore", n.sys);
    // M_PluCode is selected as M_CODE, the name under which the other lists' codes are read too.
    QueryStock = m_module.dataset("QueryStock", n.app,
                                  {"Select M_PluCode M_CODE, M_Desc, M_Color, M_Size, M_Barcode, M_ALU, M_PluLinkID,",
                                   "M_Group, M_Department, M_Category, M_Brand, M_Default_Supplier",
                                   "From Mas_Stock Where M_CS_Row>=0 and M_CS_Col>=0", "Order By M_PluCode"});
    QueryCustomer = m_module.codeList("QueryCustomer", n.app, QStringLiteral("M_Code, M_Desc, M_ShortDesc, M_Class, M_Type, M_Terms"),
                                      "Mas_Customer");

    // The results name their tables by connection; they have no database of their own.
    QueryRD = m_module.dataset("QueryRD", QString());
    QueryRS = m_module.dataset("QueryRS", QString());
    // Both results get a name and a profit percentage; QueryFocPLU below gets the name alone,
    // though it shares the same handler.
    for (data::Dataset *d : {QueryRD, QueryRS}) {
        d->addCalculatedField(QStringLiteral("M_GROUPBY_NAME"), QMetaType::QString, 40);
        d->addCalculatedField(QStringLiteral("S_PROFIT_PCT"), QMetaType::Double);
        d->setOnCalcFields([this](data::Dataset &row) { groupNameCalc(row); });
    }
    QueryFocPLU = m_module.dataset("QueryFocPLU", QString());
    QueryFocPLU->addCalculatedField(QStringLiteral("M_GROUPBY_NAME"), QMetaType::QString, 40);
    QueryFocPLU->setOnCalcFields([this](data::Dataset &row) { groupNameCalc(row); });
    QueryLedgerDD = m_module.dataset("QueryLedgerDD", n.stk,
                                     {"SELECT S_ID, S_REFNO_CALL FROM STK_MLEDGER WHERE S_DOCUMENT='D'"});
    QueryLedgerD0 = m_module.dataset(
        "QueryLedgerD0", n.stk,
        {"SELECT S_REFNO, S_STORE_KEY, S_DATE, S_ID FROM STK_MLEDGER WHERE S_DOCUMENT='S' AND S_STATUS='P'"});
    QuerySalesPLU = m_module.dataset("QuerySalesPLU", QString());
    qrySales = m_module.dataset("qrySales", QString());
    // The lookups form a chain: S_ID finds S_REFNO_CALL, and that value then finds S_SO_DATE. The
    // second must therefore stand before the third.
    session::DataModule::addLookups(QuerySalesPLU, {{"S_CUSTOMER_NAME", "S_CUSTOMER", QueryCustomer, "M_CODE", "M_DESC"},
                                                {"S_REFNO_CALL", "S_ID", QueryLedgerDD, "S_ID", "S_REFNO_CALL"},
                                                {"S_SO_DATE", "S_REFNO_CALL", QueryLedgerD0, "S_REFNO", "S_DATE"}});

    m_module.connect("Database1", n.sys, "POSSYS");
    m_module.connect("Database2", n.app, "POSAPP");
    // The stock connection is read-only unless the settings ask for writing, and is made on first
    // use.
    m_module.connect("Database3", n.stk, "POSSTK", n.stkWritable ? session::DataModule::ReadWrite : session::DataModule::ReadOnly,
                     session::DataModule::OnFirstUse);
    for (data::Dataset *list : {QueryStore, QueryRegion, QueryBrand, QueryCategory, QueryGroup, QueryDepartment,
                                QuerySupplier, QueryCustomer})
        list->open();
    // The item range's list is long and asked for later, if at all: read on
    // a worker while the filter is shown.
    QueryStock->openAhead();
}

TdmARSalesFilter::~TdmARSalesFilter() = default;

data::Dataset *TdmARSalesFilter::groupList(int grouping) const
{
    // Same order as the "Group By" entries of the filter. An index outside 0 to 4 is clamped: -1
    // gives brand, 7 gives supplier.
    data::Dataset *const lists[] = {QueryBrand, QueryCategory, QueryGroup, QueryDepartment, QuerySupplier};
    return lists[qBound(0, grouping, 4)];
}

void TdmARSalesFilter::loadGroupNames(int grouping, const QString &missing)
{
    m_missingName = missing;
    // Without the clear, a code of the previous grouping could lend its name to an equal code of
    // the new one.
    m_groupNames.clear();
    data::Dataset &list = *groupList(grouping);
    for (int i = 0, n = list.recordCount(); i < n; ++i)
        m_groupNames.insert(list.valueAtRecord(i, list.fieldByName(QStringLiteral("M_CODE")).index()).toString().trimmed(),
                            list.valueAtRecord(i, list.fieldByName(QStringLiteral("M_DESC")).index()).toString());
}

QString TdmARSalesFilter::groupName(const QString &code) const
{
    // Codes are trimmed here and when loaded, so padding does not prevent a match; a code not in
    // the map gets the missing name.
    return m_groupNames.value(code.trimmed(), m_missingName);
}

void TdmARSalesFilter::groupNameCalc(data::Dataset &d) const
{
    d.fieldByName(QStringLiteral("M_GROUPBY_NAME")).setValue(groupName(d.fieldByName(QStringLiteral("M_GROUPBY")).asString()));
    // findField returns null for a dataset without the percentage, such as QueryFocPLU, which then
    // gets only its name.
    if (data::Field *pct = d.findField(QStringLiteral("S_PROFIT_PCT")))
        pct->setValue(profitPct(d.fieldByName(QStringLiteral("S_PROFIT")).asFloat(),
                                d.fieldByName(QStringLiteral("S_TOTAL")).asFloat()));
}

}  // namespace sales
