// "Daily Sales Receive Report": the posted receivings of a date range summed
// per store, item and supplier, each row with the store's current balance
// of the item, looked up by key.

#include "session/CurrentUser.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/detail/StkDetailParts.h"
#include "platform/core/DateFormat.h"

#include <QComboBox>
#include <QSet>

namespace stockanalysis::detail {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

QString storeItemKey(const data::Dataset &d)
{
    return d.fieldByName(QStringLiteral("S_GROUPBY")).asString().trimmed() + u'\x1f' +
           d.fieldByName(QStringLiteral("S_PLULINKID")).asString();
}

void addReceiveQuery(TdmStkDetail &m)
{
    data::Dataset *rows = m.module().dataset("qryStkReceive", QString());
    session::DataModule::addLookups(rows, {{"S_GROUPNAME", "S_GROUPBY", m.tblStore, "M_CODE", "M_DESC"}});
    rows->addCalculatedField(QStringLiteral("S_SUBGROUPNAME"), QMetaType::QString, 40);
    rows->addCalculatedField(QStringLiteral("S_BALANCE"), QMetaType::Double);
    TdmStkDetail *module = &m;
    rows->setOnCalcFields([module](data::Dataset &d) {
        d.fieldByName(QStringLiteral("S_BALANCE")).setValue(module->valueByKey.value(storeItemKey(d), 0.0));
        const QString sub = d.fieldByName(QStringLiteral("S_SUBGROUPBY")).asString();
        data::Dataset *list = module->groupList(module->grouping);
        d.fieldByName(QStringLiteral("S_SUBGROUPNAME"))
            .setValue(list->locate(QStringLiteral("M_CODE"), sub.trimmed())
                          ? list->fieldByName(QStringLiteral("M_DESC")).asString()
                          : QString());
    });
}

QString receiveDates(const DetailControls &w)
{
    return QStringLiteral("Date Range : ") + dateOf(w.from).toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" To ") + dateOf(w.to).toString(QStringLiteral("dd/MM/yyyy"));
}

Extraction extractReceive(TdlgAnalysisFilter &f, TdmStkDetail &m, const ExtractChoices &choices, const DetailControls &w)
{
    data::Dataset *rows = datasetOf(m, "qryStkReceive");
    resetQueries({rows});
    m.valueByKey.clear();
    m.keyedValuesRead = false;
    ReceiveChoices c;
    c.grouping = detailGrouping(f);
    c.sort = f.sortIndex();
    c.from = dateOf(w.from);
    c.to = dateOf(w.to);
    c.store = choices.store;
    if (const session::UserRestriction &user = session::userRestriction(); user.supplierLogin())
        c.supplierLogin = user.userCode;
    else
        c.linkTerm = user.LinkMasCondition;
    m.grouping = int(c.grouping);
    static const char *words[] = {"Brand", "Category", "Group", "Department", "Supplier"};
    return {rows, receiveSql(c),
            {.dateRange = receiveDates(w), .subGroup = QStringLiteral("Sub Group By : ") + QLatin1String(words[qBound(0, f.groupingIndex(), 4)])}};
}

// The balances of the extracted items, read by their keys.
void readBalances(TdmStkDetail &m, data::Dataset &rows)
{
    QStringList items;
    QSet<QString> seen;
    for (int i = 0; i < rows.recordCount(); ++i) {
        const QString item = rows.valueAtRecord(i, rows.fieldByName(QStringLiteral("S_PLULINKID")).index()).toString();
        if (!seen.contains(item)) {
            seen.insert(item);
            items << item;
        }
    }
    data::Dataset balances;
    balances.setDatabaseName(m.stkDb);
    for (const QString &sql : receiveBalanceSql(items)) {
        balances.close();
        balances.setSql(sql);
        balances.open();
        for (balances.first(); !balances.eof(); balances.next())
            m.valueByKey.insert(balances.fieldByName(QStringLiteral("S_STORE")).asString().trimmed() + u'\x1f' +
                                    balances.fieldByName(QStringLiteral("S_PLULINKID")).asString(),
                                balances.fieldByName(QStringLiteral("S_BALANCE")).asFloat());
    }
    m.keyedValuesRead = true;
}


QDialog *createReceiveReport(TdlgAnalysisFilter &f, TdmStkDetail &m)
{
    data::Dataset *rows = f.extracted();
    if (!m.keyedValuesRead) {
        // Every extracted item's balance, whatever the ranges show now.
        const bool filtered = rows->isFiltered();
        rows->setFiltered(false);
        readBalances(m, *rows);
        rows->setFiltered(filtered);
    }
    const ReportInputs in = f.inputs();
    const QString storeCaption = in.stores.caption;
    const QString group = in.captions.subGroup;
    const QString sort = QStringLiteral("Sort : ") + in.captions.sort;
    const QString dates = in.captions.dateRange;
    AnalysisReportData data;
    data.dataset = rows;
    for (const char *qty : {"S_TOTAL_QTY", "S_BALANCE"})
        data.pictures.insert(QLatin1String(qty), framework::Picture::Qty);
    data.calcHandlers = {{QStringLiteral("VarDateCalc"), [dates] { return dates; }},
                         {QStringLiteral("VarStoreCalc"), [storeCaption] { return storeCaption; }},
                         {QStringLiteral("VarSubGroupbyCalc"), [group] { return group; }},
                         {QStringLiteral("VarSortCalc"), [sort] { return sort; }}};
    return createDetailReport(f, receiveFamily(), data);
}

std::unique_ptr<TdmStkDetail> receiveModule()
{
    auto m = std::make_unique<TdmStkDetail>(QStringLiteral("dlgStkReceiveData"), QStringLiteral("coStkReceive"));
    addReceiveQuery(*m);
    return m;
}

AnalysisFilterDefinition receiveDefinition(TdmStkDetail &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgStkReceiveFilter");
    d.caption = QStringLiteral("Daily Stock Receive Filter Criteria");
    d.lists = m.lists();
    d.sorts = {QStringLiteral("Sku Code"), QStringLiteral("Description")};
    // One store or all.
    d.storeBox = standardStoreBox({StoreOption::All, StoreOption::Store});
    return d;
}

}  // namespace

TdlgStkReceiveFilter::TdlgStkReceiveFilter(const QString &title, QWidget *parent)
    : ModuleFilter(receiveModule(), [](TdmStkDetail &m) { return receiveDefinition(m); }, title, parent)
{
    const QDate today = platform::today();
    addDateRange(choicesBox(), "GroupBox4", QStringLiteral("Date Range"), "Date1", "Date2", today, today, m_controls);
}

QString TdlgStkReceiveFilter::storeCaption(const StoreChoice &store, const QString &) const
{
    return QStringLiteral("Store : ") + (store.scope == StoreScope::Store ? store.code : QStringLiteral("All Store"));
}

Extraction TdlgStkReceiveFilter::extract(const ExtractChoices &choices)
{
    return extractReceive(*this, module(), choices, m_controls);
}

QDialog *TdlgStkReceiveFilter::createReport() { return createReceiveReport(*this, module()); }

}  // namespace stockanalysis::detail
