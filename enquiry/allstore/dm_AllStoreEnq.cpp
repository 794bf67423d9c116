// Store rows, figures, sums and totals of the all-store enquiry screens.

#include "enquiry/allstore/dm_AllStoreEnq.h"

#include "session/AppSettings.h"
#include "enquiry/movement/MoveFigures.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <functional>

namespace enquiry {

namespace {

using ValueOf = std::function<double(const QString &)>;

// A row's movements; `value` reads a month name as the period shows it.
PeriodMovement movementOf(const ValueOf &value)
{
    // Both callers pass a reader that gives 0 for a column the rows lack, so a screen that does
    // not read some movement gets 0 for it instead of an error. calcPeriodRow uses the result for
    // one row's turnover figures and sumPeriod for the period's sums, so a new movement has to be
    // added here to reach both.
    PeriodMovement m;
    m.inbound = value(QStringLiteral("S_INBOUND"));
    m.receive = value(QStringLiteral("S_RECEIVE"));
    m.trfIn = value(QStringLiteral("S_TRFIN"));
    m.proIn = value(QStringLiteral("S_PROIN"));
    m.adjust = value(QStringLiteral("S_ADJUST"));
    m.returned = value(QStringLiteral("S_RETURN"));
    m.trfOut = value(QStringLiteral("S_TRFOUT"));
    m.hmSale = value(QStringLiteral("S_HMSALE"));
    m.proOut = value(QStringLiteral("S_PROOUT"));
    m.sale = value(QStringLiteral("S_SALE"));
    m.outbound = value(QStringLiteral("S_OUTBOUND"));
    m.delivery = value(QStringLiteral("S_DELIVERY"));
    return m;
}

// The year's stock lost of the performance screen: the billing columns take no part.
double yearLost(const ValueOf &value)
{
    // Unlike movementOf, this reads neither S_INBOUND nor S_OUTBOUND, and it adds the opening and
    // the current balance. The names are month names here too; the caller's reader turns them into
    // the year twins.
    YearMovement y;
    y.openBal = value(QStringLiteral("S_OPENBAL"));
    y.receive = value(QStringLiteral("S_RECEIVE"));
    y.trfIn = value(QStringLiteral("S_TRFIN"));
    y.adjust = value(QStringLiteral("S_ADJUST"));
    y.proIn = value(QStringLiteral("S_PROIN"));
    y.delivery = value(QStringLiteral("S_DELIVERY"));
    y.returned = value(QStringLiteral("S_RETURN"));
    y.trfOut = value(QStringLiteral("S_TRFOUT"));
    y.sale = value(QStringLiteral("S_SALE"));
    y.hmSale = value(QStringLiteral("S_HMSALE"));
    y.proOut = value(QStringLiteral("S_PROOUT"));
    y.balance = value(QStringLiteral("S_BALANCE"));
    return yearStockLost(y);
}

// The data layer keeps the store rows of every item read so far; re-opening
// the rows now and then keeps those of the last items only, so the memory
// held does not grow with the number of items visited.
constexpr int MovesBetweenTrims = 250;

// The order is fixed: totalsRows pairs these names by position with the values it lists, so a name
// added or moved here needs the same change there. dressFields walks the same list to set the
// pictures.
const char *const totalsFields[] = {"TotalBal",       "TotalBalVal",     "TotalCmIn",   "TotalCmOut",
                                    "TotalTransitIn", "TotalTransitOut", "TotalBalWHS", "TotalBalEST"};

// Makes a complete one-row result each time, columns included, so the same function serves for the
// first empty totals and for each later refill.
data::ResultSet totalsRows(const ItemTotals &t)
{
    data::ResultSet rows;
    for (const char *name : totalsFields)
        rows.columns << data::Column{QLatin1String(name), QMetaType::Double, 0, 4};
    rows.rows << QVariantList{t.balance,   t.value,      t.commitIn,         t.commitOut,
                              t.transitIn, t.transitOut, t.warehouseBalance, t.estimatedBalance};
    return rows;
}

// The pack contents converted with three quantities.
data::ResultSet measurementRows(const data::Dataset &contents, double balance, double commitIn, double commitOut)
{
    // The columns are set up before the contents are looked at, so a closed query still gives a
    // result that grids can bind to, with no rows in it.
    data::ResultSet rows;
    for (const char *name : {"M_QTY", "TotalQty", "M_QTYCODE", "TotalCmIn", "TotalCmOut"})
        rows.columns << data::Column{QLatin1String(name),
                                     name == QLatin1String("M_QTYCODE") ? QMetaType::QString : QMetaType::Double,
                                     name == QLatin1String("M_QTYCODE") ? 6 : 0, 0};
    if (!contents.isOpen())
        return rows;
    const int qty = contents.fieldByName(QStringLiteral("M_QTY")).index();
    const int code = contents.fieldByName(QStringLiteral("M_QTYCODE")).index();
    for (int pos = 0; pos < contents.recordCount(); ++pos) {
        // Each quantity is multiplied by the pack's M_QTY. With M_QTY 12, a balance of 30, 5
        // committed in and 2 committed out, the row reads 12, 360, the unit code, 60 and 24.
        const double per = data::variantToDouble(contents.valueAtRecord(pos, qty));
        rows.rows << QVariantList{per, per * balance, data::variantToString(contents.valueAtRecord(pos, code)),
                                  per * commitIn, per * commitOut};
    }
    return rows;
}

// Turns a grid column's picture key into the display format of the current settings. A text that
// is none of the five keys is taken to be a format already and comes back unchanged.
QString picture(const QString &kind)
{
    const session::NumberPictures &p = session::appSettings().Pictures;
    if (kind == QLatin1String("QTY"))
        return p.QtyPicture;
    if (kind == QLatin1String("COS"))
        return p.CosPicture;
    if (kind == QLatin1String("AMT"))
        return p.AmtPicture;
    if (kind == QLatin1String("RAT"))
        return p.RatPicture;
    if (kind == QLatin1String("DATE"))
        return QStringLiteral("dd/MM/yyyy");
    return kind;
}

void set(data::Dataset &d, const char *field, const QVariant &v) { d.fieldByName(QLatin1String(field)).setValue(v); }

}  // namespace

TdmAllStoreEnq::TdmAllStoreEnq(const AllStoreScreen &screen, QObject *parent)
    : TdmItemEnquiry(screen.frame, parent), m_screen(screen)
{
    tblStock->addCalculatedField(QStringLiteral("TypeName"), QMetaType::QString, 24);
    tblStock->setOnCalcFields([](data::Dataset &d) {
        set(d, "TypeName", itemTypeName(d.fieldByName(QStringLiteral("M_TYPE")).asString()));
    });

    for (const PeriodTab &period : screen.periods)
        addPeriod(period);
    // The sums need one slot per period before any rows open: sumPeriod writes to its slot by
    // index, and fillTotals reads the first one.
    m_sums.resize(size_t(periods.size()));

    connect(tblStock, &data::Dataset::currentChanged, this, &TdmAllStoreEnq::itemMoved);
    qrySumBal = m_module.dataset("qrySumBal", QString());
    // Filled before any item is read so that the total fields exist from the start; the window's
    // header finds out with findField whether a field belongs to this dataset or to tblStock.
    qrySumBal->setRows(totalsRows(m_totals));
    if (screen.measurement) {
        qryMeasure = m_module.dataset("qryMeasure", appDatabase(),
                                      {"Select M_CODE, M_QTYCODE, M_QTY From Mas_Measurement_Link",
                                       "Where M_Code=:M_StockPack Order By M_Code, M_QtyCode"});
        qryMeasure->setMasterSource(tblStock);
        qryStkMea = m_module.dataset("qryStkMea", QString());
        qryAppMea = m_module.dataset("qryAppMea", QString());
        connect(qryMeasure, &data::Dataset::opened, this, &TdmAllStoreEnq::fillMeasurement);
        // The upper grid follows the selected store row.
        connect(periods.first(), &data::Dataset::currentChanged, this, &TdmAllStoreEnq::fillMeasurement);
        // qryMeasure is not open yet, so this only gives the two result sets their columns, which
        // the panel's grids are built on.
        fillMeasurement();
    }
}

TdmAllStoreEnq::~TdmAllStoreEnq()
{
    // Unlinking the details re-opens them: nothing of this module may hear it.
    for (data::Dataset *d : std::as_const(periods))
        disconnect(d, nullptr, this, nullptr);
    // qryMeasure is null on a screen without the pack contents panel, hence the test.
    for (data::Dataset *d : {tblStock, qryMeasure})
        if (d)
            disconnect(d, nullptr, this, nullptr);
    m_module.release();
}

// Builds one period's rows as a detail of the item, with the store's description looked up through
// S_STORE and the screen's calculated fields added as floats. It only sets things up; openItemData
// opens the rows later.
void TdmAllStoreEnq::addPeriod(const PeriodTab &period)
{
    const QByteArray name = period.dataset.toLatin1();
    data::Dataset *rows = itemDetail(name.constData(), periodSql(m_screen, period));
    session::DataModule::addLookups(rows, {{"StoreDesc", "S_STORE", tblStore, "M_CODE", "M_DESC"}});
    for (const QString &f : m_screen.calculatedFields)
        rows->addCalculatedField(f, QMetaType::Double);
    // The period is captured by value because the handler outlives this call and must not depend
    // on the caller's definition. The same goes for the index below, which is taken before the
    // append and so equals this period's own position.
    rows->setOnCalcFields([this, period](data::Dataset &row) { calcPeriodRow(period, row); });
    const int index = int(periods.size());
    // Once per move: the rows of a new item, or of the same item re-read.
    connect(rows, &data::Dataset::opened, this, [this, index] { sumPeriod(index); });
    periods << rows;
}

// Opening a period's rows runs sumPeriod through the opened signal, so the sums and totals follow
// without a call here. The pack contents open after the rows and are then converted with figures
// already worked out. Dressing comes last because it looks the fields up by name and skips those
// it does not find.
void TdmAllStoreEnq::openItemData()
{
    for (data::Dataset *d : std::as_const(periods))
        d->open();
    if (qryMeasure)
        qryMeasure->open();
    dressFields();
}

void TdmAllStoreEnq::itemMoved()
{
    // The remainder is 0 at the 250th, 500th and every further 250th move; on the others nothing
    // is done.
    if (++m_moves % MovesBetweenTrims)
        return;
    // The list holds a null on screens without pack contents, and datasets not opened yet are left
    // closed. Re-opening goes through the same opened handlers, so the sums are worked out afresh
    // from the new rows.
    for (data::Dataset *d : periods + QList<data::Dataset *>{qryMeasure})
        if (d && d->isOpen()) {
            d->close();
            d->open();
        }
}

void TdmAllStoreEnq::dressFields()
{
    const bool latest = session::appSettings().CostMethod == QLatin1String("LATEST");
    for (int p = 0; p < periods.size(); ++p) {
        for (const GridColumn &c : m_screen.grid) {
            // The field is found under the period's own name, but the title below is asked for by
            // the month name. A year tab therefore shows S_YSALE under the title of S_SALE.
            data::Field *f = periods[p]->findField(periodField(m_screen, m_screen.periods[p], c.field));
            if (!f)
                continue;
            f->setDisplayLabel(columnTitle(m_screen, c.field, latest));
            f->setDisplayWidth(c.width);
            if (!c.picture.isEmpty())
                f->setDisplayFormat(picture(c.picture));
        }
    }
    const session::NumberPictures &p = session::appSettings().Pictures;
    setPicture(tblStock, {"M_UNITCOST", "M_ORDERCOST"}, p.CosPicture);
    setPicture(tblStock, {"M_ORDQTY", "M_NORMLEVEL", "M_MINLEVEL", "M_MAXLEVEL"}, p.QtyPicture);
    // Of the totals only TotalBalVal is an amount of money, so it alone takes the cost picture and
    // the others the quantity picture.
    for (const char *name : totalsFields)
        setPicture(qrySumBal, {QLatin1String(name)}, name == QLatin1String("TotalBalVal") ? p.CosPicture : p.QtyPicture);
    for (data::Dataset *d : {qryStkMea, qryAppMea})
        if (d)
            setPicture(d, {"M_QTY", "TotalQty", "TotalCmIn", "TotalCmOut"}, p.QtyPicture);
}

void TdmAllStoreEnq::excludeStores(const QStringList &stores)
{
    // The filter is switched off while its text changes and comes back on only if there is a
    // condition, so an empty list of stores leaves the rows unfiltered. The sums are then asked
    // for directly, because otherwise they are worked out only when rows open. Period 0 brings the
    // all-store totals and the pack contents up to date as well.
    m_exclusion = exclusionCondition(stores);
    for (int p = 0; p < periods.size(); ++p) {
        periods[p]->setFiltered(false);
        periods[p]->setFilter(m_exclusion);
        periods[p]->setFiltered(!m_exclusion.isEmpty());
        sumPeriod(p);
    }
}

void TdmAllStoreEnq::calcPeriodRow(const PeriodTab &period, data::Dataset &row)
{
    // Month names go through periodField, so the cases below read alike for month and year tabs. A
    // column missing from the rows counts as 0.
    const ValueOf value = [&](const QString &name) {
        const data::Field *f = row.findField(periodField(m_screen, period, name));
        return f ? f->asFloat() : 0.0;
    };
    // The item's own levels and costs come from the current tblStock record, so a store row's
    // figures are right only while that record is the item the row belongs to.
    const auto item = [this](const char *field) { return tblStock->fieldByName(QLatin1String(field)).asFloat(); };
    const QString itemType = tblStock->fieldByName(QStringLiteral("M_TYPE")).asString();
    const double balance = value(QStringLiteral("S_BALANCE"));
    const double balanceValue = costValue(value(QStringLiteral("S_AVGCOST")), balance);
    switch (m_screen.kind) {
    case AllStoreKind::Tracing: {
        const OrderLevels levels{itemType, item("M_ORDQTY"), item("M_NORMLEVEL"), item("M_MAXLEVEL")};
        const StoreStock stock{balance, value(QStringLiteral("S_COMMIT_IN")), value(QStringLiteral("S_COMMIT_OUT"))};
        // The order weighs this store's balance and commitments against the item's levels, and its
        // value is priced at the item's M_ORDERCOST, not at the store's S_AVGCOST.
        const double order = suggestedOrder(levels, stock);
        set(row, "SuggOrd", order);
        set(row, "SuggOrdVal", costValue(item("M_ORDERCOST"), order));
        break;
    }
    case AllStoreKind::Performance:
        // Items of type SI and HM have no stock lost: the cell stays empty.
        if (countedItem(itemType))
            set(row, "StockLost",
                period.year ? yearLost(value)
                            : stockLost(value(QStringLiteral("S_BALANCE_PREV")), value(QStringLiteral("S_STKTAKE"))));
        set(row, "BalVal", balanceValue);
        break;
    case AllStoreKind::Sales: {
        // The two percentages are easy to swap: ProfitPerc takes the markup and MarginPerc the
        // margin.
        const SalesProfit profit = salesProfit(value(QStringLiteral("S_SALE_AMT")), value(QStringLiteral("S_SALE_COST")));
        set(row, "BalVal", balanceValue);
        set(row, "Profit", profit.profit);
        set(row, "ProfitPerc", profit.markup);
        set(row, "MarginPerc", profit.margin);
        break;
    }
    case AllStoreKind::Turnover: {
        // Both rates take the total in as their base; one sets the total out against it, the other
        // the total sold.
        const PeriodMovement m = movementOf(value);
        const double in = totalIn(m);
        const double out = totalOut(m);
        const double sold = totalSale(m);
        set(row, "TotalIn", in);
        set(row, "TotalOut", out);
        set(row, "TotalSale", sold);
        set(row, "TotalRate", turnRate(in, out));
        set(row, "TotalSaleRate", salesTurnRate(in, sold));
        set(row, "BalVal", balanceValue);
        break;
    }
    }
}

void TdmAllStoreEnq::sumPeriod(int period)
{
    StoreRowSums sums;
    const data::Dataset &rows = *periods[period];
    const PeriodTab &tab = m_screen.periods[period];
    // Rows are read by position with valueAtRecord, so the current record does not move and the
    // pack contents, which follow it, are not refilled for each row. Closed rows leave the sums at
    // their starting values, which then replace those of the earlier item.
    if (rows.isOpen()) {
        for (int pos = 0; pos < rows.recordCount(); ++pos) {
            const ValueOf value = [&](const QString &name) {
                const data::Field *f = rows.findField(periodField(m_screen, tab, name));
                return f ? data::variantToDouble(rows.valueAtRecord(pos, f->index())) : 0.0;
            };
            sums.add(value(QStringLiteral("S_BALANCE")), value(QStringLiteral("S_AVGCOST")),
                     value(QStringLiteral("S_COMMIT_IN")), value(QStringLiteral("S_COMMIT_OUT")),
                     value(QStringLiteral("S_TRANSIT_IN")), value(QStringLiteral("S_TRANSIT_OUT")), movementOf(value));
        }
    }
    m_sums[size_t(period)] = sums;
    // The totals are those of the current figures (the first period), as filtered.
    if (period == 0)
        fillTotals();
    // Sent after the sums and totals are stored, because the window's footer reads them back at
    // once.
    emit sumsChanged(period);
}

void TdmAllStoreEnq::fillTotals()
{
    // The new totals must be stored before fillMeasurement runs, since it reads m_totals for the
    // all-store grid.
    m_totals = itemTotals(m_sums.front());
    ++m_totalsComputed;
    qrySumBal->setRows(totalsRows(m_totals));
    if (qryMeasure)
        fillMeasurement();
}

void TdmAllStoreEnq::fillMeasurement()
{
    // Without a current store row the three store quantities are 0, so the pack contents stay
    // listed with zero amounts. With M_QTY 12, 5 in the current store and 40 in all stores, the
    // store grid shows 60 and the all-store grid 480. Moving to another store row changes only the
    // first.
    const data::Dataset &store = *periods.first();
    const bool onRow = store.isOpen() && !store.isEmpty();
    const auto storeValue = [&](const char *field) {
        return onRow ? store.fieldByName(QLatin1String(field)).asFloat() : 0.0;
    };
    qryStkMea->setRows(measurementRows(*qryMeasure, storeValue("S_BALANCE"), storeValue("S_COMMIT_IN"),
                                       storeValue("S_COMMIT_OUT")));
    qryAppMea->setRows(measurementRows(*qryMeasure, m_totals.balance, m_totals.commitIn, m_totals.commitOut));
}

}  // namespace enquiry
