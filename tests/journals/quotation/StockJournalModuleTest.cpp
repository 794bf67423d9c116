// The journal data module's header figures and the lines that follow each header.

#include "JournalFixture.h"

#include "session/AppSettings.h"
#include "session/uni_Common.h"
#include "journals/dm_StockJournal.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

using namespace journal_fixture;

namespace {

// Reads the record the dataset stands on at that moment, so the same call gives another document's
// figure once the header has moved.
double value(data::Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asFloat();
}

}  // namespace

// Z1 has a total but no cost and Z2 a cost but no total, so each makes one of the two rate
// divisors zero. Their lines are alike except for S_FOC, which leaves the header's tax flag to
// explain the differing net prices.
TEST(StockJournalModule, HeaderFiguresGuardZeroDivisorsAndLinesFollowTheHeadersTaxFlag)
{
    QuotationEnv env;
    env.dbs.exec("POSSTK", "INSERT INTO STK_MLEDGER (S_ID, S_DOCUMENT, S_TOTAL, S_COSTTOTAL, S_INCL_GST) "
                           "VALUES ('Z1', 'Q', 50, 0, 'T')");
    env.dbs.exec("POSSTK", "INSERT INTO STK_MLEDGER (S_ID, S_DOCUMENT, S_TOTAL, S_COSTTOTAL, S_FREIGHTTTL) "
                           "VALUES ('Z2', 'Q', 0, 20, 3)");
    env.dbs.exec("POSSTK", "INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_TOTAL, S_PRICE, S_GST_PCN_O, "
                           "S_FOC, S_COST) VALUES ('Z1', 1, 'L1', 112.345, 10.6, 6, 0, 4)");
    env.dbs.exec("POSSTK", "INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_TOTAL, S_PRICE, S_GST_PCN_O, "
                           "S_FOC, S_COST) VALUES ('Z2', 1, 'L1', 112.345, 10.6, 6, 2, 4)");

    journals::TdmStockJournal dm;
    EXPECT_EQ(journals::dmStockJournal(), &dm);
    // The order is fixed because the checks expect Z1 first and reach Z2 by a single step.
    dm.tblMLedger->setSql("Select * From Stk_MLedger Where S_ID In ('Z1', 'Z2') Order By S_ID");
    dm.tblMLedger->open();
    dm.tmpPluLinkID->open();
    // The expected values are rounded by the program's own setting, so the test does not depend on
    // a certain number of digits.
    const qint8 digits = qint8(session::appSettings().AmtRoundDigits);

    // Z1: no cost, prices with tax at 6 %.
    data::Dataset &h = *dm.tblMLedger;
    EXPECT_DOUBLE_EQ(value(h, "Profit"), 50);
    // The zero cost is replaced by 1 as divisor: 50 / 1 * 100 = 5000. The markdown divides by the
    // total instead, 50 / 50 * 100 = 100.
    EXPECT_DOUBLE_EQ(value(h, "Markup_Rate"), 5000);
    EXPECT_DOUBLE_EQ(value(h, "Markdown_Rate"), 100);
    EXPECT_EQ(h.fieldByName("ItemCount").asInteger(), 1);
    data::Dataset &l = *dm.tmpPluLinkID;
    // The price includes 6 % tax, so it is divided by 1.06: 112.345 becomes about 105.986 before
    // rounding, and 10.6 becomes 10.
    EXPECT_DOUBLE_EQ(value(l, "NetPrice"), session::RoundValue(112.345 / 1.06, digits, 0, true));
    EXPECT_DOUBLE_EQ(value(l, "Price_ExclGST"), session::RoundValue(10.6 / 1.06, digits, 0, true));
    EXPECT_DOUBLE_EQ(value(l, "StkBalValue"), 0);
    EXPECT_EQ(l.fieldByName("Description").asString(), "Green Tea");

    // Z2: no total, freight; prices without tax.
    h.next();
    // Profit is total less cost, 0 - 20 = -20. Over the cost that is -100 %, and over the zero
    // total, again taken as 1, it is -2000 %.
    EXPECT_DOUBLE_EQ(value(h, "Profit"), -20);
    EXPECT_DOUBLE_EQ(value(h, "Markup_Rate"), -100);
    EXPECT_DOUBLE_EQ(value(h, "Markdown_Rate"), -2000);
    // Cost plus freight, 20 + 3.
    EXPECT_DOUBLE_EQ(value(h, "S_COST_FREIGHT"), 23);
    // `l` was neither reopened nor moved: stepping the header alone brought Z2's line. Z2 has no
    // tax flag, so the total is only rounded.
    EXPECT_DOUBLE_EQ(value(l, "NetPrice"), session::RoundValue(112.345, digits, 0, true));
    // Free quantity times cost, 2 * 4. Z1 gave 0 above because its free quantity is 0.
    EXPECT_DOUBLE_EQ(value(l, "StkBalValue"), 8);
    EXPECT_DOUBLE_EQ(value(l, "RSPTotal"), 0) << "no unit-price row";
}

TEST(StockJournalModule, SupplierReturnLinesFollowTheirOwnNoteAndItemsNameTheirBrand)
{
    QuotationEnv env;
    env.dbs.exec("POSAPP", "INSERT INTO MAS_BRAND (M_CODE, M_DESC) VALUES ('B1', 'Leafy')");
    env.dbs.exec("POSAPP", "UPDATE MAS_STOCK SET M_BRAND = 'B1' WHERE M_PLULINKID = 'L1'");
    env.dbs.exec("POSSTK", "INSERT INTO AP_SRF (S_ID, S_INCL_GST) VALUES ('R1', 'T')");
    env.dbs.exec("POSSTK", "INSERT INTO AP_SRF_DETAIL (S_ID, S_SEQNO, S_PLULINKID, S_TOTAL, S_PRICE, S_GST_PCN_O) "
                           "VALUES ('R1', 1, 'L1', 106, 10.6, 6)");

    journals::TdmStockJournal dm;
    // The document headers hold a header without tax; the note's own flag counts.
    dm.tblMLedger->setSql("Select * From Stk_MLedger Where S_ID = 'Q1'");
    // Q1 is opened on purpose as a competing header. Lines that took their tax flag from it would
    // show 106 as net price and not 100.
    dm.tblMLedger->open();
    dm.tblSupplierReturn->open();
    dm.tblSupplierReturnDtl->open();
    data::Dataset &l = *dm.tblSupplierReturnDtl;
    // An assertion, since the figures below mean nothing without a line to read them from.
    ASSERT_EQ(l.recordCount(), 1);
    // The note R1 includes tax, so 106 / 1.06 = 100 and 10.6 / 1.06 = 10.
    EXPECT_DOUBLE_EQ(value(l, "NetPrice"), 100);
    EXPECT_DOUBLE_EQ(value(l, "Price_ExclGST"), 10);
    EXPECT_EQ(l.fieldByName("BrandName").asString(), "Leafy");
    // findField returns null for a field that does not exist, which makes it fit to prove an
    // absence. The item count belongs to the document headers.
    EXPECT_EQ(dm.tblSupplierReturn->findField("ItemCount"), nullptr);
}

TEST(StockJournalModule, PortalLinesCarryThePriceFiguresOfTheirOwnHeader)
{
    QuotationEnv env;
    // The price row carries link L1 and code K1, so the first receipt line and the adjustment line
    // find it, while the second receipt line, L2 with K2, does not.
    env.dbs.exec("POSAPP", "INSERT INTO MAS_STOCK_PRICE (M_PLULINKID, M_LEVEL, M_QTY, M_OFQTY, M_LINKCODE, M_PRICE) "
                           "VALUES ('L1', '1', 1, 1, 'K1', 7.5)");
    env.dbs.exec("POSSTK", "INSERT INTO AP_SRC (S_ID, S_DOCUMENT, S_INCL_GST) VALUES ('PR1', 'R', 'T')");
    env.dbs.exec("POSSTK", "INSERT INTO AP_SRC_DETAIL (S_ID, S_SEQNO, S_PLULINKID, S_LINKCODE, S_FOC, S_COST, "
                           "S_TOTAL, S_PRICE, S_GST_PCN_O) VALUES ('PR1', 1, 'L1', 'K1', 3, 4.25, 106, 10.6, 6)");
    env.dbs.exec("POSSTK", "INSERT INTO AP_SRC_DETAIL (S_ID, S_SEQNO, S_PLULINKID, S_LINKCODE, S_FOC, S_COST) "
                           "VALUES ('PR1', 2, 'L2', 'K2', 2, 4)");
    env.dbs.exec("POSSTK", "INSERT INTO STK_ADJ (S_ID, S_DOCUMENT) VALUES ('PA1', 'A')");
    env.dbs.exec("POSSTK", "INSERT INTO STK_ADJ_DETAIL (S_ID, S_SEQNO, S_PLULINKID, S_LINKCODE, S_FOC, S_COST) "
                           "VALUES ('PA1', 1, 'L1', 'K1', 0, 9)");

    journals::TdmStockJournal dm;
    const qint8 digits = qint8(session::appSettings().AmtRoundDigits);
    const auto receipts = dm.documentTables("AP_SRC", "AP_SRC_DETAIL");
    // Headers are opened before lines because the lines show what belongs to the current header
    // and take their tax flag from it.
    receipts.headers->open();
    receipts.lines->open();
    data::Dataset &l = *receipts.lines;
    ASSERT_EQ(l.recordCount(), 2);
    EXPECT_DOUBLE_EQ(value(l, "RSP"), 7.5);
    // Both totals multiply the free quantity of 3: by the unit price it gives 22.5, by the cost
    // 12.75.
    EXPECT_DOUBLE_EQ(value(l, "RSPTotal"), session::RoundValue(3 * 7.5, digits, 0, true));
    EXPECT_DOUBLE_EQ(value(l, "StkBalValue"), session::RoundValue(3 * 4.25, digits, 0, true));
    EXPECT_DOUBLE_EQ(value(l, "NetPrice"), 100) << "the portal header's own tax flag";
    l.next();
    EXPECT_TRUE(l.fieldByName("RSP").isNull()) << "no unit-price row";
    // A missing unit price stays null in RSP but counts as zero in the total. The stock value does
    // not need it and is still 2 * 4 = 8.
    EXPECT_DOUBLE_EQ(value(l, "RSPTotal"), 0);
    EXPECT_DOUBLE_EQ(value(l, "StkBalValue"), 8);

    // A second pair of tables from the same module, opened while the receipts are still open; each
    // lines table has to follow its own header.
    const auto adjustments = dm.documentTables("STK_ADJ", "STK_ADJ_DETAIL");
    adjustments.headers->open();
    adjustments.lines->open();
    EXPECT_DOUBLE_EQ(value(*adjustments.lines, "RSP"), 7.5);
    EXPECT_DOUBLE_EQ(value(*adjustments.lines, "RSPTotal"), 0) << "no free quantity";
    EXPECT_DOUBLE_EQ(value(*adjustments.lines, "StkBalValue"), 0);
    // The supplier return notes keep their fields without the price figures.
    EXPECT_EQ(dm.tblSupplierReturnDtl->findField("RSP"), nullptr);
}
