// The shared lookup data module: its connections, code lookups and ledger datasets.

#include "framework/dm_StkLedgerFilter.h"

#include "session/AppSettings.h"
#include "platform/core/CurrentInstance.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace framework {

namespace {

// These names tie datasets to connections. The App and Stk names are also written out inside the
// SQL of tblStock and tblStockSupp, so renaming one means changing those texts too.
const QString sysDb = QStringLiteral("CoStkLedgerFilterSys");
const QString appDb = QStringLiteral("CoStkLedgerFilterApp");
const QString stkDb = QStringLiteral("CoStkLedgerFilterStk");

}  // namespace

// Gives the instance that the constructor registers as its last step, so code called during
// construction cannot rely on it to find the new module.
TdmStkLedgerFilter *dmStkLedgerFilter() { return platform::CurrentInstance<TdmStkLedgerFilter>::get(); }

TdmStkLedgerFilter::TdmStkLedgerFilter(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmStkLedgerFilter"));

    // Should a connection fail below, the module frees what was made.
    std::tie(tblStore, tblRegion, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier) =
        m_module.analysisCodeLists("tbl", sysDb, appDb);
    qqryStock = m_module.dataset("qqryStock", appDb,
                                 {"Select", "M_Plucode, M_Desc, M_ODesc,", "M_Color, M_Size", "From", "Mas_Stock"});
    // Serves as the lookup source for the item fields of tblStockSupp, matched on M_PluLinkID, so
    // that column and the seven result columns must stay in the select.
    tblStkSearch = m_module.dataset("tblStkSearch", appDb,
                                    {"Select", "M_PluLinkID, M_Barcode, M_Alu,",
                                     "M_Desc, M_ODesc, M_Color, M_Size, M_StockPack", "From", "Mas_Stock", "Order By",
                                     "M_PluLinkID"});

    // The items that have ledger lines; the sub-select is left open.
    tblStock = m_module.dataset(
        "tblStock", QString(),
        {"Select Mas.M_Plucode, Mas.M_LinkCode, Mas.M_Barcode, Mas.M_Alu, Mas.M_PluLinkID, Mas.M_Desc, Mas.M_ODesc, "
         "Mas.M_Color, Mas.M_Size, Mas.M_Group, Mas.M_Department, Mas.M_Category, Mas.M_Brand, Mas.M_StockPack, "
         "Mas.M_CS_Row, Mas.M_CS_Col",
         "From \":CoStkLedgerFilterApp:Mas_Stock\" Mas",
         "Where Mas.M_PluLinkID In (Select Distinct (Stk.S_PluLinkID) From \":CoStkLedgerFilterStk:Stk_SLedger\" Stk"});
    // Each entry reads: new field, key field in tblStock, lookup dataset, its key, and the column
    // shown. An item's M_Brand is thus found as M_Code in tblBrand, and BrandDesc shows that row's
    // M_DESC.
    session::DataModule::addLookups(tblStock, {{"BrandDesc", "M_Brand", tblBrand, "M_Code", "M_DESC"},
                                           {"CatDesc", "M_Category", tblCategory, "M_Code", "M_DESC"},
                                           {"DeptDesc", "M_Department", tblDepartment, "M_Code", "M_DESC"},
                                           {"GroupDesc", "M_Group", tblGroup, "M_Code", "M_DESC"}});

    // Limited to items with ledger lines by the same sub-select as tblStock. No database is named
    // in the call because the SQL spans two, each given as a prefix on its table.
    tblStockSupp = m_module.dataset(
        "tblStockSupp", QString(),
        {"Select Mas.M_Plucode, Mas.M_LinkCode, Mas.M_PluLinkID, Mas.M_Supplier, Mas.M_CS_Row, Mas.M_CS_Col",
         "From \":CoStkLedgerFilterApp:Mas_Stock_Supp\" Mas",
         "Where Mas.M_PluLinkID In (Select Distinct (Stk.S_PluLinkID) From \":CoStkLedgerFilterStk:Stk_SLedger\" Stk"});
    const struct {
        const char *name;
        const char *result;
    } itemFields[] = {{"StkDesc", "M_DESC"},      {"StkODesc", "M_ODESC"},     {"StkAttr", "M_COLOR"},
                      {"StkSize", "M_SIZE"},      {"StkPack", "M_STOCKPACK"}, {"StkBar", "M_BARCODE"},
                      {"StkAlu", "M_ALU"}};
    // All seven fields share one key and differ only in the column they show: StkBar, for example,
    // takes M_BARCODE from the tblStkSearch row with the same M_PluLinkID.
    for (const auto &f : itemFields)
        tblStockSupp->addLookupField(QLatin1String(f.name), QStringLiteral("M_PluLinkID"), tblStkSearch,
                                     QStringLiteral("M_PLULINKID"), QLatin1String(f.result));
    tblStockSupp->addLookupField(QStringLiteral("SuppDesc"), QStringLiteral("M_Supplier"), tblSupplier,
                                 QStringLiteral("M_Code"), QStringLiteral("M_DESC"));

    // The :M_PluLinkID parameter bears the name of a column selected by tblStock, which becomes
    // the master source below. Renaming either one breaks the link between an item and its ledger
    // lines.
    tblSLedger = m_module.dataset("tblSLedger", stkDb,
                                  {"Select", "S_PluLinkID, S_ID, S_Qty, S_Store, S_Store_to, S_Document, S_Date",
                                   "From ", "Stk_SLedger", "Where", "S_PluLinkID=:M_PluLinkID"});
    tblMLedger = m_module.dataset("tblMLedger", stkDb,
                                  {"Select", "S_ID, S_RefNo, S_Supplier, S_Customer", "From", "Stk_MLedger"});
    const struct {
        const char *name;
        const char *result;
    } headerFields[] = {{"MRefNo", "S_REFNO"}, {"MSupplier", "S_SUPPLIER"}, {"MCustomer", "S_CUSTOMER"}};
    // Reference number, supplier and customer are kept in the ledger header, so each line finds
    // them through S_ID.
    for (const auto &f : headerFields)
        tblSLedger->addLookupField(QLatin1String(f.name), QStringLiteral("S_ID"), tblMLedger, QStringLiteral("S_ID"),
                                   QLatin1String(f.result));
    // Makes the ledger lines follow the current item of tblStock.
    tblSLedger->setMasterSource(tblStock);

    qryCheckStk = m_module.dataset("qryCheckStk", stkDb, {"Select", "S_Store_From", "From", "Stk_MLedger"});
    // Created without SQL, so a statement must be set before it is opened.
    qryStore = m_module.dataset("qryStore", sysDb);

    // The ds names are plain second pointers to the same datasets, so a change through one is seen
    // through the other. They are copied after the datasets exist; earlier they would not point to
    // them.
    dsRegion = tblRegion;
    dsStore = tblStore;
    dsBrand = tblBrand;
    dsCategory = tblCategory;
    dsGroup = tblGroup;
    dsDepartment = tblDepartment;
    dsSupplier = tblSupplier;
    dsStock = tblStock;
    dsStockSupp = tblStockSupp;
    dsStkSearch = tblStkSearch;
    dsSLedger = tblSLedger;
    dsMLedger = tblMLedger;

    // What the grids and lookup combos show.
    describe(qqryStock, QStringLiteral("M_PLUCODE"), QStringLiteral("Sku Code"));
    // Labels and widths are recorded now, before anything is open, and reach the fields when the
    // dataset opens.
    describe(qqryStock, QStringLiteral("M_DESC"), QStringLiteral("Description"), 35);
    describe(qqryStock, QStringLiteral("M_ODESC"), QStringLiteral("Other Description"), 35);
    describe(qqryStock, QStringLiteral("M_COLOR"), QStringLiteral("Attribute"));
    describe(qqryStock, QStringLiteral("M_SIZE"), QStringLiteral("Size"));
    describe(tblStock, QStringLiteral("M_PLUCODE"), QStringLiteral("Sku Code"), 15);
    describe(tblStock, QStringLiteral("M_DESC"), QStringLiteral("Description"), 40);
    describe(tblStock, QStringLiteral("M_COLOR"), QStringLiteral("Attribute"), 10);
    describe(tblStock, QStringLiteral("M_SIZE"), QStringLiteral("Size"), 10);
    describe(tblStock, QStringLiteral("M_BARCODE"), QStringLiteral("Barcode"), 40);
    describe(tblStock, QStringLiteral("M_ALU"), QStringLiteral("ALU"), 40);
    // The grid keeps the six columns described above. Others, such as M_Group or M_LinkCode, stay
    // in the dataset for lookups and links but are hidden.
    hideUndescribed(tblStock);

    // The connections are made after the datasets are defined but before the first open below,
    // which needs them.
    dbSys = m_module.connect("dbSys", sysDb, "POSSYS");
    dbApp = m_module.connect("dbApp", appDb, "POSAPP");
    // Unlike the other two, the ledger connection is read-only and set to be made on first use.
    dbStk = m_module.connect("dbStk", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);

    // The item lists serve only lookup windows: read when one first needs them.
    qqryStock->setOpenOnDemand(true);
    // Must come before the loop below, which calls open on this dataset as well.
    tblStkSearch->setOpenOnDemand(true);
    // Only the code lists and the two item lists are opened here. The ledger and stock datasets
    // are left for their users to open, so creating the module does not read them.
    for (data::Dataset *lookup :
         {tblRegion, tblStore, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier, qqryStock, tblStkSearch})
        lookup->open();

    DataModuleCreate();
    // Registered last, so a constructor that throws never leaves a half-built module behind as the
    // current one.
    platform::CurrentInstance<TdmStkLedgerFilter>::set(this);
}

TdmStkLedgerFilter::~TdmStkLedgerFilter()
{
    // Withdraws the pointer set at the end of the constructor, so that the accessor does not
    // return a destroyed module.
    platform::CurrentInstance<TdmStkLedgerFilter>::release(this);
}

void TdmStkLedgerFilter::DataModuleCreate()
{
    // Label and width are left alone (empty text and -1); only the quantity picture from the
    // settings is applied.
    describe(tblSLedger, QStringLiteral("S_QTY"), QString(), -1, session::appSettings().Pictures.QtyPicture);
}

void TdmStkLedgerFilter::describe(data::Dataset *dataset, const QString &field, const QString &label, int width,
                                  const QString &format)
{
    // The test must precede the m_looks access below, which creates the entry. In the other order
    // the dataset would always seem known and the signal would never be connected. Testing first
    // also gives one connection per dataset, however many fields are described.
    if (!m_looks.contains(dataset))
        connect(dataset, &data::Dataset::opened, this, [this, dataset] { applyLooks(dataset); });
    DatasetLooks &looks = m_looks[dataset];
    // Keys are lower case, so "M_PLUCODE" here matches the column selected as "M_Plucode".
    const QString key = field.toLower();
    looks.looks.insert(key, FieldLook{label, width, format});
    // Forgetting that the field was done lets a second description take effect. Without this,
    // applyLooks would skip the field.
    looks.applied.remove(key);
    // An open dataset has already sent its signal, so the look is applied at once; a closed one
    // waits for the next opening.
    if (dataset->isOpen())
        applyLooks(dataset);
}

void TdmStkLedgerFilter::hideUndescribed(data::Dataset *dataset)
{
    if (!m_looks.contains(dataset))
        connect(dataset, &data::Dataset::opened, this, [this, dataset] { applyLooks(dataset); });
    // Only sets the flag and applies nothing now, so call it before the dataset first opens.
    // Fields handled earlier are marked as applied and would be skipped.
    m_looks[dataset].hideOthers = true;
}

void TdmStkLedgerFilter::applyLooks(data::Dataset *dataset)
{
    DatasetLooks &looks = m_looks[dataset];
    for (int i = 0; i < dataset->fieldCount(); ++i) {
        data::Field &f = dataset->field(i);
        const QString key = f.fieldName().toLower();
        // Each field is handled once, not at every opening. A label or width changed elsewhere
        // afterwards is therefore not overwritten when the dataset is reopened.
        if (looks.applied.contains(key))
            continue;
        // Marked even when no look exists for the field, so undescribed fields are not examined
        // again either.
        looks.applied.insert(key);
        const auto it = looks.looks.constFind(key);
        if (it == looks.looks.constEnd()) {
            if (looks.hideOthers)
                f.setVisible(false);
            continue;
        }
        if (!it->label.isEmpty())
            f.setDisplayLabel(it->label);
        // Zero counts as a real width; only a negative value means that the field keeps its own.
        if (it->width >= 0)
            f.setDisplayWidth(it->width);
        if (!it->format.isEmpty())
            f.setDisplayFormat(it->format);
    }
}

}  // namespace framework
