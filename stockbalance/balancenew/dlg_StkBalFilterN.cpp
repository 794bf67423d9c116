// The (New) balance filter: its choices, Extract, OK's texts, the figures of
// each row, the currency and the item-master copy refresh.

#include "stockbalance/balancenew/dlg_StkBalFilterN.h"

#include "session/AppSettings.h"
#include "session/DataModule.h"
#include "framework/LookCboDlg2.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "platform/ui/DateEdit.h"
#include "stockbalance/balancenew/ItemMasterRefresh.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace stockbalance {

using namespace framework::filter;

namespace {

// The values are positions in the ranges list built by newDefinition, and the same numbers address
// the range controls, their values in filterTexts and the grid row of the "Sku Code" box. Both
// orders must change together, or one range's codes would be read under another range's name.
enum NewRange { SkuRange, BrandRange, CategoryRange, GroupRange, DepartmentRange, SupplierRange };

// Datasets and connections are tied together by these names, so both sides must use the same
// constant. extractChoices also spells NewStkBalApp out inside a table name, which has to follow
// if this text changes.
const QString AppDb = QStringLiteral("NewStkBalApp");
const QString StkDb = QStringLiteral("NewStkBalStk");
const QString SysDb = QStringLiteral("NewStkBalSys");

}  // namespace

// The filter's own connections, lists and balance query; they end with the filter.
class NewBalanceModule : public QObject {
public:
    // The order is datasets, then connections, then opening the lists: a dataset only carries its
    // connection's name until connect() has registered it, so open() has to come last.
    NewBalanceModule() : m_module(this)
    {
        setObjectName(QStringLiteral("dlgStkBalFilterNData"));
        const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
        wwTableStore = m_module.dataset("wwTableStore", SysDb,
                                        {"Select M_Code, M_Desc, M_ShortDesc, M_Region", "From Mas_Store", "Order By M_Code"});
        wwTableRegion = m_module.codeList("wwTableRegion", SysDb, codes, "Mas_Region");
        // This query gets no statement here, because its text depends on the region chosen later.
        // It is therefore left out of the opening loop below.
        qryRegionStores = m_module.dataset("qryRegionStores", SysDb);
        // The four lists are unpacked by position. As they all have the same type, a changed order
        // would compile and quietly swap, for example, brands and categories.
        std::tie(wwTableBrand, wwTableCategory, wwTableGroup, wwTableDepartment) =
            m_module.itemCodeLists("wwTable", AppDb);
        wwTableSupplier = m_module.codeList("wwTableSupplier", AppDb, codes, "Mas_Supplier");
        // The alias M_CODE gives the item list the same code column name as the other lists,
        // although its table calls the column M_PluCode.
        wwQueryStock = m_module.dataset("wwQueryStock", AppDb,
                                        {"Select M_PluCode M_CODE, M_DESC, M_ODESC From Mas_Stock", "Order By M_PluCode"});
        wwQueryStock->setOpenOnDemand(true);
        // The database name starts empty because it depends on the choice made at Extract.
        // extractChoices sets both the name and the statement.
        wwQueryStkBal = m_module.dataset("wwQueryStkBal", QString());
        // Each entry reads: new field, key column of the balance row, list, key column of the
        // list, column to show. A row with M_BRAND "B1" gets as BrandDesc the M_DESC of the brand
        // whose M_CODE is "B1".
        session::DataModule::addLookups(wwQueryStkBal,
                                    {{"BrandDesc", "M_BRAND", wwTableBrand, "M_CODE", "M_DESC"},
                                     {"CategoryDesc", "M_CATEGORY", wwTableCategory, "M_CODE", "M_DESC"},
                                     {"DepartmentDesc", "M_DEPARTMENT", wwTableDepartment, "M_CODE", "M_DESC"},
                                     {"GroupDesc", "M_GROUP", wwTableGroup, "M_CODE", "M_DESC"},
                                     {"SupplierDesc", "M_DEFAULT_SUPPLIER", wwTableSupplier, "M_CODE", "M_DESC"}});
        // These fields do not come from the statement. setNewBalanceFigures fills them row by row
        // and finds them by name, so a name changed here must be changed there too.
        for (const char *name : {"TotalCostCalc", "S_BALANCE_REAL", "PrintCost", "S_TTLCOST_CALC_ON", "S_TTLCOST_LOCAL",
                                 "S_TTLCOST_FOREIGN"})
            wwQueryStkBal->addCalculatedField(QLatin1String(name), QMetaType::Double);
        // Unlike its numeric neighbours this field is text: it receives the currency code, not an
        // amount.
        wwQueryStkBal->addCalculatedField(QStringLiteral("S_TTLCOST"), QMetaType::QString, 40);
        dbApp = m_module.connect("Database1", AppDb, "POSAPP");
        dbStk = m_module.connect("Database2", StkDb, "POSSTK");
        m_module.connect("Database3", SysDb, "POSSYS");
        // wwQueryStkBal and qryRegionStores are missing from this loop on purpose, as neither has
        // a statement yet.
        for (data::Dataset *list : {wwTableStore, wwTableRegion, wwTableBrand, wwTableCategory, wwTableGroup,
                                    wwTableDepartment, wwTableSupplier, wwQueryStock})
            list->open();
    }

    data::Connection *dbApp = nullptr;
    data::Connection *dbStk = nullptr;
    data::Dataset *wwTableStore = nullptr;
    data::Dataset *wwTableRegion = nullptr;
    data::Dataset *qryRegionStores = nullptr;
    data::Dataset *wwTableBrand = nullptr;
    data::Dataset *wwTableCategory = nullptr;
    data::Dataset *wwTableGroup = nullptr;
    data::Dataset *wwTableDepartment = nullptr;
    data::Dataset *wwTableSupplier = nullptr;
    data::Dataset *wwQueryStock = nullptr;
    data::Dataset *wwQueryStkBal = nullptr;

private:
    session::DataModule m_module;
};

namespace {


// Returns the widget with its own type, so a control can be created, named and assigned in one
// expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The from and to arguments are the object names of the two combos, not codes. The list is the one
// both ends choose from.
ExtractRange newRange(const char *label, const char *from, const char *to, const char *column,
                      data::Dataset *list)
{
    return {QLatin1String(label), QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), QString(), QString()},
            list};
}

// QList::value gives a default value for a position outside the list, so a short list yields an
// empty range instead of an invalid access.
CodeRange codeRange(const QList<RangeValue> &values, int i)
{
    return {values.value(i).from.toString(), values.value(i).to.toString()};
}

// The base class receives this function from the constructor and calls it with the module, so the
// lists it refers to exist by then. The entries of d.ranges must stay in the order of NewRange.
ExtractFilterDefinition newDefinition(NewBalanceModule &m)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgStkBalFilterN");
    d.caption = QStringLiteral("Stock Balance Filter Criteria");
    d.lists = {m.wwTableStore, m.wwTableRegion, m.qryRegionStores};
    d.ranges = {
        newRange("Sku Code", "LookupComboDg1", "LookupComboDg2", "S_PLUCODE", m.wwQueryStock),
        newRange("Brand", "wwDBLookupCombo3", "wwDBLookupCombo4", "M_BRAND", m.wwTableBrand),
        newRange("Category", "wwDBLookupCombo5", "wwDBLookupCombo6", "M_CATEGORY", m.wwTableCategory),
        newRange("Group", "wwDBLookupCombo7", "wwDBLookupCombo8", "M_GROUP", m.wwTableGroup),
        newRange("Department", "wwDBLookupCombo9", "wwDBLookupCombo10", "M_DEPARTMENT", m.wwTableDepartment),
        newRange("Supplier", "wwDBLookupCombo11", "wwDBLookupCombo12", "M_DEFAULT_SUPPLIER", m.wwTableSupplier)};
    return d;
}

// --- the report dialog ---------------------------------------------------------

// The rows' figures of the extracted cost base and currency.
void setNewBalanceFigures(data::Dataset &d, CostBase cost, const CurrencyRate &rate)
{
    auto value = [&d](const char *name) { return d.fieldByName(QLatin1String(name)).asFloat(); };
    // The members are filled by position and are all doubles, so the order must match
    // NewBalanceRow: balance, unit cost, average cost, transit in, transit out. A swapped pair
    // would compile and give wrong values.
    const NewBalanceRow row{value("S_BALANCE"), value("M_UNITCOST"), value("S_AVGCOST"), value("S_TRANSIT_IN"),
                            value("S_TRANSIT_OUT")};
    const NewBalanceFigures f = newBalanceFigures(row, cost, rate);
    d.fieldByName(QStringLiteral("TotalCostCalc")).setValue(f.totalCost);
    d.fieldByName(QStringLiteral("PrintCost")).setValue(f.printCost);
    d.fieldByName(QStringLiteral("S_BALANCE_REAL")).setValue(f.balanceReal);
    // The currency code and its two figures are the same on every row of one extraction. Storing
    // them in the row lets the report print them as ordinary fields.
    d.fieldByName(QStringLiteral("S_TTLCOST")).setValue(rate.code);
    d.fieldByName(QStringLiteral("S_TTLCOST_LOCAL")).setValue(rate.local);
    d.fieldByName(QStringLiteral("S_TTLCOST_FOREIGN")).setValue(rate.foreign);
    d.fieldByName(QStringLiteral("S_TTLCOST_CALC_ON")).setValue(f.convertedCost);
}

// Builds the report over the module's balance query, which it refers to but does not copy, so the
// module must outlive the dialog. The dialog gets no parent here; the caller takes it over.
QDialog *createNewBalanceReport(NewBalanceModule &module, const NewBalanceChoices &choices, const ReportInputs &inputs)
{
    using framework::Picture;
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    // The grouping picks the document name, and the template takes the same name, so each grouping
    // prints with its own layout.
    c.docName = newBalanceDocName(choices.grouping);
    c.templateBaseName = c.docName;
    c.templateFolder = framework::TemplateFolder::Analysis;
    framework::ReportComponentConfig rc;
    rc.name = QStringLiteral("ppRStkBalB");
    rc.pipelines << framework::PipelineBinding{QStringLiteral("ppDBStkBalB"), module.wwQueryStkBal};
    // The names are those of the template's components: the first group is shown with the quantity
    // picture, the second with the cost picture.
    for (const char *name : {"ppDBTextCmIn", "ppDBTextCmOut", "ppDBTextQty", "ppDBCalcGroupCmIn", "ppDBCalcGroupCmOut",
                             "ppDBCalcGroupQty", "ppDBCalcCmIn", "ppDBCalcCmOut", "ppDBCalcQty"})
        rc.formats << framework::FormatBinding{QLatin1String(name), Picture::Qty};
    for (const char *name : {"ppDBTextCost", "ppDBTextValue", "ppDBCalcGroupValue", "ppDBCalcValue"})
        rc.formats << framework::FormatBinding{QLatin1String(name), Picture::Cos};
    rc.previewHandler = QStringLiteral("ppRStkBalBPreviewFormCreate");
    c.reports.push_back(rc);
    // The handlers run after this function has returned, so they capture the inputs by value. A
    // reference would be left dangling.
    c.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [inputs] { return inputs.stores.caption; }},
                      {QStringLiteral("ppVPeriodCalc"), captionOf(inputs, &ReportCaptions::period)},
                      {QStringLiteral("ppVariable2Calc"), captionOf(inputs, &ReportCaptions::sort)},
                      {QStringLiteral("ppVariable1Calc"), captionOf(inputs, &ReportCaptions::balance)},
                      {QStringLiteral("ppVariable10Calc"), captionOf(inputs, &ReportCaptions::costBase)}};
    c.filterCriteria = [inputs] { return inputs.criteria; };
    auto *dialog = new framework::TdlgReport(std::move(c));
    dialog->setObjectName(QStringLiteral("dlgStkBalN"));
    return dialog;
}

}  // namespace

TdlgStkBalFilterN::TdlgStkBalFilterN(QWidget *parent)
    : FamilyFilter(std::make_unique<NewBalanceModule>(), createNewBalanceReport, newDefinition, parent)
{
    // This must come first: the choice controls are null until it has run, and the lines below use
    // since, log, cbTotlCalcOn and others.
    addChoices();
    cbPluOnly = new QCheckBox(QStringLiteral("Sku Code"), ranges());
    cbPluOnly->setObjectName(QStringLiteral("cbPluOnly"));
    // The box goes into the row of the range it switches on, which works because SkuRange is also
    // that range's row number. The cast relies on the ranges box having a grid layout.
    static_cast<QGridLayout *>(ranges()->layout())->addWidget(cbPluOnly, SkuRange, 4);
    // Every store or region is chosen by name: "All Store" is never offered.
    storeBox()->radio(StoreOption::All)->setEnabled(false);

    setRangeDefaults();
    // The box starts unticked, so this first call disables the item range and leaves the other
    // five enabled. Without it the controls would not match the box until the first click.
    cbPluOnlyClick();
    since->setDate(platform::today().addDays(-7));
    log->clear();
    connect(cbPluOnly, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbPluOnlyClick(); }); });
    connect(cbTotlCalcOn, &QComboBox::activated, this,
            [this] { platform::runHandler([this] { cbTotlCalcOnCloseUp(); }); });
    connect(advance, &QPushButton::clicked, this, [this] { platform::runHandler([this] { Label11Click(); }); });
    // The clicked signal comes from the user only. Ticking the box with setChecked below therefore
    // does not write the setting back.
    connect(cbStkOnly, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbStkOnlyClick(); }); });
    connect(refreshSince, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { Label1Click(since->date()); }); });

    // Neither the stock-only way nor the refresh is offered to a restricted
    // user: the copy is read without the user's restriction.
    const bool mayWrite = mayRefreshItemCopy();
    const platform::IniFile setup(session::appSettings().setupIniPath());
    // A missing entry reads as "F", and only an exact "T" ticks the box.
    if (mayWrite && setup.readString(QStringLiteral("REPORTING"), QStringLiteral("WO_PARADOX_SETTING"), QStringLiteral("F")) ==
                        u"T")
        cbStkOnly->setChecked(true);
    loadCurrencies();
    data::Connection &stock = *module().dbStk;
    // This button is the only way to the hidden stock-only box, refresh panel and log, so a user
    // without write rights, or a stock database without the copy table, never gets to them.
    advance->setVisible(mayWrite && itemCopyTableExists(stock));
    // The box can be ticked here only if mayWrite held above. The refresh runs inside the
    // constructor, and a database error in it is reported by Label1Click and does not stop the
    // filter from opening.
    if (cbStkOnly->isChecked())
        Label1Click(platform::today().addDays(-1));
}

void TdlgStkBalFilterN::addChoices()
{
    QWidget *box = choicesBox();
    // extractChoices casts the index of this combo straight to Period, so the items must keep the
    // order of that enum.
    cbPeriod = choiceRow(box, QStringLiteral("gbPeriod"), QStringLiteral("Period"), QStringLiteral("cbPeriod"),
                         {"Month To Date", "Last Month", "Last Year"});
    balanceStatus = choiceRow(box, QStringLiteral("gbBalance"), QStringLiteral("Balance Status"), QStringLiteral("ComboBox3"),
                              balanceStatusItems());
    cbSort = choiceRow(box, QStringLiteral("gbSort"), QStringLiteral("Sort By"), QStringLiteral("cbSort"),
                       {"Sku Code", "Description"});
    // extractChoices compares the text of this combo with "UNIT COST", ignoring case. Rewording
    // the first item would silently turn every extraction to average cost.
    cbCostCalc = choiceRow(box, QStringLiteral("gbCostCalc"), QStringLiteral("Balance Calc On"),
                           QStringLiteral("cbCostCalc"), {"Unit Cost", "Average Cost"});
    cbTotlCalcOn = choiceRow(box, QStringLiteral("gbTotlCalcOn"), QStringLiteral("Total Calc On (Currency)"),
                             QStringLiteral("cbTotlCalcOn"), {});
    // The two hidden edits hold the rate between cbTotlCalcOnCloseUp, which writes them, and
    // extractChoices, which reads them as numbers. They start at 1, the figures for no currency.
    edtLocal = named(new QLineEdit(QStringLiteral("1"), box), "edtLocal");
    edtForeign = named(new QLineEdit(QStringLiteral("1"), box), "edtForeign");
    edtLocal->hide();
    edtForeign->hide();
    // The index is cast to NewGrouping, so items and enum must be in the same order. Department,
    // index 3, is preselected.
    cbGroup = choiceRow(box, QStringLiteral("gbGroup"), QStringLiteral("Group by"), QStringLiteral("cbGroup"),
                        {"Group By Brand", "Group By Category", "Group By Group", "Group By Department",
                         "Group By Default Supplier"},
                        int(NewGrouping::Department));

    advance = named(new QPushButton(QStringLiteral("Advance"), box), "Label11");
    advance->setFlat(true);
    // In a dialog Qt makes push buttons auto-default, so Enter could press this one. Turning that
    // off leaves Enter to the filter's main buttons.
    advance->setAutoDefault(false);
    advance->hide();
    box->layout()->addWidget(advance);
    cbStkOnly = named(new QCheckBox(QStringLiteral("W/o paradox settings"), box), "cbStkOnly");
    cbStkOnly->hide();
    box->layout()->addWidget(cbStkOnly);
    refreshPanel = named(new QWidget(box), "Panel3");
    auto *row = new QHBoxLayout(refreshPanel);
    row->setContentsMargins(0, 0, 0, 0);
    refreshSince = named(new QPushButton(QStringLiteral("Refresh data since:"), refreshPanel), "Label1");
    refreshSince->setFlat(true);
    refreshSince->setAutoDefault(false);
    row->addWidget(refreshSince);
    since = named(new ui::DateEdit(refreshPanel), "wwDBDateTimePicker1");
    row->addWidget(since);
    refreshPanel->hide();
    box->layout()->addWidget(refreshPanel);
    log = named(new QPlainTextEdit(box), "Memo1");
    log->setReadOnly(true);
    log->hide();
    box->layout()->addWidget(log);
}

data::Dataset *TdlgStkBalFilterN::wwQueryStkBal() const { return module().wwQueryStkBal; }

void TdlgStkBalFilterN::setRangeDefaults()
{
    // The from ends start empty, the to ends at the highest code.
    NewBalanceModule &m = module();
    // The item range is not listed, so its two ends are left untouched.
    const QList<QPair<int, data::Dataset *>> lists = {{BrandRange, m.wwTableBrand},
                                                      {CategoryRange, m.wwTableCategory},
                                                      {GroupRange, m.wwTableGroup},
                                                      {DepartmentRange, m.wwTableDepartment},
                                                      {SupplierRange, m.wwTableSupplier}};
    for (const auto &[range, list] : lists) {
        QString last;
        // An empty list has no last record to read, so its to end stays empty as well. With brands
        // ending in "C3" the range starts as empty to "C3".
        if (!list->isEmpty()) {
            list->last();
            last = list->fieldByName(QStringLiteral("M_CODE")).asString();
        }
        setRangeControlText(ranges()->from(range), QString());
        setRangeControlText(ranges()->to(range), last);
    }
}

void TdlgStkBalFilterN::loadCurrencies()
{
    cbTotlCalcOn->clear();
    // The empty first entry stands for no currency. It is added before the query, so it is there
    // even if the rate table cannot be read, and index 0 is valid below.
    cbTotlCalcOn->addItem(QString());
    try {
        data::Dataset rates;
        rates.setConnection(module().dbApp);
        rates.setSql(QStringLiteral("SELECT M_CODE FROM MAS_EXCHANGE ORDER BY M_CODE"));
        rates.open();
        for (rates.first(); !rates.eof(); rates.next())
            cbTotlCalcOn->addItem(rates.field(0).asString());
    } catch (const data::DatabaseError &) {
        // Without the rate table the stock value is in the local currency only.
    }
    cbTotlCalcOn->setCurrentIndex(0);
}

// Copies the chosen currency's figures into the two hidden edits. It runs when the user picks an
// entry and again from extractChoices, so an extraction uses the rate stored at that moment.
void TdlgStkBalFilterN::cbTotlCalcOnCloseUp()
{
    const QString code = cbTotlCalcOn->currentText().trimmed();
    if (code.isEmpty()) {
        edtLocal->setText(QStringLiteral("1"));
        edtForeign->setText(QStringLiteral("1"));
        return;
    }
    data::Dataset rate;
    rate.setConnection(module().dbApp);
    rate.setSql(QStringLiteral("SELECT M_LOCAL, M_FOREIGN FROM MAS_EXCHANGE WHERE M_CODE=") + data::quotedStr(code));
    rate.open();
    if (rate.isEmpty())
        return;  // the figures stay as they were
    // The figures pass through text with two to eight decimals, so 1.5 becomes "1.50". Digits
    // beyond the eighth decimal do not reach the calculation.
    edtLocal->setText(currencyFigureText(rate.fieldByName(QStringLiteral("M_LOCAL")).asFloat()));
    edtForeign->setText(currencyFigureText(rate.fieldByName(QStringLiteral("M_FOREIGN")).asFloat()));
}

// The item range and the five group ranges exclude each other: ticking the box enables the first
// and disables the rest, and unticking reverses it.
void TdlgStkBalFilterN::cbPluOnlyClick()
{
    const bool sku = cbPluOnly->isChecked();
    ranges()->setRangeEnabled(SkuRange, sku);
    for (int i : {BrandRange, CategoryRange, GroupRange, DepartmentRange, SupplierRange})
        ranges()->setRangeEnabled(i, !sku);
}

// The click is saved at once, under the same key that the constructor reads, so the choice holds
// the next time the filter opens, even if nothing is extracted.
void TdlgStkBalFilterN::cbStkOnlyClick()
{
    session::WriteSetting(session::appSettings().setupIniPath(), QStringLiteral("REPORTING"),
                      QStringLiteral("WO_PARADOX_SETTING"),
                      cbStkOnly->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
}

void TdlgStkBalFilterN::Label11Click()
{
    cbStkOnly->show();
    refreshPanel->show();
    log->show();
}

void TdlgStkBalFilterN::Label1Click(const QDate &since)
{
    // The progress hook below processes events, so a second click can arrive while a refresh is
    // running. The flag makes that nested call return without starting another one.
    if (m_refreshing)
        return;
    if (!mayRefreshItemCopy()) {
        log->appendPlainText(QStringLiteral("The item master copy was not refreshed: the user may not write to the "
                                              "stock database."));
        return;
    }
    m_refreshing = true;
    // Both buttons stay disabled during the run for the same reason: events are processed, and a
    // click could otherwise start work in the middle of the refresh.
    BitBtn3->setEnabled(false);
    BitBtn2->setEnabled(false);
    // Minimum and maximum are both 0, which Qt shows as a busy bar. It turns into a real one when
    // the hook reports the first total.
    QProgressDialog progress(QStringLiteral("Loading"), QStringLiteral("Stop"), 0, 0, this);
    progress.setObjectName(QStringLiteral("frmStartLoad"));
    progress.setWindowTitle(QStringLiteral("Refresh data since ") + since.toString(QStringLiteral("dd/MM/yyyy")));
    progress.setMinimumDuration(0);
    progress.show();
    ItemRefreshHooks hooks;
    hooks.log = [this](const QString &line) { log->appendPlainText(line.trimmed()); };
    // Called by the refresh with its counts. Processing events keeps the window painted and lets a
    // click on "Stop" arrive; the result false then tells the refresh to end.
    hooks.progress = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        progress.setLabelText(QString::number(done) + QStringLiteral(" of ") + QString::number(total));
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    // The error text is kept until the progress window is closed and the buttons and the flag are
    // restored. The message box runs its own event loop, so the filter must be usable again before
    // it appears.
    QString failure;
    try {
        // The module's stock connection only reads: the refresh writes through its own.
        data::Connection stock(QStringLiteral("NewStkBalStkWrite"), QStringLiteral("POSSTK"), false, true);
        const ItemRefreshResult r = refreshItemCopy(*module().dbApp, stock, since, hooks);
        log->appendPlainText(QStringLiteral("%1 changed, %2 written, %3 refused, %4 removed%5")
                                   .arg(r.changed)
                                   .arg(r.written)
                                   .arg(r.failed)
                                   .arg(r.removed)
                                   .arg(r.interrupted ? QStringLiteral(", stopped by the user") : QString()));
    } catch (const data::DatabaseError &e) {
        failure = QString::fromUtf8(e.what());
        log->appendPlainText(failure);
    }
    log->appendPlainText(QStringLiteral("> End"));
    progress.close();
    // BitBtn3 comes back only while the filter is still in its choosing phase. In a later phase it
    // has to stay disabled, whatever the refresh did.
    BitBtn3->setEnabled(phase() == ExtractPhase::Choosing);
    BitBtn2->setEnabled(true);
    m_refreshing = false;
    if (!failure.isEmpty())
        platform::Messages::error(failure);
}

ExtractionOf<NewBalanceChoices> TdlgStkBalFilterN::extractChoices(const ExtractChoices &extract)
{
    NewBalanceChoices c;
    // A combo with nothing selected has index -1, which qBound turns into 0, the first item. The
    // upper limits are the last valid values, such as 2 for the three periods and 4 for the five
    // groupings.
    c.period = Period(qBound(0, cbPeriod->currentIndex(), 2));
    c.stockOnly = cbStkOnly->isChecked();
    c.balanceStatus = qBound(0, balanceStatus->currentIndex(), 6);
    c.sort = qBound(0, cbSort->currentIndex(), 1);
    c.grouping = NewGrouping(qBound(0, cbGroup->currentIndex(), 4));
    c.store = extract.store;
    // The table is named with its connection in front, because the statement may run outside the
    // application database and must still find the supplier table there.
    c.restrictionTerm = itemRestrictionTerm(extract.restriction, QStringLiteral("\":NewStkBalApp:MAS_STOCK_SUPP\""));
    c.cost = cbCostCalc->currentText().toUpper() == u"UNIT COST" ? CostBase::Unit : CostBase::Average;
    // The rate is read again before the edits are used, so they belong to the currency now shown
    // in the combo.
    cbTotlCalcOnCloseUp();
    c.currency = {cbTotlCalcOn->currentText().trimmed(), edtLocal->text().toDouble(), edtForeign->text().toDouble()};
    const QString sql = newBalanceSql(c);
    // This replaces the whole log, including lines of an earlier refresh, with the statement about
    // to run.
    log->setPlainText(sql);
    data::Dataset *balance = wwQueryStkBal();
    // The query is closed before its database changes, as the rows of an earlier extraction may
    // still be open.
    balance->close();
    // The stock-only statement runs on the stock connection alone. The other one reads both
    // databases, so no single connection is named.
    balance->setDatabaseName(c.stockOnly ? StkDb : QString());
    // Cost base and rate are captured by value, as the rows are calculated later, while the report
    // reads them. Changing a combo after Extract therefore does not alter the figures of rows
    // already extracted.
    balance->setOnCalcFields(
        [cost = c.cost, rate = c.currency](data::Dataset &row) { setNewBalanceFigures(row, cost, rate); });
    return {{balance, sql,
             {.period = cbPeriod->currentText(),
              .balance = balanceStatus->currentText(),
              .sort = cbSort->currentText(),
              .costBase = cbCostCalc->currentText()}},
            c};
}

QString TdlgStkBalFilterN::storeCaption(const StoreChoice &choice, const QString &) const
{
    // The constructor disables the all-stores option, so a choice that is not a single store is a
    // region.
    if (choice.scope == StoreScope::Store)
        return choice.code;
    return QStringLiteral("Region [") + choice.code + u']';
}

// All ranges are passed on, including disabled ones. The filter and skuCode flags go with them, so
// that newBalanceFilterTexts can decide which ones count.
FilterTexts TdlgStkBalFilterN::filterTexts() const
{
    const QList<RangeValue> v = ranges()->values();
    NewBalanceRanges r;
    r.filter = cbFilter->isChecked();
    r.skuCode = cbPluOnly->isChecked();
    r.plu = codeRange(v, SkuRange);
    r.brand = codeRange(v, BrandRange);
    r.category = codeRange(v, CategoryRange);
    r.group = codeRange(v, GroupRange);
    r.department = codeRange(v, DepartmentRange);
    r.supplier = codeRange(v, SupplierRange);
    const NewBalanceFilterTexts t = newBalanceFilterTexts(r);
    return {t.clientFilter, t.criteria, QString()};
}

QString TdlgStkBalFilterN::openErrorText(const QString &error, const QString &sql) const
{
    return error + QStringLiteral("\n\r") + sql;
}

}  // namespace stockbalance
