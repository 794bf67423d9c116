// The sales forecast filter and its report dialog.

#include "sales/forecast/dlg_SalesForecastFilter.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "sales/SalesLineRestriction.h"
#include "sales/forecast/dm_SalesForecast.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sales::forecast {

using namespace framework::filter;

// Lets the user pick a month, a store and optionally a code range, then shows the sales of that
// month against the forecast. The constructor builds the controls on lists the module has already
// opened. OK runs BitBtn1Click, which validates the input, fills the choices and m_inputs, sets
// and opens the module's QuerySales and hands it to createForecastReport. The report reads that
// same dataset, so it has to stay open while the report is showing.
TdlgSalesForecastFilter::TdlgSalesForecastFilter(const ForecastFamily &family, QWidget *parent)
    : ModuleDialog(std::make_unique<TdmSalesForecast>(family), parent)
{
    TdmSalesForecast &m = module();
    const QString word = QLatin1String(family.word);
    setObjectName(QStringLiteral("dlg") + word + QStringLiteral("SalesForecastFilter"));
    setWindowTitle(forecastCaption(family));

    auto *layout = new QVBoxLayout(this);
    auto *periodBox = new QGroupBox(QStringLiteral("Sales Period"), this);
    auto *period = new QHBoxLayout(periodBox);
    period->addWidget(new QLabel(QStringLiteral("Month / Year :"), periodBox));
    const QDate today = platform::today();
    cbMonth = new QComboBox(periodBox);
    cbMonth->setObjectName(QStringLiteral("cbMonth"));
    // Editable, so the text may be anything; BitBtn1Click therefore reads currentText and parses
    // it instead of using the index.
    cbMonth->setEditable(true);
    cbMonth->addItems(monthNames());
    cbMonth->setCurrentIndex(today.month() - 1);
    cbYear = new QComboBox(periodBox);
    cbYear->setObjectName(QStringLiteral("cbYear"));
    cbYear->setEditable(true);
    // Offers eleven years with the current one in the middle: in 2026 the list runs from 2021 to
    // 2031 and index 5 is 2026. Other years can be typed.
    for (int i = 0; i <= 10; ++i)
        cbYear->addItem(QString::number(today.year() - 5 + i));
    cbYear->setCurrentIndex(5);
    period->addWidget(cbMonth);
    period->addWidget(cbYear);
    layout->addWidget(periodBox);
    auto *sortBox = new QGroupBox(QStringLiteral("Sort Order by"), this);
    rbSortCode = new QRadioButton(QStringLiteral("Code"), sortBox);
    // Code is the only order offered, and it matches the fixed Order by in forecastSql. A second
    // choice would need changes there and in the sort caption set by BitBtn1Click.
    rbSortCode->setChecked(true);
    (new QHBoxLayout(sortBox))->addWidget(rbSortCode);
    layout->addWidget(sortBox);
    StoreBoxLayout storeChoices = standardStoreBox({StoreOption::All, StoreOption::Store});
    // Index 1 is the Store option of the list passed above, so the two have to be kept in the same
    // order.
    storeChoices.items[1].caption = QStringLiteral("Select Store");
    storeBox = new StoreBox(this, m.QueryStore, nullptr, storeChoices);
    storeBox->setTitle(QStringLiteral("Store Option"));
    storeBox->selectDefaultStore(session::appSettings().DefaultStore);
    layout->addWidget(storeBox);
    CheckBox1 = new QCheckBox(QStringLiteral("Filter Criteria"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(CheckBox1);
    Panel1 = new RangePanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->addRange(word, RangeKind::Code, QStringLiteral("wwDBLookupCombo2"), QStringLiteral("wwDBLookupCombo3"),
                     m.QueryCodes);
    // The list is sorted by M_Code, so its last row holds the highest code, which becomes the
    // default upper end of the range. An empty list leaves the control as it is.
    m.QueryCodes->last();
    if (!m.QueryCodes->isEmpty())
        setRangeControlText(Panel1->to(0), m.QueryCodes->fieldByName(QStringLiteral("M_CODE")).asString());
    // Matches the unticked check box. Later changes go through the clicked signal, which
    // setChecked does not emit, so ticking the box from code does not show the panel.
    Panel1->hide();
    layout->addWidget(Panel1);
    layout->addLayout(framework::filter::okCloseRow(this, BitBtn1, BitBtn2));
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { CheckBox1Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Hiding the panel keeps its values; they come back when the box is ticked again.
void TdlgSalesForecastFilter::CheckBox1Click() { Panel1->setVisible(CheckBox1->isChecked()); }

// Checks run from cheapest to dearest: period, range, then the query. Either of the first two
// failing returns before m_inputs or QuerySales is touched, so the inputs of the previous OK
// remain.
void TdlgSalesForecastFilter::BitBtn1Click()
{
    // A typed month or year that makes no date stops here, before any SQL.
    ForecastChoices c;
    QString error;
    if (!parsePeriod(cbMonth->currentText(), cbYear->currentText(), &c.period, &error)) {
        platform::Messages::error(error);
        return;
    }
    const RangeValue range = Panel1->values().value(0);
    c.filter = CheckBox1->isChecked();
    c.from = range.from.toString();
    c.to = range.to.toString();
    // The range is read in any case but checked only when it is used; without the tick,
    // forecastWhere and forecastCriteria ignore from and to, so a wrong hidden range cannot block
    // OK.
    if (c.filter) {
        const RangePair pair{
            RangeKind::Code, {}, {}, QLatin1String(module().family.word) + QStringLiteral(" : Error !"), {}};
        const QString errors = rangeErrors({pair}, {range});
        if (!errors.isEmpty()) {
            platform::Messages::error(rangeErrorMessage(errors));
            return;
        }
    }
    const StoreChoice store = storeBox->choice();
    c.allStores = store.scope == StoreScope::All;
    c.store = store.code;
    c.restriction = salesLineRestriction();
    m_inputs.stores = {store, QStringLiteral("Store : ") + (c.allStores ? QStringLiteral("All Store") : c.store)};
    // The month is known to be 1 to 12 here, so month - 1 is a valid index: month 3 of 2026 reads
    // "Date Range : MAR 2026".
    m_inputs.captions = {.period = QStringLiteral("Date Range : ") + monthNames().value(c.period.month - 1) + u' ' +
                                   QString::number(c.period.year),
                         .sort = QStringLiteral("Sort Order by : Code")};
    const ForecastFamily &family = module().family;
    m_inputs.criteria = forecastCriteria(family, c);
    data::Dataset &sales = *module().QuerySales;
    // The dataset may still be open from the previous OK, so it is closed before its statement is
    // replaced.
    sales.close();
    const QString sql = forecastSql(family, c);
    sales.setSql(sql);
    try {
        sales.open();
    } catch (const data::DatabaseError &e) {
        sales.close();
        platform::Messages::plain(data::errorWithStatement(e, QStringLiteral("\n\r"), sql));
        return;
    }
    // The report has no owner, so the unique_ptr deletes it once the modal run ends.
    std::unique_ptr<QDialog> report(createForecastReport(module(), c, m_inputs));
    platform::Modal::exec(report.get());
}

// The lambdas copy the inputs, so the captions stay as they were at this OK. The dataset is only
// pointed to, so the module must outlive the returned dialog.
QDialog *createForecastReport(TdmSalesForecast &m, const ForecastChoices &, const ReportInputs &in)
{
    framework::analysis::AnalysisReportData data;
    data.dataset = m.QuerySales;
    data.calcHandlers = {{QStringLiteral("MemoStoreCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("MemoSortCalc"), [in] { return in.captions.sort; }},
                         {QStringLiteral("DateRangeCalc"), [in] { return in.captions.period; }}};
    data.criteria = [in] { return in.criteria; };
    // For the brand family the names are "BrandSalesForecast", "Brand Sales Forecast Report" and
    // "Brand Sales Forecast".
    const framework::analysis::AnalysisReportRow row{QLatin1String(m.family.word) + QStringLiteral("SalesForecast"),
                                                     forecastTitle(m.family), forecastTemplateBase(m.family),
                                                     framework::TemplateFolder::Misc, {}, {}};
    return framework::analysis::createAnalysisReport(row, data);
}

}  // namespace sales::forecast
