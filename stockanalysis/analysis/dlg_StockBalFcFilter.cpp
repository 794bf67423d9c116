// The stock balance forecast filter and its report dialog.

#include "stockanalysis/analysis/dlg_StockBalFcFilter.h"

#include "session/AppSettings.h"
#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/reorder/ReorderStoreSql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace stockanalysis::analysis {

using namespace framework::filter;

namespace {

// Works out how much of each item to order from its sales in a period, a multiple the user enters
// and the balance on hand. OK gathers the choices, checks and saves the multiple, has the module
// open one statement and shows the report over its rows until it is closed. The module keeps the
// multiple and the group list of the current statement, and calcFields() reads them for the
// calculated columns, so openSales() must set both before it opens the rows.
const QString appDb = QStringLiteral("DbStockFcApp");
const QString stkDb = QStringLiteral("DbStockFcStk");
const QString sysDb = QStringLiteral("DbStockFcSys");
const QString Section = QStringLiteral("REPORTING");
const QString MultipleKey = QStringLiteral("USER_DEFINE_MULTIPLE");

// The constructor reads the last multiple from this file and OK writes it back, so both have to
// use the same path, section and key.
QString setupIni() { return platform::joinPath(session::appSettings().AppDir, QStringLiteral("Setup.ini")); }

// These values are positions in Panel1, so they have to follow the order of the addRange() calls
// in the constructor. The first five also match the positions in groupLists.
enum Range { BrandRange, CategoryRange, GroupRange, DepartmentRange, SupplierRange, PluRange };

LevelRangeMap forecastLevels()
{
    LevelRangeMap m;
    m.plu = PluRange;
    // The order is brand, category, group, department, the same as the first four report groups,
    // so a level and its grouping share one number.
    m.levels = {BrandRange, CategoryRange, GroupRange, DepartmentRange};
    m.supplier = SupplierRange;  // the default supplier's
    return m;
}

}  // namespace

TdmStockBalFc::TdmStockBalFc(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmStockBalFc"));
    data::Dataset *regions = nullptr;  // not offered here
    // The tuple is unpacked by position: groupLists 0 to 4 hold brand, category, group, department
    // and supplier. ComboBox2, the panel ranges and openSales() index by the same numbers.
    std::tie(stores, regions, groupLists[0], groupLists[1], groupLists[2], groupLists[3], groupLists[4]) =
        m_module.analysisCodeLists("Query", sysDb, appDb);
    // Items with a negative M_Cs_Col or M_Cs_Row are left out. CheckBox1Click() repeats this
    // condition for its highest code, so that the default end of the range is an item in this
    // list.
    items = m_module.dataset("QueryPLU", appDb,
                             {"Select M_PluCode M_CODE, M_desc, M_Odesc, M_Barcode, M_Color, M_Size",
                              "From Mas_Stock Where M_Cs_Col>=0 and M_Cs_Row>=0 Order By M_PluCode"});
    QuerySales = m_module.dataset("QuerySales", QString());
    // The calculated fields are added and their handler set before the dataset is first opened, so
    // they are part of the rows from the start.
    QuerySales->addCalculatedField(QStringLiteral("M_groupBy_Text"), QMetaType::QString, 40);
    for (const char *f : {"S_Suggest_Ord", "S_Suggest_Unit_Cost", "S_Suggest_Avg_Cost", "S_Key_Value"})
        QuerySales->addCalculatedField(QLatin1String(f), QMetaType::Double);
    QuerySales->setOnCalcFields([this](data::Dataset &row) { calcFields(row); });
    m_module.connect("Database1", appDb, "POSAPP");
    // This connection is made on first use, so the filter dialog can be shown before the stock
    // database is needed.
    m_module.connect("Database2", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);
    m_module.connect("Database3", sysDb, "POSSYS");
    // The group lists are opened at once because the range controls offer them and calcFields()
    // searches one of them for the group description.
    for (data::Dataset *list : groupLists)
        list->open();
    stores->open();
    items->setOpenOnDemand(true);
    items->open();
}

void TdmStockBalFc::openSales(const ForecastChoices &c)
{
    // Both members are set before the open, since calcFields() takes them from here while rows are
    // read. The bound keeps the index inside the five lists; group 4 is the default supplier.
    m_groupList = groupLists[size_t(qBound(0, int(c.group), 4))];
    m_multiple = c.multiple;
    QuerySales->close();
    QuerySales->setSql(forecastSql(c));
    try {
        QuerySales->open();
    } catch (const data::DatabaseError &) {
        // A failed open leaves the dataset closed but keeps its statement, which BitBtn1Click()
        // quotes in the error message after the exception is passed on.
        QuerySales->close();
        throw;
    }
}

void TdmStockBalFc::calcFields(data::Dataset &row) const
{
    auto value = [&row](const char *name) { return row.fieldByName(QLatin1String(name)).asFloat(); };
    // By the formula shown in the dialog, sales of 10, a multiple of 1.5 and a balance of 4
    // suggest an order of 11. The two cost columns multiply that result, so a unit cost of 2 gives
    // 22.
    const double order = suggestedOrder(value("S_Sales"), m_multiple, value("S_Balance"));
    row.fieldByName(QStringLiteral("S_Suggest_Ord")).setValue(order);
    row.fieldByName(QStringLiteral("S_Suggest_Unit_Cost")).setValue(value("M_UnitCost") * order);
    row.fieldByName(QStringLiteral("S_Suggest_Avg_Cost")).setValue(value("S_AvgCost") * order);
    // The multiple is the same on all rows; storing it as a field lets the report layout print it
    // like any other column.
    row.fieldByName(QStringLiteral("S_Key_Value")).setValue(m_multiple);
    QString text;
    const QString code = row.fieldByName(QStringLiteral("M_groupBy")).asString();
    // The list pointer stays null until the first openSales(). A code the list does not hold
    // leaves the text empty, so the row is kept without a description.
    if (m_groupList && m_groupList->locate(QStringLiteral("M_CODE"), code))
        text = m_groupList->fieldByName(QStringLiteral("M_DESC")).asString();
    row.fieldByName(QStringLiteral("M_groupBy_Text")).setValue(text);
}

TdlgStockBalFcFilter::TdlgStockBalFcFilter(QWidget *parent) : QDialog(parent), m_levels(forecastLevels())
{
    setObjectName(QStringLiteral("dlgStockBalFcFilter"));
    setWindowTitle(QStringLiteral("Stock Balance Forecast Filter"));
    TdmStockBalFc &m = m_module;
    auto *layout = new QVBoxLayout(this);
    // Adds a titled box at the bottom of the dialog and returns its row for the caller to fill, so
    // the order of these calls is the order on screen.
    auto box = [this, layout](const QString &caption) {
        auto *b = new QGroupBox(caption, this);
        layout->addWidget(b);
        return new QHBoxLayout(b);
    };
    QHBoxLayout *period = box(QStringLiteral("Select Period"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // choices() casts the index to ForecastPeriod, so the texts have to keep the order of that
    // enum.
    ComboBox1->addItems({QStringLiteral("Month To Date"), QStringLiteral("Year To Date"), QStringLiteral("Last Month")});
    period->addWidget(ComboBox1);
    QHBoxLayout *sort = box(QStringLiteral("Sort Order by"));
    rbSortCode = new QRadioButton(QStringLiteral("Sku Code"), this);
    rbSortDesc = new QRadioButton(QStringLiteral("Description"), this);
    rbSortCode->setChecked(true);
    sort->addWidget(rbSortCode);
    sort->addWidget(rbSortDesc);
    QHBoxLayout *user = box(QStringLiteral("User Defined"));
    user->addWidget(new QLabel(QStringLiteral("Multiple Key Value"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The pattern limits the characters, not the form: an empty text or "1-2" still passes. That
    // is why OK also runs parseMultiple() on the text.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.-]*")), Edit1));
    // The multiple of the last run is offered again, or 1 if none was saved.
    Edit1->setText(platform::IniFile(setupIni()).readString(Section, MultipleKey, QStringLiteral("1")));
    user->addWidget(Edit1);
    user->addWidget(new QLabel(QStringLiteral("Suggest Ord = (Sales x Value) - Balance"), this));
    // The region list is null because the box offers all stores or a single one.
    storeBox = new StoreBox(this, m.stores, nullptr, standardStoreBox({StoreOption::All, StoreOption::Store}));
    storeBox->setTitle(QStringLiteral("Store Option"));
    storeBox->selectDefaultStore(session::appSettings().DefaultStore);
    layout->addWidget(storeBox);
    QHBoxLayout *group = box(QStringLiteral("Report Group"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The index serves as the ForecastGroup and picks the list in openSales(), so these texts must
    // stay in the order of groupLists.
    ComboBox2->addItems({QStringLiteral("Group by Brand"), QStringLiteral("Group by Category"),
                         QStringLiteral("Group by Group"), QStringLiteral("Group by Department"),
                         QStringLiteral("Group by Default Supplier")});
    group->addWidget(ComboBox2);
    CheckBox1 = new QCheckBox(QStringLiteral("Filter Criteria"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(CheckBox1);
    Panel1 = new RangePanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    const char *labels[] = {"Brand", "Category", "Group", "Department", "Supplier"};
    // Ranges are numbered as they are added, so range i uses list i and its controls are named
    // From0 and To0 up to From4 and To4. The item range added next becomes number 5, which is
    // PluRange.
    for (int i = 0; i < 5; ++i)
        Panel1->addRange(QLatin1String(labels[i]), RangeKind::Code, QStringLiteral("From%1").arg(i),
                         QStringLiteral("To%1").arg(i), m.groupLists[size_t(i)]);
    Panel1->addRange(QStringLiteral("Sku Code"), RangeKind::Code, QStringLiteral("LookupComboDg1"),
                     QStringLiteral("LookupComboDg2"), m.items);
    cbPluOnly = new QCheckBox(QStringLiteral("Sku Code"), Panel1);
    cbPluOnly->setObjectName(QStringLiteral("cbPluOnly"));
    Panel1->layout()->addWidget(cbPluOnly);
    Panel1->hide();
    layout->addWidget(Panel1);
    layout->addLayout(framework::filter::okCloseRow(this, BitBtn1, BitBtn2));
    // Turns a method into a slot that runs inside runHandler(), so the three buttons and boxes
    // connected below share one way of handling what their methods throw.
    auto run = [this](void (TdlgStockBalFcFilter::*f)()) {
        return [this, f] { platform::runHandler([this, f] { (this->*f)(); }); };
    };
    // The clicked signal is not sent when code ticks the box. The restriction set up at the end of
    // this constructor therefore receives CheckBox1Click() as a callback of its own.
    connect(CheckBox1, &QCheckBox::clicked, this, run(&TdlgStockBalFcFilter::CheckBox1Click));
    connect(cbPluOnly, &QCheckBox::clicked, this, run(&TdlgStockBalFcFilter::cbPluOnlyClick));
    connect(BitBtn1, &QPushButton::clicked, this, run(&TdlgStockBalFcFilter::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // The controls are bound before cbPluOnlyClick() and the restriction are run below, as both
    // act on them through m_levels.
    m_levels.bind({Panel1, ComboBox2, cbPluOnly, nullptr, CheckBox1, {}});
    // The list pointer is copied into each function because the loop variable is gone by the time
    // the defaults are loaded.
    for (int i = 0; i < 5; ++i)
        m_levels.defaults().addList(i, [list = m.groupLists[size_t(i)]] { return list; });
    cbPluOnlyClick();
    // A restricted user: the grouping of the link, the lists cut to the
    // user's codes, "Filter" ticked and locked. The default-supplier range is
    // not a supplier login's restriction (its items come through the supplied
    // items): it stays closed with all codes, not fixed to the login's code.
    m_levels.applyUserRestriction(
        {{m.groupLists[0], m.groupLists[1], m.groupLists[2], m.groupLists[3]}, nullptr}, nullptr,
        [this] { CheckBox1Click(); });
}

void TdlgStockBalFcFilter::CheckBox1Click()
{
    Panel1->setVisible(CheckBox1->isChecked());
    // The defaults are loaded once, at the first tick. Clearing and ticking the box again shows
    // the ranges as the user left them.
    if (!CheckBox1->isChecked() || m_levels.defaults().loaded())
        return;
    m_levels.defaults().load();
    // The end of the item range comes from a Max query, which returns a single row, so the whole
    // item list need not be read to find its last code.
    data::Dataset maxPlu;
    maxPlu.setDatabaseName(appDb);
    maxPlu.setSql(QStringLiteral("Select Max(M_PluCode) From Mas_Stock Where M_Cs_Col>=0 and M_Cs_Row>=0"));
    maxPlu.open();
    if (!maxPlu.isEmpty())
        setRangeControlText(Panel1->to(PluRange), maxPlu.field(0).asString());
}

// Runs on each click and once from the constructor, so the ranges match the box before the user
// has touched it.
void TdlgStockBalFcFilter::cbPluOnlyClick()
{
    // No grouping closes a range here: the default-supplier range is open beside the levels.
    m_levels.update({false, cbPluOnly->isChecked(), true});
}

ForecastChoices TdlgStockBalFcFilter::choices() const
{
    // The multiple is not filled in here; BitBtn1Click() adds it after checking the text. The
    // store is set for a single store and otherwise keeps its default.
    ForecastChoices c;
    c.period = ForecastPeriod(qBound(0, ComboBox1->currentIndex(), 2));
    c.group = ForecastGroup(qBound(0, ComboBox2->currentIndex(), 4));
    c.sortByDescription = rbSortDesc->isChecked();
    if (storeBox->choice().scope == StoreScope::Store)
        c.store = storeBox->choice().code;
    c.filter = CheckBox1->isChecked();
    c.skuCode = cbPluOnly->isChecked();
    const QList<RangeValue> v = Panel1->values();
    auto range = [&v](int i) { return framework::analysis::CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    // The item range comes first here, unlike in the Range enum. All six have the same type, so a
    // wrong order would compile and filter the wrong columns.
    c.ranges = {range(PluRange), range(BrandRange), range(CategoryRange), range(GroupRange), range(DepartmentRange),
                range(SupplierRange)};
    // The connection name inside the quoted table name has to stay equal to appDb.
    c.restriction = itemRestrictionTerm(QStringLiteral("M."),
                                        QStringLiteral("\":DbStockFcApp:Mas_Stock_Supp\""));
    return c;
}

void TdlgStockBalFcFilter::BitBtn1Click()
{
    ForecastChoices c = choices();
    // A multiple that is not a number stops here, before anything is saved or read.
    if (!parseMultiple(Edit1->text(), &c.multiple)) {
        platform::Messages::error(QStringLiteral("Multiple Key Value \"") + Edit1->text() +
                                  QStringLiteral("\" is not a number !"));
        return;
    }
    // The text is saved before the rows are read, so a multiple that passed the check is
    // remembered even if the statement then fails.
    session::WriteSetting(setupIni(), Section, MultipleKey, Edit1->text().trimmed());
    ReportInputs inputs;
    // The captions are built from the same choices as the statement, so the printed headings
    // describe the rows read. Month To Date, for instance, prints as "Date Range : Month To Date".
    inputs.stores = {storeBox->choice(), forecastStoreCaption(c.store)};
    inputs.captions = {.period = QStringLiteral("Date Range : ") + ComboBox1->currentText(),
                       .sort = forecastSortCaption(c.sortByDescription),
                       .groupBy = forecastGroupByCaption(c.group)};
    inputs.criteria = forecastCriteria(c);
    try {
        m_module.openSales(c);
    } catch (const data::DatabaseError &e) {
        // After a database error the filter stays open with its entries, so the user can change
        // the choices and try again.
        platform::Messages::plain(data::errorWithStatement(e, QStringLiteral("\n\r"), m_module.QuerySales->sqlText()));
        return;
    }
    // The function returns a dialog without an owner, so it is held here and deleted once the
    // modal run ends. QuerySales has to stay open for as long as the dialog is shown.
    std::unique_ptr<QDialog> report(createForecastReport(m_module, c, inputs));
    platform::Modal::exec(report.get());
}

QDialog *createForecastReport(TdmStockBalFc &module, const ForecastChoices &, const ReportInputs &in)
{
    using framework::Picture;
    framework::analysis::AnalysisReportData data;
    data.dataset = module.QuerySales;
    // Quantities and costs get different number formats, keyed by field name, so a renamed field
    // would lose its format without an error.
    for (const char *q : {"S_Sales", "S_Balance", "S_Suggest_Ord"})
        data.pictures.insert(QLatin1String(q), Picture::Qty);
    for (const char *v : {"S_Key_Value", "S_Suggest_Unit_Cost"})
        data.pictures.insert(QLatin1String(v), Picture::Cos);
    // The inputs are copied into each function, so the dialog does not depend on the caller's
    // variable still existing when a caption is asked for.
    data.calcHandlers = {{QStringLiteral("ppMemoStoreCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppMemoDateCalc"), [in] { return in.captions.period; }},
                         {QStringLiteral("ppGroupbyCalc"), [in] { return in.captions.groupBy; }},
                         {QStringLiteral("ppMemoSortCalc"), [in] { return in.captions.sort; }}};
    data.criteria = [in] { return in.criteria; };
    const framework::analysis::AnalysisReportRow row{QStringLiteral("StockBalFc"),
                                                     QStringLiteral("Stock Balance Forecast Report"),
                                                     QStringLiteral("Stock Balance Forecast"),
                                                     framework::TemplateFolder::Misc, {}, {}};
    return framework::analysis::createAnalysisReport(row, data);
}

}  // namespace stockanalysis::analysis
