// The data module of the reports by SKU.

#include "framework/bysku/dm_PluFilter.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"

namespace framework::bysku {

namespace {

// Builds, in one constructor, the datasets behind a report by SKU, and the journal's settings
// decide which optional parts exist. The item master and the queries for sums and prices are only
// set up, while the price level codes and a customer or store list are read at once. The work
// table's rows are the master of the ledger lines, so moving in one moves the other. The three
// names here are the databases the datasets are bound to.
const QString kApp = QStringLiteral("CoStkLedgerFilterApp");
const QString kStk = QStringLiteral("CoStkLedgerFilterStk");
const QString kSys = QStringLiteral("CoStkLedgerFilterSys");

}  // namespace

// The base class is built before this body runs, so its lists, such as tblBrand and tblSupplier,
// can already be handed out below. The argument is moved from, so the body reads the member
// journal.
TdmPluFilter::TdmPluFilter(PluJournal j) : journal(std::move(j)), m_journalData(this)
{
    QStringList items{QStringLiteral("Select M_PluCode, M_Desc, M_ODesc, M_Color, M_Size, M_Barcode, M_Alu,"),
                      QStringLiteral("M_Brand, M_Category, M_Group, M_Department, M_Default_Supplier, "
                                     "M_PluLinkId From Mas_Stock Mas")};
    // An empty term leaves the statement without a Where, so the whole master is listed and
    // restrictedItems stays false.
    if (journal.itemRestriction) {
        const QString term = pluItemRestriction(session::userRestriction());
        restrictedItems = !term.isEmpty();
        if (restrictedItems)
            items << QStringLiteral("Where ") + term;
    }
    wwQueryPluCode = m_journalData.dataset("wwQueryPluCode", kApp, items);
    wwQueryTmp = m_journalData.dataset("wwQueryTmp", kStk);
    wwQueryPluPrice = m_journalData.dataset("wwQueryPluPrice", kApp);

    wwTablePdoxtbl = new data::Dataset(this);
    wwTablePdoxtbl->setObjectName(QStringLiteral("wwTablePdoxtbl"));
    wwTablePdoxtbl->setRows({});
    // Each entry names the new field, the work table's key and the list searched. A row whose
    // BRANDCODE matches an M_CODE in tblBrand shows that record's M_DESC as BrandDesc.
    const struct {
        const char *name, *key;
        data::Dataset *source;
    } lookups[] = {{"BrandDesc", "BRANDCODE", tblBrand},           {"CategoryDesc", "CATEGORYCODE", tblCategory},
                   {"GroupDesc", "GROUPCODE", tblGroup},           {"DepartmentDesc", "DEPARTMENTCODE", tblDepartment},
                   {"SupplierDesc", "SUPPLIERCODE", tblSupplier}};
    for (const auto &l : lookups)
        wwTablePdoxtbl->addLookupField(QLatin1String(l.name), QLatin1String(l.key), l.source, QStringLiteral("M_CODE"),
                                       QStringLiteral("M_DESC"));
    wwTableSLedger = m_journalData.dataset("wwTableSLedger", kStk);
    wwTableSLedger->setMasterSource(wwTablePdoxtbl);
    if (journal.priceLevel) {
        wwTableSLedger->addCalculatedField(QStringLiteral("Price"), QMetaType::Double);
        wwTableSLedger->addCalculatedField(QStringLiteral("PriceTotal"), QMetaType::Double);
        // The price is looked up when a line is calculated, so prices may be filled after
        // construction. A line of quantity 3 at S_PRICE 10 gives 10 and 30, but 12 and 36 if its
        // link id is listed at 12.
        wwTableSLedger->setOnCalcFields([this](data::Dataset &lines) {
            const QString link = lines.fieldByName(QStringLiteral("S_PLULINKID")).asString();
            const double price = prices.value(link, lines.fieldByName(QStringLiteral("S_PRICE")).asFloat());
            lines.fieldByName(QStringLiteral("Price")).setValue(price);
            lines.fieldByName(QStringLiteral("PriceTotal"))
                .setValue(lines.fieldByName(QStringLiteral("S_QTY")).asFloat() * price);
        });
        data::Dataset levels;
        levels.setDatabaseName(kApp);
        levels.setSql(QStringLiteral("SELECT M_CODE FROM MAS_PRICELEVEL ORDER BY M_CODE"));
        levels.open();
        for (levels.first(); !levels.eof(); levels.next())
            priceLevels << levels.field(0).asString();
    }

    // The extra range's list: suppliers, customers, or the stores other than the default store.
    if (journal.extra == ExtraRange::Supplier) {
        // This is the base module's own list, not a second query. A journal with no extra range
        // leaves extraList null.
        extraList = tblSupplier;
    } else if (journal.extra == ExtraRange::Customer) {
        extraList = m_journalData.dataset("wwTableCustTo", kApp,
                                          {QStringLiteral("Select M_CODE, M_DESC, M_SHORTDESC From MAS_CUSTOMER"),
                                           QStringLiteral("Order By M_CODE")});
        extraList->open();
    } else if (journal.extra == ExtraRange::StoreTo) {
        extraList = m_journalData.dataset(
            "tblStoreTo", kSys,
            {QStringLiteral("Select M_CODE, M_DESC, M_SHORTDESC From MAS_STORE"),
             QStringLiteral("Where M_CODE <> ") + data::quotedStr(session::appSettings().DefaultStore),
             QStringLiteral("Order By M_CODE")});
        extraList->open();
    }
}

TdmPluFilter::~TdmPluFilter() = default;

}  // namespace framework::bysku
