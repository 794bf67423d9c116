// The sales versus stock filter, its data module and report dialog.

#include "stockanalysis/analysis/dlg_SalesStkFilter.h"

#include "session/AppSettings.h"
#include "session/ReportCatalogue.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/reorder/ReorderStoreSql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLayout>

namespace stockanalysis::analysis {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

// Connects the sales versus stock filter dialog to its datasets and its report. The data module
// opens the code lists and prepares wwQuerySales with its calculated fields; the dialog turns the
// controls into a statement, captions and a client filter; and createSalesStkReport sums the
// filtered rows and hands the report its texts. The module's groupList is shared state:
// extractChoices points it at the list of the chosen sub-group, and calcFields reads it for each
// row's description, so it has to be set before the rows are read.
const QString sysDb = QStringLiteral("CoSalesStore");
// This name and the next also stand literally inside the statement of salesStkSql as table
// prefixes, and this one in the restriction term as well; they have to change together.
const QString appDb = QStringLiteral("CoSalesData");
const QString stkDb = QStringLiteral("CoSalesStock");

// calcFields writes its results by position, so this order must match its values array.
const char *const Figures[] = {"ProfitPct", "ProfitMargin", "TurnOverUnitCost", "TurnOverAvgCost"};

AnalysisFilterDefinition salesDefinition(TdmSalesStk &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgSalesStkFilter");
    d.caption = QStringLiteral("Sales versus Stock Report Filter Criteria");
    d.lists = {m.wwTableStore, m.wwTableRegion,     m.qryStore,        m.wwTableBrand, m.wwTableCategory,
               m.wwTableGroup, m.wwTableDepartment, m.wwTableSupplier, m.qqryStock,    appDb};
    // The position of a word here is cast to SalesStkGroup in extractChoices, so the order must
    // follow the enum, Department before Group. The lists above are positional too, but have the
    // group list before the department list.
    d.groupings = {QStringLiteral("Brand"), QStringLiteral("Category"), QStringLiteral("Department"),
                   QStringLiteral("Group"), QStringLiteral("Default Supplier")};
    return d;
}

}  // namespace

TdmSalesStk::TdmSalesStk(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmSalesStk"));
    std::tie(wwTableStore, wwTableRegion, wwTableBrand, wwTableCategory, wwTableGroup, wwTableDepartment, wwTableSupplier) =
        m_module.analysisCodeLists("wwTable", sysDb, appDb);
    qqryStock = m_module.itemCodeList(appDb);
    qryStore = m_module.dataset("qryStore", sysDb);
    // Created without a database name: the statement reads from two databases and prefixes each
    // table with its own.
    wwQuerySales = m_module.dataset("wwQuerySales", QString());
    session::DataModule::addLookups(wwQuerySales, {{"S_StoreDesc", "S_STORE", wwTableStore, "M_CODE", "M_DESC"}});
    wwQuerySales->addCalculatedField(QStringLiteral("M_GroupByDesc"), QMetaType::QString, 40);
    for (const char *f : Figures)
        wwQuerySales->addCalculatedField(QLatin1String(f), QMetaType::Double);
    // The fields it fills are declared above, and the handler keeps a pointer to this module.
    wwQuerySales->setOnCalcFields([this](data::Dataset &row) { calcFields(row); });
    m_module.connect("dbSys", sysDb, "POSSYS");
    m_module.connect("dbApp", appDb, "POSAPP");
    m_module.connect("dbStk", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);
    // The lists can be opened only now that their connections have been set up. The stock
    // database, which no list uses, is left to connect on first use.
    for (data::Dataset *list : {wwTableStore, wwTableRegion, wwTableBrand, wwTableCategory, wwTableDepartment,
                                wwTableGroup, wwTableSupplier})
        list->open();
    qqryStock->setOpenOnDemand(true);
    qqryStock->open();
}

data::Dataset *TdmSalesStk::listOf(SalesStkGroup group) const
{
    // In the order of SalesStkGroup, so the department list comes before the group list.
    data::Dataset *const lists[] = {wwTableBrand, wwTableCategory, wwTableDepartment, wwTableGroup, wwTableSupplier};
    return lists[qBound(0, int(group), 4)];
}

void TdmSalesStk::calcFields(data::Dataset &row) const
{
    auto value = [&row](const char *name) { return row.fieldByName(QLatin1String(name)).asFloat(); };
    const QString code = row.fieldByName(QStringLiteral("M_GROUPBY")).asString();
    QString desc;
    // groupList is unset until an extraction has been prepared, and a code may be missing from the
    // list; both leave the description empty. locate moves the cursor of the shared list, not that
    // of the row.
    if (groupList && groupList->locate(QStringLiteral("M_CODE"), code))
        desc = groupList->fieldByName(QStringLiteral("M_DESC")).asString();
    row.fieldByName(QStringLiteral("M_GroupByDesc")).setValue(desc);
    // The arguments go by position: cost, sales, profit, then stock value at unit cost and at
    // average cost. All are doubles, so a swapped pair would still compile.
    const SalesStkFigures f = salesStkFigures(value("S_SALES_COST"), value("S_SALES_AMT"), value("S_TTLPROFIT"),
                                              value("S_TTLUNITCOST"), value("S_TTLAVGCOST"));
    const double values[] = {f.profitPct, f.profitMargin, f.turnOverUnitCost, f.turnOverAvgCost};
    for (int i = 0; i < 4; ++i)
        row.fieldByName(QLatin1String(Figures[i])).setValue(values[i]);
}

TdlgSalesStkFilter::TdlgSalesStkFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmSalesStk>(), createSalesStkReport, salesDefinition, QString(), parent)
{
    auto *b = new QGroupBox(QStringLiteral("Period"), choicesBox());
    b->setObjectName(QStringLiteral("GroupBoxPeriod"));
    auto *layout = new QHBoxLayout(b);
    periodChoice = new QComboBox(b);
    periodChoice->setObjectName(QStringLiteral("wwDBComboBox1"));
    // The index is cast to SalesStkPeriod in extractChoices, so the order of these items must
    // follow the enum.
    periodChoice->addItems({QStringLiteral("Month to date"), QStringLiteral("Last month"), QStringLiteral("Last year")});
    layout->addWidget(periodChoice);
    groupByStore = new QCheckBox(QStringLiteral("Group by Store"), b);
    groupByStore->setObjectName(QStringLiteral("CheckBox2"));
    layout->addWidget(groupByStore);
    choicesBox()->layout()->addWidget(b);
    // The rows come in item code order within their group: there is no sort choice.
    sortBy->parentWidget()->hide();
    if (!linkRestricted() && groupBy->isEnabled())  // a linked user keeps the level of the link
        groupBy->setCurrentIndex(int(SalesStkGroup::Department));
    ComboBox1Change();  // the default supplier range
}

FilterTexts TdlgSalesStkFilter::filterTexts() const
{
    const QList<RangeValue> v = ranges()->values();
    // value(i) gives a default entry for a position beyond the list, so a missing range becomes
    // one with default bounds instead of an out-of-range access.
    auto range = [&v](int i) { return CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    return salesStkFilterTexts(cbFilter->isChecked(), cbPluOnly->isChecked(),
                               {range(PluRange), range(BrandRange), range(CategoryRange), range(GroupRange),
                                range(DepartmentRange), range(SupplierRange)});
}

QString TdlgSalesStkFilter::openErrorText(const QString &error, const QString &sql) const { return error + u'\r' + sql; }

ExtractionOf<SalesStkChoices> TdlgSalesStkFilter::extractChoices(const ExtractChoices &choices)
{
    TdmSalesStk &m = module();
    // The previous run may have left rows and a client filter behind. Both are cleared first, so
    // the old conditions cannot hide rows of the new extraction.
    m.wwQuerySales->close();
    m.wwQuerySales->setFiltered(false);
    m.wwQuerySales->setFilter(QString());
    SalesStkChoices c;
    // A combo box without a selection reports -1, which the clamp turns into month to date.
    c.period = SalesStkPeriod(qBound(0, periodChoice->currentIndex(), 2));
    c.group = SalesStkGroup(qBound(0, groupingIndex(), 4));
    c.byStore = groupByStore->isChecked();
    c.store = choices.store;
    // The prefix must be the alias that salesStkSql gives the item master.
    c.restriction = itemRestrictionTerm(QStringLiteral("Mas."), QStringLiteral("\":CoSalesData:MAS_STOCK_SUPP\""));
    m.groupList = m.listOf(c.group);
    // The texts are taken along with the choices, so the report describes the extraction it was
    // built from even if the controls are changed afterwards.
    const ReportCaptions captions{.period = periodChoice->currentText(),
                                  .periodDates = salesStkPeriodDates(c.period, platform::today()),
                                  .subGroup = groupBy->currentText()};
    return {{m.wwQuerySales, salesStkSql(c.period, c.group, c.byStore, c.store, c.restriction), captions}, c};
}

// --- report dialog -----------------------------------------------------------

QDialog *createSalesStkReport(TdmSalesStk &module, const SalesStkChoices &, const ReportInputs &in)
{
    AnalysisReportRow dialog;
    dialog.shortName = QStringLiteral("StkAlertC");
    dialog.docName = QStringLiteral("Sales versus stock Report");
    AnalysisReportData data;
    data::Dataset *rows = module.wwQuerySales;
    data.dataset = rows;
    // The turnover and margin of each group and of the report, from the sums of
    // the rows OK has just filtered; 0 for a zero denominator.
    struct Sums {
        double amt = 0, unitCost = 0, profit = 0;
    };
    QHash<QString, Sums> groups;
    Sums all;
    // One pass adds each row to its group and to the report total. groups[...] creates a zeroed
    // entry for a new code, and the pointer to it is used up before the next insertion could move
    // it.
    for (rows->first(); !rows->eof(); rows->next()) {
        const double amt = rows->fieldByName(QStringLiteral("S_SALES_AMT")).asFloat();
        const double unitCost = rows->fieldByName(QStringLiteral("S_TTLUNITCOST")).asFloat();
        const double profit = rows->fieldByName(QStringLiteral("S_TTLPROFIT")).asFloat();
        for (Sums *s : {&groups[rows->fieldByName(QStringLiteral("M_GROUPBY")).asString()], &all}) {
            s->amt += amt;
            s->unitCost += unitCost;
            s->profit += profit;
        }
    }
    // The pass leaves the dataset at its end, so it is put back on the first row before the report
    // is created.
    rows->first();
    const QString format = QStringLiteral("#,0.00;-#,0.00");
    auto text = [format](double v) { return platform::formatFloat(format, v); };
    // The handlers are called after this function has returned, so they hold copies of the sums;
    // just the dataset is held by pointer, to learn the current row's group.
    auto groupFigure = [rows, groups, text](bool turnOver) {
        return [rows, groups, text, turnOver] {
            if (!rows->isOpen())
                return QString();
            const Sums s = groups.value(rows->fieldByName(QStringLiteral("M_GROUPBY")).asString());
            // Percentages are taken from the sums, not averaged over rows. Sales of 300 and 100 on
            // stock values of 100 and 100 give 400/200, printed as 200.00, and a group code not in
            // the table prints 0.00.
            return text(turnOver ? salesStkPercent(s.amt, s.unitCost) : salesStkPercent(s.profit, s.amt));
        };
    };
    // The texts are captured by value for the same reason. ppTurnOverCalc and ppProfitMarginCalc
    // follow the current row's group, while ppVariable3Calc and ppVariable5Calc are the same two
    // figures for the whole report.
    data.calcHandlers = {
        {QStringLiteral("ppVStoreFromCalc"), [in] { return in.stores.caption; }},
        {QStringLiteral("ppVariable1Calc"), [in] { return in.captions.period; }},
        {QStringLiteral("ppVPeriodDatesCalc"), [in] { return in.captions.periodDates; }},
        {QStringLiteral("ppVariable2Calc"), [in] { return in.captions.subGroup; }},
        {QStringLiteral("ppTurnOverCalc"), groupFigure(true)},
        {QStringLiteral("ppProfitMarginCalc"), groupFigure(false)},
        {QStringLiteral("ppVariable3Calc"), [text, all] { return text(salesStkPercent(all.amt, all.unitCost)); }},
        {QStringLiteral("ppVariable5Calc"), [text, all] { return text(salesStkPercent(all.profit, all.amt)); }}};
    QDialog *dlg = createAnalysisReport(dialog, data);
    dlg->setObjectName(QStringLiteral("dlgSalesStkRpt"));
    return dlg;
}

}  // namespace stockanalysis::analysis
