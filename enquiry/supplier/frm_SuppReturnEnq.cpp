// The supplier return history window: item header, narrowing choices and the return lines.

#include "enquiry/supplier/frm_SuppReturnEnq.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "enquiry/frame/FieldEdit.h"
#include "enquiry/receive/dm_StockPurcEnq.h"
#include "enquiry/stockcard/StockCardRules.h"
#include "enquiry/supplier/SupplierTexts.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "platform/ui/StripedGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace enquiry {

// Shows the returns of one item to its suppliers in a date range, under a header with the item's
// data and its stock figures at the default store. TdmSuppReturnEnq adds its datasets to the
// common item enquiry: one movement row, the return headers and the return lines, which take
// store, reference, supplier and status from the headers by S_ID. TfrmSuppReturnEnq builds the
// header and the narrowing row, then lets FormCreate run. ChangeStore does the querying: it renews
// the SQL of the three datasets, sets the line filter from the tick boxes, and then applies
// formats and refreshes the header.
const EnquiryScreen &suppReturnScreen()
{
    // Built on the first call and shared from then on; the data module and the form both pass this
    // same description to their base classes.
    static const EnquiryScreen screen = [] {
        EnquiryScreen s;
        s.name = QStringLiteral("SuppReturnEnq");
        s.caption = QStringLiteral("Supplier Return History Enquiry");
        // The store is an optional narrowing of the lines here, with a tick box and list of its
        // own made in buildBody.
        s.storeChoice = false;
        s.dateRange = true;
        s.codeTables = true;
        // M_TYPE is not shown in the header, but the suggested order reads it together with
        // M_ORDQTY, M_NORMLEVEL and M_MAXLEVEL.
        s.itemColumns = {"M_DESC", "M_ODESC", "M_COLOR", "M_SIZE", "M_BARCODE", "M_ALU", "M_STOCKPACK", "M_UNITCOST",
                         "M_ORDERCOST", "M_ORDQTY", "M_NORMLEVEL", "M_MINLEVEL", "M_MAXLEVEL", "M_TYPE"};
        s.searchColumns = {"M_BARCODE", "M_ALU", "M_DESC", "M_COLOR", "M_SIZE", "M_STOCKPACK", "M_UNITCOST",
                           "M_ORDERCOST", "M_TYPE"};
        return s;
    }();
    return screen;
}

// The movement, header and line datasets are created without SQL; ChangeStore supplies it. Their
// calculated and lookup fields are declared here, before the first opening.
TdmSuppReturnEnq::TdmSuppReturnEnq(QObject *parent) : TdmItemEnquiry(suppReturnScreen(), parent)
{
    qrySupplier = m_module.codeList("qrySupplier", appDatabase(), QStringLiteral("M_Code, M_Desc, M_ODesc"),
                                    "Mas_Supplier");
    // Opened at once, since buildBody walks through it to fill the supplier list and the lines
    // look up their supplier names in it.
    qrySupplier->open();
    tblMovement = itemDetail("tblMovement", {});
    // The suggested order at the default store, as the stock card computes it.
    tblMovement->addCalculatedField(QStringLiteral("SuggOrd"), QMetaType::Double);
    // Combines two datasets: the levels come from the current item in tblStock, the balance and
    // commitments from the movement row being calculated.
    tblMovement->setOnCalcFields([this](data::Dataset &m) {
        const auto number = [](const data::Dataset &d, const char *field) {
            return d.fieldByName(QLatin1String(field)).asFloat();
        };
        // The order of the values matters: type, reorder level, normal order, maximum level.
        // M_MINLEVEL takes no part.
        const ItemLevels levels{tblStock->fieldByName(QStringLiteral("M_TYPE")).asString(),
                                number(*tblStock, "M_ORDQTY"), number(*tblStock, "M_NORMLEVEL"),
                                number(*tblStock, "M_MAXLEVEL")};
        m.fieldByName(QStringLiteral("SuggOrd"))
            .setValue(suggestedOrder(levels, number(m, "S_BALANCE"), number(m, "S_COMMIT_IN"),
                                     number(m, "S_COMMIT_OUT")));
    });
    // Serves as lookup source for the lines; no grid shows it.
    tblMLedger = m_module.dataset("tblMLedger", stkDatabase());
    tblSLedger = itemDetail("tblSLedger", {});
    // The header columns shown beside each line, by the line's document.
    session::DataModule::addLookups(tblSLedger, {{"ProcessAt", "S_ID", tblMLedger, "S_ID", "S_STORE_KEY"},
                                             {"RefNo", "S_ID", tblMLedger, "S_ID", "S_REFNO"},
                                             {"Supplier", "S_ID", tblMLedger, "S_ID", "S_SUPPLIER"},
                                             {"StatusCode", "S_ID", tblMLedger, "S_ID", "S_STATUS"},
                                             {"SubDocument", "S_ID", tblMLedger, "S_ID", "S_SUB_DOCUMENT"}});
    // Added in a second step because its key, Supplier, is itself a lookup field of the call
    // above. A line with S_ID 501 first finds the header 501 and its supplier code, say A01, and
    // with A01 the name in qrySupplier.
    session::DataModule::addLookups(tblSLedger, {{"SuppDesc", "Supplier", qrySupplier, "M_CODE", "M_DESC"}});
    tblSLedger->addCalculatedField(QStringLiteral("Status"), QMetaType::QString, 5);
    tblSLedger->addCalculatedField(QStringLiteral("Document"), QMetaType::QString, 20);
    // StatusCode is looked up from the return header, so the status text of a line depends on
    // tblMLedger holding that header.
    tblSLedger->setOnCalcFields([](data::Dataset &d) {
        d.fieldByName(QStringLiteral("Status")).setValue(statusName(d.fieldByName(QStringLiteral("StatusCode")).asString()));
        const QString code = d.fieldByName(QStringLiteral("S_DOCUMENT")).asString().trimmed();
        // Code E is written out; another code appears as itself without its blanks.
        d.fieldByName(QStringLiteral("Document")).setValue(code == u"E" ? QStringLiteral("Return Outwards") : code);
    });
}

// The base class takes over the data module and hands it back through module(), so the datasets
// exist before any of the build steps below.
TfrmSuppReturnEnq::TfrmSuppReturnEnq(QWidget *parent)
    : ItemEnquiryOf(suppReturnScreen(), std::make_unique<TdmSuppReturnEnq>(), parent)
{
    // Read before FormCreate, because ChangeStore puts this store into the movement query.
    m_defaultStore = session::appSettings().DefaultStore;
    buildHeader();
    buildBody();
    // Comes after both build steps: ChangeStore reads the tick boxes and lists made in buildBody,
    // so they have to exist before it can run.
    FormCreate();
    DateTimePicker2->setFocus();
}

// Lays the fields out three to a row in table order. The item flag picks the source: the item
// master when true, the movement row of the default store when false.
void TfrmSuppReturnEnq::buildHeader()
{
    ::data::Dataset *item = module().tblStock;
    ::data::Dataset *m = module().tblMovement;
    constexpr int columns = 3;
    const struct {
        const char *caption;
        bool item;
        const char *field;
        const char *label = nullptr;
        const char *desc = nullptr;  // a classification's description, beside its code
    } fields[] = {{"Sku Code", true, "M_PLUCODE"},   {"Description", true, "M_DESC"},
                  {"Stock Pack", true, "M_STOCKPACK"}, {"Other Description", true, "M_ODESC"},
                  {"Attribute", true, "M_COLOR", "Label17"}, {"Barcode", true, "M_BARCODE"},
                  {"Size", true, "M_SIZE", "Label18"}, {"ALU", true, "M_ALU"},
                  {"Brand", true, "M_BRAND", nullptr, "BrandDesc"},
                  {"Category", true, "M_CATEGORY", nullptr, "CategoryDesc"},
                  {"Group", true, "M_GROUP", nullptr, "GroupDesc"},
                  {"Department", true, "M_DEPARTMENT", nullptr, "DepartmentDesc"},
                  {"Unit Cost", true, "M_UNITCOST"},   {"Order Cost", true, "M_ORDERCOST"},
                  {"Reorder Level", true, "M_ORDQTY"}, {"Normal Order", true, "M_NORMLEVEL"},
                  {"Max Level", true, "M_MAXLEVEL"},   {"Avg.Cost", false, "S_AVGCOST"},
                  {"Balance", false, "S_BALANCE"},     {"Commit In", false, "S_COMMIT_IN"},
                  {"Commit Out", false, "S_COMMIT_OUT"}, {"Sugg.Order", false, "SuggOrd"}};
    int n = 0;
    for (const auto &f : fields) {
        // A field with a description needs a whole row, so a partly filled row is left first.
        // Eight fields precede Brand, so n is 8 and 8 % 3 is 2; one is added and Brand starts at
        // 9, which is row 3.
        if (f.desc && n % columns)
            n += columns - n % columns;
        if (f.desc) {
            // The source passed here is the item master whatever the flag says, so an entry with a
            // description must name an item column.
            addCodeRow(n / columns, columns, QLatin1String(f.caption), item, QLatin1String(f.field),
                       QLatin1String(f.desc));
            // Skips the full row: Brand, Category, Group and Department take rows 3 to 6, and Unit
            // Cost goes on at n = 21, the start of row 7.
            n += columns;
            continue;
        }
        // The label name is null for all but Attribute and Size.
        addHeaderField(n / columns, n % columns, QLatin1String(f.caption), f.item ? item : m, QLatin1String(f.field),
                       f.label);
        ++n;
    }
}

// Adds the narrowing row and the grid of return lines below the header. The lists are filled from
// tblStore and qrySupplier, which therefore have to be open by now.
void TfrmSuppReturnEnq::buildBody()
{
    auto *row = new QHBoxLayout;
    cbStore = new QCheckBox(QStringLiteral("Store"), this);
    cbStore->setObjectName(QStringLiteral("cbStore"));
    wwDBLookupCboStore = new QComboBox(this);
    wwDBLookupCboStore->setObjectName(QStringLiteral("wwDBLookupCboStore"));
    cbSupplier = new QCheckBox(QStringLiteral("Supplier"), this);
    cbSupplier->setObjectName(QStringLiteral("cbSupplier"));
    wwDBLookupCboSupplier = new QComboBox(this);
    wwDBLookupCboSupplier->setObjectName(QStringLiteral("wwDBLookupCboSupplier"));
    const auto fill = [](QComboBox *combo, ::data::Dataset *d) {
        // A blank entry comes first, so nothing is chosen at the start and the entry's data is an
        // empty string.
        combo->addItem(QString(), QString());
        for (d->first(); !d->eof(); d->next()) {
            const QString code = d->fieldByName(QStringLiteral("M_CODE")).asString().trimmed();
            // The user sees code and description, while the trimmed code is kept as the entry's
            // data; ChangeStore passes that data, not the visible text, to the filter.
            combo->addItem(code + QStringLiteral("  ") + d->fieldByName(QStringLiteral("M_DESC")).asString().trimmed(),
                           code);
        }
    };
    fill(wwDBLookupCboStore, module().tblStore);
    fill(wwDBLookupCboSupplier, module().qrySupplier);
    // A supplier login sees the returns to its own supplier only.
    const session::CurrentUser &user = session::currentUser();
    // The tick is set and locked, so the filter built in ChangeStore includes the login's own
    // supplier.
    if (user.isSupplierLogin()) {
        cbSupplier->setChecked(true);
        cbSupplier->setEnabled(false);
        // Looked up before clear() empties the list. The result affects the visible text only; the
        // data is the trimmed user code either way.
        const int at = wwDBLookupCboSupplier->findData(user.UserCode.trimmed());
        wwDBLookupCboSupplier->clear();
        // The first entry added to an empty combo box becomes the current one, so currentData
        // gives this code with no choice made. The blank entry went with the rest of the list.
        wwDBLookupCboSupplier->addItem(at < 0 ? user.UserCode : user.UserCode.trimmed(), user.UserCode.trimmed());
        wwDBLookupCboSupplier->setEnabled(false);
    }
    row->addWidget(cbStore);
    row->addWidget(wwDBLookupCboStore);
    row->addWidget(cbSupplier);
    row->addWidget(wwDBLookupCboSupplier);
    row->addStretch(1);
    bodyLayout()->addLayout(row);

    wwDBGrid1 = new ui::StripedGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // The grid is the model's parent and deletes it.
    m_lines = new ::data::DatasetModel(module().tblSLedger, wwDBGrid1);
    // Columns and titles match by position. ProcessAt, RefNo, Supplier and SuppDesc are lookups
    // and Document and Status are calculated, so these names must agree with those declared in the
    // data module.
    m_lines->setColumns({"S_DATE", "ProcessAt", "S_STORE", "RefNo", "Document", "Supplier", "SuppDesc", "Status",
                         "S_QTY", "S_FOC", "S_COST", "S_COSTDISC", "S_COSTTOTAL", "S_GST_CODE_I", "S_GST_TAX_I",
                         "S_GST_COST"},
                        {"Date", "Proc.At", "Store", "Ref.No.", "Document", "Supplier", "SuppDesc", "Status",
                         "      Quantity", "FOC", "    Unit Cost", "         Disc", "          Total", "VAT/GST",
                         "VAT/GST$", "VAT/GST+Totl"});
    wwDBGrid1->setModel(m_lines);
    bodyLayout()->addWidget(wwDBGrid1, 1);
    setMainGrid(wwDBGrid1);
}

// Queries everything anew for the current item, dates and tick boxes. The dates go into the SQL of
// headers and lines, while store and supplier act as a filter on the lines that were read.
void TfrmSuppReturnEnq::ChangeStore()
{
    TdmSuppReturnEnq &d = module();
    const QDate from = DateTimePicker1->date();
    const QDate to = DateTimePicker2->date();
    d.tblMovement->close();
    // Uses the default store even when another one is ticked below, so the header figures and the
    // suggested order stay those of the default store. For a store HQ the text ends in (S_Store =
    // 'HQ'); the item comes in through the parameter :M_PluLinkID.
    d.tblMovement->setSql(QStringLiteral("Select S_Store, S_Balance, S_Commit_In, S_Commit_Out, S_AvgCost, S_LPDate, "
                                          "S_LCDate, S_LSDate From Stk_Movement where (S_PluLinkID=:M_PluLinkID)"
                                          " and (S_Store = ") +
                           data::quotedStr(m_defaultStore) + u')');
    d.tblMovement->open();
    d.tblMLedger->close();
    // Headers are opened before lines, with the same dates, because the lines look up their store,
    // reference, supplier and status in them.
    d.tblMLedger->setSql(supplier::returnHeaderSql(from, to));
    d.tblMLedger->open();
    d.tblSLedger->close();
    d.tblSLedger->setSql(supplier::returnLineSql(from, to));
    d.tblSLedger->open();
    // Filtering is off while the condition is replaced and goes on again once the new text is
    // complete. With the store ticked at HQ and the supplier unticked, the lines of HQ remain for
    // all suppliers.
    d.tblSLedger->setFiltered(false);
    d.tblSLedger->setFilter(
        supplier::returnLineFilter(cbStore->isChecked(), wwDBLookupCboStore->currentData().toString(),
                                   cbSupplier->isChecked(), wwDBLookupCboSupplier->currentData().toString()));
    d.tblSLedger->setFiltered(true);
    SetDisplayFormats();
    // Comes last, since the header also shows fields of tblMovement, which was reopened above, and
    // should show them in the formats just set.
    refreshFields();
}

void TfrmSuppReturnEnq::SetDisplayFormats()
{
    const session::NumberPictures &p = session::appSettings().Pictures;
    TdmSuppReturnEnq &d = module();
    // Fields that a dataset lacks are passed over, so the lists may name columns that a query does
    // not return.
    const auto picture = [](::data::Dataset *ds, std::initializer_list<const char *> fields, const QString &format) {
        for (const char *f : fields)
            if (::data::Field *field = ds->findField(QLatin1String(f)))
                field->setDisplayFormat(format);
    };
    picture(d.tblSLedger, {"S_QTY"}, p.QtyPicture);
    picture(d.tblSLedger, {"S_COST", "S_COSTDISC", "S_COSTTOTAL", "S_AVGCOST", "S_GST_TAX_I", "S_GST_COST"},
            p.CosPicture);
    picture(d.tblSLedger, {"S_PRICE", "S_DISCOUNT", "S_TOTAL"}, p.AmtPicture);
    picture(d.tblSLedger, {"S_DATE"}, QStringLiteral("dd/MM/yyyy"));
    // The calculated SuggOrd is a quantity like the stock figures it is derived from and takes the
    // same picture.
    picture(d.tblMovement, {"S_BALANCE", "S_COMMIT_IN", "S_COMMIT_OUT", "SuggOrd"}, p.QtyPicture);
    picture(d.tblMovement, {"S_AVGCOST"}, p.CosPicture);
    // The item's levels use the quantity picture and its costs, below, the cost picture, in line
    // with the movement figures beside them in the header.
    picture(d.tblStock, {"M_ORDQTY", "M_NORMLEVEL", "M_MINLEVEL", "M_MAXLEVEL"}, p.QtyPicture);
    picture(d.tblStock, {"M_UNITCOST", "M_ORDERCOST"}, p.CosPicture);
}

}  // namespace enquiry
