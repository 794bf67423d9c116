// The serial number enquiry window: item header, serial grid by state, and
// the document and sales lines that carried the item's serial numbers.

#include "enquiry/serial/frm_StockSNEnq.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "enquiry/frame/EnquiryTexts.h"
#include "enquiry/frame/FieldEdit.h"
#include "enquiry/frame/NavigationBar.h"
#include "enquiry/serial/SerialTexts.h"
#include "framework/LookDlg.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/Field.h"
#include "platform/ui/StripedGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolTip>
#include <QVBoxLayout>

namespace enquiry {

namespace {

// Chains item, store figures, serials and documents so that a move in one refreshes the next. The
// current item of qryStockR drives qryMovementR; that row drives the serials in tblMoveSN and the
// sales query, and the current serial drives the document query. Datasets are created first, then
// the widgets reading them, and setStore last supplies the store-bound texts and opens them.
// Choices of store, state or search result end in setStore, ComboBox1Change or a locate, and the
// data-change handlers do the rest.
const QString kMas = QStringLiteral("coSNEnqMas");
const QString kStk = QStringLiteral("coSNEnqStk");
const QString kSys = QStringLiteral("coSNEnqSys");
const QString kMoney = QStringLiteral("#,###,##0.00");

// Rows drawn in red (or blue) by a status field of the row.
class StatusColours : public QIdentityProxyModel {
public:
    // An empty red or blue switches that colour off. The dataset must be the one the source model
    // shows, since rows are matched to records by number alone.
    StatusColours(data::Dataset *dataset, const char *red, const char *blue, QObject *parent)
        : QIdentityProxyModel(parent), m_dataset(dataset), m_red(QLatin1String(red)), m_blue(QLatin1String(blue))
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Just the text colour is decided here; other roles pass through to the source model.
        if (role != Qt::ForegroundRole || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        // The position is looked up on each call, so it stays right when the dataset is reopened
        // with another field list.
        const int field = m_dataset->fieldNames().indexOf(QStringLiteral("S_STATUS"));
        if (field < 0)
            return {};
        // The raw code is compared, not the name shown in the grid: "T" is tested even where the
        // cell reads "Not Available". The row is used as a record index counted from 0.
        const QString status = m_dataset->valueAtRecord(index.row(), field).toString().trimmed();
        if (!m_red.isEmpty() && status == m_red)
            return QColor(Qt::red);
        if (!m_blue.isEmpty() && status == m_blue)
            return QColor(Qt::blue);
        // An invalid value makes the view fall back to its normal text colour.
        return {};
    }

private:
    // Borrowed from the window's data module, not owned.
    data::Dataset *m_dataset;
    QString m_red, m_blue;
};

}  // namespace

TfrmStockSNEnq::TfrmStockSNEnq(QWidget *parent) : QDialog(parent), m_module(this)
{
    setObjectName(QStringLiteral("frmStockSNEnq"));
    // Closing the window deletes it, so it must be created with new and no pointer to it may be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    m_store = session::appSettings().DefaultStore;
    m_ledgerDesign = QLatin1String(serial::LedgerDesignSql);
    m_salesDesign = QLatin1String(serial::SalesDesignSql);
    // The order is fixed: buildWindow reads the datasets and the opened store list, and setStore
    // needs the combo and the header edits to bring them in line with the store.
    buildDatasets();
    buildWindow();
    setStore(m_store);
}

TfrmStockSNEnq::~TfrmStockSNEnq()
{
    // The grids' models read the datasets: they go first.
    for (data::DatasetModel *m : m_models)
        delete m;
    // Colour proxies still hang on the grids at this point; a Qt proxy whose source model is
    // destroyed falls back to an empty model, so they can go later with their grids.
    m_models.clear();
    m_module.release();
}

void TfrmStockSNEnq::buildDatasets()
{
    // These connection names also stand inside the text of qryStockSN, as in
    // ':coSNEnqStk:Stk_Movement_Sn', so a change to kMas or kStk has to be made there too.
    m_module.connect("dbMas", kMas, "POSAPP");
    m_module.connect("dbStk", kStk, "POSSTK");
    m_module.connect("dbSys", kSys, "POSSYS");

    // The codes the user's restriction names come along, so that a supplier
    // or a link-restricted user sees only the serials of their own items.
    const QString restriction = restrictionFilter(session::userRestriction());
    // Limited to items with M_Sn 'T'. The search can only move to an item that is in this list.
    qryStockR = m_module.dataset("qryStockR", kMas,
                                 {"Select M_pluLinkId, M_PluCode, M_Desc, M_ODesc, M_ShortDesc, M_barcode, M_Alu, "
                                  "M_UnitCost, M_OrderCost, M_Brand, M_Category, M_Group, M_Department",
                                  "From Mas_Stock Where M_Sn='T'", "Order By M_PluCode"});
    // The connection is left empty because the join spans two databases, each named in front of
    // its table.
    qryStockSN = m_module.dataset(
        "qryStockSN", QString(),
        {"Select S_PluLinkID, S_SN, S_Store, M_PluCode, M_Desc, M_GROUP, M_DEPARTMENT, M_CATEGORY, M_BRAND",
         "From ':coSNEnqStk:Stk_Movement_Sn' Inner Join ':coSNEnqMas:Mas_Stock' On M_PluLinkID=S_PluLInkID"});
    // Both lists get the same restriction, so the search does not offer serials of items that the
    // main list hides. With an empty restriction the filter stays switched off.
    for (data::Dataset *d : {qryStockR, qryStockSN}) {
        d->setFilter(restriction);
        d->setFiltered(!restriction.isEmpty());
    }

    // Has no text yet: setStore supplies it. The master link fills :m_plulinkid from the current
    // item, so stepping through the items moves the store figures along.
    qryMovementR = m_module.dataset("qryMovementR", kStk);
    qryMovementR->setMasterSource(qryStockR);
    // The item's serials follow its row at the store; the store is part of the text.
    tblMoveSN = m_module.dataset("tblMoveSN", kStk);
    tblMoveSN->setMasterSource(qryMovementR);
    // The names go into fields of their own and S_STATUS keeps its code, which the state filter
    // and the row colours compare.
    tblMoveSN->addCalculatedField(QStringLiteral("S_DOCUMENTSTR"), QMetaType::QString, 40);
    tblMoveSN->addCalculatedField(QStringLiteral("S_STATUSSTR"), QMetaType::QString, 40);
    tblMoveSN->setOnCalcFields([](data::Dataset &d) {
        d.fieldByName(QStringLiteral("S_DOCUMENTSTR"))
            .setValue(serial::documentName(d.fieldByName(QStringLiteral("S_DOCUMENT_IN")).asString()));
        d.fieldByName(QStringLiteral("S_STATUSSTR"))
            .setValue(serial::serialStatusName(d.fieldByName(QStringLiteral("S_STATUS")).asString()));
    });
    qryLedgerSN = m_module.dataset("qryLedgerSN", kStk);
    qryLedgerSN->addCalculatedField(QStringLiteral("Document"), QMetaType::QString, 40);
    qryLedgerSN->addCalculatedField(QStringLiteral("StatusStr"), QMetaType::QString, 10);
    qryLedgerSN->setOnCalcFields([](data::Dataset &d) {
        d.fieldByName(QStringLiteral("Document"))
            .setValue(serial::documentName(d.fieldByName(QStringLiteral("S_DOCUMENT")).asString()));
        d.fieldByName(QStringLiteral("StatusStr"))
            .setValue(serial::documentStatusName(d.fieldByName(QStringLiteral("S_STATUS")).asString()));
    });
    qrySalesSN = m_module.dataset("qrySalesSN", kStk);
    tblStore = m_module.codeList("tblStore", kSys, QStringLiteral("M_Code, M_Desc, M_ODesc, M_ShortDesc"), "Mas_Store");
    // Opened here because buildNavigator walks through it to fill the store combo.
    tblStore->open();

    // Both signals are needed: currentChanged follows a move to another row, opened a rerun with a
    // new store.
    connect(qryMovementR, &data::Dataset::currentChanged, this, [this] { dsMovementRDataChange(); });
    connect(qryMovementR, &data::Dataset::opened, this, [this] { dsMovementRDataChange(); });
    connect(tblMoveSN, &data::Dataset::currentChanged, this, [this] { dsMoveSNDataChange(); });
    connect(tblMoveSN, &data::Dataset::opened, this, [this] { dsMoveSNDataChange(); });
    // A new state filter can change which serial is current without reopening the dataset, so it
    // is listened to as well.
    connect(tblMoveSN, &data::Dataset::filterChanged, this, [this] { dsMoveSNDataChange(); });
    // Opened last, when master links, calculated fields and handlers are in place to follow the
    // first item.
    qryStockR->open();
}

void TfrmStockSNEnq::setStore(const QString &store)
{
    // Trimmed to match the combo's data, which holds trimmed codes, and to give the queries a
    // store without padding.
    m_store = store.trimmed();
    setWindowTitle(QStringLiteral("Stock Serial No. Enquiry Screen | Store at ") + m_store);
    if (wwDBLookupComboDlg1) {
        const int at = wwDBLookupComboDlg1->findData(m_store);
        wwDBLookupComboDlg1->setCurrentIndex(at);
        if (at < 0)
            wwDBLookupComboDlg1->setEditText(m_store);
    }
    // The detail is closed before its master is and opened after it, so the serials are never read
    // against the old store's row.
    tblMoveSN->close();
    tblMoveSN->setSql(serial::serialsSql(m_store));
    qryMovementR->close();
    qryMovementR->setSql(serial::movementSql(m_store));
    qryMovementR->open();
    tblMoveSN->open();
    refreshHeader();
}

// The sales lines follow the item's row at the store, not the serial.
void TfrmStockSNEnq::dsMovementRDataChange()
{
    // Reruns the sales query on each change of the row, without comparing texts first.
    qrySalesSN->close();
    if (qryMovementR->isEmpty()) {
        // With no row at the store the query is still opened, with a condition that is never true:
        // the result is empty but has its columns, so the grid keeps its layout.
        qrySalesSN->setSql(serial::salesSql(m_salesDesign, QString(), QString()) + QStringLiteral(" And 1=0"));
    } else {
        // The store comes from the row itself. Order By is appended last, as no condition may
        // follow it.
        qrySalesSN->setSql(serial::salesSql(m_salesDesign,
                                            qryMovementR->fieldByName(QStringLiteral("S_PLULINKID")).asString(),
                                            qryMovementR->fieldByName(QStringLiteral("S_STORE")).asString()) +
                           QStringLiteral("\n\rOrder By SD_CloseDate, SD_RcptNo"));
    }
    qrySalesSN->open();
    // Average cost and the last dates in the header come from this row, so they change with it.
    refreshHeader();
}

void TfrmStockSNEnq::dsMoveSNDataChange()
{
    // The open test comes first, so a closed dataset is not asked for its rows or fields.
    const bool none = !tblMoveSN->isOpen() || tblMoveSN->isEmpty();
    const QString link = none ? QString() : tblMoveSN->fieldByName(QStringLiteral("S_PLULINKID")).asString();
    const QString serialNo = none ? QString() : tblMoveSN->fieldByName(QStringLiteral("S_SN")).asString();
    const QString sql = serial::ledgerSql(m_ledgerDesign, link, serialNo) +
                        (none ? QStringLiteral(" And 1=0") : QStringLiteral("\n\rOrder By S.S_Date, S.S_RefNo"));
    // Several signals can arrive for one serial, and a filter change may leave the same serial
    // current; an unchanged text then saves a second run of the query.
    if (qryLedgerSN->isOpen() && qryLedgerSN->sqlText() == sql)
        return;
    qryLedgerSN->close();
    qryLedgerSN->setSql(sql);
    qryLedgerSN->open();
}

void TfrmStockSNEnq::ComboBox1Change(int index)
{
    const QString filter = serial::serialStateFilter(index);
    // The old filter is switched off and cleared before a new one is set, so "Show All" simply
    // ends here. Index 1, for example, goes on to set S_STATUS='T'. Each step may move the current
    // serial, which the handler of tblMoveSN follows.
    tblMoveSN->setFiltered(false);
    tblMoveSN->setFilter(QString());
    if (!filter.trimmed().isEmpty()) {
        tblMoveSN->setFilter(filter);
        tblMoveSN->setFiltered(true);
    }
}

void TfrmStockSNEnq::wwNavButton7Click()
{
    framework::LookupSettings settings;
    settings.LookupTable = qryStockSN;
    settings.Selected = {"S_SN\t30\tSerial Number", "M_PLUCODE\t15\tPlu Code", "M_DESC\t30\tDescription",
                         "M_GROUP\t8\tGroup",     "M_DEPARTMENT\t8\tDepartment", "M_CATEGORY\t8\tCategory",
                         "M_BRAND\t8\tBrand",     "S_STORE\t6\tStore"};
    framework::LookupResult chosen;
    // A cancelled search leaves item, store and serial as they were.
    if (!framework::ShowLookupDialog(settings, chosen))
        return;
    // The chosen serial's item, store and serial become current.
    const QString link = chosen.fieldValue(QStringLiteral("S_PLULINKID")).toString();
    // The item goes first, as the store row and the serials depend on it. If the list does not
    // hold it, the search stops before store or serial is touched.
    if (!qryStockR->locate(QStringLiteral("M_PLULINKID"), link))
        return;
    const QString store = chosen.fieldValue(QStringLiteral("S_STORE")).toString().trimmed();
    // The store must be right before the serial is sought, since it is part of the text of
    // tblMoveSN. An unchanged store is skipped to avoid reopening the queries.
    if (!store.isEmpty() && store != m_store)
        setStore(store);
    const QString serialNo = chosen.fieldValue(QStringLiteral("S_SN")).toString();
    // The serial may be there but hidden by the state filter: a written-off one is not found while
    // "Available" is chosen. Then the filter is lifted and the search repeated.
    if (!tblMoveSN->locate(QStringLiteral("S_SN"), serialNo)) {
        ComboBox1->setCurrentIndex(int(serial::serialStates().size()) - 1);  // Show All
        // Setting the index in code does not emit activated, so the filter has to be applied by
        // hand.
        ComboBox1Change(ComboBox1->currentIndex());
        tblMoveSN->locate(QStringLiteral("S_SN"), serialNo);
    }
}

void TfrmStockSNEnq::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing starts again with "Available", and as activated is not emitted here either, the
    // filter is applied in the next step.
    ComboBox1->setCurrentIndex(0);
    platform::runHandler([this] { ComboBox1Change(0); });
}

void TfrmStockSNEnq::refreshHeader()
{
    // The list is empty until buildHeader has run, so calls from handlers during setup do nothing.
    for (FieldEdit *f : m_fields)
        f->refresh();
}

void TfrmStockSNEnq::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildNavigator());
    layout->addWidget(buildHeader());

    auto *states = new QHBoxLayout;
    states->addWidget(new QLabel(QStringLiteral("SN Status"), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(serial::serialStates());
    states->addWidget(ComboBox1);
    states->addStretch(1);
    layout->addLayout(states);
    // The signal activated reports the user's choices only, so the places that set the index in
    // code do not run the filter twice.
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int index) { platform::runHandler([&] { ComboBox1Change(index); }); });

    auto *split = new QSplitter(Qt::Vertical, this);
    // Serials with status T are drawn in red and those with L in blue; available ones keep the
    // normal colour.
    wwDBGrid1 = grid("wwDBGrid1", tblMoveSN,
                     {"S_SN", "S_STORE_IN", "S_REFNO_IN", "S_DOCUMENTSTR", "S_STATUSSTR", "S_REMARK_1", "S_DATE_IN",
                      "S_MODIFY_DATE"},
                     {"Serial Number", "Store Create", "Reference No.", "Document Create", "Status", "Remark",
                      "Date Create", "Date Change"},
                     QToolTip::palette().color(QPalette::ToolTipBase), "T", "L");
    split->addWidget(wwDBGrid1);
    auto *lower = new QSplitter(Qt::Horizontal, split);
    // The captured splitter is the box's parent, so each box and the grid inside it are deleted
    // with the window.
    auto boxed = [lower](const char *title, QWidget *grid) {
        auto *box = new QGroupBox(QLatin1String(title), lower);
        (new QVBoxLayout(box))->addWidget(grid);
        lower->addWidget(box);
    };
    // Here T marks a trashed document, the same letter but another column than in the serial grid,
    // and there is no blue state.
    wwDBGrid2 = grid("wwDBGrid2", qryLedgerSN,
                     {"S_DATE", "S_REFNO", "Document", "S_COST", "S_PRICE", "S_SUPPLIER", "S_STORE_TO", "S_CUSTOMER",
                      "S_REASON", "StatusStr"},
                     {"Document Date", "Reference No.", "Document", "Unit Cost", "Selling Price", "Supplier",
                      "Store To", "Customer", "Reason", "Status"},
                     QColor(185, 255, 255), "T", nullptr);
    boxed("* Stock Ledger *", wwDBGrid2);
    // Without a red or blue code the grid shows its model directly, with no colour proxy between.
    wwDBGrid3 = grid("wwDBGrid3", qrySalesSN,
                     {"SD_CLOSEDATE", "SD_RCPTNO", "SD_SN", "SD_SN_EXPIRE", "SD_SELLPRICE", "SD_OPERID",
                      "SD_CUSTOMERID", "SD_STATUS"},
                     {"Close Date", "Receipt #", "Serial Number", "SN Expire", "Selling Price", "Cashier", "Customer",
                      "Status"},
                     QColor(174, 255, 174), nullptr, nullptr);
    boxed("* Sales Ledger *", wwDBGrid3);
    split->addWidget(lower);
    layout->addWidget(split, 1);

    // The formats are set on each opening, as both queries are rerun with new texts. Names the
    // dataset lacks are skipped: the documents have S_COST and S_PRICE, the sales lines
    // SD_SELLPRICE.
    for (data::Dataset *d : {qryLedgerSN, qrySalesSN}) {
        connect(d, &data::Dataset::opened, this, [d] {
            for (const char *f : {"S_COST", "S_PRICE", "SD_SELLPRICE"})
                if (data::Field *field = d->findField(QLatin1String(f)))
                    field->setDisplayFormat(kMoney);
        });
    }
    resize(1100, 750);
}

QWidget *TfrmStockSNEnq::buildNavigator()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // The dataset is given as a function and the bookmark by address, so m_bookmark has to live as
    // long as the buttons; as a member of the window it does.
    addNavigationButtons(this, bar, row,
                         {{"wwNavButton1", "wwNavButton2", "wwNavButton3", "wwNavButton4", "wwNavButton5",
                           "wwNavButton6", "wwNavButton7", "wwNavButton9"},
                          [this] { return qryStockR; },
                          &m_bookmark,
                          [this] { wwNavButton7Click(); }});
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Store"), bar));
    wwDBLookupComboDlg1 = new QComboBox(bar);
    wwDBLookupComboDlg1->setObjectName(QStringLiteral("wwDBLookupComboDlg1"));
    // The visible text joins code and description, but the item's data is the trimmed code alone,
    // which setStore searches for and receives back.
    for (tblStore->first(); !tblStore->eof(); tblStore->next()) {
        const QString code = tblStore->fieldByName(QStringLiteral("M_CODE")).asString().trimmed();
        wwDBLookupComboDlg1->addItem(
            code + QStringLiteral("  ") + tblStore->fieldByName(QStringLiteral("M_DESC")).asString().trimmed(), code);
    }
    // setStore itself sets the combo's index; with activated this does not call it again.
    connect(wwDBLookupComboDlg1, &QComboBox::activated, this, [this](int index) {
        platform::runHandler([&] { setStore(wwDBLookupComboDlg1->itemData(index).toString()); });
    });
    row->addWidget(wwDBLookupComboDlg1);
    return bar;
}

QWidget *TfrmStockSNEnq::buildHeader()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    // The flag item chooses the dataset, qryStockR or qryMovementR, and money adds the two-decimal
    // format.
    const struct {
        const char *caption;
        bool item;
        const char *field;
        bool money;
    } fields[] = {{"Sku Code", true, "M_PLUCODE", false},        {"Description", true, "M_DESC", false},
                  {"Barcode", true, "M_BARCODE", false},          {"ALU Code", true, "M_ALU", false},
                  {"Unit Cost", true, "M_UNITCOST", true},        {"Order Cost", true, "M_ORDERCOST", true},
                  {"Average Cost", false, "S_AVGCOST", true},     {"Last Sales Date", false, "S_LSDATE", false},
                  {"Last Purchase Date", false, "S_LPDATE", false}, {"Last Check Date", false, "S_LCDATE", false}};
    int n = 0;
    for (const auto &f : fields) {
        data::Dataset *d = f.item ? qryStockR : qryMovementR;
        auto *edit = new FieldEdit(d, QLatin1String(f.field), panel);
        edit->setObjectName(QLatin1String(f.field));
        if (f.money) {
            const QString name = QLatin1String(f.field);
            // Dataset and name are captured by value because the function outlives the loop. It is
            // run at once for a dataset that is already open and again after each opening;
            // qryMovementR gets its text only later, in setStore.
            auto format = [d, name] {
                if (data::Field *field = d->findField(name))
                    field->setDisplayFormat(kMoney);
            };
            format();
            connect(d, &data::Dataset::opened, this, format);
        }
        m_fields << edit;
        // Two fields share a row, each taking a caption and an edit column: "Order Cost" is entry
        // 5, so row 2, caption in column 2 and edit in column 3.
        grid->addWidget(new QLabel(QLatin1String(f.caption), panel), n / 2, (n % 2) * 2);
        grid->addWidget(edit, n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    // Covers the edits on the item; those on the store figures are refreshed by
    // dsMovementRDataChange.
    connect(qryStockR, &data::Dataset::currentChanged, this, [this] { refreshHeader(); });
    return panel;
}

ui::StripedGrid *TfrmStockSNEnq::grid(const char *name, data::Dataset *dataset, const QStringList &fields,
                                      const QStringList &titles, const QColor &stripe, const char *redWhen,
                                      const char *blueWhen)
{
    auto *g = new ui::StripedGrid(this);
    g->setObjectName(QLatin1String(name));
    QPalette palette = g->palette();
    // The stripe colour travels in the ToolTipBase role, as the grid reads it from there.
    palette.setColor(QPalette::ToolTipBase, stripe);
    g->setPalette(palette);
    // Given no parent on purpose of order: m_models holds it, and the destructor deletes it before
    // the datasets are released.
    auto *model = new data::DatasetModel(dataset);
    model->setColumns(fields, titles);
    m_models << model;
    // A null code means no such colour, and with both null no proxy is made. The proxy belongs to
    // the grid, unlike the model beneath it.
    if (redWhen || blueWhen) {
        auto *colours = new StatusColours(dataset, redWhen ? redWhen : "", blueWhen ? blueWhen : "", g);
        colours->setSourceModel(model);
        g->setModel(colours);
    } else {
        g->setModel(model);
    }
    // The grid's current row is the dataset's.
    connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [dataset](const QModelIndex &current) {
                // Rows count from 0 and records from 1, so row 4 is record 5. The comparison
                // avoids setting a record that is already current. In the serial grid this move is
                // what brings up the documents of the chosen serial. The connection has to follow
                // setModel, which gives the view a new selection model.
                if (current.isValid() && dataset->recNo() != current.row() + 1)
                    platform::runHandler([&] { dataset->setRecNo(current.row() + 1); });
            });
    return g;
}

}  // namespace enquiry
