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

TdlgSalesForecastFilter::TdlgSalesForecastFilter(const ForecastFamily &family, QWidget *parent)
    : QDialog(parent), m_family(family), m_module(this)
{
    const QString word = QLatin1String(family.word);
    setObjectName(QStringLiteral("dlg") + word + QStringLiteral("SalesForecastFilter"));
    setWindowTitle(forecastCaption(family));
    const QString appDb = forecastConnection(family, "App");
    const QString stkDb = forecastConnection(family, "Stk");
    const QString sysDb = forecastConnection(family, "Sys");
    const session::UserRestriction &user = session::userRestriction();
    const QString restricted = salesLineRestrictedColumn(user);
    const QString codes = user.supplierLogin() ? u'(' + data::quotedStr(user.userCode) + u')' : user.LinkCodeList;
    const QByteArray listName = (QStringLiteral("Query") + word).toLatin1();
    QueryCodes = m_module.dataset(listName.constData(), appDb, {forecastListSql(family, restricted, codes)});
    data::Dataset *stores = m_module.dataset("QueryStore", sysDb,
                                             {"Select M_Code, M_desc, M_Odesc, M_Region From Mas_Store Order By M_Code"});
    QuerySales = m_module.dataset("QuerySales", stkDb);
    const QString column = QLatin1String(family.column);
    QuerySales->addLookupField(QStringLiteral("SDTL_DESC"), column, QueryCodes, QStringLiteral("M_CODE"),
                               QStringLiteral("M_DESC"));
    QuerySales->addLookupField(QStringLiteral("SDTL_DESC2"), column, QueryCodes, QStringLiteral("M_CODE"),
                               QStringLiteral("M_ODESC"));
    QuerySales->addCalculatedField(QStringLiteral("M_REMARK"), QMetaType::QString, 10);
    // The forecast is calculated rather than looked up so that a code missing
    // from its table prints a forecast of 0, not an empty cell.
    for (const char *f : {"M_FORECAST", "M_VARIANCE", "SDTL_PRICE_UNIT", "SDTL_COST_UNIT", "SDTL_PROFIT", "SDTL_PROFIT_PCT",
                          "SDTL_PROFIT_MARGIN"})
        QuerySales->addCalculatedField(QLatin1String(f), QMetaType::Double);
    QuerySales->setOnCalcFields([this](data::Dataset &row) { QuerySalesCalcFields(row); });
    m_module.connect("DbApp", appDb, "POSAPP");
    m_module.connect("DbStk", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);
    m_module.connect("DbSys", sysDb, "POSSYS");
    QueryCodes->open();
    stores->open();

    auto *layout = new QVBoxLayout(this);
    auto *periodBox = new QGroupBox(QStringLiteral("Sales Period"), this);
    auto *period = new QHBoxLayout(periodBox);
    period->addWidget(new QLabel(QStringLiteral("Month / Year :"), periodBox));
    const QDate today = platform::today();
    cbMonth = new QComboBox(periodBox);
    cbMonth->setObjectName(QStringLiteral("cbMonth"));
    cbMonth->setEditable(true);
    cbMonth->addItems(monthNames());
    cbMonth->setCurrentIndex(today.month() - 1);
    cbYear = new QComboBox(periodBox);
    cbYear->setObjectName(QStringLiteral("cbYear"));
    cbYear->setEditable(true);
    for (int i = 0; i <= 10; ++i)
        cbYear->addItem(QString::number(today.year() - 5 + i));
    cbYear->setCurrentIndex(5);
    period->addWidget(cbMonth);
    period->addWidget(cbYear);
    layout->addWidget(periodBox);
    auto *sortBox = new QGroupBox(QStringLiteral("Sort Order by"), this);
    rbSortCode = new QRadioButton(QStringLiteral("Code"), sortBox);
    rbSortCode->setChecked(true);
    (new QHBoxLayout(sortBox))->addWidget(rbSortCode);
    layout->addWidget(sortBox);
    StoreBoxLayout storeChoices = standardStoreBox({StoreOption::All, StoreOption::Store});
    storeChoices.items[1].caption = QStringLiteral("Select Store");
    storeBox = new StoreBox(this, stores, nullptr, storeChoices);
    storeBox->setTitle(QStringLiteral("Store Option"));
    storeBox->selectDefaultStore(session::appSettings().DefaultStore);
    layout->addWidget(storeBox);
    CheckBox1 = new QCheckBox(QStringLiteral("Filter Criteria"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(CheckBox1);
    Panel1 = new RangePanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->addRange(word, RangeKind::Code, QStringLiteral("wwDBLookupCombo2"), QStringLiteral("wwDBLookupCombo3"),
                     QueryCodes);
    QueryCodes->last();
    if (!QueryCodes->isEmpty())
        setRangeControlText(Panel1->to(0), QueryCodes->fieldByName(QStringLiteral("M_CODE")).asString());
    Panel1->hide();
    layout->addWidget(Panel1);
    layout->addLayout(framework::filter::okCloseRow(this, BitBtn1, BitBtn2));
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { CheckBox1Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgSalesForecastFilter::CheckBox1Click() { Panel1->setVisible(CheckBox1->isChecked()); }

void TdlgSalesForecastFilter::QuerySalesCalcFields(data::Dataset &row) const
{
    auto value = [&row](const char *name) { return row.fieldByName(QLatin1String(name)).asFloat(); };
    const QString code = row.fieldByName(QLatin1String(m_family.column)).asString();
    const double forecast = QueryCodes->locate(QStringLiteral("M_CODE"), code)
        ? QueryCodes->fieldByName(QStringLiteral("M_FORECAST")).asFloat()
        : 0.0;
    const ForecastFigures f =
        forecastFigures(value("SDTL_QTY"), value("SDTL_PRICE_TOTAL"), value("SDTL_COST_TOTAL"), forecast);
    row.fieldByName(QStringLiteral("M_FORECAST")).setValue(forecast);
    row.fieldByName(QStringLiteral("M_VARIANCE")).setValue(f.variance);
    row.fieldByName(QStringLiteral("M_REMARK")).setValue(f.remark);
    row.fieldByName(QStringLiteral("SDTL_PRICE_UNIT")).setValue(f.priceUnit);
    row.fieldByName(QStringLiteral("SDTL_COST_UNIT")).setValue(f.costUnit);
    row.fieldByName(QStringLiteral("SDTL_PROFIT")).setValue(f.profit);
    row.fieldByName(QStringLiteral("SDTL_PROFIT_PCT")).setValue(f.profitPct);
    row.fieldByName(QStringLiteral("SDTL_PROFIT_MARGIN")).setValue(f.profitMargin);
}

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
    if (c.filter) {
        const RangePair pair{RangeKind::Code, {}, {}, QLatin1String(m_family.word) + QStringLiteral(" : Error !"), {}};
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
    m_inputs.captions = {.period = QStringLiteral("Date Range : ") + monthNames().value(c.period.month - 1) + u' ' + QString::number(c.period.year), .sort = QStringLiteral("Sort Order by : Code")};
    m_inputs.criteria = forecastCriteria(m_family, c);
    QuerySales->close();
    const QString sql = forecastSql(m_family, c);
    QuerySales->setSql(sql);
    try {
        QuerySales->open();
    } catch (const data::DatabaseError &e) {
        QuerySales->close();
        platform::Messages::plain(data::errorWithStatement(e, QStringLiteral("\n\r"), sql));
        return;
    }
    showReport();
}

void TdlgSalesForecastFilter::showReport()
{
    framework::analysis::AnalysisReportData data;
    data.dataset = QuerySales;
    const ReportInputs in = m_inputs;
    data.calcHandlers = {{QStringLiteral("MemoStoreCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("MemoSortCalc"), [in] { return in.captions.sort; }},
                         {QStringLiteral("DateRangeCalc"), [in] { return in.captions.period; }}};
    data.criteria = [in] { return in.criteria; };
    const framework::analysis::AnalysisReportRow row{QLatin1String(m_family.word) + QStringLiteral("SalesForecast"),
                                                     forecastTitle(m_family), forecastTemplateBase(m_family),
                                                     framework::TemplateFolder::Misc, {}, {}};
    std::unique_ptr<QDialog> report(framework::analysis::createAnalysisReport(row, data));
    platform::Modal::exec(report.get());
}

}  // namespace sales::forecast
