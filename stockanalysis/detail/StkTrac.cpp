// "Stock Area Status Report": one store's current figures per item (or item
// and supplier), narrowed by the sign of the balance.

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/detail/StkDetailParts.h"

#include <QComboBox>

namespace stockanalysis::detail {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

// The report totals count an item once however many suppliers list it: a
// row adds its quantities to "...Once" only when it is the item's first row.
const char *const OnceFields[][2] = {{"S_BALANCE", "BalOnce"}, {"S_COMMIT_IN", "CmInOnce"}, {"S_COMMIT_OUT", "CmOutOnce"}};

// The report reads only the extracted choices: the controls may say otherwise by now.
QDialog *createTracReport(TdmStkTrac &m, const TracChoices &c, const ReportInputs &in)
{
    // The same m.items(c.grouping) picked the dataset for the extraction, so the report walks the
    // rows that were read even if the grouping on the form has changed since.
    data::Dataset *rows = m.items(c.grouping);
    // The first row of each item among those the filter shows.
    m.firstSupplierOfItem.clear();
    // Only the supplier query has M_SUPPLIER. For the other query the hash stays empty, which does
    // no harm: without that field the calculation takes every row as a first row.
    if (rows->findField(QStringLiteral("M_SUPPLIER")))
        for (rows->first(); !rows->eof(); rows->next()) {
            const QString item = rows->fieldByName(QStringLiteral("M_PLULINKID")).asString();
            // QHash::insert replaces an existing value, so without this test the item's last
            // supplier would be kept instead of its first.
            if (!m.firstSupplierOfItem.contains(item))
                m.firstSupplierOfItem.insert(item, rows->fieldByName(QStringLiteral("M_SUPPLIER")).asString());
        }
    const QString balance = tracBalanceCaption(c.balance);
    AnalysisReportData data;
    data.dataset = rows;
    for (const char *qty : {"S_Balance", "S_Commit_In", "S_Commit_Out", "BalOnce", "CmInOnce", "CmOutOnce"})
        data.pictures.insert(QLatin1String(qty), framework::Picture::Qty);
    for (const char *cost : {"S_LPCost", "S_AvgCost"})
        data.pictures.insert(QLatin1String(cost), framework::Picture::Cos);
    // The handlers hold copies of the inputs and the balance caption, because the report can call
    // them after this function has returned and its references are gone.
    data.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppVariable2Calc"), captionOf(in, &ReportCaptions::sort)},
                         {QStringLiteral("ppVariable1Calc"), [balance] { return balance; }}};
    return createDetailReport(c.grouping, tracFamily(), in, data);
}

AnalysisFilterDefinition tracDefinition(TdmStkTrac &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgStkTracFilter");
    d.caption = QStringLiteral("Stock Area Status Report");
    d.lists = m.lists();
    // One store only.
    d.storeBox = standardStoreBox({StoreOption::Store});
    d.alwaysTerms = QStringLiteral("(M_Type <> 'SI') and (M_Type <> 'HM') and \r\n(M_CS_Row >= 0) and (M_CS_Col >= 0)");
    return d;
}

}  // namespace

// The base constructor has already opened the code lists, so tblSupplier can serve as a lookup
// source here. Both queries start without SQL; extractChoices supplies it.
TdmStkTrac::TdmStkTrac() : TdmStkDetail(QStringLiteral("dmStkTracFilter"), QStringLiteral("CoStkTracFilter"))
{
    session::DataModule &dm = module();
    qryIJStock = dm.dataset("qryIJStock", QString());
    qryIJStockSupp = dm.dataset("qryIJStockSupp", QString());
    addGroupDescriptions(qryIJStock);
    session::DataModule::addLookups(qryIJStockSupp, {{"SuppDesc", "M_SUPPLIER", tblSupplier, "M_CODE", "M_DESC"}});
    for (data::Dataset *q : {qryIJStock, qryIJStockSupp}) {
        for (const auto &once : OnceFields)
            q->addCalculatedField(QLatin1String(once[1]), QMetaType::Double);
        // The handler reads firstSupplierOfItem when a row is calculated, so createTracReport has
        // to fill the hash before the report totals the "...Once" fields.
        q->setOnCalcFields([this](data::Dataset &d) {
            bool first = true;
            // The test compares supplier codes, not row positions, so it relies on an item and
            // supplier pair coming in one row only.
            if (const data::Field *supplier = d.findField(QStringLiteral("M_SUPPLIER")))
                first = firstSupplierOfItem.value(d.fieldByName(QStringLiteral("M_PLULINKID")).asString()) ==
                        supplier->asString();
            // Example: an item with balance 10 listed by suppliers A and B gets BalOnce 10 on A's
            // row and 0 on B's, so the total is 10 and not 20.
            for (const auto &once : OnceFields)
                d.fieldByName(QLatin1String(once[1]))
                    .setValue(first ? d.fieldByName(QLatin1String(once[0])).asFloat() : 0.0);
        });
    }
}

data::Dataset *TdmStkTrac::items(DetailGrouping grouping) const
{
    return grouping == DetailGrouping::Supplier ? qryIJStockSupp : qryIJStock;
}

TdlgStkTracFilter::TdlgStkTracFilter(const QString &title, QWidget *parent)
    : FamilyFilter(std::make_unique<TdmStkTrac>(), createTracReport, tracDefinition, title, parent)
{
    // Added in the body because choicesBox() belongs to the base, which must be built first.
    balance = addChoiceCombo(choicesBox(), "Panel3", QStringLiteral("Balance Status"), "ComboBox3", tracBalanceItems());
}

PresenceCheck TdlgStkTracFilter::presenceCheck(const ExtractChoices &choices)
{
    return {module().qryCheckStk, tracCheckSql(choices.store.code)};
}

ExtractionOf<TracChoices> TdlgStkTracFilter::extractChoices(const ExtractChoices &extract)
{
    TdmStkTrac &m = module();
    // Both queries are reset, not just the chosen one, since an earlier extraction may have used
    // the other grouping.
    resetQueries({m.qryIJStock, m.qryIJStockSupp});
    TracChoices c;
    c.grouping = detailGrouping(*this);
    c.sort = sortIndex();
    // The position in tracBalanceItems() is what tracSql and tracBalanceCaption receive, so all
    // three must agree on the order of the entries.
    c.balance = balance->currentIndex();
    c.store = extract.store.code;
    c.restrictionTerm = restrictionSqlTerm(QStringLiteral("MasSupp.M_Supplier"));
    return {{m.items(c.grouping), tracSql(c)}, c};
}

}  // namespace stockanalysis::detail
