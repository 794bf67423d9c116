// Stock figures per store and item (current, last month, last year), serial
// numbers in stock with their receivings, last purchases, the monthly
// statements and the stock database's copy of the item master. Every figure
// row balances: closing = opening + what came in - what went out, for the
// month and for the year; its last purchase and sale days are the ledger's.
#include "db/generator/Writers.h"

#include <array>
#include <cmath>
#include <iterator>
#include <vector>

namespace db::gen {

namespace {

// Movement kinds after the opening balance, with their direction.
const char *const kKinds[] = {"DELIVERY", "RECEIVE", "ADJUST", "RETURN", "TRFIN", "TRFOUT",
                              "SALE", "HMSALE", "PROIN", "PROOUT", "INBOUND", "OUTBOUND"};
// Runs parallel to kKinds: +1 brings stock in, -1 takes it out. Positions are also used as bare
// numbers further down (1 for RECEIVE, 2 for ADJUST, 6 for SALE), so a reordering has to change
// both lists, the ranges in currentFigures and those indexes together.
const int kSign[] = {-1, +1, +1, -1, +1, -1, -1, -1, +1, -1, +1, -1};
constexpr int kKindCount = 12;

// Quantities of one store and item. Once filled, both views close at the same balance: yearOpen +
// net(year) and monthOpen + net(month). The year's moves include the month's.
struct Figures {
    double yearOpen = 0, monthOpen = 0, balance = 0;
    std::array<double, kKindCount> year{}, month{};
};

// Moves are stored as positive amounts and get their direction here; an adjustment may itself be
// negative. Receive 50, sale 20 and adjust -2 give 50 - 20 - 2 = 28.
double net(const std::array<double, kKindCount> &moves)
{
    double sum = 0;
    for (int k = 0; k < kKindCount; ++k)
        sum += kSign[k] * moves[k];
    return sum;
}

// Takes one share of every yearly move as the month's part and works the month's opening back from
// the closing, so year and balance must be set first. Rounding down keeps quantities whole: 37 at
// a share of 0.1 gives 3, while an adjustment of -3 gives -1.
void splitMonth(Figures &f, Random &random)
{
    const double share = random.between(0.04, 0.15);
    for (int k = 0; k < kKindCount; ++k)
        f.month[k] = std::floor(f.year[k] * share);
    f.monthOpen = f.balance - net(f.month);
}

// Builds the year forwards: opening, receipts, then the other moves as fractions of the stock
// available, and the balance last. The month is split off at the end because splitMonth needs the
// finished balance.
Figures currentFigures(Random &random, bool busy)
{
    Figures f;
    f.yearOpen = random.between(0, 80);
    const double receive = busy ? random.between(10, 240) : random.between(0, 20);
    // Upper limits as fractions of opening plus receipts, in kKinds order. With 40 + 100 in stock,
    // sales reach at most 0.55 * 140 = 77. The outgoing limits add up to 0.82, so the outgoing
    // moves alone cannot use up the stock. The zeros for RECEIVE and ADJUST still use a draw each;
    // their values are set after the loop.
    const double ranges[kKindCount] = {0.15, 0, 0, 0.03, 0.05, 0.05, 0.55, 0.02, 0.01, 0.01, 0.01, 0.01};
    for (int k = 0; k < kKindCount; ++k)
        f.year[k] = std::floor(random.between(0.0, ranges[k]) * (f.yearOpen + receive));
    f.year[1] = receive;
    f.year[2] = random.chance(0.2) ? random.between(-3, 3) : 0;  // adjustments go both ways
    f.balance = f.yearOpen + net(f.year);
    splitMonth(f, random);
    return f;
}

// Last month's copy: the year so far without this month, closing at this
// month's opening.
Figures lastMonth(const Figures &now, Random &random)
{
    Figures f;
    f.yearOpen = now.yearOpen;
    // Subtracting the same month that splitMonth took off keeps the copy balanced: yearOpen plus
    // these moves is exactly now.monthOpen. Yearly sales of 40 with 5 this month leave 35.
    for (int k = 0; k < kKindCount; ++k)
        f.year[k] = now.year[k] - now.month[k];
    f.balance = now.monthOpen;
    splitMonth(f, random);
    return f;
}

// Last year's copy, closing at this year's opening.
Figures lastYear(const Figures &now, Random &random)
{
    Figures f = currentFigures(random, random.chance(0.7));
    // The drawn moves stay, but the closing is forced to this year's opening and the year's
    // opening is worked back from it. The month has to be split again, since the first split used
    // the replaced balance.
    f.balance = now.yearOpen;
    f.yearOpen = f.balance - net(f.year);
    splitMonth(f, random);
    return f;
}

// The column order is a contract with writeFigures, which supplies values in the same sequence: 18
// fixed columns, then 40 for the month and 40 for the year. The year's names carry a Y, as in
// S_SALE_COST and S_YSALE_COST.
QStringList movementColumns()
{
    QStringList columns = {"S_STORE", "S_PLULINKID", "S_PLUCODE", "S_LINKCODE", "S_BALANCE", "S_AVGCOST",
                           "S_COMMIT_IN", "S_COMMIT_OUT", "S_TRANSIT_IN", "S_TRANSIT_OUT", "S_BALANCE_PREV",
                           "S_STKTAKE", "S_STKTAKE_FLAG", "S_LPCOST", "S_LPDATE", "S_LCDATE", "S_LSDATE", "S_UPDATE"};
    for (const QString y : {"", "Y"}) {
        for (const QString suffix : {"", "_COST", "_AMT"})
            columns << "S_" + y + "OPENBAL" + suffix;
        for (const char *kind : kKinds)
            for (const QString suffix : {"", "_COST", "_AMT"})
                columns << "S_" + y + QLatin1String(kind) + suffix;
        columns << "S_" + y + "SALE_DISC";
    }
    return columns;
}

// The draws of one figure row, made in the order the row was always drawn,
// so that the dates set after them from the ledger shift no other value.
struct RowDraws {
    // A row is keyed only if it is also counted; the second draw is skipped for an uncounted row.
    bool counted = false, keyed = false;
    QDate lastPurchase, lastSale;
    double commitIn = 0, commitOut = 0, transitIn = 0, transitOut = 0, countDifference = 0;
};

// Both days are drawn even where the ledger's day later replaces them, because leaving a draw out
// would shift the values after it.
RowDraws drawRow(const Catalogue &c, Random &random)
{
    RowDraws d;
    d.counted = random.chance(0.08);
    d.keyed = d.counted && random.chance(0.5);
    d.lastPurchase = c.recentDate(random);
    d.lastSale = c.recentDate(random);
    d.commitIn = random.chance(0.2) ? random.between(1, 20) : 0;
    d.commitOut = random.chance(0.2) ? random.between(1, 10) : 0;
    d.transitIn = random.chance(0.1) ? random.between(1, 12) : 0;
    d.transitOut = random.chance(0.1) ? random.between(1, 6) : 0;
    d.countDifference = d.keyed ? random.between(-3, 3) : 0;
    return d;
}

// The latest day the ledger holds for the copy (the current figures, or the
// month-end or year-end copy); the drawn day when it holds none.
QDate latest(const LatestDays &days, int copy, const QDate &drawn)
{
    // Copy 0 is the current table, 1 the month-end copy and 2 the year-end copy, the order of the
    // copies array in writeStockFigures. The older copies look at days before the month or the
    // year, so that they don't show a later movement the ledger knows of.
    const QDate found = copy == 0 ? days.all : copy == 1 ? days.beforeMonth : days.beforeYear;
    return found.isValid() ? found : drawn;
}

// Writes one row in the column order of movementColumns; a value added, dropped or moved here
// needs the same change there.
void writeFigures(FbInsert &insert, const Figures &f, const RowDraws &d, const QDate &lastPurchaseDay,
                  const QDate &lastSaleDay, const Item &item, const QString &store, double avgCost, const Catalogue &c)
{
    const QDateTime lastPurchase(lastPurchaseDay, QTime(10, 0));
    // The stock-take columns follow the two flags. A balance of 12 with a difference of -2 writes
    // 12, 10 and K when keyed; a row that is counted but not keyed writes 12, 0 and Y; an
    // uncounted one writes 0, 0 and an empty flag.
    insert.text(store).text(item.linkId).text(item.pluCode).text(item.linkCode).number(f.balance).number(avgCost)
        .number(d.commitIn).number(d.commitOut).number(d.transitIn).number(d.transitOut)
        .number(d.counted ? f.balance : 0).number(d.keyed ? f.balance + d.countDifference : 0)
        .text(d.counted ? (d.keyed ? "K" : "Y") : "").number(item.cost).timestamp(lastPurchase)
        .timestamp(lastPurchase.addDays(-3)).timestamp(QDateTime(lastSaleDay, QTime(15, 0)))
        .timestamp(QDateTime(c.referenceDate, QTime(0, 0)));
    // Fills the plain, _COST and _AMT columns of one move: 3 pieces at an average cost of 2.50 and
    // a price of 4.00 give 3, 7.50 and 12.00. A negative average cost makes the cost column
    // negative too.
    const auto kindValues = [&](double qty) {
        insert.number(qty).number(cents(qty * avgCost)).number(cents(qty * item.price));
    };
    // Month first, then year, matching the order of the empty and Y prefixes in the column list.
    for (int part = 0; part < 2; ++part) {
        const auto &moves = part == 0 ? f.month : f.year;
        kindValues(part == 0 ? f.monthOpen : f.yearOpen);
        for (int k = 0; k < kKindCount; ++k)
            kindValues(moves[k]);
        // Index 6 is SALE. The discount is two per cent of sales at full price, so 50 pieces at
        // 4.00 give 4.00.
        insert.number(cents(moves[6] * item.price * 0.02));
    }
    insert.insert();
}

// Monthly statements of the three years up to this month (the statement
// window opens on this month), summed from the ledger and sales lines as the
// monthly calculation sums them. Each month opens at the previous month's
// closing, at cost and in quantity; the first opening lies that far above
// what the months take away at most, so no month closes below zero.
void writeMonthStatements(FbConnection &stk, const Catalogue &c, Random &random, const LedgerTrail &trail,
                          RowCounts &counts)
{
    // Listed in the index order of MonthSums, since the values are written by position up to
    // OwnUseQty. The assertion below catches a wrong number of columns, not a wrong order.
    const char *const figureColumns[] = {
        "S_RECEIVE", "S_RECEIVE_COST", "S_RECEIVE_AMT", "S_DELIVERY", "S_DELIVERY_COST", "S_DELIVERY_AMT",
        "S_RETURN", "S_RETURN_COST", "S_RETURN_AMT", "S_ADJUST", "S_ADJUST_COST", "S_ADJUST_AMT",
        "S_TRANSFER_IN", "S_TRANSFER_IN_COST", "S_TRANSFER_IN_AMT", "S_TRANSFER_OUT", "S_TRANSFER_OUT_COST",
        "S_TRANSFER_OUT_AMT", "S_BILLING_IN", "S_BILLING_IN_COST", "S_BILLING_IN_AMT", "S_BILLING_OUT",
        "S_BILLING_OUT_COST", "S_BILLING_OUT_AMT", "S_SALE", "S_SALE_COST", "S_SALE_AMT", "S_OWNUSE_AMT",
        "S_BROKEN_STOCK"};
    static_assert(std::size(figureColumns) == OwnUseQty);
    QStringList columns = {"S_STORE", "S_CTRNO", "S_MONTH", "S_YEAR", "S_OPENBAL", "S_OPENBAL_COST"};
    for (const char *column : figureColumns)
        columns << QLatin1String(column);
    columns << "S_UPDATE";
    FbInsert months(stk, "STK_MOVEMENT_MONTH", columns);
    // Counted back from the current month, which makes 36 statements per store.
    constexpr int monthsBack = 35;
    for (const Store &store : c.stores) {
        std::vector<MonthSums> sums;
        std::vector<double> costMove, qtyMove;
        // Oldest month first, so that index i of the vectors is the month monthsBack - i months
        // ago, as the writing loop expects.
        for (int back = monthsBack; back >= 0; --back) {
            MonthSums s = trail.month(store.code, c.monthStart().addMonths(-back));
            // Rounded before the totals are formed, so that each opening follows from the very
            // figures stored in the rows.
            for (double &v : s)
                v = cents(v);
            // The statement's cost totals: in at cost (transfers in at their amount),
            // out at cost with own use and damage.
            costMove.push_back(s[ReceiveCost] + s[TransferInAmt] + s[BillingInCost] + s[AdjustCost] -
                               s[DeliveryCost] - s[ReturnCost] - s[TransferOutCost] - s[BillingOutCost] -
                               s[SaleCost] - s[OwnUseCost] - s[BrokenCost]);
            qtyMove.push_back(s[Receive] + s[TransferIn] + s[BillingIn] + s[Adjust] - s[Delivery] - s[Return] -
                              s[TransferOut] - s[BillingOut] - s[Sale] - s[OwnUseQty] - s[BrokenQty]);
            sums.push_back(s);
        }
        // The deepest point of the running total, or 0 if it never falls below the start: moves of
        // -10, +4 and -9 run to -10, -6 and -15, giving -15.
        const auto lowest = [](const std::vector<double> &moves) {
            double running = 0, low = 0;
            for (double m : moves)
                low = qMin(low, running += m);
            return low;
        };
        // Subtracting the low point raises the opening by the worst shortfall. With a base of
        // 60000 and a low of -20000 the store opens at 80000 and its lowest closing is 60000.
        double openCost = cents(random.between(50000.0, 150000.0) - lowest(costMove));
        double openQty = random.between(2000, 6000) - lowest(qtyMove);
        for (int i = 0; i <= monthsBack; ++i) {
            const int back = monthsBack - i;
            const QDate month = c.monthStart().addMonths(-back);
            months.text(store.code).text("ALL").integer(month.month()).integer(month.year()).number(openQty)
                .number(openCost);
            for (int f = 0; f < OwnUseQty; ++f)
                months.number(sums[std::size_t(i)][std::size_t(f)]);
            // A finished month is stamped on the first day of the next one, the current month
            // today.
            months.timestamp(QDateTime(back == 0 ? c.today : month.addMonths(1), QTime(6, 0))).insert();
            // Each closing becomes the next row's opening; rounding at every step keeps
            // floating-point drift from building up over the months.
            openCost = cents(openCost + costMove[std::size_t(i)]);
            openQty = cents(openQty + qtyMove[std::size_t(i)]);
        }
    }
    counts["STK_MOVEMENT_MONTH"] = months.rows();
}

}  // namespace

// Writes the three figure tables and the serials in one pass over items and stores, then the
// serials' receivings, last purchases, monthly statements and the item copy. The trail is both
// read and extended here: the loop adds serial receivings before it asks for last days. Sales or
// documents added to the trail after this call are missing from the figures' last days and from
// the statements.
void writeStockFigures(FbConnection &stk, const Catalogue &c, Random &random, LedgerTrail &trail, RowCounts &counts)
{
    const QStringList columns = movementColumns();
    {
        FbInsert current(stk, "STK_MOVEMENT", columns);
        FbInsert monthCopy(stk, "STK_MOVEMENT_LMTH", columns);
        FbInsert yearCopy(stk, "STK_MOVEMENT_LYR", columns);
        FbInsert serials(stk, "STK_MOVEMENT_SN",
                         {"S_PLULINKID", "S_SN", "S_STORE", "S_STATUS", "S_STORE_IN", "S_REFNO_IN", "S_DOCUMENT_IN",
                          "S_DATE_IN", "S_MODIFY_DATE", "S_LAST_TRANS", "S_LAST_CHECK", "S_REMARK_1", "S_REMARK_2"});
        int serialSeq = 1;
        // Each entry points at its item inside c.items, so that container must not change until
        // writeSerialReceipts has run.
        std::vector<SerialReceipt> receipts;
        qint64 row = 0;
        for (const Item &item : c.items) {
            for (std::size_t s = 0; s < c.stores.size(); ++s, ++row) {
                const QString &store = c.stores[s].code;
                double avgCost = cents(item.cost * random.between(0.95, 1.05));
                // Hits rows 5, 102, 199 and so on, counting store and item pairs; the negated cost
                // goes into all three copies of the row.
                if (row % 97 == 5)  // a few broken costs for the negative cost listing
                    avgCost = -avgCost;
                // The two older copies are derived from these figures, so the three tables chain:
                // last month closes at this month's opening, last year at this year's.
                const Figures now = currentFigures(random, random.chance(0.6));
                const RowDraws nowDraws = drawRow(c, random);
                const Figures month = lastMonth(now, random);
                const RowDraws monthDraws = drawRow(c, random);
                const Figures year = lastYear(now, random);
                const RowDraws yearDraws = drawRow(c, random);
                // Each serial in stock came with a receiving of its own.
                if (item.serial && s < 2)
                    for (int n = 0; n < 3; ++n) {
                        // One serial each with status F, T and L, at the first two stores only.
                        const QString status = QString(QStringLiteral("FTL")[n]);
                        const QDateTime in(c.recentDate(random), QTime(11, 0));
                        // Runs on across items and stores, which keeps serials and reference
                        // numbers distinct: 12 gives a serial ending in -0000012 and the reference
                        // 9000000012.
                        const int number = serialSeq++;
                        const QString serial = QStringLiteral("SN%1-%2").arg(item.pluCode).arg(number, 7, 10, QLatin1Char('0'));
                        const QString refNo = QStringLiteral("9%1").arg(number, 9, 10, QLatin1Char('0'));
                        receipts.push_back({&item, store, refNo, serial, in.date()});
                        // Must come before the lastReceipt lookup below, or the row's last
                        // purchase day could be earlier than the receiving of a serial in it.
                        trail.addReceipt(store, item.linkId, in.date());
                        // The modify date lies 0, 10 or 20 days after the receiving, capped at
                        // 18:00 today so that it does not fall in the future.
                        serials.text(item.linkId).text(serial).text(store).text(status).text(store).text(refNo)
                            .text("R").timestamp(in).timestamp(qMin(in.addDays(n * 10), QDateTime(c.today, QTime(18, 0))))
                            .text(n == 0 ? "" : "Sold").text("")
                            .text(status == QLatin1String("L") ? QStringLiteral("Written off: damaged") : QString())
                            .text("").insert();
                    }
                const LatestDays received = trail.lastReceipt(store, item.linkId);
                const LatestDays sold = trail.lastSale(store, item.linkId);
                const struct {
                    FbInsert &table;
                    const Figures &figures;
                    const RowDraws &draws;
                } copies[] = {{current, now, nowDraws}, {monthCopy, month, monthDraws}, {yearCopy, year, yearDraws}};
                // The index doubles as the copy number that latest expects, so the array has to
                // stay in the order current, month, year.
                for (int copy = 0; copy < 3; ++copy) {
                    const auto &[table, figures, draws] = copies[copy];
                    writeFigures(table, figures, draws, latest(received, copy, draws.lastPurchase),
                                 latest(sold, copy, draws.lastSale), item, store, avgCost, c);
                }
            }
        }
        writeSerialReceipts(stk, c, receipts, trail, counts);
        counts["STK_MOVEMENT"] = current.rows();
        counts["STK_MOVEMENT_LMTH"] = monthCopy.rows();
        counts["STK_MOVEMENT_LYR"] = yearCopy.rows();
        counts["STK_MOVEMENT_SN"] = serials.rows();
    }

    FbInsert purchases(stk, "STK_STOCK_SUPP", {"S_PLULINKID", "S_SUPPLIER", "S_STORE", "S_PLUCODE", "S_LINKCODE",
                                               "S_LPDATE", "S_LPCOST", "S_QTY", "S_REFNO", "S_UPDATE"});
    for (int index : c.tradedItems) {
        const Item &item = c.items[std::size_t(index)];
        for (std::size_t s = 0; s < c.stores.size(); ++s) {
            // The first store gets a row for every traded item without a draw; each other store
            // has a 30 per cent chance.
            if (s > 0 && !random.chance(0.3))
                continue;
            const QDateTime when(c.recentDate(random), QTime(10, 0));
            // Several draws in one statement keep a fixed order because each sits in its own call
            // of the chain, which C++17 evaluates from left to right. As arguments of a single
            // call they would have none.
            purchases.text(item.linkId).text(item.supplier).text(c.stores[s].code).text(item.pluCode)
                .text(item.linkCode).timestamp(when).number(cents(item.cost * random.between(0.9, 1.1)))
                .number(random.between(1, 48)).text(QStringLiteral("%1").arg(random.between(1, 999999), 10, 10, QLatin1Char('0')))
                .timestamp(when).insert();
        }
    }
    counts["STK_STOCK_SUPP"] = purchases.rows();

    // Comes after the serial receivings have entered the trail, since the statements are summed
    // from it.
    writeMonthStatements(stk, c, random, trail, counts);

    FbInsert copy(stk, "MAS_STOCK",
                  {"M_PLULINKID", "M_PLUCODE", "M_SHORTDESC", "M_DESC", "M_ODESC", "M_BARCODE", "M_LINKCODE", "M_ALU",
                   "M_UNITCOST", "M_ACTIVE", "M_TYPE", "M_GROUP", "M_DEPARTMENT", "M_BRAND", "M_CATEGORY", "M_COLOR",
                   "M_SIZE", "M_STOCKPACK", "M_DEFAULT_SUPPLIER", "M_CS_ROW", "M_CS_COL", "M_UPDATE"});
    // Uses no random numbers, so changes to these columns leave other data as it was.
    for (const Item &item : c.items)
        copy.text(item.linkId).text(item.pluCode).text(item.shortDesc).text(item.desc).text(item.desc.toUpper())
            .text(item.barcode).text(item.linkCode).text(item.alu).number(item.cost).text(item.active ? "T" : "F")
            .text(item.type).text(item.group).text(item.department).text(item.brand).text(item.category)
            .text(item.color).text(item.size).text(item.pack).text(item.supplier).integer(item.csRow)
            .integer(item.csCol).timestamp(QDateTime(c.referenceDate.addDays(-30), QTime(8, 0))).insert();
    // The longer key keeps this count apart from one kept under the plain table name.
    counts["MAS_STOCK (stock copy)"] = copy.rows();
}

}  // namespace db::gen
