// The daily sales and stock balance filter and its report dialog.

#include "sales/daily/dlg_DailySalesFilter.h"

#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "sales/SalesLineRestriction.h"
#include "sales/daily/dm_DailySales.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales::daily {

using namespace framework::filter;

namespace {

// Collects the filter choices for one store, turns them into a statement and shows the result in a
// modal report. The constructor builds the controls over the lists that the data module has
// already opened, then applies the user's restriction. On OK, choices() takes a snapshot of the
// controls, the range check can stop the run, and the query is opened before the report is made.
// The query stays open while the report is shown and is closed afterwards.
const QString Title = QStringLiteral("Daily Sales And Stock Balance Report");

// These values index the module's lists, the ranges of the panel and the values read back from it,
// so all three must keep this order.
enum Range { PluRange, BrandRange, CategoryRange, GroupRange, DepartmentRange };

// Tells LevelRanges which panel range is the item range and which are the four levels, listed by
// level number from brand to department.
LevelRangeMap dailyLevels()
{
    LevelRangeMap m;
    m.plu = PluRange;
    m.levels = {BrandRange, CategoryRange, GroupRange, DepartmentRange};
    return m;
}

}  // namespace

// The module is created in the base initialiser, so its lists are open before any control is built
// on them. A database error there leaves the constructor before a widget exists.
TdlgDailySalesFilter::TdlgDailySalesFilter(QWidget *parent)
    : ModuleDialog(std::make_unique<TdmDailySales>(), parent),
      m_levels(dailyLevels())
{
    setObjectName(QStringLiteral("dlgDailySalesFilter"));
    setWindowTitle(Title);
    TdmDailySales &m = module();
    data::Dataset *stores = m.tblStore;
    auto *layout = new QVBoxLayout(this);
    auto *storeBox = new QGroupBox(QStringLiteral("Store"), this);
    auto *storeRow = new QHBoxLayout(storeBox);
    storeRow->addWidget(new QLabel(QStringLiteral("Select By Store"), storeBox));
    cboStore = codeLookupCombo(storeBox, QStringLiteral("cboStore"), stores);
    // Preselects the first store of the list; with no stores the combo keeps its initial text.
    stores->first();
    if (!stores->isEmpty())
        cboStore->setText(stores->fieldByName(QStringLiteral("M_CODE")).asString());
    storeRow->addWidget(cboStore);
    layout->addWidget(storeBox);
    auto *levelBox = new QGroupBox(QStringLiteral("Price Level"), this);
    auto *levelRow = new QHBoxLayout(levelBox);
    cbPriceLevel = new QCheckBox(QStringLiteral("Filter By Price Level"), levelBox);
    cbPriceLevel->setObjectName(QStringLiteral("cbPriceLevel"));
    cboPriceLevel = codeLookupCombo(levelBox, QStringLiteral("cboPriceLevel"), m.tblPriceLevel);
    cboPriceLevel->setEnabled(false);
    levelRow->addWidget(cbPriceLevel);
    levelRow->addWidget(cboPriceLevel);
    layout->addWidget(levelBox);
    auto *dateBox = new QGroupBox(QStringLiteral("Date Range"), this);
    auto *dateRow = new QHBoxLayout(dateBox);
    DateTimePicker1 = qobject_cast<QDateEdit *>(rangeControl(dateBox, RangeKind::Date, QStringLiteral("DateTimePicker1"), false, nullptr));
    DateTimePicker2 = qobject_cast<QDateEdit *>(rangeControl(dateBox, RangeKind::Date, QStringLiteral("DateTimePicker2"), true, nullptr));
    DateTimePicker1->setDate(platform::today());
    DateTimePicker2->setDate(platform::today());
    dateRow->addWidget(DateTimePicker1);
    dateRow->addWidget(new QLabel(QStringLiteral("To"), dateBox));
    dateRow->addWidget(DateTimePicker2);
    layout->addWidget(dateBox);
    cbFilter = new QCheckBox(QStringLiteral("Filter"), this);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    layout->addWidget(cbFilter);
    Panel1 = new RangePanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The panel numbers its ranges in the order they are added, so the item range has to come
    // first to match PluRange.
    Panel1->addRange(QStringLiteral("Sku Code"), RangeKind::Code, QStringLiteral("LookupComboDg1"),
                     QStringLiteral("LookupComboDg2"), m.lists[PluRange]);
    const char *labels[] = {"Brand", "Category", "Group", "Department"};
    // For i = 2 this adds the controls FromGroup and ToGroup over lists[3], the group list.
    for (int i = 0; i < 4; ++i)
        Panel1->addRange(QLatin1String(labels[i]), RangeKind::Code, QStringLiteral("From%1").arg(labels[i]),
                         QStringLiteral("To%1").arg(labels[i]), m.lists[BrandRange + i]);
    cbPluOnly = new QCheckBox(QStringLiteral("Sku Code"), Panel1);
    cbPluOnly->setObjectName(QStringLiteral("cbPluOnly"));
    cbPluOnly->setChecked(true);
    Panel1->layout()->addWidget(cbPluOnly);
    // LevelRanges works on these controls from here on, so the binding must precede the calls
    // below that update, load or restrict.
    m_levels.bind({Panel1, nullptr, cbPluOnly, nullptr, cbFilter, {}});
    for (int i = PluRange; i <= DepartmentRange; ++i)
        m_levels.defaults().addList(i, [list = m.lists[i]] { return list; });
    // setChecked does not emit clicked, so the handler is called once by hand to bring the ranges
    // in line with the ticked box.
    cbPluOnlyClick();
    Panel1->hide();
    layout->addWidget(Panel1);
    layout->addLayout(framework::filter::okCloseRow(this, BitBtn1, BitBtn2));
    // Wraps a member function as a slot that runs through platform::runHandler, so the handlers
    // connected with it share one way of being run.
    auto run = [this](void (TdlgDailySalesFilter::*f)()) {
        return [this, f] { platform::runHandler([this, f] { (this->*f)(); }); };
    };
    // Uses toggled rather than clicked, so the combo follows the box even when code changes it.
    connect(cbPriceLevel, &QCheckBox::toggled, cboPriceLevel, &QWidget::setEnabled);
    // clicked is not emitted when code ticks the box, which is why applyUserRestriction below is
    // also given a callback to cbFilterClick.
    connect(cbFilter, &QCheckBox::clicked, this, run(&TdlgDailySalesFilter::cbFilterClick));
    connect(cbPluOnly, &QCheckBox::clicked, this, run(&TdlgDailySalesFilter::cbPluOnlyClick));
    connect(BitBtn1, &QPushButton::clicked, this, run(&TdlgDailySalesFilter::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // A link-restricted user: the lists cut to the user's codes, "Filter"
    // ticked and locked, only its level's range open. A supplier login has
    // no range of its own here: its lines are cut by the restriction alone.
    m_levels.applyUserRestriction({{m.lists[BrandRange], m.lists[CategoryRange], m.lists[GroupRange],
                                    m.lists[DepartmentRange]},
                                   nullptr},
                                  nullptr, [this] { cbFilterClick(); });
}

void TdlgDailySalesFilter::cbFilterClick()
{
    Panel1->setVisible(cbFilter->isChecked());
    // Every tick, either way, puts each To end back on its list's last code.
    m_levels.defaults().load();
}

void TdlgDailySalesFilter::cbPluOnlyClick()
{
    // Passes on just the state of "Sku Code"; which ranges that opens or closes is decided by
    // LevelRanges.
    m_levels.update({false, cbPluOnly->isChecked(), false});
}

// Reads the controls without checking them; reversed ranges are found later by
// dailySalesRangeErrors.
DailySalesChoices TdlgDailySalesFilter::choices() const
{
    DailySalesChoices c;
    c.store = cboStore->text();
    c.byPriceLevel = cbPriceLevel->isChecked();
    c.priceLevel = cboPriceLevel->text();
    c.from = DateTimePicker1->date();
    c.to = DateTimePicker2->date();
    // A restricted user without a range of its own narrows by nothing.
    const int own = m_levels.ownRange();
    // For a restricted user with ownRange() below 0 this is false even though the box is ticked,
    // so neither the statement nor the criteria mention a range. The restriction term still
    // applies.
    c.filter = cbFilter->isChecked() && (own >= 0 || !m_levels.user().restricted());
    c.skuCode = cbPluOnly->isChecked();
    // Converts a panel index to a level number: GroupRange is 3 and BrandRange is 1, giving level
    // 2. The item range, index 0, is no level and leaves ownLevel at -1.
    if (own >= BrandRange)
        c.ownLevel = own - BrandRange;
    const QList<RangeValue> v = Panel1->values();
    // value(i) gives an empty range for an index the panel does not have, so the codes become
    // empty strings instead of an out-of-bounds read.
    auto range = [&v](int i) { return CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    c.plu = range(PluRange);
    c.brand = range(BrandRange);
    c.category = range(CategoryRange);
    c.group = range(GroupRange);
    c.department = range(DepartmentRange);
    c.restriction = salesLineRestriction();
    return c;
}

void TdlgDailySalesFilter::BitBtn1Click()
{
    // Cleared before the check, so a run refused for a reversed range leaves no inputs of an
    // earlier report behind.
    m_inputs = {};
    const DailySalesChoices c = choices();
    const QString errors = dailySalesRangeErrors(c);
    if (!errors.isEmpty()) {
        platform::Messages::error(rangeErrorMessage(errors));
        return;
    }
    m_inputs.stores = {{StoreScope::Store, c.store, {}}, c.store};
    m_inputs.captions = {
        .dateRange = QStringLiteral("Date Range : ") + c.from.toString(QStringLiteral("dd/MM/yyyy")) +
                     QStringLiteral(" To ") + c.to.toString(QStringLiteral("dd/MM/yyyy")),
        .priceLevel = QStringLiteral("Price Level : ") + (c.byPriceLevel ? c.priceLevel : QStringLiteral("N/A"))};
    m_inputs.criteria = dailySalesCriteria(c);
    data::Dataset &sales = *module().qryDailySales;
    // Closed first so that the new text is set on a closed query and the open below fetches fresh
    // rows.
    sales.close();
    sales.setSql(dailySalesSql(c));
    sales.open();
    // The report has no owner, so the unique_ptr deletes it when this handler ends, also if an
    // exception leaves it early.
    std::unique_ptr<QDialog> report(createDailySalesReport(module(), c, m_inputs));
    platform::Modal::exec(report.get());
    sales.close();
}

// The report reads the module's query directly, so the caller must have opened it and must keep
// the module alive as long as the dialog.
QDialog *createDailySalesReport(TdmDailySales &m, const DailySalesChoices &, const ReportInputs &in)
{
    framework::analysis::AnalysisReportData data;
    data.dataset = m.qryDailySales;
    // The callbacks hold their own copy of the inputs, so they do not depend on the caller's
    // object when the report runs them.
    data.criteria = [in] { return in.criteria; };
    data.customise = [in](report::Report &r) {
        r.setCaption(QStringLiteral("ppLbPriceLevel"), in.captions.priceLevel);
        r.setCaption(QStringLiteral("ppLbDateRange"), in.captions.dateRange);
    };
    const framework::analysis::AnalysisReportRow row{QStringLiteral("DailySalesFilterR"), Title, Title,
                                                     framework::TemplateFolder::Analysis, QStringLiteral("Sales"), {}};
    QDialog *report = framework::analysis::createAnalysisReport(row, data);
    report->setWindowTitle(Title);
    return report;
}

}  // namespace sales::daily
