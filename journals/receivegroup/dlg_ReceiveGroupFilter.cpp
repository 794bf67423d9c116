// The receiving-by-grouping filter: the back-fill on Extract, the two report
// queries on OK, the percentages and the report dialog.

#include "journals/receivegroup/dlg_ReceiveGroupFilter.h"

#include "session/AppSettings.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "journals/LineJournals.h"
#include "journals/dm_StockJournal.h"
#include "journals/receivegroup/ReceiveGroupBackfill.h"
#include "platform/core/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace journals {

using namespace framework::filter;

namespace {

// The SKU range (row 0), then the code ranges in the order of
// ReceiveGroupChoices::codes, with their combo names.
enum Range { SkuRange, BrandRange, CategoryRange, GroupRange, DepartmentRange, SupplierRange };

// One row of the table below. The list is a pointer to a member, not to a dataset, so the table
// can be constant and exist before any module does; it is resolved against m_module when used.
struct CodeRange {
    const char *label, *from, *to;
    data::Dataset *TdmStockJournal::*list;
};
// Row i belongs to range BrandRange + i in the panel and to entry i of ReceiveGroupChoices::codes.
// The constructor, choices() and the column table in reportWhere() all rely on this order, so a
// new or moved row must be changed in each.
const CodeRange codeRanges[ReceiveGroupCodeRanges] = {
    {"Brand", "wwDBLookupCombo3", "wwDBLookupCombo4", &TdmStockJournal::qryBrand},
    {"Category", "wwDBLookupCombo5", "wwDBLookupCombo6", &TdmStockJournal::qryCategory},
    {"Group", "wwDBLookupCombo7", "wwDBLookupCombo8", &TdmStockJournal::qryGroup},
    {"Department", "wwDBLookupCombo9", "wwDBLookupCombo10", &TdmStockJournal::qryDepartment},
    {"Supplier", "wwDBLookupCombo11", "wwDBLookupCombo12", &TdmStockJournal::tblSupplier},
};

// The order of the levels must match the list of datasets passed to applyUserRestriction() in the
// constructor: brand, category, group, department.
LevelRangeMap receiveGroupLevels()
{
    LevelRangeMap m;
    m.plu = SkuRange;
    m.levels = {BrandRange, CategoryRange, GroupRange, DepartmentRange};
    m.supplier = SupplierRange;
    return m;
}

}  // namespace

// The order of the steps matters. The module comes first because the datasets take their database
// names from it, then the datasets because buildControls() hands tblPlu to a range, then the
// controls because m_levels binds to them. The phase is set last, since setPhase() asks m_levels
// whether the user is restricted.
TdlgReceiveGroupFilter::TdlgReceiveGroupFilter(QWidget *parent) : QDialog(parent), m_levels(receiveGroupLevels())
{
    setObjectName(QStringLiteral("dlgReceiveGroupFilter"));
    setWindowTitle(QStringLiteral("Stock Receiving Report by Group"));
    m_module = std::make_unique<TdmStockJournal>();
    const QString stk = m_module->dbStk->databaseName();
    tblPlu = data::makeDataset(this, "tblPlu", m_module->dbApp->databaseName(),
                               {"Select M_PluCode, M_Desc, M_Color, M_Size, M_Barcode From MAs_Stock",
                                "Order By M_PluCode"});
    tblPlu->setOpenOnDemand(true);  // read when the SKU range is first used
    tblPlu->open();
    // Both ledger datasets get their SQL only in bbtnOKClick(), as it depends on the choices.
    tblSLedgerTtl = data::makeDataset(this, "tblSLedgerTtl", stk);
    tblSLedger = data::makeDataset(this, "tblSLedger", stk);
    // These three fields are not in the report query; tblSLedgerCalcFields() fills them for each
    // row, and the names there must match.
    tblSLedger->addCalculatedField(QStringLiteral("SubGroupDesc"), QMetaType::QString, 40);
    tblSLedger->addCalculatedField(QStringLiteral("Percentage"), QMetaType::Double);
    tblSLedger->addCalculatedField(QStringLiteral("S_CostTotalSum"), QMetaType::Double);
    tblSLedger->setOnCalcFields([this](data::Dataset &d) { tblSLedgerCalcFields(d); });
    buildControls();
    storeBox->selectDefaultStore(session::appSettings().DefaultStore);
    // Every range from the empty text to the last code of its list.
    m_levels.bind({Panel2, wwDBComboBox1, cbPluOnly, nullptr, cbFilter, {}});
    RangeDefaults &defaults = m_levels.defaults();
    defaults.setHighestItem(SkuRange, m_module->dbApp->databaseName());
    // The lambda copies the member pointer from the table, so it does not depend on the loop
    // variable when it is called later.
    for (int i = 0; i < ReceiveGroupCodeRanges; ++i)
        defaults.addList(BrandRange + i, [this, list = codeRanges[i].list] { return m_module.get()->*list; });
    // No click has happened yet, so the handler is run by hand to bring the ranges in line with
    // the unticked box.
    cbPluOnlyClick();
    // A restricted user: the grouping of the link (or the supplier's), the
    // lists cut to the user's codes, "Filter" ticked and locked.
    TdmStockJournal &dm = *m_module;
    // The general defaults are loaded only when this returns false, so they do not replace what
    // was set up for a restricted user.
    if (!m_levels.applyUserRestriction({{dm.qryBrand, dm.qryCategory, dm.qryGroup, dm.qryDepartment}, dm.tblSupplier},
                                       nullptr, [this] { cbFilterClick(); }))
        defaults.load();
    setPhase(ExtractPhase::Choosing);
}

// Class members are destroyed before the QObject base deletes its children, so datasets left to
// that cleanup would outlive m_module. Deleting them here keeps the order right. The rows go
// before the totals, because the rows' calculation handler looks into the totals.
TdlgReceiveGroupFilter::~TdlgReceiveGroupFilter()
{
    // The datasets go before the module's connections.
    delete tblSLedger;
    delete tblSLedgerTtl;
    delete tblPlu;
}

void TdlgReceiveGroupFilter::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    // Status, dates, store and grouping share this one parent, so setPhase() can lock them with a
    // single call. The filter box stays outside it, as it is enabled by a rule of its own.
    m_choices = new QWidget(this);
    auto *choices = new QVBoxLayout(m_choices);
    choices->setContentsMargins(0, 0, 0, 0);
    // The button order is the status number: 0 Inbox, 1 Hold, 2 Post, 3 Trash. The SQL letters and
    // the report captions are picked by that number.
    rgStatus = radioGroup(m_choices, "rgStatus", QStringLiteral("Status"), {"Inbox", "Hold", "Post", "Trash"}, 2, 4);
    choices->addWidget(rgStatus);
    auto *dates = new QGroupBox(QStringLiteral("Date Selection"), m_choices);
    dates->setObjectName(QStringLiteral("rgDate"));
    auto *dateRow = new QHBoxLayout(dates);
    // The casts rely on rangeControl() making a QDateEdit for RangeKind::Date.
    wwDBDateTimePicker1 = static_cast<QDateEdit *>(rangeControl(dates, RangeKind::Date, "wwDBDateTimePicker1", false, nullptr));
    wwDBDateTimePicker2 = static_cast<QDateEdit *>(rangeControl(dates, RangeKind::Date, "wwDBDateTimePicker2", true, nullptr));
    // The period starts from yesterday by default.
    wwDBDateTimePicker1->setDate(platform::today().addDays(-1));
    dateRow->addWidget(new QLabel(QStringLiteral("Document Date"), dates));
    dateRow->addWidget(wwDBDateTimePicker1);
    dateRow->addWidget(new QLabel(QStringLiteral("To"), dates));
    dateRow->addWidget(wwDBDateTimePicker2);
    choices->addWidget(dates);
    storeBox = new StoreBox(m_choices, m_module->tblStore, m_module->tblRegion);
    choices->addWidget(storeBox);
    auto *grouping = new QGroupBox(QStringLiteral("Group Selection"), m_choices);
    grouping->setObjectName(QStringLiteral("rgGroup"));
    wwDBComboBox1 = new QComboBox(grouping);
    wwDBComboBox1->setObjectName(QStringLiteral("wwDBComboBox1"));
    // The position in this list is the grouping number that GroupFieldName() and groupList() take.
    wwDBComboBox1->addItems(receiveGroupItems());
    (new QHBoxLayout(grouping))->addWidget(wwDBComboBox1);
    choices->addWidget(grouping);
    layout->addWidget(m_choices);

    auto *filterBox = new QGroupBox(QStringLiteral("Filter"), this);
    auto *filterLayout = new QVBoxLayout(filterBox);
    auto *ticks = new QHBoxLayout;
    cbFilter = new QCheckBox(QStringLiteral("Filter"), filterBox);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    cbPluOnly = new QCheckBox(QStringLiteral("Sku Code"), filterBox);
    cbPluOnly->setObjectName(QStringLiteral("cbPluOnly"));
    ticks->addWidget(cbFilter);
    ticks->addWidget(cbPluOnly);
    filterLayout->addLayout(ticks);
    Panel2 = new RangePanel(filterBox);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Added first so that it becomes range 0, which is SkuRange; the loop below and choices()
    // address it by that number.
    Panel2->addRange(QStringLiteral("Sku Code"), RangeKind::Code, QStringLiteral("LookupComboDg1"),
                     QStringLiteral("LookupComboDg2"), tblPlu);
    for (QWidget *end : {Panel2->from(0), Panel2->to(0)}) {
        auto *combo = static_cast<framework::TLookupComboDg *>(end);
        combo->setLookupField(QStringLiteral("M_PLUCODE"));
        combo->setCaption(QStringLiteral("Trimming Search Record"));
        // The fields named here have to be among those selected for tblPlu in the constructor.
        combo->setSelected({QStringLiteral("M_PLUCODE\t15\tSku Code"), QStringLiteral("M_DESC\t30\tDescription"),
                            QStringLiteral("M_COLOR\t10\tColor"), QStringLiteral("M_SIZE\t10\tSize")});
    }
    // Adds ranges 1 to 5, in step with BrandRange to SupplierRange.
    for (const CodeRange &r : codeRanges)
        Panel2->addRange(QLatin1String(r.label), RangeKind::Code, QLatin1String(r.from), QLatin1String(r.to),
                         m_module.get()->*r.list);
    // Starts hidden to agree with the unticked "Filter" box.
    Panel2->hide();
    filterLayout->addWidget(Panel2);
    layout->addWidget(filterBox);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    layout->addWidget(LabelCount);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setStyleSheet(QStringLiteral("color: red"));
    Memo1->setMaximumHeight(80);
    layout->addWidget(Memo1);

    lblNextStep = createNextStepLabel(this);
    layout->addWidget(lblNextStep);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The button member is taken by reference, so the lambda sets the member itself. Without
    // setAutoDefault(false), Qt would make the buttons of a dialog auto-default, and Enter in a
    // field could press one of them.
    auto button = [&](QPushButton *&b, const char *name, const QString &text) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(bbtnReset, "bbtnReset", QStringLiteral("Reset"));
    button(bbtnExtract, "bbtnExtract", QStringLiteral("Extract"));
    button(bbtnOK, "bbtnOK", QStringLiteral("OK"));
    button(bbtnClose, "bbtnClose", QStringLiteral("Close"));
    layout->addLayout(buttons);

    // The clicked signal fires for the user's click but not for setChecked() in code. Code that
    // changes a box therefore has to call its handler too, as setPhase() does.
    connect(cbFilter, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbFilterClick(); }); });
    connect(cbPluOnly, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbPluOnlyClick(); }); });
    connect(bbtnExtract, &QPushButton::clicked, this, [this] { platform::runHandler([this] { bbtnExtractClick(); }); });
    connect(bbtnOK, &QPushButton::clicked, this, [this] { platform::runHandler([this] { bbtnOKClick(); }); });
    connect(bbtnReset, &QPushButton::clicked, this, [this] { platform::runHandler([this] { bbtnResetClick(); }); });
    connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The one place where the phase changes, so the buttons, the locked choices and the step label
// cannot drift apart. What each phase allows comes from extractControls(), which is also told
// whether the user is restricted.
void TdlgReceiveGroupFilter::setPhase(ExtractPhase phase)
{
    m_phase = phase;
    const bool locked = m_levels.user().restricted();
    const ExtractControls c = extractControls(phase, locked);
    bbtnExtract->setEnabled(c.extract);
    bbtnOK->setEnabled(c.ok);
    bbtnReset->setEnabled(c.reset);
    m_choices->setEnabled(c.choices);
    cbFilter->setEnabled(c.filterBox);
    showExtractStep(phase, lblNextStep, bbtnExtract, bbtnOK);
    // When the filter box is disabled, its tick is removed and the panel hidden, so no filter
    // stays in force that the user cannot change. A restricted user is left out, because that tick
    // must remain set.
    if (!c.filterBox && !locked) {
        cbFilter->setChecked(false);
        cbFilterClick();
    }
}

// Only visibility changes: the ranges keep their values, and choices() copies them even when
// hidden. Whether they count is decided by c.filter.
void TdlgReceiveGroupFilter::cbFilterClick()
{
    Panel2->setVisible(cbFilter->isChecked());
}

void TdlgReceiveGroupFilter::cbPluOnlyClick()
{
    // No grouping closes a range here: the supplier range is open beside the levels.
    m_levels.update({false, cbPluOnly->isChecked(), true});
}

// Reads the controls into plain values for the SQL builders. Both Extract and OK call it afresh
// and then replace the store with the result of chosenStores().
ReceiveGroupChoices TdlgReceiveGroupFilter::choices() const
{
    ReceiveGroupChoices c;
    c.status = checkedIndex(rgStatus);
    c.dateFrom = wwDBDateTimePicker1->date();
    c.dateTo = wwDBDateTimePicker2->date();
    c.store = storeBox->choice();
    c.grouping = wwDBComboBox1->currentIndex();
    c.filter = cbFilter->isChecked();
    c.skuOnly = cbPluOnly->isChecked();
    const QList<RangeValue> values = Panel2->values();
    c.sku = values.value(SkuRange);
    // Drops the SKU range at position 0, so panel ranges 1 to 5 become codes 0 to 4.
    c.codes = values.mid(BrandRange);
    // Shifts the panel number in the same way: GroupRange is 3, which gives ownCode 2, the S_GROUP
    // column. For the SKU range or a lower number, ownCode stays at -1 and all code ranges apply.
    if (m_levels.ownRange() >= BrandRange)
        c.ownCode = m_levels.ownRange() - BrandRange;
    c.restriction = lineRestrictionTerm();
    return c;
}

// Fills missing descriptions before the report may run. It ends in the Extracted phase on success,
// and also when the user may not write, since the report itself only reads. After a database error
// the phase stays as it was.
void TdlgReceiveGroupFilter::bbtnExtractClick()
{
    ReceiveGroupChoices c = choices();
    c.store = chosenStores(*storeBox, m_module->qryStore);
    if (!mayBackfill()) {
        // Read-only users see the lines as they are.
        Memo1->appendPlainText(QStringLiteral("Receiving lines without description were not filled: "
                                              "the user may not write to the stock database."));
        setPhase(ExtractPhase::Extracted);
        return;
    }
    data::Dataset items;  // opened by the back-fill when it has lines to fill
    items.setDatabaseName(m_module->dbApp->databaseName());
    // Where several rows share a link code, this order makes the one with the lowest M_PluLinkID
    // the first, and so the one whose texts are used.
    items.setSql(QStringLiteral("Select M_LinkCode, M_Desc, M_Color, M_Size, M_Brand, M_Category, M_Department, "
                                "M_Group From Mas_Stock Order By M_PluLinkID"));
    // Stays disabled while the lines are written; setPhase() sets it again on success and the
    // error path turns it back on.
    bbtnExtract->setEnabled(false);
    LabelCount->clear();
    try {
        // The module's stock connection only reads: the write has its own.
        data::Connection stock(QStringLiteral("CoReceiveGroupStkDB"), QStringLiteral("POSSTK"), false, true);
        backfillReceivingLines(stock, items, c, [this](int done, int total) {
            // The first number counts link codes found in the item master, the second all codes
            // with lines to fill. With 5 codes of which 2 are not found, the label ends at "3 of
            // 5".
            LabelCount->setText(QString::number(done) + QStringLiteral(" of ") + QString::number(total));
            // Lets the label repaint during the loop, while clicks and keys are held back so that
            // no handler starts in the middle of the transaction.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const data::DatabaseError &e) {
        const QString message = QString::fromStdString(e.what());
        Memo1->appendPlainText(message);
        // The phase has not moved on, so OK still refuses to run and the user can try Extract
        // again.
        bbtnExtract->setEnabled(true);
        platform::Messages::error(message);
        return;
    }
    setPhase(ExtractPhase::Extracted);
}

// Runs the totals and the row query for the current choices and shows the report. The totals must
// be open before the rows, because calculating a row looks up its group's total.
void TdlgReceiveGroupFilter::bbtnOKClick()
{
    if (m_phase != ExtractPhase::Extracted)
        return;
    ReceiveGroupChoices c = choices();
    c.store = chosenStores(*storeBox, m_module->qryStore);
    const QString totals = receiveGroupTotalsSql(c);
    const QString rows = receiveGroupReportSql(c);
    session::showSqlMessage(rows);
    // Kept in a member because the calculation handler receives only the dataset. It must be set
    // before the rows are opened, or names would come from the previous grouping's list.
    m_grouping = c.grouping;
    tblSLedger->close();
    tblSLedgerTtl->close();
    tblSLedgerTtl->setSql(totals);
    try {
        tblSLedgerTtl->open();
    } catch (const data::DatabaseError &e) {
        // Without the totals every percentage would print as 0: no report.
        platform::Messages::error(QString::fromStdString(e.what()));
        return;
    }
    tblSLedger->setSql(rows);
    try {
        tblSLedger->open();
    } catch (const data::DatabaseError &e) {
        // The database's own text goes to the memo, while the message box shows only the short
        // notice.
        Memo1->appendPlainText(QString::fromStdString(e.what()));
        platform::Messages::error(QStringLiteral("Error End."));
        return;
    }
    // The report uses tblSLedger by reference. As it runs modally and lives on the stack, it is
    // gone before this dataset can be closed or reopened by another OK.
    TdlgReceiveGroupR report(*tblSLedger, receiveGroupInputs(c));
    platform::Modal::exec(&report);
}

// Goes back to the first phase without undoing the back-fill: lines already filled keep their
// descriptions. The entered dates, status, store and grouping are not reset here.
void TdlgReceiveGroupFilter::bbtnResetClick()
{
    setPhase(ExtractPhase::Choosing);
}

// Follows the order of receiveGroupItems(), where 2 is department and 3 is group. The codeRanges
// table has these two the other way round, so its index cannot be used here.
data::Dataset *TdlgReceiveGroupFilter::groupList(int grouping) const
{
    switch (grouping) {
    case 0: return m_module->qryBrand;
    case 1: return m_module->qryCategory;
    case 2: return m_module->qryDepartment;
    case 3: return m_module->qryGroup;
    default: return m_module->tblSupplier;
    }
}

// Adds the group's name, its cost and the item's share to a row. The locate calls move the current
// record of the group list and of the totals, so other code should not count on their positions
// while rows are being read.
void TdlgReceiveGroupFilter::tblSLedgerCalcFields(data::Dataset &d)
{
    const QString group = d.fieldByName(QStringLiteral("S_SUBGROUP")).asString();
    data::Dataset *list = groupList(m_grouping);
    // A code that is not in the list leaves the description empty; the row itself still prints.
    const bool named = list && list->locate(QStringLiteral("M_CODE"), group);
    d.fieldByName(QStringLiteral("SubGroupDesc")).setValue(named ? list->fieldByName(QStringLiteral("M_DESC")).asString()
                                                                 : QString());
    const double cost = d.fieldByName(QStringLiteral("S_COSTTOTAL")).asFloat();
    double groupCost = 0;
    // The total is found by store and group together, as the same code can occur in several
    // stores. For a row costing 50 in a store and group totalling 200, the share is 25 percent.
    if (tblSLedgerTtl->locate(QStringLiteral("S_STORE;BYGROUPCODE"),
                              {d.fieldByName(QStringLiteral("S_STORE")).asString(), group}))
        groupCost = tblSLedgerTtl->fieldByName(QStringLiteral("S_COSTTOTAL")).asFloat();
    // Without a total, or with one of 0, the row's own cost stands in as the sum, while the
    // percentage below is still worked out from 0 and so prints as 0.
    d.fieldByName(QStringLiteral("S_CostTotalSum")).setValue(groupCost != 0 ? groupCost : cost);
    d.fieldByName(QStringLiteral("Percentage")).setValue(receiveGroupPercentage(cost, groupCost));
}

namespace {

// The configuration keeps a pointer to the rows, not a copy, so the dataset must outlive the
// report dialog.
framework::ReportDialogConfig receiveGroupReportConfig(data::Dataset &rows, const ReportInputs &inputs)
{
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = QStringLiteral("Stock Receiving Report by Group");
    c.templateBaseName = QStringLiteral("Stock Receiving Report by Group");
    c.templateFolder = framework::TemplateFolder::Journal;
    c.reports.push_back({QStringLiteral("ppRReceiveSL"), {{QStringLiteral("ppDBPipeline1"), &rows}}, {}, {}});
    // The store caption is copied into its handler. bbtnOKClick() passes the inputs as a
    // temporary, so a handler added here must not keep a reference to them.
    c.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [store = inputs.stores.caption] { return store; }},
                      {QStringLiteral("ppVPeriodCalc"), captionOf(inputs, &ReportCaptions::period)},
                      {QStringLiteral("ppMemoGroupbyCalc"), captionOf(inputs, &ReportCaptions::groupBy)},
                      {QStringLiteral("ppMemoStatusCalc"), captionOf(inputs, &ReportCaptions::status)}};
    return c;
}

}  // namespace

TdlgReceiveGroupR::TdlgReceiveGroupR(data::Dataset &rows, const ReportInputs &inputs)
    : TdlgReport(receiveGroupReportConfig(rows, inputs))
{
    setObjectName(QStringLiteral("dlgReceiveGroupR"));
}

}  // namespace journals
