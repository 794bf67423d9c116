// The per-store reorder filter, its data, OK's texts and its report dialog.

#include "stockanalysis/reorder/dlg_StkOrdStoreFilter.h"

#include "framework/analysis/AnalysisReport.h"
#include "framework/analysis/StandardLists.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "stockanalysis/dlg_PdaPalmExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace stockanalysis {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

// Builds the per-store reorder filter, the data behind it, its report and its export, and the
// range texts that the year-to-date filter uses too. An extraction records the choices, reloads
// qryTmp with the code list of the grouping and hands back the statement for qryStockR. As rows of
// qryStockR are calculated, they take their group name from qryTmp, so the two must belong to the
// same grouping. The report and the export both work from the extracted rows, and the export also
// uses the store codes recorded with them.
const QString sysDb = QStringLiteral("CoStockSysDb");
const QString appDb = QStringLiteral("CoStockDb");
const QString stkDb = QStringLiteral("CoStockStkDb");

// The captions stand in the order of ReorderGroup because extractChoices casts the chosen index
// straight to that enum; reordering them here alone would group by the wrong column.
AnalysisFilterDefinition storeDefinition(StkOrdStoreData &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgStkOrdStoreFilter");
    d.caption = QStringLiteral("Stock Reorder by Store Filter");
    d.lists = m.lists;
    d.groupings = {QStringLiteral("Group By Brand"), QStringLiteral("Group By Category"),
                   QStringLiteral("Group By Group"), QStringLiteral("Group By Department"),
                   QStringLiteral("Group By Default Supplier")};
    return d;
}

}  // namespace

// Lists, datasets and fields are set up first, then the connections, and the lists are opened last
// because they read through those connections.
StkOrdStoreData::StkOrdStoreData() : m_module(this)
{
    setObjectName(QStringLiteral("dlgStkOrdStoreFilterData"));
    lists = addStandardLists(m_module, appDb, sysDb);
    // Stays closed until the first extraction gives it a statement, since which code list it holds
    // depends on the grouping.
    qryTmp = m_module.dataset("qryTmp", appDb);
    qryStockR = m_module.dataset("qryStockR", QString());
    session::DataModule::addLookups(qryStockR, {{"S_Store_Text", "S_STORE", lists.stores, "M_CODE", "M_DESC"}});
    // The query does not return these fields; qryStockRCalcFields fills them for each row. A name
    // added here needs a matching setValue there.
    for (const char *name : {"M_Groupby_Text"})
        qryStockR->addCalculatedField(QLatin1String(name), QMetaType::QString, 40);
    for (const char *name : {"S_Suggest", "S_Suggest_amt", "S_Balance_amt"})
        qryStockR->addCalculatedField(QLatin1String(name), QMetaType::Double);
    // The handler calls back into this object, so the object must outlive any use of the dataset's
    // calculated fields.
    qryStockR->setOnCalcFields([this](data::Dataset &row) { qryStockRCalcFields(row); });

    m_module.connect("Database2", sysDb, "POSSYS");
    m_module.connect("Database1", appDb, "POSAPP");
    m_module.connect("Database3", stkDb, "POSSTK");
    openStandardLists(lists);
}

// Works on the row it is given, but moves the cursor of qryTmp as a side effect, so other code
// should not rely on that dataset's position.
void StkOrdStoreData::qryStockRCalcFields(data::Dataset &row) const
{
    auto value = [&row](const char *name) { return row.fieldByName(QLatin1String(name)).asFloat(); };
    // The arguments are all doubles and are passed by position, so a swapped pair would compile
    // and give a wrong suggestion.
    const StoreSuggestion s = storeSuggestion(value("S_Balance"), value("S_commit_in"), value("s_commit_out"),
                                              value("M_MaxLevel"), value("M_NormLevl"), value("M_OrderCost"));
    row.fieldByName(QStringLiteral("S_Balance_amt")).setValue(s.balanceAmount);
    row.fieldByName(QStringLiteral("S_Suggest")).setValue(s.quantity);
    row.fieldByName(QStringLiteral("S_Suggest_amt")).setValue(s.amount);
    // Stays in place when the code list is closed or does not hold the row's code.
    QString name = QStringLiteral("(n/a)");
    const QString code = row.fieldByName(QStringLiteral("M_Groupby")).asString();
    // The open test comes first so that a closed list is never searched. A successful locate
    // leaves qryTmp on the matching row, which is why M_DESC can be read from it directly.
    if (qryTmp->isOpen() && qryTmp->locate(QStringLiteral("M_CODE"), code))
        name = qryTmp->fieldByName(QStringLiteral("M_DESC")).asString();
    row.fieldByName(QStringLiteral("M_Groupby_Text")).setValue(name);
}

TdlgStkOrdStoreFilter::TdlgStkOrdStoreFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<StkOrdStoreData>(), createStkOrdStoreReport, storeDefinition, QString(), parent)
{
    BitBtn5 = addExtraButton(QStringLiteral("BitBtn5"), QStringLiteral("Export To..."), [this] { ExportClick(); });
    ComboBox1Change();  // the default supplier range
    levels().defaults().loadOnce();
}

QString TdlgStkOrdStoreFilter::storeCaption(const StoreChoice &store, const QString &) const
{
    return storeCodeCaption(store);
}

QString TdlgStkOrdStoreFilter::openErrorText(const QString &error, const QString &sql) const
{
    return error + QStringLiteral("\n\r") + sql;
}

// Besides building the statement, this changes qryTmp, so the group names always follow the latest
// extraction.
ExtractionOf<ReorderStoreChoices> TdlgStkOrdStoreFilter::extractChoices(const ExtractChoices &choices)
{
    StkOrdStoreData &d = module();
    ReorderStoreChoices c;
    // Held to 0..4 before the cast, so an index of -1 becomes Brand.
    c.grouping = ReorderGroup(qBound(0, groupingIndex(), 4));
    c.sort = sortIndex();
    c.store = choices.store;
    c.restriction = session::userRestriction();
    // Resolves the scope to plain store codes for the export: one chosen store gives a list of
    // one, and a region gives the codes it came with.
    switch (choices.store.scope) {
    case StoreScope::All:
        // Walks the shared store list and leaves its cursor at the end; an empty list yields no
        // codes.
        for (d.lists.stores->first(); !d.lists.stores->eof(); d.lists.stores->next())
            c.stores << d.lists.stores->fieldByName(QStringLiteral("M_CODE")).asString();
        break;
    case StoreScope::Store: c.stores << choices.store.code; break;
    case StoreScope::Region: c.stores = choices.store.regionStores; break;
    }
    // The list is closed before its statement is replaced, then opened before this method returns
    // the main statement. Rows of qryStockR calculated after that find the names of the new
    // grouping; without the reload, brand codes might be looked up among categories.
    d.qryTmp->close();
    d.qryTmp->setSql(reorderStoreGroupListSql(c.grouping));
    d.qryTmp->open();
    // The status is a fixed text because this filter adds no status choice of its own.
    const ReportCaptions captions{.sort = reorderStoreSortCaption(c.sort),
                                  .status = QStringLiteral("Status : All Code"),
                                  .groupBy = reorderStoreGroupByCaption(c.grouping)};
    return {{d.qryStockR, reorderStoreSql(c), captions}, c};
}

// Gathers the same six ranges as the year-to-date filter, but names the item column S_PluCode.
// endEveryLine keeps its default of true, so the criteria end with a carriage return.
FilterTexts TdlgStkOrdStoreFilter::filterTexts() const
{
    const QList<RangeValue> v = ranges()->values();
    auto range = [&v](int i) { return CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    const AnalysisRanges r{range(PluRange),        range(BrandRange),      range(CategoryRange),
                           range(GroupRange),      range(DepartmentRange), range(SupplierRange)};
    ReorderRangeStyle style;
    style.pluColumn = QStringLiteral("S_PluCode");
    style.pluCaption = QStringLiteral("PLU Code");
    style.supplierColumn = QStringLiteral("M_Default_Supplier");
    style.supplierCaption = QStringLiteral("Default Supplier");
    style.innerAnd = QStringLiteral(" and ");
    return reorderRangeTexts(r, cbFilter->isChecked(), cbPluOnly->isChecked(), style);
}

// The criteria are applied first so that the client filter passed on reflects the ranges now on
// screen. The stores come from the last extraction, so changing the store choice afterwards does
// not alter which files are written.
void TdlgStkOrdStoreFilter::ExportClick()
{
    ApplyFilterCriteria();
    TdlgPdaPalmExport dialog;
    dialog.ShowForStores(extractedChoices().stores, inputs().clientFilter, extracted());
}

// Builds two parallel texts from the same ranges, one to filter the rows and one to print. With
// filter off both stay empty.
FilterTexts reorderRangeTexts(const AnalysisRanges &r, bool filter, bool skuCode, const ReorderRangeStyle &style)
{
    FilterTexts t;
    if (!filter)
        return t;
    // Both ends are included: B1 to B9 on M_Brand gives M_Brand>='B1' and M_Brand<='B9', with the
    // style's own joining word between them.
    auto term = [&style](const QString &column, const CodeRange &range) {
        return column + QStringLiteral(">=") + data::quotedStr(range.from) + style.innerAnd + column +
               QStringLiteral("<=") + data::quotedStr(range.to);
    };
    auto line = [](const QString &name, const CodeRange &range) {
        return name + QStringLiteral(" From ") + range.from + QStringLiteral(" to ") + range.to;
    };
    QStringList terms, lines;
    // An item range replaces the other five, which are then left out of both texts even if they
    // are filled in.
    if (skuCode) {
        terms << term(style.pluColumn, r.plu);
        lines << line(style.pluCaption, r.plu);
    } else {
        // The ranges are held by reference, which is sound because the array does not outlive r.
        // The array order is also the order of the printed lines.
        const struct {
            const char *column, *name;
            const CodeRange &range;
        } all[] = {{"M_Brand", "Brand", r.brand},
                   {"M_Category", "Category", r.category},
                   {"M_Group", "Group", r.group},
                   {"M_Department", "Department", r.department}};
        for (const auto &a : all) {
            terms << term(QLatin1String(a.column), a.range);
            lines << line(QLatin1String(a.name), a.range);
        }
        // Kept out of the table because its column and caption come from the style.
        terms << term(style.supplierColumn, r.supplier);
        lines << line(style.supplierCaption, r.supplier);
    }
    // Separate ranges are joined by a fixed " and "; innerAnd applies just inside a range.
    t.clientFilter = terms.join(QStringLiteral(" and "));
    // Lines are parted by carriage returns: a brand range B1 to B9 prints as "Brand From B1 to B9"
    // on the line below the heading.
    t.criteria = QStringLiteral("Filter Criteria:-\r") + lines.join(u'\r') + (style.endEveryLine ? QStringLiteral("\r") : QString());
    return t;
}

// The choices are not needed, since one document and template serve all five groupings; the
// grouping shows through its caption and the group name in each row.
QDialog *createStkOrdStoreReport(StkOrdStoreData &module, const ReorderStoreChoices &, const ReportInputs &in)
{
    AnalysisReportRow row;
    row.shortName = QStringLiteral("StkOrdR");
    row.docName = QLatin1String(ReorderStoreTitle);
    row.templateBase = QStringLiteral("Stock Reorder Store");
    AnalysisReportData data;
    data.dataset = module.qryStockR;
    // The inputs are captured by value, so the texts remain valid for as long as the dialog keeps
    // the handlers.
    data.calcHandlers = {{QStringLiteral("ppMemoStoreCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppMemoStatusCalc"), [in] { return in.captions.status; }},
                         {QStringLiteral("ppMemoGroupbyCalc"), [in] { return in.captions.groupBy; }},
                         {QStringLiteral("ppMemoSortCalc"), [in] { return in.captions.sort; }}};
    data.criteria = [in] { return in.criteria; };
    QDialog *dialog = createAnalysisReport(row, data);
    dialog->setObjectName(QStringLiteral("dlgStkOrdStoreR"));
    return dialog;
}

}  // namespace stockanalysis
