// Point-of-sale sales lines, grouped in receipts, and the serial numbers sold.
#include "db/generator/Writers.h"

namespace db::gen {

// Writes whole receipts until the line target is met, and records every line in the trail as it is
// inserted, so that figures later taken from the trail can agree with the rows in POS_SALESDTL. A
// receipt fixes store, day, time, counter, promoter and status once; its one to four lines share
// them and draw their own item, quantity and discounts. All values come from one random stream, so
// adding, dropping or moving a draw changes what is generated after it.
void writeSales(FbConnection &stk, const Catalogue &c, const Scale &scale, Random &random, LedgerTrail &trail,
                RowCounts &counts)
{
    FbInsert lines(stk, "POS_SALESDTL",
                   {"SDTL_DTLLINK", "SDTL_SEQNO", "SDTL_STORE", "SDTL_CTRNO", "SDTL_TRANSNO", "SDTL_DATETIME",
                    "SDTL_CLOSEDATE", "SDTL_PLUNO", "SDTL_PLULINKID", "SDTL_BARCODE", "SDTL_ALU", "SDTL_SHORTDESC",
                    "SDTL_QTY", "SDTL_SELLPRICE", "SDTL_NETPRICE", "SDTL_DISCAMT", "SDTL_DISCSUBTOTAL",
                    "SDTL_DISCTYPE", "SDTL_UNITCOST", "SDTL_PREMIUM", "SDTL_SALES_PRICELVL", "SDTL_STATUS",
                    "SDTL_UPDATE", "SDTL_PROMOTERID", "SDTL_STK_GROUP", "SDTL_STK_DEPARTMENT", "SDTL_STK_CATEGORY",
                    "SDTL_STK_BRAND", "SDTL_STK_SUPPLIER", "SDTL_STK_COLOR", "SDTL_STK_SIZE"});
    FbInsert serials(stk, "POS_SUBDTL",
                     {"SD_DTLLINK", "SD_DTLSEQNO", "SD_SEQNO", "SD_PLULINKID", "SD_STORE", "SD_CTRNO", "SD_TRANSNO",
                      "SD_DATETIME", "SD_CLOSEDATE", "SD_OPERID", "SD_SHIFT", "SD_RCPTNO", "SD_CUSTOMERID",
                      "SD_PRICELVL", "SD_TYPE", "SD_SN", "SD_SN_EXPIRE", "SD_PLUNO", "SD_BARCODE", "SD_ALU",
                      "SD_SHORTDESC", "SD_STATUS", "SD_QTY", "SD_PROMOTERID", "SD_SELLPRICE"});
    int receipt = 0;
    // The target is tested between receipts, so the last one may overshoot: with a target of 400
    // and 399 rows written, a four-line receipt ends at 403.
    while (lines.rows() < scale.salesLines) {
        ++receipt;
        // Each store's first receipt is a sale of this month, so that the
        // sales reports' default period has rows at every store.
        const bool thisMonth = receipt <= int(c.stores.size());
        const Store &store = thisMonth ? c.stores[std::size_t(receipt - 1)]
                                       : c.stores[std::size_t(random.between(0, int(c.stores.size()) - 1))];
        const QDate day = thisMonth ? c.thisMonthDate(random) : c.recentDate(random);
        // Arguments have no evaluation order: the minute is drawn first, as
        // the existing data was made.
        const int minute = random.between(0, 59);
        const int hour = random.between(9, 21);
        const QDateTime at(day, QTime(hour, minute));
        const QString counter = QStringLiteral("C0%1").arg(random.between(1, 3));
        // Padded to ten digits, receipt 42 at counter C02 gives the store code, then C02, then
        // 0000000042.
        const QString link = QStringLiteral("%1%2%3").arg(store.code, counter).arg(receipt, 10, 10, QLatin1Char('0'));
        const QString promoter = c.staff[random.between(1, 3)];
        // For a this-month receipt the test short-circuits: the status is NS and no number is
        // drawn.
        const QString status = thisMonth || random.chance(0.96) ? QStringLiteral("NS") : QStringLiteral("VD");
        const int count = random.between(1, 4);
        for (int seq = 1; seq <= count; ++seq) {
            const Item &item = c.tradedItem(random);
            const double qty = item.type == QLatin1String("PW") ? cents(random.between(0.2, 3.0)) : random.between(1, 4);
            const bool discounted = random.chance(0.15);
            // Rounded before it is subtracted, so that the stored discount and net price add up: 3
            // at 9.99 is 29.97, less 3.00, leaving 26.97.
            const double discount = discounted ? cents(qty * item.price * 0.1) : 0;
            const double subtotalDiscount = random.chance(0.05) ? cents(random.between(0.5, 5.0)) : 0;
            const double net = cents(qty * item.price - discount - subtotalDiscount);
            trail.addSale(store.code, item.linkId, status, day, qty, qty * item.cost, net);
            lines.text(link).integer(seq).text(store.code).text(counter).integer(receipt).timestamp(at)
                .date(day).text(item.pluCode).text(item.linkId).text(item.barcode).text(item.alu)
                .text(item.shortDesc).number(qty).number(item.price)
                .number(net).number(discount).number(subtotalDiscount)
                .text(discounted ? "PD" : "").number(item.cost).number(0).text(c.priceLevels[0]).text(status)
                .text(thisMonth || random.chance(0.95) ? "T" : "F").text(promoter).text(item.group).text(item.department)
                .text(item.category).text(item.brand).text(item.supplier).text(item.color).text(item.size).insert();
            // The link and sequence number tie the serial to its sales line. The customer draw
            // happens for serial items alone, so changing which items carry serials also shifts
            // the values drawn afterwards.
            if (item.serial)
                serials.text(link).integer(seq).integer(1).text(item.linkId).text(store.code).text(counter)
                    .integer(receipt).timestamp(at).date(day).text(promoter).text("AM").integer(receipt)
                    .text(random.chance(0.3) ? c.customers[0] : QString()).text(c.priceLevels[0]).text("S")
                    .text(QStringLiteral("SN%1-POS%2").arg(item.pluCode).arg(receipt)).date(day.addYears(1))
                    .text(item.pluCode).text(item.barcode).text(item.alu).text(item.shortDesc).text(status)
                    .number(1).text(promoter).number(item.price).insert();
        }
    }
    // Assigned, not added: writeTodaySales adds its rows to the same entry and so has to run after
    // this.
    counts["POS_SALESDTL"] = lines.rows();
    counts["POS_SUBDTL"] = serials.rows();
}

}  // namespace db::gen
