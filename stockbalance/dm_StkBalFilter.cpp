// The stock balance data module: connections, code lists and balance queries.

#include "stockbalance/dm_StkBalFilter.h"

#include "platform/core/CurrentInstance.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <cmath>

namespace stockbalance {

namespace {

// Holds the three database connections, the code lists and the balance queries that the stock
// balance filters share. The constructor first creates the datasets, then attaches their lookup
// and calculated fields, and last connects and opens the code lists. The balance queries stay
// closed until a filter gives them a statement. Filters reach them by member or through
// balanceQuery() by name, and resetQueries() clears them between extractions. The finished module
// is published as the current instance for dmStkBalFilter().
const QString sysDb = QStringLiteral("CoStkBalFilterSys");
const QString appDb = QStringLiteral("CoStkBalFilterApp");
const QString stkDb = QStringLiteral("CoStkBalFilterStk");

// Rounds to four decimals, halves away from zero: 1.23456 becomes 12345.6, then 12346, then
// 1.2346.
double currency(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

}  // namespace

// Gives the margin as a percentage of the price: price 10 and cost 7.5 give 25, and cost 12 gives
// -20. The price is rounded before the zero test, so 0.00004 counts as zero and returns 0 where
// the division would give a huge figure.
double markDown(double price, double perCost)
{
    const double p = currency(price);
    if (p == 0)
        return 0;
    return (p - currency(perCost)) / p * 100.0;
}

TdmStkBalFilter *dmStkBalFilter() { return platform::CurrentInstance<TdmStkBalFilter>::get(); }

TdmStkBalFilter::TdmStkBalFilter(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmStkBalFilter"));
    const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
    // The lists are assigned by position, so the members here must stay in the order
    // analysisCodeLists() returns them. The last argument adds M_DefaultPrice, which the filters
    // read from tblStore.
    std::tie(tblStore, tblRegion, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier) =
        m_module.analysisCodeLists("tbl", sysDb, appDb, QStringLiteral(", M_DefaultPrice"));
    tblShelf = m_module.codeList("tblShelf", appDb, codes, "Mas_Shelf");
    tblCS = m_module.codeList("tblCS", appDb, codes, "Mas_ColorSize");
    tblPriceLevel = m_module.codeList("tblPriceLevel", appDb, codes, "Mas_PriceLevel");
    tblSubBrand = m_module.codeList("tblSubBrand", appDb, codes, "Mas_Sub_Brand");
    tblSubCategory = m_module.codeList("tblSubCategory", appDb, codes, "Mas_Sub_Category");
    tblSubGroup = m_module.codeList("tblSubGroup", appDb, codes, "Mas_Sub_Group");
    tblSubDepartment = m_module.codeList("tblSubDepartment", appDb, codes, "Mas_Sub_Department");
    qqryStock = m_module.itemCodeList(appDb);
    qryStore = m_module.dataset("qryStore", sysDb);
    qryCheckStk = m_module.dataset("qryCheckStk", stkDb);
    qrySLedSN = m_module.dataset("qrySLedSN", stkDb);

    // The balance statements name their tables by connection; they have no database of their own.
    qryBal = m_module.dataset("qryBal", QString());
    qryBalP = m_module.dataset("qryBalP", QString());
    qryBalS = m_module.dataset("qryBalS", QString());
    qryBalSP = m_module.dataset("qryBalSP", QString());
    qryBalT = m_module.dataset("qryBalT", QString());
    qryBalST = m_module.dataset("qryBalST", QString());
    qryBalStoreTotal = m_module.dataset("qryBalStoreTotal", QString());

    qryBCGDS = m_module.dataset("qryBCGDS", QString());
    // Pairs each member's address with its name, so one loop creates the eight queries. The name
    // matters as much as the member, since balanceQuery() searches by objectName.
    for (auto [member, name] : {std::pair{&qryBalMS, "qryBalMS"}, {&qryBalMSP, "qryBalMSP"}, {&qryBalMSC, "qryBalMSC"},
                                {&qryBalMSCP, "qryBalMSCP"}, {&qryBalAS, "qryBalAS"}, {&qryBalASP, "qryBalASP"},
                                {&qryBalASC, "qryBalASC"}, {&qryBalASCP, "qryBalASCP"}})
        *member = m_module.dataset(name, QString());
    // Posted receivings sorted by S_ID downwards, so a lookup that stops at the first match for an
    // item finds the one with the highest S_ID.
    tblSReceving = m_module.dataset("tblSReceving", stkDb,
                                    {"SELECT S_ID, S_PLULINKID, S_STORE, S_DATE, S_QTY, S_PRICE, S_COST FROM STK_SLEDGER",
                                     "WHERE S_DOCUMENT='R'", "AND S_STATUS='P'", "ORDER BY S_ID DESC"});
    // Read only when a price-and-cost grid first looks a receiving up.
    tblSReceving->setOpenOnDemand(true);
    session::DataModule::addLookups(qryBalMSCP, {{"LpDate", "M_PLULINKID", tblSReceving, "S_PLULINKID", "S_DATE"},
                                             {"LpQty", "M_PLULINKID", tblSReceving, "S_PLULINKID", "S_QTY"}});
    // The supplier's foreign cost is never read: Currency stays empty.
    qryBalMSCP->addCalculatedField(QStringLiteral("Currency"), QMetaType::Double);

    // Descriptions come from the lists in memory, not from joins.
    for (data::Dataset *q : {qryBal, qryBalP, qryBalT})
        session::DataModule::addLookups(q, {{"BrandDesc", "M_BRAND", tblBrand, "M_CODE", "M_DESC"},
                                        {"CategoryDesc", "M_CATEGORY", tblCategory, "M_CODE", "M_DESC"},
                                        {"GroupDesc", "M_GROUP", tblGroup, "M_CODE", "M_DESC"},
                                        {"DepartmentDesc", "M_DEPARTMENT", tblDepartment, "M_CODE", "M_DESC"}});
    for (data::Dataset *q : {qryBal, qryBalP, qryBalS, qryBalSP, qryBalT})
        session::DataModule::addLookups(q, {{"ShelfDesc", "M_SHELF", tblShelf, "M_CODE", "M_DESC"}});
    // The supplier description is keyed by M_DEFAULT_SUPPLIER in these two queries and by
    // M_SUPPLIER in the supplier queries below, so the two loops cannot be merged.
    for (data::Dataset *q : {qryBal, qryBalP})
        session::DataModule::addLookups(q, {{"SupplierDesc", "M_DEFAULT_SUPPLIER", tblSupplier, "M_CODE", "M_DESC"}});
    for (data::Dataset *q : {qryBalS, qryBalSP, qryBalST})
        session::DataModule::addLookups(q, {{"SupplierDesc", "M_SUPPLIER", tblSupplier, "M_CODE", "M_DESC"}});
    // The two queries with prices share one handler, so both statements must deliver M_Price and
    // PerCost.
    for (data::Dataset *q : {qryBalP, qryBalSP}) {
        q->addCalculatedField(QStringLiteral("MarkDown"), QMetaType::Double);
        q->setOnCalcFields(&TdmStkBalFilter::qryBalPCalcFields);
    }

    dbSys = m_module.connect("dbSys", sysDb, "POSSYS");
    dbApp = m_module.connect("dbApp", appDb, "POSAPP");
    dbStk = m_module.connect("dbStk", stkDb, "POSSTK");
    // The lists can open only once their connections exist. tblSReceving is left out on purpose,
    // being set to open on demand.
    for (data::Dataset *list : {tblStore, tblRegion, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier,
                                tblShelf, tblCS, tblPriceLevel, tblSubGroup, tblSubBrand, tblSubCategory,
                                tblSubDepartment})
        list->open();
    // Comes last, so that if a connection or a list fails with an exception, dmStkBalFilter() is
    // not left pointing at a half-built module.
    platform::CurrentInstance<TdmStkBalFilter>::set(this);
}

TdmStkBalFilter::~TdmStkBalFilter()
{
    platform::CurrentInstance<TdmStkBalFilter>::release(this);
}

// Ignores case, so "QRYBALP" finds qryBalP, and returns null when no name matches.
// qryBalStoreTotal is in neither list and cannot be found this way; its filter uses the member.
data::Dataset *TdmStkBalFilter::balanceQuery(const QString &name) const
{
    for (data::Dataset *q : balanceQueries() + crosstabQueries())
        if (q->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return q;
    return nullptr;
}

// Both the search in balanceQuery() and the reset before an extraction use this list, so a balance
// query missing here would be neither found nor cleared.
QList<data::Dataset *> TdmStkBalFilter::balanceQueries() const
{
    return {qryBal, qryBalP, qryBalT, qryBalS, qryBalST, qryBalSP};
}

QList<data::Dataset *> TdmStkBalFilter::crosstabQueries() const
{
    return {qryBalMS, qryBalMSP, qryBalMSC, qryBalMSCP, qryBalAS, qryBalASP, qryBalASC, qryBalASCP, qryBCGDS};
}

void TdmStkBalFilter::qryBalPCalcFields(data::Dataset &d)
{
    d.fieldByName(QStringLiteral("MarkDown"))
        .setValue(markDown(d.fieldByName(QStringLiteral("M_Price")).asFloat(),
                           d.fieldByName(QStringLiteral("PerCost")).asFloat()));
}

// Closes each query before dropping its filter, so the filter is not lifted on rows that are about
// to be discarded.
void TdmStkBalFilter::resetQueries(const QList<data::Dataset *> &queries)
{
    for (data::Dataset *q : queries) {
        q->close();
        q->setFiltered(false);
        q->setFilter(QString());
    }
}

// Moves the list to the code as a side effect. A code "A" described as "Retail" gives "A
// (Retail)"; an unknown one gives "A ()", since the description is read only when locate()
// succeeds.
QString TdmStkBalFilter::priceLevelCaption(const QString &code) const
{
    const bool known = tblPriceLevel->locate(QStringLiteral("M_CODE"), code);
    return code + QStringLiteral(" (") +
           (known ? tblPriceLevel->fieldByName(QStringLiteral("M_DESC")).asString() : QString()) + u')';
}

}  // namespace stockbalance
