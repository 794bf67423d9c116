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
using framework::filter::ExtractChoices;
using framework::filter::ExtractionOf;
using framework::filter::FilterTexts;
using framework::filter::ReportInputs;

namespace {

// Runs the wholesales filter in two stages that share the work table and one WholeSalesChoices.
// Extract reads the controls in extractChoices, refills the user's rows and returns a statement
// over them together with the choices it read. OK calls filterTexts, which adds the current filter
// ticks and ranges to those extracted choices, and wholeSalesReport builds the report from the
// resulting statement. Format, grouping, customer ranges and cash code therefore take effect only
// with a new Extract, while the item and code ranges can change between one OK and the next.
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

// Both ends are taken as typed, with no trimming or order check here.
CodeRange rangeOf(const framework::TLookupComboDg *from, const framework::TLookupComboDg *to)
{
    return {from->text(), to->text()};
}

QDialog *wholeSalesReport(TdmWholeSalesPLU &m, const WholeSalesChoices &c, const ReportInputs &in)
{
    // Must choose the same dataset as extractChoices returns, or the comparison below would not
    // meet the statement opened for the Extract.
    data::Dataset *d = c.summary ? m.QueryTmpWQPRS : m.QueryTmpWQPRD;
    // Without a range the statement is the Extract's, whose rows are open already.
    if (!d->isOpen() || d->sqlText() != in.reportSql) {
        // A ticked range or customer filter changes the statement text, so the rows are fetched
        // again. The dataset is closed before its text is replaced.
        d->close();
        d->setSql(in.reportSql);
        d->open();
    }

    AnalysisReportRow row;
    row.shortName = c.summary ? QStringLiteral("WholeSalesPLUS") : QStringLiteral("WholeSalesPLUD");
    row.reportShortName = QStringLiteral("DeliveryPLUB");
    row.docName = c.summary ? QStringLiteral("Wholesales Analysis Summary")
                            : QStringLiteral("Wholesales Analysis Summary by Sku");
    row.templateBase = c.summary ? QStringLiteral("Wholesales Analysis Summary Report")
                                 : QStringLiteral("Wholesales Analysis Summary Report-PLU");
    row.folder = framework::TemplateFolder::Journal;
    AnalysisReportData data;
    data.dataset = d;
    for (const char *amount : {"M_CC_AMT", "M_CA_AMT", "M_CN_AMT", "M_DN_AMT", "M_PRICETOTAL"})
        data.pictures.insert(QLatin1String(amount), framework::Picture::Amt);
    // The handlers capture `in` by value because the report can call them after this function has
    // returned. With the sort choice switched off, the first sort memo carries the cash code
    // caption and the second stays blank.
    data.calcHandlers = {{QStringLiteral("ppMemoStoreCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppMemoDateCalc"), [in] { return in.captions.dateRange; }},
                         {QStringLiteral("ppMemoGroupCalc"), [in] { return in.captions.group; }},
                         {QStringLiteral("ppMemoSortCalc"), [in] { return in.captions.cashCode; }},
                         {QStringLiteral("ppMemoSort2Calc"), [] { return QString(); }}};
    data.criteria = [in] { return in.criteria; };
    return createAnalysisReport(row, data);
}

}  // namespace

// The lists are opened here, while the three work-table queries stay closed because their
// statements depend on choices made later.
TdmWholeSalesPLU::TdmWholeSalesPLU(const ArConnections &n) : TdmARSalesFilter(n), m_lists(this)
{
    const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
    QueryClass = m_lists.codeList("QueryClass", n.app, codes, "Mas_Class");
    QueryType = m_lists.codeList("QueryType", n.app, codes, "Mas_Type");
    QueryTerms = m_lists.codeList("QueryTerms", n.app, codes, "Mas_Terms");
    QueryTmpWQP = m_lists.dataset("QueryTmpWQP", n.stk);
    QueryTmpWQPRS = m_lists.dataset("QueryTmpWQPRS", n.stk);
    QueryTmpWQPRD = m_lists.dataset("QueryTmpWQPRD", n.stk);
    for (data::Dataset *d : {QueryTmpWQPRS, QueryTmpWQPRD}) {
        // Added to both formats while the datasets are still closed, so the field is there at
        // their first opening.
        d->addCalculatedField(QStringLiteral("M_GROUPBY_NAME"), QMetaType::QString, 40);
        // The name is worked out for each row from its M_GROUPBY code, so both statements must
        // return a column of that name.
        d->setOnCalcFields([this](data::Dataset &row) {
            row.fieldByName(QStringLiteral("M_GROUPBY_NAME"))
                .setValue(groupName(row.fieldByName(QStringLiteral("M_GROUPBY")).asString()));
        });
    }
    for (data::Dataset *list : {QueryClass, QueryType, QueryTerms})
        list->open();
}

TdmWholeSalesPLU::~TdmWholeSalesPLU() = default;

// The base is constructed first and receives the module, so the lists are already open when the
// body builds the combos from them.
TdlgWholeSalesPLUFilter::TdlgWholeSalesPLUFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmWholeSalesPLU>(wholeSalesConfig().connections), wholeSalesReport,
                   arShape<wholeSalesConfig>, parent)
{
    buildWholeSalesChoices();
}

void TdlgWholeSalesPLUFilter::buildWholeSalesChoices()
{
    using framework::filter::codeLookupCombo;
    // The cast is unchecked and relies on the choices box having a vertical box layout.
    auto *layout = static_cast<QVBoxLayout *>(choicesBox()->layout());
    // indexOf gives -1 for a widget that is not in the layout, which would make this 0 and put the
    // new boxes at the top.
    int at = layout->indexOf(DateTimePicker1->parentWidget()) + 1;  // after the date box

    auto *customers = new QGroupBox(choicesBox());
    customers->setObjectName(QStringLiteral("GroupBoxCustomer"));
    auto *grid = new QGridLayout(customers);
    CbCustomerFilter = new QCheckBox(QStringLiteral("Customer Filter"), customers);
    CbCustomerFilter->setObjectName(QStringLiteral("CbCustomer"));
    grid->addWidget(CbCustomerFilter, 0, 0, 1, 4);
    // Builds one From/To line of the grid. The combos come back through the reference parameters,
    // so the members are set once the call returns.
    auto pair = [&](int row, const QString &label, data::Dataset *list, const char *from, const char *to,
                    framework::TLookupComboDg *&fromCombo, framework::TLookupComboDg *&toCombo) {
        fromCombo = codeLookupCombo(customers, QLatin1String(from), list);
        toCombo = codeLookupCombo(customers, QLatin1String(to), list);
        // The upper end starts at the list's last row: with rows A, B and C, the To combo shows C.
        // An empty list leaves it without a preset.
        list->last();
        if (!list->isEmpty())
            toCombo->setText(list->fieldByName(QStringLiteral("M_CODE")).asString());
        grid->addWidget(new QLabel(label + QStringLiteral(" From"), customers), row, 0);
        grid->addWidget(fromCombo, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("To"), customers), row, 2);
        grid->addWidget(toCombo, row, 3);
    };
    TdmWholeSalesPLU &m = module();
    pair(1, QStringLiteral("Class"), m.QueryClass, "LookupCboClass1", "LookupCboClass2", LookupCboClass1,
         LookupCboClass2);
    pair(2, QStringLiteral("Type"), m.QueryType, "LookupCboType1", "LookupCboType2", LookupCboType1, LookupCboType2);
    // The index moves on so that the terms box follows this one: with the date box at 2, the
    // customer box goes to 3 and the terms box to 4.
    layout->insertWidget(at++, customers);
    // `clicked` reacts to the user but not to setChecked, so code that ticks the box must call the
    // handler itself.
    connect(CbCustomerFilter, &QCheckBox::clicked, this,
            [this] { platform::runHandler([this] { CbCustomerFilterClick(); }); });
    // Sets the initial enabled state. It has to follow both pair calls, because the handler uses
    // all four combos.
    CbCustomerFilterClick();

    auto *terms = new QGroupBox(QStringLiteral("Cash Terms"), choicesBox());
    terms->setObjectName(QStringLiteral("GroupBoxTerms"));
    auto *row = new QHBoxLayout(terms);
    row->addWidget(new QLabel(QStringLiteral("Cash Code"), terms));
    wwDBLookupCboTerms = codeLookupCombo(terms, QStringLiteral("wwDBLookupCboTerms"), m.QueryTerms);
    row->addWidget(wwDBLookupCboTerms);
    layout->insertWidget(at, terms);
}

// Disabling a combo keeps its text, so unticking and ticking again brings back the same ranges.
void TdlgWholeSalesPLUFilter::CbCustomerFilterClick()
{
    const bool on = CbCustomerFilter->isChecked();
    for (QWidget *w : {LookupCboClass1, LookupCboClass2, LookupCboType1, LookupCboType2})
        w->setEnabled(on);
}

FilterTexts TdlgWholeSalesPLUFilter::filterTexts() const
{
    // Starts from the choices kept at Extract, so the statement fits the rows that are in the work
    // table.
    WholeSalesChoices c = extractedChoices();
    c.filter = cbFilter->isChecked();
    c.skuCode = cbPluOnly->isChecked();
    const QList<framework::filter::RangeValue> v = ranges()->values();
    // value() returns a default entry for an index outside the list, so a range that is not there
    // yields default texts and no invalid access.
    auto range = [&v](int i) { return CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    // Filled by position, so this order must follow the members of AnalysisRanges.
    c.ranges = {range(PluRange), range(BrandRange), range(CategoryRange), range(GroupRange), range(DepartmentRange),
                range(SupplierRange)};
    const ReportTexts t = reportTexts(c);
    return {QString(), t.criteria, t.errors, t.sql};
}

ExtractionOf<WholeSalesChoices> TdlgWholeSalesPLUFilter::extractChoices(const ExtractChoices &base)
{
    const ArChoices ar = extractionChoices(base);
    WholeSalesChoices c;
    c.summary = ar.summary;
    c.grouping = ar.grouping;
    c.user = session::currentUser().UserCode;
    // Kept with the choices, so the statement made at Extract and the one made at OK carry the
    // same supplier restriction.
    c.restrictionTerm = restrictionSqlTerm(QStringLiteral("Mas.M_SUPPLIER"));
    c.customerFilter = CbCustomerFilter->isChecked();
    c.customerClass = rangeOf(LookupCboClass1, LookupCboClass2);
    c.customerType = rangeOf(LookupCboType1, LookupCboType2);

    TdmWholeSalesPLU &m = module();
    data::Connection *stock = data::Connection::find(m.names.stk);
    // Checked before the extraction runs, so a database without the user column stops here with
    // its message and no row is touched.
    checkWorkTable(*stock);
    m.QueryTmpWQP->close();
    m.QueryTmpWQP->setSql(extractSql(ar.from, ar.to, ar.store));
    m.QueryTmpWQP->open();
    // The extraction must be open at this point, as linksOf walks it to limit which items are
    // loaded. The cash code is the combo's text at this moment.
    const Lookups lookups{customersOf(*m.QueryCustomer), itemsOf(*m.QueryStock, linksOf(*m.QueryTmpWQP)),
                          wwDBLookupCboTerms->text()};
    refillWorkTable(*stock, c.user, *m.QueryTmpWQP, lookups);
    m.QueryTmpWQP->close();
    // The user's rows alone: the customer filter and the ranges narrow them at OK.
    WholeSalesChoices rows = c;
    // Only the copy is changed. The returned choices keep the customer filter as ticked, and
    // filterTexts applies it at OK.
    rows.customerFilter = false;
    // The cash code caption is fixed here, so the report shows the code the rows were split by
    // even if the combo changes afterwards.
    return {withArCaptions(ar, {c.summary ? m.QueryTmpWQPRS : m.QueryTmpWQPRD, reportTexts(rows).sql,
                                {.cashCode = QStringLiteral("Cash Code : ") + wwDBLookupCboTerms->text()}}),
            c};
}

}  // namespace sales::wholesales
