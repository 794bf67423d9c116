// The stock movement filter, its report dialogs' table and configuration.

#include "stockanalysis/movement/dlg_StkMoveFilter.h"

#include "session/AppSettings.h"
#include "framework/LookCboDlg2.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"
#include "stockanalysis/movement/dm_StkMoveFilter.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>

namespace stockanalysis {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

// The positions of the rows of `items` (in their order) whose M_PLULINKID is one of `keys`.
std::vector<int> listedRows(const data::Dataset &items, const QSet<QString> &keys)
{
    // The index of the key column is resolved once before the loop, since looking the field up by
    // name for each row would repeat the same search. The comparison is on the text of the value.
    // With keys {A, C} and rows A, B, C, A the result is 0, 2, 3: repeated link ids are kept, and
    // ascending positions preserve the order of the query.
    std::vector<int> out;
    const int key = items.fieldByName(QStringLiteral("M_PLULINKID")).index();
    for (int row = 0; row < items.recordCount(); ++row)
        if (keys.contains(items.valueAtRecord(row, key).toString()))
            out.push_back(row);
    return out;
}

// The lists named here are datasets of the module passed in, so the module has to be fully
// constructed before this runs and has to outlive whatever uses the definition. The constructor
// meets the first condition by handing over the module together with this function.
AnalysisFilterDefinition moveDefinition(TdmStkMoveFilter &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgStkMoveFilter");
    d.caption = QStringLiteral("Stock Movement Filter");
    d.progressStep = QStringLiteral("Reading stock movements");
    d.lists = {m.tblStore, m.tblRegion,     m.qryStore,    m.tblBrand,  m.tblCategory,
               m.tblGroup, m.tblDepartment, m.tblSupplier, m.qqryStock, QStringLiteral("CoStkMoveFilterApp")};
    d.subLevelLists = {m.tblSubBrand, m.tblSubCategory, m.tblSubGroup, m.tblSubDepartment};
    // Appended behind the groupings the definition starts with. The position matters, because
    // choices() turns the selected index straight into a MoveGroup and the default supplier has to
    // land on its own value.
    d.groupings << QStringLiteral("Group By Default Supplier");
    d.alwaysTerms = QStringLiteral("(M_CS_Row >= 0) and (M_CS_Col >= 0)");
    return d;
}

}  // namespace

// The base is built with the module, the report factory and the definition, so module() and its
// opened code lists are usable in the body. The controls come first, then the default price level,
// then the link between store option and view, because followStore touches viewStatus and needs it
// to exist.
TdlgStkMoveFilter::TdlgStkMoveFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmStkMoveFilter>(), createStkMoveReport, moveDefinition, QString(), parent)
{
    auto combo = [this](const char *group, const QString &caption, const char *name, const QStringList &items) {
        return choiceRow(choicesBox(), QLatin1String(group), caption, QLatin1String(name), items);
    };
    // The order of the texts has to follow the values of MovePeriod, as choices() casts the
    // selected index to that type. The view list below depends on MoveView in the same way.
    cbPeriod = combo("GroupBoxPeriod", QStringLiteral("Period"), "cbPeriod",
          {movePeriodText(MovePeriod::MonthToDate), movePeriodText(MovePeriod::YearToDate),
           movePeriodText(MovePeriod::LastMonth), movePeriodText(MovePeriod::LastYear)});
    viewStatus = combo("GroupBoxView", QStringLiteral("View Status"), "ComboBox4",
                       {QStringLiteral("Quantity Only"), QStringLiteral("Amount Only"), QStringLiteral("Quantity & Amount")});
    auto *price = new QGroupBox(QStringLiteral("Price Level"), choicesBox());
    price->setObjectName(QStringLiteral("GroupBoxPrice"));
    auto *layout = new QHBoxLayout(price);
    CheckBox1 = new QCheckBox(QStringLiteral("With Unit Price"), price);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The combo takes its codes from tblPriceLevel, which the module opens in its own constructor.
    // The default set further down is looked up by store code; when no store matches, the combo
    // keeps its initial state.
    priceLevel = codeLookupCombo(price, QStringLiteral("wwDBLookupCombo13"), module().tblPriceLevel);
    layout->addWidget(CheckBox1);
    layout->addWidget(priceLevel);
    choicesBox()->layout()->addWidget(price);
    // The default store's price level.
    if (module().tblStore->locate(QStringLiteral("M_CODE"), session::appSettings().DefaultStore))
        priceLevel->setText(module().tblStore->fieldByName(QStringLiteral("M_DEFAULTPRICE")).asString());
    // One store prints quantities only.
    auto followStore = [this] {
        // The button is read afresh on each call, so it does not matter which of the three
        // signalled. Switching from one option to another toggles two buttons and runs this twice
        // with the same final result.
        const bool one = storeBox()->radio(StoreOption::Store)->isChecked();
        if (one)
            viewStatus->setCurrentIndex(0);
        // Disabling the combo keeps the forced first entry in place while one store is chosen.
        // Going back to all stores or a region enables it again but does not restore the view
        // selected earlier.
        viewStatus->setEnabled(!one);
    };
    for (StoreOption option : {StoreOption::All, StoreOption::Store, StoreOption::Region})
        connect(storeBox()->radio(option), &QRadioButton::toggled, this, followStore);
    // The connections report later changes, so the state the buttons start with is applied by hand
    // once.
    followStore();
    ComboBox1Change();  // the default supplier range
}

// A snapshot of the controls. The store is left at its default here and filled in by
// extractChoices from the base's choices, so a caller that needs the store cannot rely on this
// method alone.
MoveChoices TdlgStkMoveFilter::choices() const
{
    MoveChoices c;
    // A combo without a selection reports -1, which the clamp turns into 0, the first entry. An
    // index of 7 would become 5, the last grouping. The casts therefore stay within the positions
    // handled by moveReports() and the view and period lists.
    c.grouping = MoveGroup(qBound(0, groupingIndex(), 5));
    c.sort = sortIndex();
    c.period = MovePeriod(qBound(0, cbPeriod->currentIndex(), 3));
    c.view = MoveView(qBound(0, viewStatus->currentIndex(), 2));
    c.withUnitPrice = CheckBox1->isChecked();
    c.priceLevel = rangeControlValue(priceLevel).toString();
    return c;
}

bool TdlgStkMoveFilter::defaultSupplierRange() const { return choices().grouping == MoveGroup::DefaultSupplier; }

PresenceCheck TdlgStkMoveFilter::presenceCheck(const ExtractChoices &choices)
{
    // The parameter hides the method of the same name, hence the explicit this. The period comes
    // from the controls and the store from the argument, the same two sources extractChoices
    // combines, so the check and the extraction look at the same movement rows.
    return {module().qryCheckStk, moveCheckSql(this->choices().period, choices.store)};
}

// The order of reads matters. Prices and sums are opened before the item rows are placed in
// memory, because the lookups and calculated figures of those rows read from them. Promotions come
// before the item list, so that a failure there ends the extraction before any item is loaded.
ExtractionOf<MoveChoices> TdlgStkMoveFilter::extractChoices(const ExtractChoices &choices)
{
    TdmStkMoveFilter &m = module();
    // Both item lists are reset although one of them is refilled below, so no rows remain from an
    // earlier run with another grouping. Clearing the filters matters as well: a leftover filter
    // would hide rows of the new extraction.
    for (data::Dataset *d : {m.tblStock, m.tblStockSupp, m.qrySumBal, m.qryMoveKeys, m.qryMoveItems, m.tblSalesDisc}) {
        d->close();
        d->setFiltered(false);
        d->setFilter(QString());
    }
    // Taken once and used for all statements below, then returned with the result, so the report
    // follows what was extracted even if the controls change afterwards.
    MoveChoices c = this->choices();
    c.store = choices.store;
    QString levelDesc;
    if (m.tblPriceLevel->locate(QStringLiteral("M_CODE"), c.priceLevel))
        levelDesc = m.tblPriceLevel->fieldByName(QStringLiteral("M_DESC")).asString();
    ReportCaptions captions;
    captions.period = cbPeriod->currentText();
    captions.view = viewStatus->currentText();
    // A level code that is not in the list leaves the description empty, so code X would give "X
    // ()".
    captions.priceLevel = c.priceLevel + QStringLiteral(" (") + levelDesc + u')';
    m.qryStockPrice->close();
    m.qryStockPrice->setSql(movePriceSql(c.withUnitPrice, c.priceLevel));
    m.qryStockPrice->open();
    m.qrySumBal->setSql(moveSumsSql(c.period, c.store));
    // Stays open after this method returns, because calcFields locates the sums of each item in it
    // while the report is read.
    m.qrySumBal->open();
    // A report without its promotion totals would mislead: a failure stops here.
    m.tblSalesDisc->setSql(promotionSql(c.store, promotionRange(c.period, platform::today())));
    try {
        m.tblSalesDisc->open();
    } catch (const data::DatabaseError &e) {
        m.tblSalesDisc->close();
        platform::Messages::error(QString::fromUtf8(e.what()));
        return {};
    }
    // The items listed are those with movement rows in the chosen stores: the
    // item master is read on its own database and joined here by link id.
    data::Dataset *keys = m.qrySumBal;
    // When the period reads the same figures table as month to date, the sums already carry one
    // row per listed item and serve as the key list. A period with a different table needs its own
    // query for the link ids.
    if (moveFiguresTable(c.period) != moveFiguresTable(MovePeriod::MonthToDate)) {
        keys = m.qryMoveKeys;
        keys->setSql(moveKeysSql(c.store));
        keys->open();
    }
    // A set gives a quick membership test for each item and collapses duplicate link ids. Both
    // possible sources carry the link id in their first column, so the loop reads column 0 in
    // either case.
    QSet<QString> listed;
    listed.reserve(keys->recordCount());
    for (int row = 0; row < keys->recordCount(); ++row)
        listed.insert(keys->valueAtRecord(row, 0).toString());
    m.qryMoveKeys->close();
    const QString sql = moveItemsSql(c.grouping, c.sort, restrictionSqlTerm(QStringLiteral("Mas.M_Supplier")));
    m.qryMoveItems->setSql(sql);
    m.qryMoveItems->open();
    // Grouping by supplier uses the item and supplier list, the other groupings the plain item
    // list. createStkMoveReport makes the same choice again to find its data, so the two tests
    // have to agree.
    data::Dataset *items = m.itemRows(c.grouping == MoveGroup::Supplier);
    // In memory from here on: the base's open shows these rows.
    items->setRows(*m.qryMoveItems, listedRows(*m.qryMoveItems, listed));
    m.qryMoveItems->close();
    return {{items, sql, captions}, c};
}

// --- report dialogs --------------------------------------------------------

const QList<MoveReportRow> &moveReports()
{
    // Built on the first call and kept until the program ends, so the returned reference and
    // references to its rows stay valid.
    static const QList<MoveReportRow> rows = [] {
        QList<MoveReportRow> r;
        // The order is a contract: createStkMoveReport picks a row by the numeric value of the
        // grouping, so a new entry has to stand at the position of its MoveGroup value.
        const struct {
            MoveGroup g;
            const char *letter, *word, *templateWord, *field, *text;
        } groups[] = {{MoveGroup::Brand, "B", "Brand", "Brand", "M_BRAND", "BrandDesc"},
                      {MoveGroup::Category, "C", "Category", "Category", "M_Category", "CatDesc"},
                      {MoveGroup::Group, "G", "Group", "Group", "M_Group", "GroupDesc"},
                      {MoveGroup::Department, "D", "Department", "Department", "M_Department", "DeptDesc"},
                      {MoveGroup::Supplier, "S", "Supplier", "Supplier", "M_Supplier", "SuppDesc"},
                      {MoveGroup::DefaultSupplier, "DS", "Default Supplier", "DSupplier", "M_Default_Supplier",
                       "SupplierName"}};
        for (const auto &g : groups) {
            // The default supplier differs in three ways. Its row reads dlgStkMoveDS as form name
            // but StkMoveB as short name, its document is "Stock Movement By Default Supplier"
            // while its template says "By DSupplier", and it gets no promotion pipeline.
            const bool ds = g.g == MoveGroup::DefaultSupplier;
            const QString word = QLatin1String(g.word);
            r << MoveReportRow{g.g,
                               QStringLiteral("dlgStkMove") + QLatin1String(g.letter),
                               QStringLiteral("StkMove") + (ds ? QStringLiteral("B") : QLatin1String(g.letter)),
                               QStringLiteral("Stock Movement By ") + word,
                               QStringLiteral("Stock Movement By ") + QLatin1String(g.templateWord),
                               QLatin1String(g.field),
                               QLatin1String(g.text),
                               QStringLiteral("Stock Movement Report By ") + word,
                               !ds};
        }
        return r;
    }();
    return rows;
}

// For the default supplier in the quantity view this gives the document "Stock Movement By Default
// Supplier - Quantity", with "Stock Movement By DSupplier - Quantity" as both template and layout
// base. Names of saved layouts follow from these strings, so changing one loses the link to
// layouts stored under it.
MoveDocument moveDocument(const MoveReportRow &row, MoveView view)
{
    switch (view) {
    case MoveView::Quantity:
        return {row.docStem + QStringLiteral(" - Quantity"), row.templateStem + QStringLiteral(" - Quantity"),
                row.templateStem + QStringLiteral(" - Quantity")};
    case MoveView::Amount:
        return {row.docStem + QStringLiteral(" - Amount"), row.templateStem + QStringLiteral(" - Amount"),
                row.templateStem + QStringLiteral(" - Amount")};
    case MoveView::QuantityAndAmount: break;
    }
    // This view's document and saved layouts carry the extension in their names.
    return {row.docStem + QStringLiteral(".rtm"), row.templateStem, row.templateStem + QStringLiteral(".rtm")};
}

// Works from the extracted choices and not from the controls. The dialog keeps using the module's
// datasets after this returns, so the module has to live longer than the dialog, and the caller
// has to take charge of deleting the dialog.
QDialog *createStkMoveReport(TdmStkMoveFilter &module, const MoveChoices &choices, const ReportInputs &in)
{
    using framework::Picture;
    // The clamp keeps the index within the six rows, as at() does not accept a position outside
    // the list.
    const MoveReportRow &row = moveReports().at(qBound(0, int(choices.grouping), 5));
    const MoveView view = choices.view;
    const MoveDocument doc = moveDocument(row, view);
    AnalysisReportRow dialog;
    dialog.shortName = row.shortName;
    dialog.docName = doc.docName;
    dialog.templateBase = doc.templateBase;
    AnalysisReportData data;
    data.dataset = module.itemRows(row.grouping == MoveGroup::Supplier);
    // The base names of the quantity fields. Adding "Val" gives the matching value field, so
    // TotalOpen leads to TotalOpenVal; a name added here needs both fields in the module's figure
    // table.
    const char *const quantities[] = {"TotalOpen", "TotalDelivery", "TotalReceive", "TotalAdjust", "TotalReturn",
                                      "TotalTrfIn", "TotalTrfOut", "TotalSales", "TotalHMSales", "TotalProIn",
                                      "TotalProOut", "TotalLost", "TotalBal"};
    if (view != MoveView::Amount)
        for (const char *q : quantities)
            data.pictures.insert(QLatin1String(q), Picture::Qty);
    if (view != MoveView::Quantity)
        for (const char *q : quantities) {
            const QString value = QLatin1String(q) + QStringLiteral("Val");
            // Deliveries, sales and package sales are valued at selling prices and get the amount
            // picture, the other values the cost picture. TotalSalesVal is thus shown as Amt and
            // TotalBalVal as Cos, as in the module's own table.
            const bool selling = value == u"TotalDeliveryVal" || value == u"TotalSalesVal" || value == u"TotalHMSalesVal";
            data.pictures.insert(value, selling ? Picture::Amt : Picture::Cos);
        }
    data.pictures.insert(QStringLiteral("UnitPrice"), Picture::Amt);
    data.pictures.insert(QStringLiteral("TotalPrice"), Picture::Amt);
    // The handlers run after this function has returned, so the captures hold a copy of the
    // inputs. A capture by reference would dangle.
    data.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppVPeriodCalc"), captionOf(in, &ReportCaptions::period)},
                         {QStringLiteral("ppVariable2Calc"), captionOf(in, &ReportCaptions::sort)},
                         {QStringLiteral("ppVariable1Calc"), captionOf(in, &ReportCaptions::view)},
                         {QStringLiteral("ppVariable3Calc"), captionOf(in, &ReportCaptions::priceLevel)}};
    data.criteria = [in] { return in.criteria; };
    // With unit prices the layout is left as designed. Otherwise the price labels and fields are
    // hidden by name; a name that a given layout does not contain simply matches nothing, which
    // lets one list serve all groupings and views.
    data.customise = [unitPrice = choices.withUnitPrice](report::Report &r) {
        if (unitPrice)
            return;
        for (report::Component *c : r.layout().allComponents())
            for (const char *name : {"ppLabel38", "ppLabel39", "ppLabel40", "ppLabel41", "ppLabel42", "ppVariable3",
                                     "ppDBText16", "ppDBText34", "ppDBCalc49", "ppDBCalc50"})
                if (c->name == QLatin1String(name))
                    c->visible = false;
    };
    framework::ReportDialogConfig config = analysisReportConfig(dialog, data);
    config.layoutBaseName = doc.layoutBase;
    // Added to the first report of the configuration, which therefore has to exist by now. The
    // name has to match the pipeline the layouts refer to.
    if (row.promotions)
        config.reports.front().pipelines << framework::PipelineBinding{QStringLiteral("ppDBSalesDisc"),
                                                                       module.tblSalesDisc};
    auto *dlg = new framework::TdlgReport(config);
    dlg->setObjectName(row.formName);
    return dlg;
}

}  // namespace stockanalysis
