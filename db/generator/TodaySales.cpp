// Posted sales of today at the first store, so that a report whose default
// period is today (the daily sales and stock balance) has rows.
#include "db/generator/Writers.h"

namespace db::gen {

// Writes one undiscounted receipt of eight lines dated today and records each in the trail with
// the same quantity and net amount as its row. At least one store must exist, as the first is
// taken unchecked.
void writeTodaySales(FbConnection &stk, const Catalogue &c, Random &random, LedgerTrail &trail, RowCounts &counts)
{
    FbInsert lines(stk, "POS_SALESDTL",
                   {"SDTL_DTLLINK", "SDTL_SEQNO", "SDTL_STORE", "SDTL_CTRNO", "SDTL_DATETIME", "SDTL_CLOSEDATE",
                    "SDTL_PLUNO", "SDTL_PLULINKID", "SDTL_BARCODE", "SDTL_ALU", "SDTL_SHORTDESC", "SDTL_QTY",
                    "SDTL_SELLPRICE", "SDTL_NETPRICE", "SDTL_UNITCOST", "SDTL_SALES_PRICELVL", "SDTL_STATUS",
                    "SDTL_UPDATE", "SDTL_STK_GROUP", "SDTL_STK_DEPARTMENT", "SDTL_STK_CATEGORY", "SDTL_STK_BRAND",
                    "SDTL_STK_SUPPLIER", "SDTL_STK_COLOR", "SDTL_STK_SIZE"});
    const Store &store = c.stores.front();
    // Cannot collide with a link from writeSales, which ends in ten digits.
    const QString link = store.code + QStringLiteral("TODAY");
    for (int seq = 1; seq <= 8; ++seq) {
        const Item &item = c.tradedItem(random);
        // Whole pieces for every item type, unlike writeSales, which gives PW items fractions.
        const int qty = random.between(1, 3);
        trail.addSale(store.code, item.linkId, QStringLiteral("NS"), c.today, qty, qty * item.cost, cents(qty * item.price));
        // The sequence number serves as the minute, so the lines run from 10:01 to 10:08.
        lines.text(link).integer(seq).text(store.code).text("C01").timestamp(QDateTime(c.today, QTime(10, seq)))
            .date(c.today).text(item.pluCode).text(item.linkId).text(item.barcode).text(item.alu).text(item.shortDesc)
            .number(qty).number(item.price).number(cents(qty * item.price)).number(item.cost).text(c.priceLevels[0])
            .text("NS").text("T").text(item.group).text(item.department).text(item.category).text(item.brand)
            .text(item.supplier).text(item.color).text(item.size).insert();
    }
    // Adds to the count writeSales stored for the same table; run the other way round, that
    // assignment would drop these eight rows.
    counts["POS_SALESDTL"] += lines.rows();
}

}  // namespace db::gen
