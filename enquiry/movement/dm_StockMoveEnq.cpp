// Movement rows of the current item in the chosen store and their computed figures.

#include "enquiry/movement/dm_StockMoveEnq.h"

#include "session/AppSettings.h"
#include "enquiry/movement/MoveFigures.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"

namespace enquiry {

namespace {

// These are column name stems, joined to "S_" or "S_Y" by periodColumns, so each must match the
// table's spelling. The opening balance is not here because periodColumns puts it in front itself.
const char *const kinds[] = {"DELIVERY", "RECEIVE", "ADJUST", "RETURN", "TRFIN", "TRFOUT",
                             "SALE",     "HMSALE",  "PROIN",  "PROOUT"};

// The eleven quantities and their values ("S_" or "S_Y").
QStringList periodColumns(const QString &prefix)
{
    QStringList c{prefix + "OPENBAL", prefix + "OPENBAL_COST"};
    for (const char *k : kinds) {
        const QString kind = QLatin1String(k);
        // The sales and delivery columns carry a selling amount, the others a cost. The test on
        // "SALE" catches HMSALE as well, so "S_Y" gives S_YHMSALE_AMT but S_YTRFIN_COST.
        c << prefix + kind << prefix + kind + (kind.contains(QLatin1String("SALE")) || kind == u"DELIVERY" ? "_AMT" : "_COST");
    }
    return c;
}

QStringList boundColumns()
{
    QStringList c;
    // The three loops give twelve names, from S_OUTBOUND, S_OUTBOUND_AMT and S_OUTBOUND_COST to
    // S_YINBOUND_COST. Month and year forms are both included, so all three queries can share the
    // list.
    for (const QString y : {"", "Y"})
        for (const QString kind : {"OUTBOUND", "INBOUND"})
            for (const QString suffix : {"", "_AMT", "_COST"})
                c << "S_" + y + kind + suffix;
    return c;
}

// The item key is read too, so the data layer serves the rows of many items from one read.
const QStringList storeFigures = {"S_PLULINKID", "S_BALANCE", "S_BALANCE_PREV", "S_STKTAKE", "S_AVGCOST",
                                  "S_LPDATE",  "S_LCDATE",       "S_LSDATE"};

double value(const data::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asFloat(); }

// Needs a row that has the "S_Y" columns, which tblMovement and tblMovementLYR select. The
// last-month query leaves out S_YOPENBAL and the other yearly figures, so its rows must not be
// passed here.
YearMovement yearMovement(const data::Dataset &d)
{
    YearMovement y;
    y.openBal = value(d, "S_YOPENBAL");
    y.receive = value(d, "S_YRECEIVE");
    y.trfIn = value(d, "S_YTRFIN");
    y.adjust = value(d, "S_YADJUST");
    y.proIn = value(d, "S_YPROIN");
    y.outbound = value(d, "S_YOUTBOUND");
    y.inbound = value(d, "S_YINBOUND");
    y.delivery = value(d, "S_YDELIVERY");
    y.returned = value(d, "S_YRETURN");
    y.trfOut = value(d, "S_YTRFOUT");
    y.sale = value(d, "S_YSALE");
    y.hmSale = value(d, "S_YHMSALE");
    y.proOut = value(d, "S_YPROOUT");
    // The closing balance has no yearly column: S_BALANCE of the same row ends both the month and
    // the year.
    y.balance = value(d, "S_BALANCE");
    return y;
}

void set(data::Dataset &d, const char *field, double v) { d.fieldByName(QLatin1String(field)).setValue(v); }

}  // namespace

const EnquiryScreen &stockMoveScreen()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the returned reference.
    static const EnquiryScreen screen = [] {
        EnquiryScreen s;
        s.name = QStringLiteral("StockMoveEnq");
        s.caption = QStringLiteral("Stock Movement Enquiry");
        s.transitPanel = true;
        s.focusFindBox = true;
        s.dbPhotoCaption = QStringLiteral(" > GDB Photo");
        s.searchQueryName = QStringLiteral("qryStock");
        s.itemColumns = {"M_DESC", "M_COLOR", "M_SIZE", "M_BARCODE", "M_ALU", "M_TYPE", "M_STOCKPACK", "M_UNITCOST",
                         "M_ORDERCOST"};
        s.searchColumns = {"M_BARCODE", "M_ALU", "M_DESC", "M_COLOR", "M_SIZE", "M_STOCKPACK", "M_UNITCOST",
                           "M_ORDERCOST", "M_TYPE"};
        return s;
    }();
    return screen;
}

QStringList movementSql(const QStringList &columns, const QString &table)
{
    // The where clause has to stay the last line, because movementStoreSql continues it with an
    // "and" condition. The parameter :M_PluLinkID ties the rows to one item.
    return {"Select " + columns.join(QStringLiteral(", ")), "From " + table, "where S_PluLinkID=:M_PluLinkID"};
}

QStringList movementStoreSql(const QStringList &base, const QString &store)
{
    // Works on a copy, so the design text stays free of any store. Appending to the base itself
    // would stack conditions, and after a second change the query would ask for two stores at
    // once.
    QStringList sql = base;
    sql << QStringLiteral(" and S_Store = ") + data::quotedStr(store);
    return sql;
}

TdmStockMoveEnq::TdmStockMoveEnq(QObject *parent) : TdmItemEnquiry(stockMoveScreen(), parent)
{
    const QStringList month = periodColumns(QStringLiteral("S_"));
    const QStringList year = periodColumns(QStringLiteral("S_Y"));
    const QStringList bounds = boundColumns();
    // Only the current table is asked for the commit and transit columns. That is why the
    // estimated and warehouse balances are calculated for tblMovement alone.
    BaseMovementSql = movementSql(QStringList{"S_STORE"} + month + year + storeFigures + bounds +
                                      QStringList{"S_COMMIT_IN", "S_COMMIT_OUT", "S_TRANSIT_IN", "S_TRANSIT_OUT"},
                                  QStringLiteral("Stk_Movement"));
    BaseMonthSql = movementSql(QStringList{"S_STORE"} + month + storeFigures + bounds, QStringLiteral("Stk_Movement_LMth"));
    BaseYearSql = movementSql(QStringList{"S_STORE"} + year + storeFigures + bounds, QStringLiteral("Stk_Movement_LYr"));
    tblMovement = itemDetail("tblMovement", BaseMovementSql);
    tblMovementLMTH = itemDetail("tblMovementLMTH", BaseMonthSql);
    tblMovementLYR = itemDetail("tblMovementLYR", BaseYearSql);

    const auto addDouble = [](data::Dataset *d, std::initializer_list<const char *> names) {
        for (const char *n : names)
            d->addCalculatedField(QLatin1String(n), QMetaType::Double);
    };
    // The names added to a dataset must match those its calculation handler sets further down; a
    // figure added to a handler needs its field declared here too.
    addDouble(tblMovement, {"BalVal", "StockLostVal", "YStockLostVal", "StockLost", "YStockLost", "S_BALANCE_REAL",
                            "S_BALANCE_WH"});
    addDouble(tblMovementLMTH, {"BalVal", "StockLost", "StockLostVal"});
    addDouble(tblMovementLYR, {"BalVal", "YStockLost", "YStockLostVal"});
    tblMovement->setOnCalcFields([this](data::Dataset &d) { tblMovementCalcFields(d); });
    tblMovementLMTH->setOnCalcFields([this](data::Dataset &d) { tblMovementLMTHCalcFields(d); });
    tblMovementLYR->setOnCalcFields([this](data::Dataset &d) { tblMovementLYRCalcFields(d); });
}

bool TdmStockMoveEnq::currentItemCounted() const
{
    // With no item row there is no M_TYPE to read, so the answer is true and the handlers go on to
    // compute their figures as usual.
    return tblStock->isEmpty() || countedItem(tblStock->fieldByName(QStringLiteral("M_TYPE")).asString());
}

void TdmStockMoveEnq::ChangeStore(const QString &store)
{
    // Pairs each query with its design text, so that every store change starts again from the
    // unbound SQL.
    const struct {
        data::Dataset *query;
        const QStringList *base;
    } queries[] = {{tblMovement, &BaseMovementSql}, {tblMovementLMTH, &BaseMonthSql}, {tblMovementLYR, &BaseYearSql}};
    for (const auto &q : queries) {
        // A query is closed before its text is replaced and opened again afterwards, so the rows
        // shown come from the new store.
        q.query->close();
        q.query->setSqlLines(movementStoreSql(*q.base, store));
        q.query->open();
    }
    // Runs after the reopening, since it goes through the field names of the three datasets to
    // give them their display formats.
    DataModuleCreate();
}

void TdmStockMoveEnq::DataModuleCreate()
{
    const session::NumberPictures &p = session::appSettings().Pictures;
    for (data::Dataset *d : {tblMovement, tblMovementLMTH, tblMovementLYR}) {
        QStringList qty, cost, amt;
        for (const QString &name : d->fieldNames()) {
            // The store code is text and the dates get their own format below, so neither may fall
            // through to the quantity group.
            if (name == u"S_STORE" || name.endsWith(u"DATE"))
                continue;
            // The name decides the format, and whatever matches no test is a quantity. S_YSALE_AMT
            // is an amount, BalVal and S_AVGCOST are costs, and StockLost and S_BALANCE_WH are
            // quantities. A new money column with another ending would be shown as a quantity.
            if (name.endsWith(u"_AMT"))
                amt << name;
            else if (name.endsWith(u"_COST") || name == u"S_AVGCOST" || name.endsWith(u"Val"))
                cost << name;
            else
                qty << name;
        }
        setPicture(d, qty, p.QtyPicture);
        setPicture(d, cost, p.CosPicture);
        setPicture(d, amt, p.AmtPicture);
        setPicture(d, {"S_LPDATE", "S_LCDATE", "S_LSDATE"}, QStringLiteral("dd/MM/yyyy"));
    }
    setPicture(tblStock, {"M_UNITCOST", "M_ORDERCOST"}, p.CosPicture);
}

void TdmStockMoveEnq::tblMovementCalcFields(data::Dataset &d)
{
    // For a balance of 10 with 4 in transit in and 3 in transit out, the estimated balance is 11
    // and the warehouse balance 7. Both are set whether or not the item is counted.
    const double avg = value(d, "S_AVGCOST");
    const double balance = value(d, "S_BALANCE");
    if (currentItemCounted()) {
        // A previous balance of 50 against a stock take of 47 gives 3 lost, and at an average cost
        // of 2.5 a lost value of 7.5. A take above the balance gives a negative loss.
        const double lost = stockLost(value(d, "S_BALANCE_PREV"), value(d, "S_STKTAKE"));
        const double yearLost = yearStockLost(yearMovement(d));
        set(d, "StockLost", lost);
        set(d, "StockLostVal", costValue(avg, lost));
        set(d, "YStockLost", yearLost);
        set(d, "YStockLostVal", costValue(avg, yearLost));
    } else {
        // An uncounted item gets explicit zeros, so both branches set the same four fields.
        for (const char *f : {"StockLost", "StockLostVal", "YStockLost", "YStockLostVal"})
            set(d, f, 0);
    }
    set(d, "BalVal", costValue(avg, balance));
    set(d, "S_BALANCE_REAL", estimatedBalance(balance, value(d, "S_TRANSIT_IN"), value(d, "S_TRANSIT_OUT")));
    set(d, "S_BALANCE_WH", warehouseBalance(balance, value(d, "S_TRANSIT_OUT")));
}

void TdmStockMoveEnq::tblMovementLMTHCalcFields(data::Dataset &d)
{
    const double avg = value(d, "S_AVGCOST");
    // The same variance as for the current month, but taken from the last-month row, with that
    // row's own average cost.
    const double lost = currentItemCounted() ? stockLost(value(d, "S_BALANCE_PREV"), value(d, "S_STKTAKE")) : 0;
    set(d, "StockLost", lost);
    set(d, "StockLostVal", currentItemCounted() ? costValue(avg, lost) : 0);
    set(d, "BalVal", costValue(avg, value(d, "S_BALANCE")));
}

void TdmStockMoveEnq::tblMovementLYRCalcFields(data::Dataset &d)
{
    const double avg = value(d, "S_AVGCOST");
    set(d, "BalVal", costValue(avg, value(d, "S_BALANCE")));
    // Uses last year's own movements and its own S_BALANCE, so the result does not depend on the
    // current year's row.
    const double yearLost = currentItemCounted() ? yearStockLost(yearMovement(d)) : 0;
    set(d, "YStockLost", yearLost);
    set(d, "YStockLostVal", currentItemCounted() ? costValue(avg, yearLost) : 0);
}

}  // namespace enquiry
