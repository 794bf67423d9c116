// The wholesales filter: its own controls, Extract's refill and OK's report.

#include "sales/wholesales/dlg_WholeSalesPLUFilter.h"

#include "session/CurrentUser.h"
#include "session/DataModule.h"
#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "sales/wholesales/WorkTable.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace sales::wholesales {

using namespace framework::analysis;
using framework::filter::Extraction;
using framework::filter::FilterTexts;

namespace {

ArFilterConfig wholeSalesConfig()
{
    ArFilterConfig c;
    c.formName = QStringLiteral("dlgWholeSalesPLUFilter");
    c.caption = QStringLiteral("Whole Sales Analysis by SKU");
    c.connections = {QStringLiteral("CoWSalesPLUFilterSys"), QStringLiteral("CoWSalesPLUFilterApp"),
                     QStringLiteral("CoWSalesPLUFilterStk"), true};
    c.reportFormat = true;
    c.detailLabel = QStringLiteral("Detail");
    c.statusChoice = false;
    c.sortChoice = false;
    c.summaryRangesByGrouping = false;
    return c;
}

CodeRange rangeOf(const framework::TLookupComboDg *from, const framework::TLookupComboDg *to)
{
    return {from->text(), to->text()};
}

}  // namespace

TdlgWholeSalesPLUFilter::TdlgWholeSalesPLUFilter(QWidget *parent)
    : TdlgARSalesFilter(wholeSalesConfig(), parent), m_lists(std::make_unique<session::DataModule>(this))
{
    const ArConnections &n = config().connections;
    const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
    QueryClass = m_lists->codeList("QueryClass", n.app, codes, "Mas_Class");
    QueryType = m_lists->codeList("QueryType", n.app, codes, "Mas_Type");
    QueryTerms = m_lists->codeList("QueryTerms", n.app, codes, "Mas_Terms");
    QueryTmpWQP = m_lists->dataset("QueryTmpWQP", n.stk);
    QueryTmpWQPRS = m_lists->dataset("QueryTmpWQPRS", n.stk);
    QueryTmpWQPRD = m_lists->dataset("QueryTmpWQPRD", n.stk);
    for (data::Dataset *d : {QueryTmpWQPRS, QueryTmpWQPRD}) {
        d->addCalculatedField(QStringLiteral("M_GROUPBY_NAME"), QMetaType::QString, 40);
        d->setOnCalcFields([this](data::Dataset &row) {
            row.fieldByName(QStringLiteral("M_GROUPBY_NAME"))
                .setValue(module().groupName(row.fieldByName(QStringLiteral("M_GROUPBY")).asString()));
        });
    }
    for (data::Dataset *list : {QueryClass, QueryType, QueryTerms})
        list->open();
    buildWholeSalesChoices();
}

TdlgWholeSalesPLUFilter::~TdlgWholeSalesPLUFilter() = default;

void TdlgWholeSalesPLUFilter::done(int result)
{
    // Our datasets go before the connections the base frees.
    m_lists->release();
    TdlgARSalesFilter::done(result);
}

void TdlgWholeSalesPLUFilter::buildWholeSalesChoices()
{
    using framework::filter::codeLookupCombo;
    auto *layout = static_cast<QVBoxLayout *>(choicesBox()->layout());
    int at = layout->indexOf(DateTimePicker1->parentWidget()) + 1;  // after the date box

    auto *customers = new QGroupBox(choicesBox());
    customers->setObjectName(QStringLiteral("GroupBoxCustomer"));
    auto *grid = new QGridLayout(customers);
    CbCustomerFilter = new QCheckBox(QStringLiteral("Customer Filter"), customers);
    CbCustomerFilter->setObjectName(QStringLiteral("CbCustomer"));
    grid->addWidget(CbCustomerFilter, 0, 0, 1, 4);
    auto pair = [&](int row, const QString &label, data::Dataset *list, const char *from, const char *to,
                    framework::TLookupComboDg *&fromCombo, framework::TLookupComboDg *&toCombo) {
        fromCombo = codeLookupCombo(customers, QLatin1String(from), list);
        toCombo = codeLookupCombo(customers, QLatin1String(to), list);
        list->last();
        if (!list->isEmpty())
            toCombo->setText(list->fieldByName(QStringLiteral("M_CODE")).asString());
        grid->addWidget(new QLabel(label + QStringLiteral(" From"), customers), row, 0);
        grid->addWidget(fromCombo, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("To"), customers), row, 2);
        grid->addWidget(toCombo, row, 3);
    };
    pair(1, QStringLiteral("Class"), QueryClass, "LookupCboClass1", "LookupCboClass2", LookupCboClass1, LookupCboClass2);
    pair(2, QStringLiteral("Type"), QueryType, "LookupCboType1", "LookupCboType2", LookupCboType1, LookupCboType2);
    layout->insertWidget(at++, customers);
    connect(CbCustomerFilter, &QCheckBox::clicked, this,
            [this] { platform::runHandler([this] { CbCustomerFilterClick(); }); });
    CbCustomerFilterClick();

    auto *terms = new QGroupBox(QStringLiteral("Cash Terms"), choicesBox());
    terms->setObjectName(QStringLiteral("GroupBoxTerms"));
    auto *row = new QHBoxLayout(terms);
    row->addWidget(new QLabel(QStringLiteral("Cash Code"), terms));
    wwDBLookupCboTerms = codeLookupCombo(terms, QStringLiteral("wwDBLookupCboTerms"), QueryTerms);
    row->addWidget(wwDBLookupCboTerms);
    layout->insertWidget(at, terms);
}

void TdlgWholeSalesPLUFilter::CbCustomerFilterClick()
{
    const bool on = CbCustomerFilter->isChecked();
    for (QWidget *w : {LookupCboClass1, LookupCboClass2, LookupCboType1, LookupCboType2})
        w->setEnabled(on);
}

ReportInput TdlgWholeSalesPLUFilter::reportInput(bool withRanges) const
{
    ReportInput in;
    in.summary = summary();
    in.grouping = groupingIndex();
    in.user = session::currentUser().UserCode;
    in.restrictionTerm = restrictionSqlTerm(QStringLiteral("Mas.M_SUPPLIER"));
    if (!withRanges)
        return in;
    in.customerFilter = CbCustomerFilter->isChecked();
    in.customerClass = rangeOf(LookupCboClass1, LookupCboClass2);
    in.customerType = rangeOf(LookupCboType1, LookupCboType2);
    in.filter = cbFilter->isChecked();
    in.skuCode = cbPluOnly->isChecked();
    const QList<framework::filter::RangeValue> v = ranges()->values();
    auto range = [&v](int i) { return CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    in.ranges = {range(PluRange), range(BrandRange), range(CategoryRange), range(GroupRange), range(DepartmentRange),
                 range(SupplierRange)};
    return in;
}

FilterTexts TdlgWholeSalesPLUFilter::filterTexts() const
{
    const ReportTexts t = reportTexts(reportInput(true));
    return FilterTexts{QString(), t.criteria, t.errors};
}

Extraction TdlgWholeSalesPLUFilter::extractAr(const ArChoices &c)
{
    data::Connection *stock = data::Connection::find(config().connections.stk);
    checkWorkTable(*stock);
    QueryTmpWQP->close();
    QueryTmpWQP->setSql(extractSql(c.from, c.to, c.store));
    QueryTmpWQP->open();
    const Lookups lookups{customersOf(*module().QueryCustomer), itemsOf(*module().QueryStock, linksOf(*QueryTmpWQP)),
                          wwDBLookupCboTerms->text()};
    refillWorkTable(*stock, session::currentUser().UserCode, *QueryTmpWQP, lookups);
    QueryTmpWQP->close();
    return {summary() ? QueryTmpWQPRS : QueryTmpWQPRD, reportTexts(reportInput(false)).sql,
            {.cashCode = QStringLiteral("Cash Code : ") + wwDBLookupCboTerms->text()}};
}

QDialog *TdlgWholeSalesPLUFilter::createReport()
{
    const bool isSummary = summary();
    data::Dataset *d = isSummary ? QueryTmpWQPRS : QueryTmpWQPRD;
    // Without a range the statement is the Extract's, whose rows are open already.
    const QString sql = reportTexts(reportInput(true)).sql;
    if (!d->isOpen() || d->sqlText() != sql) {
        d->close();
        d->setSql(sql);
        d->open();
    }

    AnalysisReportRow row;
    row.shortName = isSummary ? QStringLiteral("WholeSalesPLUS") : QStringLiteral("WholeSalesPLUD");
    row.reportShortName = QStringLiteral("DeliveryPLUB");
    row.docName = isSummary ? QStringLiteral("Wholesales Analysis Summary")
                            : QStringLiteral("Wholesales Analysis Summary by Sku");
    row.templateBase = isSummary ? QStringLiteral("Wholesales Analysis Summary Report")
                                 : QStringLiteral("Wholesales Analysis Summary Report-PLU");
    row.folder = framework::TemplateFolder::Journal;
    AnalysisReportData data;
    data.dataset = d;
    for (const char *amount : {"M_CC_AMT", "M_CA_AMT", "M_CN_AMT", "M_DN_AMT", "M_PRICETOTAL"})
        data.pictures.insert(QLatin1String(amount), framework::Picture::Amt);
    const framework::filter::ReportInputs in = inputs();
    data.calcHandlers = {{QStringLiteral("ppMemoStoreCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppMemoDateCalc"), [in] { return in.captions.dateRange; }},
                         {QStringLiteral("ppMemoGroupCalc"), [in] { return in.captions.group; }},
                         {QStringLiteral("ppMemoSortCalc"), [in] { return in.captions.cashCode; }},
                         {QStringLiteral("ppMemoSort2Calc"), [] { return QString(); }}};
    data.criteria = [in] { return in.criteria; };
    return createAnalysisReport(row, data);
}

}  // namespace sales::wholesales
