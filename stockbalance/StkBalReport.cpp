// The stock balance report dialogs: their table and the configuration of the report-dialog base.

#include "stockbalance/StkBalReport.h"

#include "session/AppSettings.h"
#include "framework/ItemTexts.h"
#include "framework/dlg_Report.h"
#include "framework/filter/ReportInputs.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/report/Model.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "stockbalance/dlg_StkBalFilter.h"
#include "stockbalance/dm_StkBalFilter.h"

#include <QComboBox>
#include <QCheckBox>
#include <QHash>
#include <memory>

namespace stockbalance {

namespace {

using Kind = BalanceReportKind;

// Builds the names of a quantity report from the dialog's suffix: "B" gives ppRStkBalB and
// ppDBStkBalB. The values follow the field order of BalanceReportSpec, so a reordered struct would
// shift them without notice, as most are strings. The shelf report differs in its criteria memo
// alone.
BalanceReportSpec plain(const QString &x, const QString &query, bool shelf)
{
    return {Kind::Plain, "ppRStkBal" + x, "ppDBStkBal" + x, query, "ppLblName", "ppLblUser",
            shelf ? "ppMemo" : "ppMemo1", "ppMemoSN", "ppDetailBand2BeforePrint"};
}

// The report and pipeline names get a "P" after the suffix, but the query is taken as passed, so
// the caller adds its own "P". The detail handler here is band 1's, where the plain report uses
// band 2's.
BalanceReportSpec price(const QString &x, const QString &query, bool shelf)
{
    return {Kind::Price, "ppRStkBal" + x + "P", "ppDBStkBal" + x + "P", query, shelf ? "ppLblNameP" : "ppLabel22",
            "ppLblUserP", shelf ? "ppMemoP" : "ppMemo2", shelf ? "ppMemoSNP" : "ppMemoSN1", "ppDetailBand1BeforePrint"};
}

// Takes full names because the shelf listing has no "T" suffix as the other listings do. The two
// empty texts are the serial memo and detail handler, which createBalanceReport does not use for a
// stock take.
BalanceReportSpec stockTake(const QString &name, const QString &pipeline, const QString &query)
{
    return {Kind::StockTake, name, pipeline, query, "ppLabel42", "ppLblUserT", "ppMemo3", {}, {}};
}

// The document name and the template base name differ for serial numbers: for "Brand" the second
// entry is named "Stock Balance By Brand With Serial Number" but its template base is "Stock
// Balance By Brand SN".
QList<BalanceDocument> balanceDocuments(const QString &w, bool withStockTake)
{
    const QString b = "Stock Balance By " + w;
    QList<BalanceDocument> d{{BalanceMode::Balance, false, false, b, b},
                             {BalanceMode::Balance, false, true, b + " With Serial Number", b + " SN"},
                             {BalanceMode::Balance, true, false, b + " With Price", b + " With Price"},
                             {BalanceMode::Balance, true, true, b + " With Price With Serial Number", b + " With Price SN"}};
    if (withStockTake)
        d << BalanceDocument{BalanceMode::StockTake, false, false, "Stock Take Listing By " + w, "Stock Take Listing By " + w};
    return d;
}

// One handler name can serve several reports under different variable names: ppVStoreFromCalc
// fills ppVStoreFrom on the plain report and ppVariable3 on the priced one. The report kind in
// each row tells them apart when createBalanceReport picks the handlers.
QList<BalanceCalc> standardCalcs(bool defaultSupplier)
{
    using C = BalanceCalc;
    const Kind P = Kind::Plain, R = Kind::Price, T = Kind::StockTake;
    QList<C> c{{"ppVStoreFromCalc", "ppVStoreFrom", C::Store, P}, {"ppVPeriodCalc", "ppVPeriod", C::Period, P},
               {"ppVariable1Calc", "ppVariable1", C::Balance, P},  {"ppVariable2Calc", "ppVariable2", C::Sort, P},
               {"ppVariable10Calc", "ppVariable10", C::CostBase, P},
               {"ppVStoreFromCalc", "ppVariable3", C::Store, R},   {"ppVPeriodCalc", "ppVariable4", C::Period, R},
               {"ppVariable1Calc", "ppVariable5", C::Balance, R},  {"ppVariable2Calc", "ppVariable6", C::Sort, R}};
    // In the default supplier dialog ppVariable12Calc gives the price level, while in the other
    // standard dialogs it gives the cost base, so these rows can't be merged. The early return
    // also leaves out the stock take rows, as that dialog has no such report.
    if (defaultSupplier)
        return c << C{"ppVariable10Calc", "ppVariable12", C::CostBase, R}
                 << C{"ppVariable12Calc", "ppVariable7", C::PriceLevel, R};
    return c << C{"ppVariable12Calc", "ppVariable12", C::CostBase, R} << C{"ppVariable7Calc", "ppVariable7", C::PriceLevel, R}
             << C{"ppVStoreFromCalc", "ppVariable8", C::Store, T} << C{"ppVariable2Calc", "ppVariable11", C::Sort, T}
             << C{"ppVariable9Calc", "ppVariable9", C::StkTakeStatus, T};
}

// The shelf dialog's variables are named by a pattern, so five stems times two reports give ten
// rows, and the price level adds one for the priced report. STORE gives ppVariableSTORE and
// ppVariableSTOREP, each with a handler of the same name plus "Calc".
QList<BalanceCalc> shelfCalcs()
{
    using C = BalanceCalc;
    QList<C> c;
    const struct {
        const char *stem;
        C::What what;
    } stems[] = {{"STORE", C::Store}, {"PERIOD", C::Period}, {"SORT", C::Sort}, {"BAL", C::Balance}, {"VALUE", C::CostBase}};
    for (const auto &s : stems)
        for (const Kind kind : {Kind::Plain, Kind::Price}) {
            const QString name = "ppVariable" + QLatin1String(s.stem) + (kind == Kind::Price ? "P" : "");
            c << C{name + "Calc", name, s.what, kind};
        }
    c << C{"ppVariablePRICEPCalc", "ppVariablePRICEP", C::PriceLevel, Kind::Price};
    return c;
}

// Builds a dialog with all three report kinds. The supplier dialog reads its own queries: "S"
// leads to qryBalS, qryBalSP and qryBalST, the others to qryBal, qryBalP and qryBalT. These names
// must match what balanceQueryName returns for the same choices.
BalanceDialogSpec grouped(const char *x, const char *word, const char *field, const char *desc, bool supplier)
{
    const QString q = supplier ? "qryBalS" : "qryBal";
    BalanceDialogSpec d{"dlgStkBal" + QLatin1String(x), QLatin1String(word), QLatin1String(field), QLatin1String(desc),
                        {plain(x, q, false), price(x, q + "P", false),
                         stockTake("ppRStkBal" + QLatin1String(x) + "T", "ppDBStkBal" + QLatin1String(x) + "T",
                                   supplier ? "qryBalST" : "qryBalT")},
                        balanceDocuments(QLatin1String(word), true), standardCalcs(false)};
    return d;
}

// The order of the rows is part of the contract: balanceDialogOf finds them by position. A row
// inserted before the end moves the later ones, and its index table and the fixed 6 must then
// change too.
QList<BalanceDialogSpec> makeDialogs()
{
    QList<BalanceDialogSpec> d{grouped("B", "Brand", "M_Brand", "BrandDesc", false),
                               grouped("C", "Category", "M_Category", "CategoryDesc", false),
                               grouped("G", "Group", "M_Group", "GroupDesc", false),
                               grouped("D", "Department", "M_Department", "DepartmentDesc", false),
                               grouped("S", "Supplier", "M_Supplier", "SupplierDesc", true)};
    // The suffix "D" makes these report names equal to the department dialog's. They don't clash
    // because a report is looked up among the rows of one dialog.
    d << BalanceDialogSpec{"dlgStkBalShelf", "Shelf", "M_Shelf", "ShelfDesc",
                           {plain("D", "qryBal", true), price("D", "qryBalP", true)},
                           balanceDocuments("Shelf", false), shelfCalcs()};
    using C = BalanceCalc;
    // The shelf stock take is a dialog of its own with one report and one document, which is why
    // the shelf row before it is built without a stock take document.
    d << BalanceDialogSpec{"dlgStkBalH", "Shelf", "M_Shelf", "ShelfDesc",
                           {stockTake("ppRStkBalH", "ppDBStkBalH", "qryBalT")},
                           {{BalanceMode::StockTake, false, false, "Stock Take Listing By Shelf", "Stock Take Listing By Shelf"}},
                           {{"ppVStoreFromCalc", "ppVariable8", C::Store, Kind::StockTake},
                            {"ppVariable2Calc", "ppVariable11", C::Sort, Kind::StockTake},
                            {"ppVariable9Calc", "ppVariable9", C::StkTakeStatus, Kind::StockTake}}};
    // Two documents and no serial-number ones, so chooseDocument finds nothing when serials are
    // asked for here. The template base names shorten the words to "DSupplier".
    d << BalanceDialogSpec{"dlgStkBalDS", "Default Supplier", "M_Default_Supplier", "SupplierDesc",
                           {plain("DS", "qryBal", false), price("DS", "qryBalP", false)},
                           {{BalanceMode::Balance, false, false, "Stock Balance By Default Supplier", "Stock Balance By DSupplier"},
                            {BalanceMode::Balance, true, false, "Stock Balance By Default Supplier With Price",
                             "Stock Balance By DSupplier With Price"}},
                           standardCalcs(true)};
    return d;
}

// The texts come ready-made from the inputs; the store text is the caption of the store choice,
// the others are in the captions.
QString calcText(const framework::filter::ReportInputs &inputs, BalanceCalc::What what)
{
    switch (what) {
    case BalanceCalc::Store: return inputs.stores.caption;
    case BalanceCalc::Period: return inputs.captions.period;
    case BalanceCalc::Balance: return inputs.captions.balance;
    case BalanceCalc::Sort: return inputs.captions.sort;
    case BalanceCalc::PriceLevel: return inputs.captions.priceLevel;
    case BalanceCalc::StkTakeStatus: return inputs.captions.stkTakeStatus;
    case BalanceCalc::CostBase: return inputs.captions.costBase;
    }
    return {};
}

// The pictures go on every field text and sum of the named fields.
void applyPictures(report::Report &r)
{
    using framework::Picture;
    // The keys are in capitals because the field names are upper-cased before the lookup; a key
    // with small letters would never match.
    const QHash<QString, Picture> fields{{"TOTALCMIN", Picture::Qty},    {"TOTALCMOUT", Picture::Qty},
                                         {"TOTALBAL", Picture::Qty},     {"TOTALBALPREV", Picture::Qty},
                                         {"PERCOST", Picture::Cos},      {"TOTALBALVAL", Picture::Cos},
                                         {"M_PRICE", Picture::Amt},      {"TOTALPRICEVAL", Picture::Amt}};
    // Components that show no data fail the cast and are skipped, and data components on other
    // fields keep their own format.
    for (report::Component *c : r.layout().allComponents())
        if (auto *data = dynamic_cast<report::DataComponent *>(c); data && fields.contains(data->field.toUpper()))
            data->displayFormat = framework::pictureFormat(fields.value(data->field.toUpper()));
}

// The available serials of the whole report, read once per Preview: item key → serials in the database's order.
std::shared_ptr<QHash<QString, QStringList>> readSerials(data::Dataset &q, const framework::filter::StoreChoice &store)
{
    // The query is closed before its text is replaced, since it may still be open from an earlier
    // Preview.
    q.close();
    q.setSql(serialNumbersSql(store));
    q.open();
    // The map is shared so that the band handler can keep it after this function and its caller
    // have returned.
    auto serials = std::make_shared<QHash<QString, QStringList>>();
    for (q.first(); !q.eof(); q.next())
        (*serials)[q.fieldByName("S_PLULINKID").asString()] << q.fieldByName("S_SN").asString();
    return serials;
}

// Reads the serials first, then registers a handler that fills the memo for each detail row. The
// pipeline is found by name without regard to case; if it is missing, the handler returns and
// leaves the memo as it is.
void installSerialBand(report::Report &r, const BalanceReportSpec &entry, data::Dataset &query,
                       const framework::filter::StoreChoice &store)
{
    auto serials = readSerials(query, store);
    report::Pipeline *pipeline = nullptr;
    for (report::Pipeline *p : r.pipelines())
        if (p->name().compare(entry.pipeline, Qt::CaseInsensitive) == 0)
            pipeline = p;
    const QString memoName = entry.serialMemo;
    // The handler holds the report by reference and the pipeline by plain pointer, so both must
    // live as long as it can run. The map and the memo name are held by value.
    r.registerBandHandler(entry.detailHandler, [&r, pipeline, serials, memoName] {
        auto *memo = r.component<report::Memo>(memoName);
        if (!memo || !pipeline)
            return;
        const session::AppSettings &s = session::appSettings();
        // The pipeline's current row gives the item key. An item without serials yields an empty
        // list from value(), so the memo's lines are still replaced and don't carry over from the
        // row before.
        const framework::SerialMemo m = framework::serialMemo(
            serials->value(pipeline->value("M_PluLinkID").toString()), s.SnLength.toInt(), s.SnColumn.toInt());
        memo->lines = m.lines;
        memo->setHeightInches(m.heightInches);
    });
}

}  // namespace

const QList<BalanceDialogSpec> &balanceDialogs()
{
    // Built on the first call and kept until the program ends, so the references and pointers the
    // choose functions return into it stay valid.
    static const QList<BalanceDialogSpec> dialogs = makeDialogs();
    return dialogs;
}

const BalanceDialogSpec &balanceDialogOf(Grouping grouping, BalanceMode mode)
{
    // Indexed by the grouping's number. The last grouping, the default supplier, goes to row 7
    // because row 6 is the shelf stock take, reached by the test below.
    static const int rows[] = {0, 1, 2, 3, 4, 5, 7};
    if (grouping == Grouping::Shelf && mode == BalanceMode::StockTake)
        return balanceDialogs().at(6);
    return balanceDialogs().at(rows[int(grouping)]);
}

// In stock take mode the mode alone decides, so the price and serial options can't hide the
// listing. In balance mode both options must match exactly: price with serials does not fall back
// to price alone.
const BalanceDocument *chooseDocument(const BalanceDialogSpec &dialog, BalanceMode mode, bool price, bool serials)
{
    for (const BalanceDocument &d : dialog.documents)
        if (d.mode == mode && (mode == BalanceMode::StockTake || (d.price == price && d.serials == serials)))
            return &d;
    return nullptr;
}

// Serials play no part here, because they change the template and the memo but not the report:
// plain with serials still prints the plain report.
const BalanceReportSpec *chooseReport(const BalanceDialogSpec &dialog, BalanceMode mode, bool price)
{
    const Kind kind = mode == BalanceMode::StockTake ? Kind::StockTake : price ? Kind::Price : Kind::Plain;
    for (const BalanceReportSpec &r : dialog.reports)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

QDialog *createBalanceReport(TdmStkBalFilter &dm, const BalanceChoices &choices,
                             const framework::filter::ReportInputs &inputs)
{
    const BalanceDialogSpec &dialog = balanceDialogOf(choices.grouping, choices.mode);
    // Both options are forced off in a stock take, so a tick left over from balance mode has no
    // effect.
    const bool price = choices.mode == BalanceMode::Balance && choices.withPrice;
    const bool serials = choices.mode == BalanceMode::Balance && choices.serials;
    const BalanceDocument *document = chooseDocument(dialog, choices.mode, price, serials);
    const BalanceReportSpec *chosen = chooseReport(dialog, choices.mode, price);
    // The default supplier in stock take mode ends here as well, as its dialog has neither a
    // listing document nor a listing report.
    if (!document || !chosen) {
        // The default supplier has no serial-number document.
        platform::Messages::information(QStringLiteral("No report is available for the chosen options."));
        return nullptr;
    }
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = document->docName;
    c.templateBaseName = document->baseName;
    c.templateFolder = framework::TemplateFolder::Analysis;
    // Every report of the dialog is bound to its dataset, not just the one to be printed; the
    // chosen name below selects among them.
    for (const BalanceReportSpec &r : dialog.reports) {
        framework::ReportComponentConfig rc;
        rc.name = r.name;
        rc.pipelines << framework::PipelineBinding{r.pipeline, dm.balanceQuery(r.query)};
        rc.previewHandler = r.name + QStringLiteral("PreviewFormCreate");
        c.reports.push_back(rc);
    }
    c.chosenReport = [name = chosen->name] { return name; };
    // Only the handlers the chosen report's variables use: the base registers them on every report.
    QStringList registered;
    // The first row of a handler wins and later ones with the same name are skipped, so each
    // handler is registered once.
    for (const BalanceCalc &calc : dialog.calcs)
        if (calc.report == chosen->kind && !registered.contains(calc.handler)) {
            registered << calc.handler;
            c.calcHandlers << framework::TextBinding{calc.handler, [inputs, what = calc.what] { return calcText(inputs, what); },
                                                     true};
        }
    c.filterCriteria = [criteria = inputs.criteria] { return criteria; };
    c.headingLabel = chosen->headingLabel;
    c.userLabel = chosen->userLabel;
    c.criteriaMemo = chosen->criteriaMemo;
    // The specification and the flag are copied for the customise step, which can run after this
    // function has returned and the caller's choices are gone.
    const BalanceReportSpec entry = *chosen;
    const bool quantityBalance = choices.quantityBalance;
    data::Dataset *serialQuery = dm.qrySLedSN;
    // The serial query belongs to the data module and is held by pointer, so the module must
    // outlive the dialog.
    c.customise = [entry, serials, quantityBalance, serialQuery, store = inputs.stores.choice](report::Report &r) {
        applyPictures(r);
        // Without the quantity option, the listing hides this label and its data field together,
        // so no heading stands without a figure.
        if (entry.kind == Kind::StockTake && !quantityBalance) {
            r.setVisible(QStringLiteral("ppLabel49"), false);
            r.setVisible(QStringLiteral("ppDBText30"), false);
        }
        if (entry.kind != Kind::StockTake && serials)
            installSerialBand(r, entry, *serialQuery, store);
    };
    auto *dlg = new framework::TdlgReport(std::move(c));
    dlg->setObjectName(dialog.formName);
    return dlg;
}

}  // namespace stockbalance
