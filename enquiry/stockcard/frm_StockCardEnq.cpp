// The stock card window: header, store figures, the card's grid with its
// details panel, filter, sum, brought-forward line, export and drill-down.

#include "enquiry/stockcard/frm_StockCardEnq.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "enquiry/frame/FieldEdit.h"
#include "enquiry/stockcard/dlg_StkCardPrice.h"
#include "enquiry/stockcard/dm_StockCardEnq.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/DateFormat.h"
#include "platform/core/Messages.h"
#include "platform/core/NumberFormat.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/StripedGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace enquiry {

namespace {

// Builds the stock card window in code and keeps its panels in step with the current record of the
// module's lines dataset. The constructor builds the header, buttons and pages in that order, runs
// FormCreate, and connects the record-change handler last, because that handler touches widgets
// made in the steps before. ChangeStore has the module rebuild its data from the date pickers and
// check boxes; the filter then narrows the open lines in place. Sum, brought-forward and export
// all start from shownLines(), so they follow the filter. Grid and dataset drive each other, and
// each side compares positions first so that a move does not echo back and forth.
QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// A caption and its read-only fields in one row of a details panel.
QLabel *detailRow(QGridLayout *grid, int row, const QString &caption, ::data::Dataset *lines,
                  std::initializer_list<const char *> fields)
{
    // The grid must already be installed on its panel: parentWidget() supplies the parent for the
    // caption and the edits.
    QWidget *panel = grid->parentWidget();
    auto *label = new QLabel(caption, panel);
    grid->addWidget(label, row, 0);
    // The caption takes column 0 and the fields follow from 1, so {"Customer", "CustDesc"} puts
    // the code in column 1 and its description in column 2.
    int column = 1;
    for (const char *f : fields)
        grid->addWidget(new FieldEdit(lines, QLatin1String(f), panel), row, column++);
    // Returned so that a caller can keep the label and change its text or name later, as is done
    // with Label28.
    return label;
}

}  // namespace

TfrmStockCardEnq::TfrmStockCardEnq(QWidget *parent)
    : ItemEnquiryOf(stockCardScreen(), std::make_unique<TdmStockCardEnq>(), parent)
{
    storeDescription->setObjectName(QStringLiteral("wwDBEdit27"));
    // buildButtons adds the brought-forward list to the body layout and buildPages adds the tabs
    // after it, so swapping the two calls would put the list below the grid.
    buildHeader();
    buildButtons();
    buildPages();
    CheckBoxCost = checkBox(this, "CheckBoxCost", QStringLiteral("Costing"));
    CheckBoxCost->setChecked(true);
    CheckBoxCost->hide();
    // A link-restricted user's code list of that level holds only the linked codes.
    const AccessFilter access = accessFilter(session::userRestriction());
    // Level 0 means that no code list is restricted. Otherwise the level picks one of the four
    // lists, and the restriction is in place before FormCreate runs.
    if (access.codeTableLevel > 0)
        module().restrictCodeList(access.codeTableLevel, access.codeTableSql);
    FormCreate();
    // Connected after FormCreate, so record moves during it do not reach the handler. The direct
    // call below makes up for that by setting the panels once for the line the dataset stands on
    // now.
    connect(module().tblSLedger, &::data::Dataset::currentChanged, this,
            [this] { platform::runHandler([this] { tblSLedgerAfterScroll(); }); });
    tblSLedgerAfterScroll();
}

// This body runs before the base class is destroyed, while the window can still be named as the
// receiver. The null signal and slot drop the connections from the lines dataset to this window
// whatever their signal; the grid's own selection connection is not among them.
TfrmStockCardEnq::~TfrmStockCardEnq()
{
    // The module's teardown moves the lines once more; the panels are gone by then.
    disconnect(module().tblSLedger, nullptr, this, nullptr);
}

void TfrmStockCardEnq::buildHeader()
{
    ::data::Dataset *item = module().tblStock;
    ::data::Dataset *m = module().tblMovement;
    // The order of the entries is the layout: four to a row, filled from the left. The flag
    // selects the source dataset, true for the item record and false for the store figures, which
    // may have no row. An optional last name is passed on for the label.
    const struct {
        const char *caption;
        bool item;
        const char *field;
        const char *label;
    } fields[] = {{"Sku Code", true, "M_PLUCODE", nullptr},       {"Description", true, "M_DESC", nullptr},
                  {"Other Description", true, "M_ODESC", nullptr}, {"Stock Pack", true, "M_STOCKPACK", nullptr},
                  {"Attribute", true, "M_COLOR", "Label17"},       {"Size", true, "M_SIZE", "Label18"},
                  {"Barcode", true, "M_BARCODE", nullptr},         {"ALU", true, "M_ALU", nullptr},
                  {"Brand", true, "M_BRAND", nullptr},             {"", true, "BrandDesc", nullptr},
                  {"Category", true, "M_CATEGORY", nullptr},       {"", true, "CategoryDesc", nullptr},
                  {"Group", true, "M_GROUP", nullptr},             {"", true, "GroupDesc", nullptr},
                  {"Department", true, "M_DEPARTMENT", nullptr},   {"", true, "DepartmentDesc", nullptr},
                  {"Unit Cost", true, "M_UNITCOST", nullptr},      {"Order Cost", true, "M_ORDERCOST", nullptr},
                  {"Avg.Cost", false, "S_AVGCOST", "Label15"},     {"Balance", false, "S_BALANCE", nullptr},
                  {"Commit In", false, "S_COMMIT_IN", nullptr},    {"Commit Out", false, "S_COMMIT_OUT", nullptr},
                  {"Reorder Levl", true, "M_ORDQTY", nullptr},     {"Normal Ordr", true, "M_NORMLEVEL", nullptr},
                  {"Max Levl", true, "M_MAXLEVEL", nullptr},       {"Sugg.Order:", false, "SuggOrd", nullptr},
                  {"Item Remark", true, "M_REMARK", nullptr},      {"Container Desc", true, "M_CONTAINERDESC", nullptr},
                  {"Stock No#", true, "M_STOCKNO", nullptr},       {"Order Date", true, "M_ORDERDATE", nullptr}};
    // Entry 8 (M_BRAND) lands in row 2, column 0 and entry 9 (BrandDesc) beside it in column 1.
    // Each code with a description starts at an even index, which keeps the pair in one row;
    // inserting a single entry ahead of them would split some pairs, such as the category's,
    // across two rows.
    int n = 0;
    for (const auto &f : fields) {
        addHeaderField(n / 4, n % 4, QLatin1String(f.caption), f.item ? item : m, QLatin1String(f.field), f.label);
        ++n;
    }
    setCostLabel(QStringLiteral("S_AVGCOST"), QStringLiteral("Latest Cost"));

    const struct {
        const char *caption, *field;
    } transit[] = {{"Wh.Balance", "S_BALANCE_WH"}, {"Transit In", "S_TRANSIT_IN"}, {"Transit Out", "S_TRANSIT_OUT"},
                   {"Est.Balance", "S_BALANCE_REAL"}};
    // One figure per row, caption in column 0 and field in column 1. The counter moves on in the
    // second call, after the caption has used the same row.
    int row = 0;
    for (const auto &t : transit) {
        transitLayout()->addWidget(new QLabel(QLatin1String(t.caption), this), row, 0);
        addField(transitLayout(), row++, 1, m, QLatin1String(t.field));
    }
}

void TfrmStockCardEnq::buildButtons()
{
    // Beside the frame's date range and "Search".
    QWidget *dates = DateTimePicker1->parentWidget();
    // The frame has to lay out its date row with a QHBoxLayout, since the widgets below are
    // inserted into it by position.
    auto *row = qobject_cast<QHBoxLayout *>(dates->layout());
    BitBtn2 = button(dates, "BitBtn2", QStringLiteral("Pricing"));
    BitBtn3 = button(dates, "BitBtn3", QStringLiteral("Supplier"));
    BitBtn4 = button(dates, "BitBtn4", QStringLiteral("L.Date Details"));
    ButtonBF = button(dates, "ButtonBF", QStringLiteral("Balance B/F"));
    cxButton2 = button(dates, "cxButton2", QStringLiteral("Export To..."));
    cbSortDate = checkBox(dates, "cbSortDate", QStringLiteral("Sort by Date"));
    CheckBox1 = checkBox(dates, "CheckBox1", QStringLiteral("Ledger Details"));
    CheckBox2 = checkBox(dates, "CheckBox2", QStringLiteral("ERP_portal"));
    DBEdit1 = new FieldEdit(module().tblStore, QStringLiteral("M_DESC"), dates);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    QFont bold = DBEdit1->font();
    bold.setBold(true);
    DBEdit1->setFont(bold);
    // Each insert pushes the stretch one place right. With five items the stretch is at index 4;
    // the nine widgets then take 4 to 12 and the stretch ends at 13, so the row stays packed to
    // the left.
    int at = row->count() - 1;  // before the closing stretch
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit1, BitBtn2, BitBtn3, BitBtn4, ButtonBF, cxButton2,
                                                       cbSortDate, CheckBox1, CheckBox2})
        row->insertWidget(at++, w);

    const struct {
        QPushButton *button;
        const char *mode;
    } drillDowns[] = {{BitBtn2, "P"}, {BitBtn3, "S"}, {BitBtn4, "L"}};
    // The three buttons share one handler and differ in the letter they hand to the dialog. The
    // letter is copied into the outer lambda because the loop's variable is gone by the time a
    // button is clicked.
    for (const auto &d : drillDowns) {
        const QString mode = QLatin1String(d.mode);
        connect(d.button, &QPushButton::clicked, this, [this, mode] { platform::runHandler([&] { BitBtn2Click(mode); }); });
    }
    connect(ButtonBF, &QPushButton::clicked, this, [this] { platform::runHandler([this] { ButtonBFClick(); }); });
    connect(cxButton2, &QPushButton::clicked, this, [this] { platform::runHandler([this] { cxButton2Click(); }); });
    // The check boxes use clicked, not toggled: Qt emits it for the user's action but not for
    // setChecked, so setting a box from code does not reload or filter anything.
    connect(cbSortDate, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbSortDateClick(); }); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { CheckBox1Click(); }); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { CheckBox2Click(); }); });

    ListViewBF = new QTreeWidget(this);
    ListViewBF->setObjectName(QStringLiteral("ListViewBF"));
    ListViewBF->setRootIsDecorated(false);
    ListViewBF->setHeaderLabels({"Sku Code", "Date", "Description", "Qty"});
    // Room for the header and a single text line plus 12 pixels, which is enough because
    // showBroughtForward empties the list before it adds its line.
    ListViewBF->setFixedHeight(ListViewBF->header()->sizeHint().height() + ListViewBF->fontMetrics().height() + 12);
    bodyLayout()->addWidget(ListViewBF);
}

void TfrmStockCardEnq::buildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget(PageControl1);
    auto *column = new QVBoxLayout(page);
    auto *cardRow = new QHBoxLayout;

    wwDBGrid1 = new ui::StripedGrid(page);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // Odd screen rows white, the others the grid's pale blue.
    QPalette palette = wwDBGrid1->palette();
    palette.setColor(QPalette::Base, QColor(240, 250, 255));
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    wwDBGrid1->setPalette(palette);
    m_lines = new ::data::DatasetModel(module().tblSLedger, wwDBGrid1);
    // Fields and captions are matched by position, 13 of each, so a column must be added or moved
    // in both lists alike. S_QTY, the eighth field, goes with the eighth caption, "Quantity".
    m_lines->setColumns({"S_DATE", "S_STORE", "S_REFNO", "DocumentName", "BillMarking", "StatusName", "S_TRANSIT",
                         "S_QTY", "S_FOC", "S_STORE_TO", "Supplier", "Customer", "S_INVOICENO"},
                        {"Date", "Store", "Ref.No.", "Document", "Billing", "Status", "T/S", "     Quantity", "FOC",
                         "Trf.To", "Supplier", "Customer", "Invoice No."});
    // Must come before the connect below: setModel gives the view a new selection model, and a
    // connection made to the earlier one would not report the rows of this model.
    wwDBGrid1->setModel(m_lines);
    // The details panel follows the line the user is on.
    connect(wwDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Model rows count from 0 and record numbers from 1, so row 4 is record 5. When
                // the dataset moved first, the numbers already agree and nothing is done, which
                // ends the exchange with tblSLedgerAfterScroll. An invalid index, as after a model
                // reset, is ignored.
                if (current.isValid() && module().tblSLedger->recNo() != current.row() + 1)
                    platform::runHandler([&] { module().tblSLedger->setRecNo(current.row() + 1); });
            });
    cardRow->addWidget(wwDBGrid1, 1);
    Panel5 = buildDetailsPanel();
    cardRow->addWidget(Panel5);
    column->addLayout(cardRow, 1);

    auto *panel3 = new QWidget(page);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto *filterRow = new QHBoxLayout(panel3);
    CheckBoxFilter = checkBox(panel3, "CheckBoxFilter", QString());
    ComboBox1 = new QComboBox(panel3);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The position in this list is what BitBtnFilterClick passes to documentFilterText, so names
    // and filter texts have to keep the same order.
    ComboBox1->addItems(documentNames());
    ComboBox1->setCurrentIndex(0);
    BitBtnFilter = button(panel3, "BitBtnFilter", QStringLiteral("Filter"));
    BitBtnSum = button(panel3, "BitBtnSum", QStringLiteral("Sum ->"));
    LabelSum = new QLabel(QStringLiteral("<Sum RESULT>\n0"), panel3);
    LabelSum->setObjectName(QStringLiteral("LabelSum"));
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBoxFilter, ComboBox1, BitBtnFilter, BitBtnSum, LabelSum})
        filterRow->addWidget(w);
    filterRow->addStretch();
    connect(CheckBoxFilter, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { CheckBoxFilterClick(); }); });
    connect(BitBtnFilter, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtnFilterClick(); }); });
    connect(BitBtnSum, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtnSumClick(); }); });
    column->addWidget(panel3);

    PageControl1->addTab(page, QStringLiteral("Page 1"));
    PageControl1->addTab(new QWidget(PageControl1), QStringLiteral("Page 2"));
    bodyLayout()->addWidget(PageControl1, 1);
    setMainGrid(wwDBGrid1);
}

// Stacks four sub-panels, one per kind of document line, and returns the whole hidden. Two
// switches decide what is seen: the "Ledger Details" box shows or hides the outer panel, while
// tblSLedgerAfterScroll picks the sub-panel for the current line, even while the outer panel is
// hidden.
QWidget *TfrmStockCardEnq::buildDetailsPanel()
{
    ::data::Dataset *lines = module().tblSLedger;
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel5"));
    panel->setMinimumWidth(320);
    auto *layout = new QVBoxLayout(panel);
    auto *title = new QLabel(QStringLiteral("Ledger Details"), panel);
    title->setObjectName(QStringLiteral("Panel6"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    // Makes a hidden sub-panel and returns its grid rather than the widget, because detailRow
    // works on the grid. The widget is fetched back through parentWidget() once the rows are in.
    const auto detailPanel = [&](const char *name) {
        auto *p = new QWidget(panel);
        p->setObjectName(QLatin1String(name));
        layout->addWidget(p);
        p->hide();
        return new QGridLayout(p);
    };
    QGridLayout *g = detailPanel("pnlQuoSalDel");
    detailRow(g, 0, QStringLiteral("Price"), lines, {"S_PRICE"});
    detailRow(g, 1, QStringLiteral("Discount"), lines, {"S_DISCOUNT"});
    detailRow(g, 2, QStringLiteral("Total"), lines, {"S_TOTAL"});
    detailRow(g, 3, QStringLiteral("Customer"), lines, {"Customer", "CustDesc"});
    detailRow(g, 4, QStringLiteral("VAT/GST"), lines, {"S_GST_CODE_O"});
    detailRow(g, 5, QStringLiteral("VAT/GST$"), lines, {"S_GST_TAX_O"});
    detailRow(g, 6, QStringLiteral("VAT/GST+Totl"), lines, {"S_GST_PRICE"});
    pnlQuoSalDel = g->parentWidget();
    g = detailPanel("pnlPurRec");
    detailRow(g, 0, QStringLiteral("Cost"), lines, {"S_COST"});
    // Kept in a member because the discount caption of this panel changes with the kind of line.
    Label28 = detailRow(g, 1, QStringLiteral("Discount"), lines, {"S_COSTDISC"});
    Label28->setObjectName(QStringLiteral("Label28"));
    detailRow(g, 2, QStringLiteral("Total"), lines, {"S_COSTTOTAL"});
    detailRow(g, 3, QStringLiteral("Supplier"), lines, {"Supplier", "SuppDesc"});
    detailRow(g, 4, QStringLiteral("VAT/GST"), lines, {"S_GST_CODE_I"});
    detailRow(g, 5, QStringLiteral("VAT/GST$"), lines, {"S_GST_TAX_I"});
    detailRow(g, 6, QStringLiteral("VAT/GST+Totl"), lines, {"S_GST_COST"});
    pnlPurRec = g->parentWidget();
    g = detailPanel("pnlTrf");
    detailRow(g, 0, QStringLiteral("Transfer To"), lines, {"S_STORE_TO", "StoreTo"});
    pnlTrf = g->parentWidget();
    g = detailPanel("pnlAdj");
    // The average-cost pair has to stay in rows 0 and 1, with the reason below:
    // tblSLedgerAfterScroll shows and hides the pair by grid position.
    Label32 = detailRow(g, 0, QStringLiteral("Avg. Cost"), lines, {"S_COST"});
    Label32->setObjectName(QStringLiteral("Label32"));
    Label33 = detailRow(g, 1, QStringLiteral("Change To"), lines, {"S_AVGCOST"});
    Label33->setObjectName(QStringLiteral("Label33"));
    detailRow(g, 2, QStringLiteral("Reason"), lines, {"S_REASON"});
    pnlAdj = g->parentWidget();
    layout->addStretch();
    panel->hide();
    return panel;
}

// Brings the details panel and the grid's current row in line with the dataset's current record.
// It runs on record changes and once from the constructor, so it has to cope with a dataset that
// is closed or has no lines.
void TfrmStockCardEnq::tblSLedgerAfterScroll()
{
    ::data::Dataset *lines = module().tblSLedger;
    // The field reads below need a current record; without one, a default LineDetails decides what
    // is shown.
    const bool onLine = lines->isOpen() && !lines->isEmpty();
    const LineDetails details =
        onLine ? lineDetails(lines->fieldByName(QStringLiteral("S_DOCUMENT")).asString(),
                             lines->fieldByName(QStringLiteral("SubDocument")).asString())
               : LineDetails{};
    pnlQuoSalDel->setVisible(details.panel == DetailPanel::QuoSalDel);
    pnlPurRec->setVisible(details.panel == DetailPanel::PurRec);
    pnlTrf->setVisible(details.panel == DetailPanel::Trf);
    pnlAdj->setVisible(details.panel == DetailPanel::Adj);
    if (details.panel == DetailPanel::PurRec)
        Label28->setText(details.discountCaption);
    // The average-cost pair: both captions and the two edits beside them.
    if (details.panel == DetailPanel::Adj) {
        auto *grid = static_cast<QGridLayout *>(pnlAdj->layout());
        // Visibility is set in both directions, so a pair hidden for one adjustment line comes
        // back for the next that needs it. The reason in row 2 is not touched.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                if (QLayoutItem *i = grid->itemAtPosition(r, c))
                    i->widget()->setVisible(details.averageCostShown);
    }
    // The way back from record to row: record 3 selects row 2. Selecting it fires the grid's row
    // change, whose handler finds the numbers equal and stops there.
    if (onLine && wwDBGrid1->currentIndex().row() != lines->recNo() - 1)
        wwDBGrid1->setCurrentIndex(m_lines->index(lines->recNo() - 1, 0));
}

void TfrmStockCardEnq::clearFigures()
{
    // Removes the line but keeps the column headers, which QTreeWidget::clear() leaves in place.
    ListViewBF->clear();
    LabelSum->setText(QStringLiteral("<Sum RESULT>\n0"));
}

// The point where the pickers, the sort box and the portal box take effect together. The figures
// are emptied before the module is called, so a failed reload does not leave a sum or balance of
// the earlier lines on screen; the header fields are refreshed once the new data is open.
void TfrmStockCardEnq::ChangeStore()
{
    clearFigures();
    module().ChangeStore(CurrentStore, DateTimePicker1->date(), DateTimePicker2->date(), cbSortDate->isChecked(),
                      CheckBox2->isChecked());
    refreshFields();
}

void TfrmStockCardEnq::itemMoved()
{
    clearFigures();
    ::data::Dataset *lines = module().tblSLedger;
    // Moving to the first line needs an open dataset; while it is closed, emptying the figures is
    // all there is to do.
    if (lines->isOpen())
        lines->first();
}

void TfrmStockCardEnq::CheckBox1Click() { Panel5->setVisible(CheckBox1->isChecked()); }

// Serves the Pricing, Supplier and L.Date Details buttons with the modes "P", "S" and "L". The
// dialog works on this window's own module, is prepared by StartShow before it appears, and is
// modal, so this call returns when it closes.
void TfrmStockCardEnq::BitBtn2Click(const QString &mode)
{
    TdlgStkCardPrice dialog(&module(), this);
    dialog.StartShow(mode);
    platform::Modal::exec(&dialog);
}

void TfrmStockCardEnq::BitBtnFilterClick()
{
    // The button acts just while the filter box is ticked. Picking another document in the list
    // changes nothing until this button or the box is clicked.
    if (!CheckBoxFilter->isChecked())
        return;
    ::data::Dataset *lines = module().tblSLedger;
    clearFigures();
    // Filtering is off while the text is replaced, so the old condition is lifted first and the
    // new one takes hold in the last step.
    lines->setFiltered(false);
    lines->setFilter(documentFilterText(ComboBox1->currentIndex()));
    lines->setFiltered(true);
}

void TfrmStockCardEnq::CheckBoxFilterClick()
{
    if (CheckBoxFilter->isChecked()) {
        // The box is already ticked when clicked arrives, so the check at the start of that
        // handler lets the call through. Unticking takes the other path, which lifts the filter
        // without changing its text.
        BitBtnFilterClick();
        return;
    }
    clearFigures();
    module().tblSLedger->setFiltered(false);
}

void TfrmStockCardEnq::BitBtnSumClick()
{
    // Adds up the lines as shown, so with a document filter on, the result is for that document
    // alone. For item A100 "Shirt" and a sum that the settings' picture writes as 12, the label
    // reads "A100 | Shirt" and below it " -> 12".
    const double sum = postedSum(module().shownLines());
    const CardItem item = module().currentItem();
    LabelSum->setText(item.pluCode + QStringLiteral(" | ") + item.desc + QStringLiteral("\n -> ") +
                      platform::formatFloat(session::appSettings().Pictures.QtyPicture, sum));
}

void TfrmStockCardEnq::ButtonBFClick() { showBroughtForward(module().shownLines()); }

BroughtForward TfrmStockCardEnq::showBroughtForward(const std::vector<CardLine> &lines)
{
    // Starts from the lines as shown and the store's balance, which is 0 when the item has no row
    // in the store. An active filter therefore takes part in the result.
    const BroughtForward bf = broughtForward(lines, module().storeBalance(), CurrentStore, DateTimePicker2->date());
    ListViewBF->clear();
    auto *line = new QTreeWidgetItem(ListViewBF);
    line->setText(0, module().currentItem().pluCode);
    line->setText(1, platform::shortDateText(bf.date));
    line->setText(2, QStringLiteral("BALANCE B/F"));
    // A fixed picture without decimals, whereas the sum label follows the quantity picture of the
    // settings.
    line->setText(3, platform::formatFloat(QStringLiteral("#0"), bf.qty));
    return bf;
}

void TfrmStockCardEnq::cxButton2Click()
{
    // The lines are read once, before the dialog opens, so that the brought-forward line on screen
    // and the file come from the same set. With no lines the brought-forward line is still
    // refreshed, but no file is offered.
    const std::vector<CardLine> lines = module().shownLines();
    const BroughtForward bf = showBroughtForward(lines);
    if (lines.empty())
        return;
    const CardItem item = module().currentItem();
    QFileDialog save(this, QStringLiteral("Export To..."));
    save.setObjectName(QStringLiteral("SaveDialog1"));
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.setNameFilters({"CSV (MS-DOS) (*.csv)", "All File (*)"});
    // A name typed without an extension gets this one: "A100" is saved as "A100.csv".
    save.setDefaultSuffix(QStringLiteral("csv"));
    save.selectFile(item.pluCode + QStringLiteral(".csv"));
    if (platform::Modal::exec(&save) != QDialog::Accepted || save.selectedFiles().isEmpty())
        return;
    const QString path = save.selectedFiles().constFirst();
    // Written whole or not at all: a failure leaves the earlier file as it was.
    const QString csv =
        stockCardCsv(item, lines, bf, module().storeBalance(), CurrentStore, platform::now());
    platform::writeFileAtomically(path, csv.toUtf8());
    // Reached after the write has returned; an exception from it skips this message.
    platform::Messages::plain(QStringLiteral("Export to Done.\r\n") + path);
}

// Reorders by reopening the lines alone; the store figures and document headers are not rebuilt. A
// database error is reported here, and the box keeps its new state.
void TfrmStockCardEnq::cbSortDateClick()
{
    try {
        module().reopenLines(DateTimePicker1->date(), DateTimePicker2->date(), cbSortDate->isChecked());
    } catch (const ::data::DatabaseError &e) {
        platform::Messages::error(QString::fromUtf8(e.what()));
    }
}

// Ticking the portal box does not load anything; the next ChangeStore reads it. Sorting is locked
// meanwhile because its handler reopens the lines without the portal's.
void TfrmStockCardEnq::CheckBox2Click() { cbSortDate->setEnabled(!CheckBox2->isChecked()); }

}  // namespace enquiry
