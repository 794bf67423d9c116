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

void addTracQueries(TdmStkDetail &m)
{
    session::DataModule &dm = m.module();
    data::Dataset *stock = dm.dataset("qryIJStock", QString());
    data::Dataset *stockSupp = dm.dataset("qryIJStockSupp", QString());
    session::DataModule::addLookups(stock, {{"BrandDesc", "M_BRAND", m.tblBrand, "M_CODE", "M_DESC"},
                                        {"CatDesc", "M_CATEGORY", m.tblCategory, "M_CODE", "M_DESC"},
                                        {"DeptDesc", "M_DEPARTMENT", m.tblDepartment, "M_CODE", "M_DESC"},
                                        {"GroupDesc", "M_GROUP", m.tblGroup, "M_CODE", "M_DESC"}});
    session::DataModule::addLookups(stockSupp, {{"SuppDesc", "M_SUPPLIER", m.tblSupplier, "M_CODE", "M_DESC"}});
    TdmStkDetail *module = &m;
    for (data::Dataset *q : {stock, stockSupp}) {
        for (const auto &once : OnceFields)
            q->addCalculatedField(QLatin1String(once[1]), QMetaType::Double);
        q->setOnCalcFields([module](data::Dataset &d) {
            bool first = true;
            if (const data::Field *supplier = d.findField(QStringLiteral("M_SUPPLIER")))
                first = module->firstByKey.value(d.fieldByName(QStringLiteral("M_PLULINKID")).asString()) ==
                        supplier->asString();
            for (const auto &once : OnceFields)
                d.fieldByName(QLatin1String(once[1]))
                    .setValue(first ? d.fieldByName(QLatin1String(once[0])).asFloat() : 0.0);
        });
    }
}

Extraction extractTrac(TdlgAnalysisFilter &f, TdmStkDetail &m, const ExtractChoices &choices, const DetailControls &w)
{
    data::Dataset *stock = datasetOf(m, "qryIJStock");
    data::Dataset *stockSupp = datasetOf(m, "qryIJStockSupp");
    resetQueries({stock, stockSupp});
    TracChoices c;
    c.grouping = detailGrouping(f);
    c.sort = f.sortIndex();
    c.balance = w.first->currentIndex();
    c.store = choices.store.code;
    c.restrictionTerm = TdlgAnalysisFilter::restrictionSqlTerm(QStringLiteral("MasSupp.M_Supplier"));
    return {c.grouping == DetailGrouping::Supplier ? stockSupp : stock, tracSql(c)};
}

QDialog *createTracReport(TdlgAnalysisFilter &f, TdmStkDetail &m, const DetailControls &w)
{
    data::Dataset *rows = f.extracted();
    // The first row of each item among those the filter shows.
    m.firstByKey.clear();
    if (rows->findField(QStringLiteral("M_SUPPLIER")))
        for (rows->first(); !rows->eof(); rows->next()) {
            const QString item = rows->fieldByName(QStringLiteral("M_PLULINKID")).asString();
            if (!m.firstByKey.contains(item))
                m.firstByKey.insert(item, rows->fieldByName(QStringLiteral("M_SUPPLIER")).asString());
        }
    const ReportInputs in = f.inputs();
    const QString balance = tracBalanceCaption(w.first->currentIndex());
    AnalysisReportData data;
    data.dataset = rows;
    for (const char *qty : {"S_Balance", "S_Commit_In", "S_Commit_Out", "BalOnce", "CmInOnce", "CmOutOnce"})
        data.pictures.insert(QLatin1String(qty), framework::Picture::Qty);
    for (const char *cost : {"S_LPCost", "S_AvgCost"})
        data.pictures.insert(QLatin1String(cost), framework::Picture::Cos);
    data.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppVariable2Calc"), [in] { return in.captions.sort; }},
                         {QStringLiteral("ppVariable1Calc"), [balance] { return balance; }}};
    return createDetailReport(f, tracFamily(), data);
}

std::unique_ptr<TdmStkDetail> tracModule()
{
    auto m = std::make_unique<TdmStkDetail>(QStringLiteral("dmStkTracFilter"), QStringLiteral("CoStkTracFilter"));
    addTracQueries(*m);
    return m;
}

AnalysisFilterDefinition tracDefinition(TdmStkDetail &m)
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

TdlgStkTracFilter::TdlgStkTracFilter(const QString &title, QWidget *parent)
    : ModuleFilter(tracModule(), [](TdmStkDetail &m) { return tracDefinition(m); }, title, parent)
{
    m_controls.first =
        addChoiceCombo(choicesBox(), "Panel3", QStringLiteral("Balance Status"), "ComboBox3", tracBalanceItems());
}

PresenceCheck TdlgStkTracFilter::presenceCheck(const ExtractChoices &choices)
{
    return {module().qryCheckStk, tracCheckSql(choices.store.code)};
}

Extraction TdlgStkTracFilter::extract(const ExtractChoices &choices)
{
    return extractTrac(*this, module(), choices, m_controls);
}

QDialog *TdlgStkTracFilter::createReport() { return createTracReport(*this, module(), m_controls); }

}  // namespace stockanalysis::detail
