// The consignment deliveries by SKU: extraction, figures and report dialog.

#include "sales/bysku/DeliveryPluC.h"

#include "session/ReportCatalogue.h"
#include "framework/analysis/AnalysisReport.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "sales/bysku/ConsignmentSql.h"

namespace sales::bysku {

using framework::Picture;
using framework::filter::ExtractChoices;
using framework::filter::ExtractionOf;

namespace {

// The supplier rates and the grouping's names, read again with every extraction.
std::shared_ptr<ConsignLookups> readLookups(const TdmARSalesFilter &m, int grouping)
{
    // Shared ownership lets the calculation handler keep these tables for as long as it is
    // installed, well after this function has returned.
    auto out = std::make_shared<ConsignLookups>();
    data::Dataset rates;
    rates.setDatabaseName(m.names.app);
    rates.setSql(QStringLiteral("Select M_Code, M_Cons_Rate From Mas_Supplier"));
    rates.open();
    // Codes are trimmed as keys here and again at every lookup; padding on one side only would
    // make a supplier's rate read as 0.
    for (rates.first(); !rates.eof(); rates.next())
        out->supplierRates.insert(rates.field(0).asString().trimmed(), rates.field(1).asFloat());
    // The grouping decides which master list supplies the names, so it must be the same grouping
    // that consignSql is given.
    const data::Dataset &names = *m.groupList(grouping);
    const int code = names.fieldByName(QStringLiteral("M_CODE")).index();
    const int desc = names.fieldByName(QStringLiteral("M_DESC")).index();
    for (int i = 0, n = names.recordCount(); i < n; ++i)
        out->groupNames.insert(names.valueAtRecord(i, code).toString().trimmed(), names.valueAtRecord(i, desc).toString());
    return out;
}

// Only amounts are added up; the percentages are worked out from the sums when the report prints
// them.
struct GroupSums {
    double sales = 0, cost = 0, profit = 0;
};

// The sums per group code of the rows the report prints (after OK's filter).
QHash<QString, GroupSums> groupSums(const data::Dataset &d)
{
    QHash<QString, GroupSums> out;
    // M_TOTALCOST and M_PROFITTOTAL are calculated fields, so addConsignFields must have prepared
    // this dataset before the sums are taken.
    const int group = d.fieldByName(QStringLiteral("M_GROUPBY")).index();
    const int sales = d.fieldByName(QStringLiteral("S_PRICETOTAL")).index();
    const int cost = d.fieldByName(QStringLiteral("M_TOTALCOST")).index();
    const int profit = d.fieldByName(QStringLiteral("M_PROFITTOTAL")).index();
    for (int i = 0, n = d.recordCount(); i < n; ++i) {
        // The first row of a code creates its entry with zeros. Codes that differ only in padding
        // share one entry.
        GroupSums &s = out[d.valueAtRecord(i, group).toString().trimmed()];
        s.sales += d.valueAtRecord(i, sales).toDouble();
        s.cost += d.valueAtRecord(i, cost).toDouble();
        s.profit += d.valueAtRecord(i, profit).toDouble();
    }
    return out;
}

QString pct(double v) { return QString::number(v, 'f', 2); }

QDialog *consignReport(TdmARSalesFilter &m, const ArChoices &c, const framework::filter::ReportInputs &in)
{
    static const char *groups[] = {"Brand", "Category", "Group", "Department", "Supplier"};
    const QString group = QLatin1String(groups[qBound(0, c.grouping, 4)]);
    framework::analysis::AnalysisReportRow row;
    row.shortName = QStringLiteral("DeliveryPLUConsign");
    row.docName = QStringLiteral("Delivery By Sku Consignment - ") + group;
    row.templateBase = QStringLiteral("Delivery By PLUC - ") + group;
    row.folder = framework::TemplateFolder::Journal;
    row.documentPrefix = QStringLiteral("Sales/");

    data::Dataset *sales = m.qrySales;
    // The sums are taken once, when the report is created, and shared by the footer handlers. Rows
    // filtered or changed afterwards would not be reflected in them.
    auto sums = std::make_shared<const QHash<QString, GroupSums>>(groupSums(*sales));
    GroupSums total;
    for (const GroupSums &s : *sums) {
        total.sales += s.sales;
        total.cost += s.cost;
        total.profit += s.profit;
    }
    // The group footer prints while its group's last row is current.
    auto current = [sales, sums] {
        // Looks up the group of the dataset's current row, so it follows the printing. The dataset
        // is held by plain pointer and must outlive the report. A code without an entry gives
        // zeros, which print as 0.00.
        return sums->value(sales->fieldByName(QStringLiteral("M_GROUPBY")).asString().trimmed());
    };
    framework::analysis::AnalysisReportData data;
    data.dataset = sales;
    data.pictures.insert(QStringLiteral("S_QTY"), Picture::Qty);
    for (const char *amt : {"S_PRICEDISC", "S_PRICETOTAL", "M_PROFITTOTAL"})
        data.pictures.insert(QLatin1String(amt), Picture::Amt);
    data.pictures.insert(QStringLiteral("M_TOTALCOST"), Picture::Cos);
    data.pictures.insert(QStringLiteral("M_PROFITPCT"), Picture::Rat);
    data.pictures.insert(QStringLiteral("M_PROFITMARGIN"), Picture::Rat);
    // Handlers are found by these names, and they copy their inputs because they run after this
    // function has returned. Ratios come from sums, not from averaged row percentages: profits of
    // 60 and 10 on costs of 140 and 90 give 70 / 230 = 30.43, while the average of the two rows
    // would be 26.98.
    data.calcHandlers = {
        {QStringLiteral("ppStoreMemoCalc"), [in] { return in.stores.caption; }},
        {QStringLiteral("ppDateMemoCalc"), [in] { return in.captions.dateRange; }},
        {QStringLiteral("ppSortMemoCalc"), [] { return QString(); }},  // the consignment prints no sort
        {QStringLiteral("ppSortMemo2Calc"), [in] { return in.captions.group; }},
        {QStringLiteral("ppStatusMemoCalc"), [in] { return in.captions.status; }},
        {QStringLiteral("ppSubGPCalc"), [current] { const GroupSums s = current(); return pct(percentOf(s.profit, s.cost)); }},
        {QStringLiteral("ppSubMPCalc"), [current] { const GroupSums s = current(); return pct(percentOf(s.profit, s.sales)); }},
        {QStringLiteral("ppGPCalc"), [total] { return pct(percentOf(total.profit, total.cost)); }},
        {QStringLiteral("ppMPCalc"), [total] { return pct(percentOf(total.profit, total.sales)); }}};
    data.criteria = [in] { return in.criteria; };
    return framework::analysis::createAnalysisReport(row, data);
}

}  // namespace

void addConsignFields(data::Dataset &sales, std::shared_ptr<const ConsignLookups> lookups)
{
    // The same dataset serves every extraction, so the fields are added only the first time.
    // M_TOTALRATE stands for the whole set: a field added to this block later is created together
    // with it.
    if (!sales.findField(QStringLiteral("M_TOTALRATE"))) {
        sales.addCalculatedField(QStringLiteral("M_GROUPBY_NAME"), QMetaType::QString, 40);
        for (const char *name : {"M_SUPP_RATE", "M_TOTALRATE", "M_TOTALCOST", "M_PROFITTOTAL", "M_PROFITPCT",
                                 "M_PROFITMARGIN"})
            sales.addCalculatedField(QLatin1String(name), QMetaType::Double);
    }
    // Set on every call, even when the fields already exist, so that the rows use the lookups of
    // the latest extraction and not those of the one before.
    sales.setOnCalcFields([lookups = std::move(lookups)](data::Dataset &row) {
        const auto value = [&row](const char *name) { return row.fieldByName(QLatin1String(name)).asFloat(); };
        const auto text = [&row](const char *name) { return row.fieldByName(QLatin1String(name)).asString().trimmed(); };
        // A code missing from the master list gives an empty name; a missing supplier below gives
        // a rate of 0, which matters only when the item has no rate of its own.
        row.fieldByName(QStringLiteral("M_GROUPBY_NAME")).setValue(lookups->groupNames.value(text("M_GROUPBY")));
        const double supplierRate = lookups->supplierRates.value(text("M_DEFAULT_SUPPLIER"), 0.0);
        const ConsignFigures f = consignFigures(value("S_PRICETOTAL"), value("M_CONS_RATE"), supplierRate);
        const auto set = [&row](const char *name, double v) { row.fieldByName(QLatin1String(name)).setValue(v); };
        set("M_SUPP_RATE", supplierRate);
        set("M_TOTALRATE", f.rate);
        set("M_TOTALCOST", f.cost);
        set("M_PROFITTOTAL", f.profit);
        set("M_PROFITPCT", f.profitPct);
        set("M_PROFITMARGIN", f.margin);
    });
}

namespace {

ArFilterConfig deliveryPluCFilter()
{
    ArFilterConfig c;
    c.formName = QStringLiteral("dlgDeliveryPLUCFilter");
    c.caption = QLatin1String(DeliveryPluCTitle);
    c.connections = {QStringLiteral("CoDeliveryPLUCFilterSys"), QStringLiteral("CoDeliveryPLUCFilterApp"),
                     QStringLiteral("CoDeliveryPLUCFilterStk")};
    // consignSql has a fixed item order and the report prints an empty sort text, so a sort choice
    // would have no effect.
    c.sortChoice = false;
    c.dateSeparator = QStringLiteral(" to ");
    return c;
}

}  // namespace

// The module is built from the connections of the same configuration that shapes the form, so both
// use one set of names. The base class takes ownership of the module and receives consignReport to
// build the report.
TdlgDeliveryPLUCFilter::TdlgDeliveryPLUCFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmARSalesFilter>(deliveryPluCFilter().connections), consignReport,
                   arShape<deliveryPluCFilter>, parent)
{
}

ExtractionOf<ArChoices> TdlgDeliveryPLUCFilter::extractChoices(const ExtractChoices &base)
{
    const ArChoices c = extractionChoices(base);
    data::Dataset *sales = module().qrySales;
    // The dataset is closed before its fields and handler are changed, and it is not reopened
    // here: the statement is returned for the caller to run.
    sales->close();
    // Must come before the rows are read, since the handler fills cost and profit from these
    // lookups. The grouping is the one used for the statement, so the names match M_GROUPBY.
    addConsignFields(*sales, readLookups(module(), c.grouping));
    // The choices travel with the extraction, so consignReport names its group from what was
    // extracted.
    return {withArCaptions(c, {sales, consignSql(c, tables()),
                               {.status = consignStatusCaption(c.status), .group = consignGroupCaption(c.grouping)}}),
            c};
}

}  // namespace sales::bysku
