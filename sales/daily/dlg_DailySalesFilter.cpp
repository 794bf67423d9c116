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

const QString appDb = QStringLiteral("CoSalesFilterApp");
const QString stkDb = QStringLiteral("CoSalesFilterStk");
const QString sysDb = QStringLiteral("CoSalesFilterSys");
const QString Title = QStringLiteral("Daily Sales And Stock Balance Report");

enum Range { PluRange, BrandRange, CategoryRange, GroupRange, DepartmentRange };

LevelRangeMap dailyLevels()
{
    LevelRangeMap m;
    m.plu = PluRange;
    m.levels = {BrandRange, CategoryRange, GroupRange, DepartmentRange};
    return m;
}

}  // namespace

TdlgDailySalesFilter::TdlgDailySalesFilter(QWidget *parent)
    : QDialog(parent), m_module(this), m_levels(dailyLevels())
{
    setObjectName(QStringLiteral("dlgDailySalesFilter"));
    setWindowTitle(Title);
    const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
    m_lists[PluRange] = m_module.dataset(
        "tblPluCode", appDb,
        {"Select M_PluCode M_CODE, M_Desc, M_ODesc, M_Alu, M_Barcode, M_PluLinkId, M_ShortDesc From Mas_Stock "
         "Order By M_PluCode"});
    const char *names[] = {"tblBrand", "tblCategory", "tblGroup", "tblDepartment"};
    const char *tables[] = {"Mas_Brand", "Mas_Category", "Mas_Group", "Mas_Department"};
    for (int i = 0; i < 4; ++i)
        m_lists[BrandRange + i] = m_module.codeList(names[i], appDb, codes, tables[i]);
    data::Dataset *levels = m_module.codeList("tblPriceLevel", appDb, codes, "Mas_PriceLevel");
    data::Dataset *stores =
        m_module.codeList("tblStore", sysDb, QStringLiteral("M_Code, M_Desc, M_ShortDesc, M_Region"), "Mas_Store");
    qryDailySales = m_module.dataset("qryDailySales", stkDb);
    session::DataModule::addLookups(qryDailySales, {{"PluCodeDesc", "SDTL_PLUNO", m_lists[PluRange], "M_CODE", "M_DESC"},
                                                {"PluCodeODesc", "SDTL_PLUNO", m_lists[PluRange], "M_CODE", "M_ODESC"},
                                                {"PluCodeSDesc", "SDTL_PLUNO", m_lists[PluRange], "M_CODE", "M_SHORTDESC"},
                                                {"StoreDesc", "SDTL_STORE", stores, "M_CODE", "M_DESC"},
                                                {"StoreSDesc", "SDTL_STORE", stores, "M_CODE", "M_SHORTDESC"},
                                                {"GroupDesc", "SDTL_STK_GROUP", m_lists[GroupRange], "M_CODE", "M_DESC"},
                                                {"CategoryDesc", "SDTL_STK_CATEGORY", m_lists[CategoryRange], "M_CODE", "M_DESC"},
                                                {"DeptDesc", "SDTL_STK_DEPARTMENT", m_lists[DepartmentRange], "M_CODE", "M_DESC"},
                                                {"BrandDesc", "SDTL_STK_BRAND", m_lists[BrandRange], "M_CODE", "M_DESC"}});
    qryDailySales->addCalculatedField(QStringLiteral("SDTL_GROSSSALES"), QMetaType::Double);
    qryDailySales->setOnCalcFields([](data::Dataset &row) {
        // The sales before line and subtotal discounts.
        row.fieldByName(QStringLiteral("SDTL_GROSSSALES"))
            .setValue(row.fieldByName(QStringLiteral("SDTL_NETPRICE")).asFloat() +
                      row.fieldByName(QStringLiteral("SDTL_DISCAMT")).asFloat());
    });
    m_module.connect("dbApp", appDb, "POSAPP");
    m_module.connect("dbStk", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);
    m_module.connect("dbSys", sysDb, "POSSYS");
    m_lists[PluRange]->setOpenOnDemand(true);
    for (data::Dataset *list : m_lists)
        list->open();
    levels->open();
    stores->open();

    auto *layout = new QVBoxLayout(this);
    auto *storeBox = new QGroupBox(QStringLiteral("Store"), this);
    auto *storeRow = new QHBoxLayout(storeBox);
    storeRow->addWidget(new QLabel(QStringLiteral("Select By Store"), storeBox));
    cboStore = codeLookupCombo(storeBox, QStringLiteral("cboStore"), stores);
    stores->first();
    if (!stores->isEmpty())
        cboStore->setText(stores->fieldByName(QStringLiteral("M_CODE")).asString());
    storeRow->addWidget(cboStore);
    layout->addWidget(storeBox);
    auto *levelBox = new QGroupBox(QStringLiteral("Price Level"), this);
    auto *levelRow = new QHBoxLayout(levelBox);
    cbPriceLevel = new QCheckBox(QStringLiteral("Filter By Price Level"), levelBox);
    cbPriceLevel->setObjectName(QStringLiteral("cbPriceLevel"));
    cboPriceLevel = codeLookupCombo(levelBox, QStringLiteral("cboPriceLevel"), levels);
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
    Panel1->addRange(QStringLiteral("Sku Code"), RangeKind::Code, QStringLiteral("LookupComboDg1"),
                     QStringLiteral("LookupComboDg2"), m_lists[PluRange]);
    const char *labels[] = {"Brand", "Category", "Group", "Department"};
    for (int i = 0; i < 4; ++i)
        Panel1->addRange(QLatin1String(labels[i]), RangeKind::Code, QStringLiteral("From%1").arg(labels[i]),
                         QStringLiteral("To%1").arg(labels[i]), m_lists[BrandRange + i]);
    cbPluOnly = new QCheckBox(QStringLiteral("Sku Code"), Panel1);
    cbPluOnly->setObjectName(QStringLiteral("cbPluOnly"));
    cbPluOnly->setChecked(true);
    Panel1->layout()->addWidget(cbPluOnly);
    m_levels.bind({Panel1, nullptr, cbPluOnly, nullptr, cbFilter, {}});
    for (int i = PluRange; i <= DepartmentRange; ++i)
        m_levels.defaults().addList(i, [list = m_lists[i]] { return list; });
    cbPluOnlyClick();
    Panel1->hide();
    layout->addWidget(Panel1);
    layout->addLayout(framework::filter::okCloseRow(this, BitBtn1, BitBtn2));
    auto run = [this](void (TdlgDailySalesFilter::*f)()) {
        return [this, f] { platform::runHandler([this, f] { (this->*f)(); }); };
    };
    connect(cbPriceLevel, &QCheckBox::toggled, cboPriceLevel, &QWidget::setEnabled);
    connect(cbFilter, &QCheckBox::clicked, this, run(&TdlgDailySalesFilter::cbFilterClick));
    connect(cbPluOnly, &QCheckBox::clicked, this, run(&TdlgDailySalesFilter::cbPluOnlyClick));
    connect(BitBtn1, &QPushButton::clicked, this, run(&TdlgDailySalesFilter::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // A link-restricted user: the lists cut to the user's codes, "Filter"
    // ticked and locked, only its level's range open. A supplier login has
    // no range of its own here: its lines are cut by the restriction alone.
    m_levels.applyUserRestriction({{m_lists[BrandRange], m_lists[CategoryRange], m_lists[GroupRange],
                                    m_lists[DepartmentRange]},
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
    m_levels.update({false, cbPluOnly->isChecked(), false});
}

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
    c.filter = cbFilter->isChecked() && (own >= 0 || !m_levels.user().restricted());
    c.skuCode = cbPluOnly->isChecked();
    if (own >= BrandRange)
        c.ownLevel = own - BrandRange;
    const QList<RangeValue> v = Panel1->values();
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
    m_inputs = {};
    const DailySalesChoices c = choices();
    const QString errors = dailySalesRangeErrors(c);
    if (!errors.isEmpty()) {
        platform::Messages::error(rangeErrorMessage(errors));
        return;
    }
    m_inputs.stores = {{StoreScope::Store, c.store, {}}, c.store};
    m_inputs.captions = {.dateRange = QStringLiteral("Date Range : ") + c.from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" To ") + c.to.toString(QStringLiteral("dd/MM/yyyy")), .priceLevel = QStringLiteral("Price Level : ") + (c.byPriceLevel ? c.priceLevel : QStringLiteral("N/A"))};
    m_inputs.criteria = dailySalesCriteria(c);
    qryDailySales->close();
    qryDailySales->setSql(dailySalesSql(c));
    qryDailySales->open();
    showReport();
    qryDailySales->close();
}

void TdlgDailySalesFilter::showReport()
{
    framework::analysis::AnalysisReportData data;
    data.dataset = qryDailySales;
    const ReportInputs in = m_inputs;
    data.criteria = [in] { return in.criteria; };
    data.customise = [in](report::Report &r) {
        r.setCaption(QStringLiteral("ppLbPriceLevel"), in.captions.priceLevel);
        r.setCaption(QStringLiteral("ppLbDateRange"), in.captions.dateRange);
    };
    const framework::analysis::AnalysisReportRow row{QStringLiteral("DailySalesFilterR"), Title, Title,
                                                     framework::TemplateFolder::Analysis, QStringLiteral("Sales"), {}};
    std::unique_ptr<QDialog> report(framework::analysis::createAnalysisReport(row, data));
    report->setWindowTitle(Title);
    platform::Modal::exec(report.get());
}

}  // namespace sales::daily
