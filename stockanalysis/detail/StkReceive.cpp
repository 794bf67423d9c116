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

// The separator keeps different pairs apart: without it store "1" with item "23" and store "12"
// with item "3" would both give "123". Only the store is trimmed, so a padded code matches its
// unpadded form while the item text must be identical on both sides.
QString storeItemKey(const QString &store, const QString &item) { return store.trimmed() + u'\x1f' + item; }

QString receiveDates(const ReceiveChoices &c)
{
    return QStringLiteral("Date Range : ") + c.from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" To ") +
           c.to.toString(QStringLiteral("dd/MM/yyyy"));
}

// The balances of the extracted items, read by their keys.
void readBalances(TdmStkReceive &m, data::Dataset &rows)
{
    // The rows are per store, item and supplier, so an item repeats: three stores with two
    // suppliers each give six rows but one id. The set drops the repeats, and the list keeps the
    // order of first appearance.
    QStringList items;
    QSet<QString> seen;
    for (int i = 0; i < rows.recordCount(); ++i) {
        const QString item = rows.valueAtRecord(i, rows.fieldByName(QStringLiteral("S_PLULINKID")).index()).toString();
        if (!seen.contains(item)) {
            seen.insert(item);
            items << item;
        }
    }
    // One dataset is reused for all the statements, closed before each new text. With at most 1000
    // ids a statement, 2500 items take three rounds, and their balances gather in the same map.
    data::Dataset balances;
    balances.setDatabaseName(m.stkDb);
    for (const QString &sql : receiveBalanceSql(items)) {
        balances.close();
        balances.setSql(sql);
        balances.open();
        for (balances.first(); !balances.eof(); balances.next())
            m.balanceByStoreItem.insert(storeItemKey(balances.fieldByName(QStringLiteral("S_STORE")).asString(),
                                                     balances.fieldByName(QStringLiteral("S_PLULINKID")).asString()),
                                        balances.fieldByName(QStringLiteral("S_BALANCE")).asFloat());
    }
    // Set only after the last statement, and also when no balance was found, so an empty result is
    // not read again for the next report.
    m.balancesRead = true;
}

// The report reads only the extracted choices: the controls may say otherwise by now.
QDialog *createReceiveReport(TdmStkReceive &m, const ReceiveChoices &c, const ReportInputs &in)
{
    data::Dataset *rows = m.qryStkReceive;
    // The balances are read once per extraction, by the first report made from it. Later reports
    // reuse them until extractChoices clears the flag.
    if (!m.balancesRead) {
        // Every extracted item's balance, whatever the ranges show now.
        const bool filtered = rows->isFiltered();
        // The map is not read again when the ranges change, so an item hidden by the filter now
        // would later show a balance of 0 if it were skipped here.
        rows->setFiltered(false);
        readBalances(m, *rows);
        rows->setFiltered(filtered);
    }
    const QString sort = QStringLiteral("Sort : ") + in.captions.sort;
    AnalysisReportData data;
    data.dataset = rows;
    for (const char *qty : {"S_TOTAL_QTY", "S_BALANCE"})
        data.pictures.insert(QLatin1String(qty), framework::Picture::Qty);
    data.calcHandlers = {{QStringLiteral("VarDateCalc"), captionOf(in, &ReportCaptions::dateRange)},
                         {QStringLiteral("VarStoreCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("VarSubGroupbyCalc"), captionOf(in, &ReportCaptions::subGroup)},
                         {QStringLiteral("VarSortCalc"), [sort] { return sort; }}};
    return createDetailReport(c.grouping, receiveFamily(), in, data);
}

AnalysisFilterDefinition receiveDefinition(TdmStkReceive &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgStkReceiveFilter");
    d.caption = QStringLiteral("Daily Stock Receive Filter Criteria");
    d.lists = m.lists();
    // The positions are the values of ReceiveChoices::sort: 0 for Sku Code, 1 for Description.
    d.sorts = {QStringLiteral("Sku Code"), QStringLiteral("Description")};
    // One store or all.
    d.storeBox = standardStoreBox({StoreOption::All, StoreOption::Store});
    return d;
}

}  // namespace

TdmStkReceive::TdmStkReceive() : TdmStkDetail(QStringLiteral("dlgStkReceiveData"), QStringLiteral("coStkReceive"))
{
    qryStkReceive = module().dataset("qryStkReceive", QString());
    // S_GROUPBY holds the store code, so S_GROUPNAME is the store's description; the brand,
    // category or other grouping is in S_SUBGROUPBY.
    session::DataModule::addLookups(qryStkReceive, {{"S_GROUPNAME", "S_GROUPBY", tblStore, "M_CODE", "M_DESC"}});
    qryStkReceive->addCalculatedField(QStringLiteral("S_SUBGROUPNAME"), QMetaType::QString, 40);
    qryStkReceive->addCalculatedField(QStringLiteral("S_BALANCE"), QMetaType::Double);
    // The handler uses the module's balance map and grouping as they are when a row is calculated.
    // Until readBalances has filled the map, S_BALANCE comes out as 0.
    qryStkReceive->setOnCalcFields([this](data::Dataset &d) {
        // A store and item without a balance row also give 0.0, so the report can't tell a missing
        // balance from a zero one.
        d.fieldByName(QStringLiteral("S_BALANCE"))
            .setValue(balanceByStoreItem.value(storeItemKey(d.fieldByName(QStringLiteral("S_GROUPBY")).asString(),
                                                            d.fieldByName(QStringLiteral("S_PLULINKID")).asString()),
                                               0.0));
        const QString sub = d.fieldByName(QStringLiteral("S_SUBGROUPBY")).asString();
        data::Dataset *list = groupList(grouping);
        // locate moves the list to the matching record, and M_DESC is then read from there. A code
        // that isn't found gives an empty name, not that of whatever record the list stood on.
        d.fieldByName(QStringLiteral("S_SUBGROUPNAME"))
            .setValue(list->locate(QStringLiteral("M_CODE"), sub.trimmed())
                          ? list->fieldByName(QStringLiteral("M_DESC")).asString()
                          : QString());
    });
}

TdlgStkReceiveFilter::TdlgStkReceiveFilter(const QString &title, QWidget *parent)
    : FamilyFilter(std::make_unique<TdmStkReceive>(), createReceiveReport, receiveDefinition, title, parent)
{
    const QDate today = platform::today();
    dates = addDateRange(choicesBox(), "GroupBox4", QStringLiteral("Date Range"), "Date1", "Date2", today, today);
}

// Every scope other than a single store is worded "All Store", which fits because
// receiveDefinition offers just those two options.
QString TdlgStkReceiveFilter::storeCaption(const StoreChoice &store, const QString &) const
{
    return QStringLiteral("Store : ") + (store.scope == StoreScope::Store ? store.code : QStringLiteral("All Store"));
}

ExtractionOf<ReceiveChoices> TdlgStkReceiveFilter::extractChoices(const ExtractChoices &extract)
{
    TdmStkReceive &m = module();
    resetQueries({m.qryStkReceive});
    // Map and flag are cleared together: with the flag left set, the next report would find an
    // empty map and print zero balances.
    m.balanceByStoreItem.clear();
    m.balancesRead = false;
    ReceiveChoices c;
    c.grouping = detailGrouping(*this);
    c.sort = sortIndex();
    c.from = dateOf(dates.from);
    c.to = dateOf(dates.to);
    c.store = extract.store;
    // One of the two limits is filled, never both: a supplier login is held to its own code, and
    // any other user to the link condition, which may be empty.
    if (const session::UserRestriction &user = session::userRestriction(); user.supplierLogin())
        c.supplierLogin = user.userCode;
    else
        c.linkTerm = user.LinkMasCondition;
    // The calculated sub group name picks its list by this member, so it is set before the new
    // statement is handed over to be run.
    m.grouping = c.grouping;
    // Indexed by the DetailGrouping value, so the words must keep the enum's order: Category is 1
    // and gives "Sub Group By : Category".
    static const char *words[] = {"Brand", "Category", "Group", "Department", "Supplier"};
    // The date and sub group captions are built now, from the extracted choices, so they stay true
    // to the rows if the controls are changed afterwards.
    return {{m.qryStkReceive,
             receiveSql(c),
             {.dateRange = receiveDates(c),
              .subGroup = QStringLiteral("Sub Group By : ") + QLatin1String(words[int(c.grouping)])}},
            c};
}

}  // namespace stockanalysis::detail
