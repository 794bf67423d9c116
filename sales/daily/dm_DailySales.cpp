// The daily sales data module.

#include "sales/daily/dm_DailySales.h"

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace sales::daily {

namespace {

// Sets up the datasets behind the daily sales report on three named connections. The constructor
// first defines the lists and the sales query, then attaches the description lookups and the
// calculated gross sales, then registers the connections, and opens the lists last. The sales
// query gets no text here and stays closed until the filter dialog supplies one. These names tie
// each dataset to its connection, so both uses must match.
const QString appDb = QStringLiteral("CoSalesFilterApp");
const QString stkDb = QStringLiteral("CoSalesFilterStk");
const QString sysDb = QStringLiteral("CoSalesFilterSys");

}  // namespace

TdmDailySales::TdmDailySales() : m_module(this)
{
    const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
    // A reference to the array slot, so assigning items also fills lists[0].
    data::Dataset *&items = lists[0];
    // The item code is renamed M_CODE, the key name that the lookups below use for every list.
    items = m_module.dataset(
        "tblPluCode", appDb,
        {"Select M_PluCode M_CODE, M_Desc, M_ODesc, M_Alu, M_Barcode, M_PluLinkId, M_ShortDesc From Mas_Stock "
         "Order By M_PluCode"});
    const char *names[] = {"tblBrand", "tblCategory", "tblGroup", "tblDepartment"};
    const char *tables[] = {"Mas_Brand", "Mas_Category", "Mas_Group", "Mas_Department"};
    // Fills slots 1 to 4 in the order of the dialog's ranges; i = 2 puts Mas_Group in lists[3].
    for (int i = 0; i < 4; ++i)
        lists[1 + i] = m_module.codeList(names[i], appDb, codes, tables[i]);
    tblPriceLevel = m_module.codeList("tblPriceLevel", appDb, codes, "Mas_PriceLevel");
    tblStore =
        m_module.codeList("tblStore", sysDb, QStringLiteral("M_Code, M_Desc, M_ShortDesc, M_Region"), "Mas_Store");
    qryDailySales = m_module.dataset("qryDailySales", stkDb);
    // Each entry names the new field, the key in the sales row, the list, its key and the text to
    // fetch. The lists must exist by now, since their pointers are copied into the entries.
    session::DataModule::addLookups(qryDailySales, {{"PluCodeDesc", "SDTL_PLUNO", items, "M_CODE", "M_DESC"},
                                                    {"PluCodeODesc", "SDTL_PLUNO", items, "M_CODE", "M_ODESC"},
                                                    {"PluCodeSDesc", "SDTL_PLUNO", items, "M_CODE", "M_SHORTDESC"},
                                                    {"StoreDesc", "SDTL_STORE", tblStore, "M_CODE", "M_DESC"},
                                                    {"StoreSDesc", "SDTL_STORE", tblStore, "M_CODE", "M_SHORTDESC"},
                                                    {"GroupDesc", "SDTL_STK_GROUP", lists[3], "M_CODE", "M_DESC"},
                                                    {"CategoryDesc", "SDTL_STK_CATEGORY", lists[2], "M_CODE", "M_DESC"},
                                                    {"DeptDesc", "SDTL_STK_DEPARTMENT", lists[4], "M_CODE", "M_DESC"},
                                                    {"BrandDesc", "SDTL_STK_BRAND", lists[1], "M_CODE", "M_DESC"}});
    // Calculated per row from the summed columns: net 85 and discount 15 give 100.
    qryDailySales->addCalculatedField(QStringLiteral("SDTL_GROSSSALES"), QMetaType::Double);
    qryDailySales->setOnCalcFields([](data::Dataset &row) {
        // The sales before line and subtotal discounts.
        row.fieldByName(QStringLiteral("SDTL_GROSSSALES"))
            .setValue(row.fieldByName(QStringLiteral("SDTL_NETPRICE")).asFloat() +
                      row.fieldByName(QStringLiteral("SDTL_DISCAMT")).asFloat());
    });
    m_module.connect("dbApp", appDb, "POSAPP");
    m_module.connect("dbStk", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);
    m_module.connect("dbSys", sysDb, "POSSYS");
    // Set before the loop, which calls open() on the item list as well.
    items->setOpenOnDemand(true);
    for (data::Dataset *list : lists)
        list->open();
    tblPriceLevel->open();
    tblStore->open();
}

TdmDailySales::~TdmDailySales() = default;

}  // namespace sales::daily
