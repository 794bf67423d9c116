// The supplier purchase history window: supplier header, date range, the
// documents with their lines and the latest purchases.

#include "enquiry/supplier/frm_SuppPurcEnq.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "enquiry/frame/FieldEdit.h"
#include "enquiry/frame/NavigationBar.h"
#include "enquiry/receive/dm_StockPurcEnq.h"
#include "enquiry/supplier/SupplierTexts.h"
#include "framework/LookDlg.h"
#include "platform/core/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "platform/ui/StripedGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/core/DateFormat.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace enquiry {

namespace {

// Lets a user step through suppliers and see, for a date range, each one's documents, the lines of
// the selected document and the latest purchases. TdmSuppPurcEnq holds the data as a chain:
// tblSupplier is master of tblMLedger and tblStkStkSupp, and tblMLedger is master of tblSLedger,
// so a move at one level drives the levels below. TfrmSuppPurcEnq puts header fields and grids on
// these datasets, and its ChangeDate supplies the SQL of the three details, first at the end of
// the constructor and again on Search. The navigation bar, the lookup list and the find box all
// work on tblSupplier, whose currentChanged signal refreshes the header. On closing, the grid
// models must go before the data module they point into.
const QString kSys = QStringLiteral("CoSuppPurcEnqSys");
const QString kApp = QStringLiteral("CoSuppPurcEnqApp");
const QString kStk = QStringLiteral("CoSuppPurcEnqStk");
// Both searches append the code that was looked for to this text.
const QString kNotFound = QStringLiteral("Supplier Search Not Found !\r");

// The document code names of the document grid.
QString documentCaption(const QString &code)
{
    // Searched from top to bottom with the blanks of the code removed, so "E " from a padded
    // column still gives "Return Outwards".
    static const QList<std::pair<const char *, const char *>> names = {
        {"Q", "Quotation"},  {"S", "Sales Order"}, {"D", "Delivery Order"}, {"P", "Purchase Order"},
        {"R", "Receiving"},  {"A", "Adjustment"},  {"E", "Return Outwards"}, {"O", "Transfer Out"},
        {"T", "Stock Take"}, {"C", "Production"}};
    for (const auto &[k, v] : names)
        if (code.trimmed() == QLatin1String(k))
            return QLatin1String(v);
    // A code outside the table is shown as it was stored, blanks included; an empty code stays
    // empty.
    return code;
}

}  // namespace

// Sets up fields, links and lookups first and opens just the item and supplier tables at the end.
// The three ledger datasets get no SQL here; they stay closed until ChangeDate gives them their
// text.
TdmSuppPurcEnq::TdmSuppPurcEnq(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmSuppPurcEnq"));
    // The datasets below refer to these connections by name, so the connections are made first.
    // The find box later fetches the kApp connection by the same name.
    m_module.connect("CoSuppPurcEnqSys", kSys, "POSSYS");
    m_module.connect("CoSuppPurcEnqApp", kApp, "POSAPP");
    m_module.connect("CoSuppPurcEnqStk", kStk, "POSSTK");
    const QString columns = QStringLiteral("M_Code, M_Desc, M_Odesc, M_ShortDesc, M_Addr1, M_Addr2, M_Addr3, M_Ptc, "
                                           "M_Tel, M_Fax, M_Web, M_Email, M_Terms");
    // Two datasets over the same table: scrolling through qrySupplier in the lookup list leaves
    // the current record of tblSupplier, and with it the details on screen, where it was.
    tblSupplier = m_module.dataset("tblSupplier", kApp, {"Select " + columns, "From Mas_Supplier", "Order By M_Code"});
    qrySupplier = m_module.dataset("qrySupplier", kApp, {"Select " + columns, "From Mas_Supplier"});
    // A supplier login sees its own supplier only, in the list and the search.
    const QString own = supplier::supplierFilter(session::currentUser());
    for (data::Dataset *d : {tblSupplier, qrySupplier}) {
        // Both datasets get the same filter, so the list does not offer a supplier that the
        // browsed table hides. With an empty filter text filtering stays off. This is done before
        // tblSupplier is opened below.
        d->setFilter(own);
        d->setFiltered(!own.isEmpty());
    }
    tblStock = m_module.dataset("tblStock", kApp,
                                {"Select M_PluLinkID, M_Desc, M_Color, M_Size, M_StockPack From Mas_Stock"});
    tblStock->setOpenOnDemand(true);
    tblMLedger = m_module.dataset("tblMLedger", kStk);
    // The supplier reaches the document query through this link; ChangeDate passes dates only.
    tblMLedger->setMasterSource(tblSupplier);
    tblMLedger->addCalculatedField(QStringLiteral("S_GROSS"), QMetaType::Double);
    tblMLedger->addCalculatedField(QStringLiteral("DocumentName"), QMetaType::QString, 20);
    tblMLedger->addCalculatedField(QStringLiteral("StatusName"), QMetaType::QString, 5);
    // Fills the three calculated columns of a document row from its stored columns. For taxable
    // amounts of 100, 20, 0 and 5 S_GROSS becomes 125; with all four at 0 and a net total of 80 it
    // becomes 80.
    tblMLedger->setOnCalcFields([](data::Dataset &d) {
        const auto value = [&d](const char *f) { return d.fieldByName(QLatin1String(f)).value().toDouble(); };
        // The arguments follow the parameters of grossTotal: standard, exempt, zero, other. The
        // tax columns of the grid run in a different order (S, Z, E, O), so do not copy one order
        // to the other.
        d.fieldByName(QStringLiteral("S_GROSS"))
            .setValue(supplier::grossTotal(value("S_GST_AMT_S_I"), value("S_GST_AMT_E_I"), value("S_GST_AMT_Z_I"),
                                           value("S_GST_AMT_O_I"), value("S_COSTNETTTL")));
        d.fieldByName(QStringLiteral("DocumentName"))
            .setValue(documentCaption(d.fieldByName(QStringLiteral("S_DOCUMENT")).asString()));
        d.fieldByName(QStringLiteral("StatusName"))
            .setValue(statusName(d.fieldByName(QStringLiteral("S_STATUS")).asString().trimmed()));
    });
    tblSLedger = m_module.dataset("tblSLedger", kStk);
    // Second link of the chain: the lines follow the current document, which itself follows the
    // current supplier.
    tblSLedger->setMasterSource(tblMLedger);
    tblStkStkSupp = m_module.dataset("tblStkStkSupp", kStk);
    tblStkStkSupp->setMasterSource(tblSupplier);
    // Ledger rows come from the kStk connection and the item master from kApp, so the item texts
    // are joined here by lookup: S_PLULINKID of the row is matched with M_PLULINKID in tblStock.
    // The added field names are the ones the grids list as columns.
    for (data::Dataset *d : {tblSLedger, tblStkStkSupp})
        session::DataModule::addLookups(d, {{"StockDesc", "S_PLULINKID", tblStock, "M_PLULINKID", "M_DESC"},
                                        {"StockAttr", "S_PLULINKID", tblStock, "M_PLULINKID", "M_COLOR"},
                                        {"StockSize", "S_PLULINKID", tblStock, "M_PLULINKID", "M_SIZE"},
                                        {"StockPack", "S_PLULINKID", tblStock, "M_PLULINKID", "M_STOCKPACK"}});
    tblStock->open();
    tblSupplier->open();
}

// Runs from the form's destructor, once the grid models are gone.
TdmSuppPurcEnq::~TdmSuppPurcEnq() { m_module.release(); }

// The data module comes first because the navigator, the header and the grids all take datasets
// from it. ChangeDate comes near the end because it reads both date boxes.
TfrmSuppPurcEnq::TfrmSuppPurcEnq(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSuppPurcEnq"));
    setWindowTitle(QStringLiteral("Supplier Purchase History Enquiry"));
    // Closing the window deletes it, so it has to be created with new and not kept on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    m_dm = new TdmSuppPurcEnq(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildNavigator());
    layout->addWidget(buildHeader());
    auto *range = new QHBoxLayout;
    DateTimePicker1 = new ui::DateEdit(this);
    DateTimePicker2 = new ui::DateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    const QDate today = platform::today();
    DateTimePicker2->setDate(today);
    // The range starts as the current month to date: opened on 17 May, it runs from 1 May to 17
    // May.
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    auto *search = new QPushButton(QStringLiteral("Search"), this);
    search->setObjectName(QStringLiteral("BitBtn1"));
    connect(search, &QPushButton::clicked, this, [this] { platform::runHandler([this] { ChangeDate(); }); });
    range->addWidget(new QLabel(QStringLiteral("Date Range From"), this));
    range->addWidget(DateTimePicker1);
    range->addWidget(new QLabel(QStringLiteral("To"), this));
    range->addWidget(DateTimePicker2);
    range->addWidget(search);
    range->addStretch(1);
    layout->addLayout(range);

    PageControl1 = new QTabWidget(this);
    auto *documents = new QWidget(PageControl1);
    auto *docLayout = new QVBoxLayout(documents);
    // Fields and titles are paired by position, so a column added to one list needs its title at
    // the same place in the other. DocumentName, StatusName and S_GROSS are calculated in the data
    // module.
    wwDBGrid1 = grid("wwDBGrid1", m_dm->tblMLedger,
                     {"S_DATE", "S_STORE_KEY", "S_STORE_FROM", "S_REFNO", "DocumentName", "StatusName", "S_QTY",
                      "S_COSTDISC", "S_GROSS", "S_GST_TAX_S_I", "S_GST_TAX_Z_I", "S_GST_TAX_E_I", "S_GST_TAX_O_I",
                      "S_COSTNETTTL", "S_INVOICENO", "S_ACCTCODE"},
                     {"Date", "Proc.At", "Store", "Ref.No.", "Document", "Status", "   Total Qty", "  Item Disc.",
                      "  Gross Total", "  Tax TX", "  Tax NR", "  Tax EP", "  Tax OP", "Totl Incl VAT/GST",
                      "Invoice No.", "AcctCode"});
    // Any setting other than "F" keeps the attribute and size columns.
    const bool attributes = session::appSettings().AttributeSize != u"F";
    QStringList lineFields{"S_PLUCODE", "StockDesc", "StockAttr", "StockSize", "S_QTY", "S_FOC", "StockPack", "S_COST",
                           "S_COSTDISC", "S_COSTTOTAL", "S_GST_CODE_I", "S_GST_TAX_I", "S_GST_COST"};
    QStringList lineTitles{"Sku Code", "Description", "Attribute", "Size", "    Quantity", "FOC", "UOM",
                           "   Unit Cost", "   Discount", "       Total", "VAT/GST", "VAT/GST$", "VAT/GST+Totl"};
    QStringList latestFields{"S_PLUCODE", "StockDesc", "StockAttr", "StockSize", "S_STORE", "S_REFNO", "S_LPDATE",
                             "S_QTY", "S_LPCOST"};
    QStringList latestTitles{"Sku Code", "Description", "Attribute", "Size", "Store", "Ref.No", "L.P.Date",
                             "  L.Rcv.Qty", "  L.P.Cost"};
    if (!attributes) {
        // All four lists hold the attribute at index 2 and the size at index 3. The higher index
        // goes first: removing 2 first would move the size to 2, and removing 3 would then drop
        // S_QTY from the lines or S_STORE from the latest purchases.
        for (auto *list : {&lineFields, &lineTitles, &latestFields, &latestTitles}) {
            list->removeAt(3);
            list->removeAt(2);
        }
    }
    wwDBGrid2 = grid("wwDBGrid2", m_dm->tblSLedger, lineFields, lineTitles);
    docLayout->addWidget(wwDBGrid1, 1);
    docLayout->addWidget(wwDBGrid2, 1);
    PageControl1->addTab(documents, QStringLiteral("Documentation"));
    wwDBGrid3 = grid("wwDBGrid3", m_dm->tblStkStkSupp, latestFields, latestTitles);
    PageControl1->addTab(wwDBGrid3, QStringLiteral("Latest Information"));
    layout->addWidget(PageControl1, 1);

    // tblSupplier was already opened by the data module, so its first record gave no signal here;
    // showEvent fills the header for that one.
    connect(m_dm->tblSupplier, &data::Dataset::currentChanged, this, [this] { refreshHeader(); });
    ChangeDate();
    resize(1100, 750);
}

// The models have no parent and hold plain pointers to the datasets, so they are deleted here,
// before m_dm. Deleting m_dm also takes it off the form's list of children, so QObject does not
// delete it a second time.
TfrmSuppPurcEnq::~TfrmSuppPurcEnq()
{
    for (data::DatasetModel *m : m_models)
        delete m;
    m_models.clear();
    delete m_dm;
}

// Each dataset is closed, given its new text and opened again. Documents are opened before lines
// because tblMLedger is the master of tblSLedger. The line query takes no dates: the range reaches
// it through the selected document.
void TfrmSuppPurcEnq::ChangeDate()
{
    const QDate from = DateTimePicker1->date();
    const QDate to = DateTimePicker2->date();
    m_dm->tblStkStkSupp->close();
    m_dm->tblStkStkSupp->setSql(supplier::latestPurchaseSql(from, to));
    m_dm->tblStkStkSupp->open();
    m_dm->tblMLedger->close();
    m_dm->tblMLedger->setSql(supplier::purchaseDocumentSql(from, to));
    m_dm->tblMLedger->open();
    m_dm->tblSLedger->close();
    m_dm->tblSLedger->setSql(supplier::purchaseLineSql());
    m_dm->tblSLedger->open();
    const session::NumberPictures &p = session::appSettings().Pictures;
    // A column that the result does not contain is skipped, so the lists below may name more
    // fields than a query returns. The formats are applied again after each reopening.
    const auto picture = [](data::Dataset *d, std::initializer_list<const char *> fields, const QString &format) {
        for (const char *f : fields)
            if (data::Field *field = d->findField(QLatin1String(f)))
                field->setDisplayFormat(format);
    };
    picture(m_dm->tblMLedger, {"S_COSTDISC", "S_GROSS", "S_COSTTOTAL", "S_COSTTTLDISC", "S_COSTNETTTL"}, p.CosPicture);
    // The document taxes have a fixed two decimals, so 7.5 shows as 7.50, while the line taxes
    // below follow the cost picture of the settings.
    picture(m_dm->tblMLedger, {"S_GST_TAX_S_I", "S_GST_TAX_Z_I", "S_GST_TAX_E_I", "S_GST_TAX_O_I"},
            QStringLiteral("#0.00"));
    picture(m_dm->tblSLedger, {"S_COST", "S_COSTDISC", "S_COSTTOTAL", "S_GST_TAX_I", "S_GST_COST"}, p.CosPicture);
    picture(m_dm->tblStkStkSupp, {"S_LPCOST"}, p.CosPicture);
    for (data::Dataset *d : {m_dm->tblMLedger, m_dm->tblSLedger, m_dm->tblStkStkSupp})
        picture(d, {"S_QTY"}, p.QtyPicture);
    picture(m_dm->tblMLedger, {"S_DATE"}, QStringLiteral("dd/MM/yyyy"));
    picture(m_dm->tblStkStkSupp, {"S_LPDATE"}, QStringLiteral("dd/MM/yyyy"));
}

// Offers the list of qrySupplier and then moves tblSupplier to the chosen code; the details and
// the header follow from that move.
void TfrmSuppPurcEnq::fcImageBtn7Click()
{
    framework::LookupSettings settings;
    settings.LookupTable = m_dm->qrySupplier;
    settings.Selected = {"M_CODE\t8\tCode", "M_DESC\t40\tDescription", "M_ODESC\t40\tOther Description"};
    framework::LookupResult chosen;
    // Cancelling keeps the current supplier.
    if (!framework::ShowLookupDialog(settings, chosen))
        return;
    const QString code = chosen.fieldValue(QStringLiteral("M_CODE")).toString();
    // The list and the browsed table are separate result sets, so a code picked in one can be
    // absent from the other.
    if (!m_dm->tblSupplier->locate(QStringLiteral("M_CODE"), code))
        platform::Messages::error(kNotFound + code);
}

// Checks the code against the database first and moves the browsed table afterwards, so the
// message tells of codes that are not in the supplier table at all.
void TfrmSuppPurcEnq::fcImageBtn9Click()
{
    const QString typed = wwDBEditFind->text();
    if (typed.trimmed().isEmpty())
        return;
    QSqlQuery query(data::Connection::find(kApp)->database());
    // Counted before it runs, so a statement that fails is counted too.
    data::Connection::countStatement();
    // A failed statement and an empty result end in the same message. The text stays in the box so
    // that it can be corrected.
    if (!query.exec(QStringLiteral("Select M_CODE From MAS_SUPPLIER Where M_CODE=") + data::quotedStr(typed)) ||
        !query.next()) {
        platform::Messages::error(kNotFound + typed);
        return;
    }
    // The master holds its CHAR codes without their trailing blanks; the raw
    // query does not. A supplier the user may not see is not located and
    // gives no message.
    QString code = query.value(0).toString();
    // Removes blanks at the end only: "AB   " becomes "AB", while a leading blank, being part of
    // the code, stays.
    while (code.endsWith(u' '))
        code.chop(1);
    m_dm->tblSupplier->locate(QStringLiteral("M_CODE"), code);
    wwDBEditFind->clear();
}

// Each showing starts on the documents tab with the focus in its grid, and loads the header for
// the record that was current before the signal was connected.
void TfrmSuppPurcEnq::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    PageControl1->setCurrentIndex(0);
    wwDBGrid1->setFocus();
    refreshHeader();
}

QWidget *TfrmSuppPurcEnq::buildNavigator()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PanelN"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // The dataset is handed over as a function and the bookmark as a pointer to a member, so both
    // stay usable for as long as the form exists.
    addNavigationButtons(this, bar, row,
                         {{"fcImageBtn1", "fcImageBtn2", "fcImageBtn3", "fcImageBtn4", "fcImageBtn5", "fcImageBtn6",
                           "fcImageBtn7", "fcImageBtn8"},
                          [this] { return m_dm->tblSupplier; },
                          &m_bookmark,
                          [this] { fcImageBtn7Click(); }});
    row->addStretch(1);
    wwDBEditFind = new QLineEdit(bar);
    wwDBEditFind->setObjectName(QStringLiteral("wwDBEditFind"));
    auto *find = new QPushButton(QStringLiteral("Find"), bar);
    find->setObjectName(QStringLiteral("fcImageBtn9"));
    // A QDialog may press an auto-default button on Enter. As Enter in the box already starts the
    // search through returnPressed, an auto-default Find could run it twice.
    find->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, [this] { platform::runHandler([this] { fcImageBtn9Click(); }); });
    connect(wwDBEditFind, &QLineEdit::returnPressed, this,
            [this] { platform::runHandler([this] { fcImageBtn9Click(); }); });
    row->addWidget(wwDBEditFind);
    row->addWidget(find);
    return bar;
}

QWidget *TfrmSuppPurcEnq::buildHeader()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    // Three fields to a row, in the order of this table. The empty captions continue the address.
    const struct {
        const char *caption;
        const char *field;
    } fields[] = {{"Code", "M_CODE"},          {"Description", "M_DESC"},    {"Other Description", "M_ODESC"},
                  {"Short Description", "M_SHORTDESC"}, {"Address", "M_ADDR1"}, {"", "M_ADDR2"},
                  {"", "M_ADDR3"},             {"Telephone", "M_TEL"},        {"Fax", "M_FAX"},
                  {"Person Contact", "M_PTC"}, {"Email", "M_EMAIL"},          {"Term Days", "M_TERMS"},
                  {"Web Page", "M_WEB"}};
    int n = 0;
    for (const auto &f : fields) {
        auto *edit = new FieldEdit(m_dm->tblSupplier, QLatin1String(f.field), panel);
        edit->setObjectName(QLatin1String(f.field));
        m_fields << edit;
        // Every field takes two grid columns, label and edit. The fifth one, M_ADDR1, has n = 4
        // and lands in row 1 with its label in column 2 and its edit in column 3.
        grid->addWidget(new QLabel(QLatin1String(f.caption), panel), n / 3, (n % 3) * 2);
        grid->addWidget(edit, n / 3, (n % 3) * 2 + 1);
        ++n;
    }
    return panel;
}

// Builds a grid on a dataset and makes the selected row the current record. For the documents grid
// this is what switches the lines, as tblSLedger follows tblMLedger.
ui::StripedGrid *TfrmSuppPurcEnq::grid(const char *name, data::Dataset *dataset, const QStringList &fields,
                                       const QStringList &titles)
{
    auto *g = new ui::StripedGrid(this);
    g->setObjectName(QLatin1String(name));
    auto *model = new data::DatasetModel(dataset);
    model->setColumns(fields, titles);
    m_models << model;
    g->setModel(model);
    // Connected after setModel, because setModel gives the view a new selection model and a
    // connection to the earlier one would be lost.
    connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [dataset](const QModelIndex &current) {
                // View rows count from 0 and records from 1, so row 4 is record 5. An invalid
                // index, as after a reset, leaves the dataset alone, and a record that is already
                // current is not set again.
                if (current.isValid() && dataset->recNo() != current.row() + 1)
                    platform::runHandler([&] { dataset->setRecNo(current.row() + 1); });
            });
    return g;
}

void TfrmSuppPurcEnq::refreshHeader()
{
    for (FieldEdit *f : m_fields)
        f->refresh();
}

}  // namespace enquiry
