// The WHERE, ORDER BY, criteria and error texts of the purchase order,
// adjustment, stock-take adjustment, production, transfer, stock take and
// pending journals over their filter choices; the transfer lines' filter; the
// pending journal's user term and printed names.

#include "session/CurrentUser.h"
#include "journals/JournalSql.h"
#include "journals/adjust/dlg_AdjustFilter.h"
#include "journals/adjust/dlg_AdjustFilterStkTake.h"
#include "journals/pending/dlg_LockDocFilter.h"
#include "journals/produce/dlg_ProduceFilter.h"
#include "journals/purchase/dlg_PurchaseFilter.h"
#include "journals/take/dlg_TakeFilter.h"
#include "journals/transfer/dlg_TransferFilter.h"

#include <gtest/gtest.h>

using namespace journals;

namespace {

const QString base = QStringLiteral("Select \r\n*\r\nFrom Stk_MLedger\r\n");
// Built from `base`, which therefore has to stay above it: globals of one source file are
// initialised in the order they are written.
const QString where = base + QStringLiteral("\r\nWhere \r\n");

// The choices are taken by value, so a shared starting set such as `plain` is never altered by a
// case that varies it.
template <typename Change>
JournalChoices with(JournalChoices c, Change change)
{
    change(c);
    return c;
}

struct SqlCase {
    const char *name;
    JournalChoices choices;
    QString expected;
};

// Whole statements are compared, so blanks, line breaks and letter case count too. The conversion
// to std::string lets the test framework print both texts readably when they differ.
void expectCases(const JournalDefinition &journal, std::initializer_list<SqlCase> cases)
{
    for (const SqlCase &c : cases)
        EXPECT_EQ(journalSql(base, journal, c.choices).toStdString(), c.expected.toStdString()) << c.name;
}

// Document date, reference number and preparer.
JournalChoices stockRanges()
{
    // The pairs are matched to a journal's ranges by position, and the value's type decides how it
    // is written: a date month first, a number padded to ten digits, a text in quotes. The number
    // needs qlonglong because 9999999999 does not fit into 32 bits.
    JournalChoices c;
    c.filter = true;
    c.ranges = {{QDate(2026, 3, 1), QDate(2026, 3, 31)}, {qlonglong(0), qlonglong(9999999999)},
                {QString(""), QString("ZED")}};
    return c;
}

// Each line ends with "and" and a line break, so the document term can be appended directly
// without asking whether it is the first.
const QString stockRangeLines = "(S_Date >= '03/01/2026') and (S_Date <= '03/31/2026') and \r\n"
                                "(S_RefNo >= '0000000000') and (S_RefNo <= '9999999999') and \r\n"
                                "(S_User >= '') and (S_User <= 'ZED') and \r\n";
// Captions are padded to a common width to align the colons. An empty start leaves two blanks
// before "To".
const QString stockCriteria = "Filter Criteria :-\r\nDocument Date : 03/01/2026 To 03/31/2026\r\n"
                              "Reference No. : 0000000000 To 9999999999\r\nPrepare By    :  To ZED";

// Scope and code belong together: the code is what the store term compares with when the scope is
// a single store.
JournalChoices oneStore(JournalChoices c, const QString &store)
{
    c.scope = StoreScope::Store;
    c.storeCode = store;
    return c;
}

// The index goes through `extras` because only the adjustment journal reads it: 0 adds no term, 1
// means AQ and 2 means AC.
JournalChoices subDocument(JournalChoices c, int item)
{
    c.extras.insert("subDocument", item);
    return c;
}

}  // namespace

TEST(StockJournalSql, PurchaseOrderRangesOnTheSupplierAndTheBuyer)
{
    JournalChoices ranges;
    ranges.filter = true;
    // Seven pairs in the journal's order: document date, valid date, ship date, reference,
    // supplier, buyer, preparer. The supplier end V'9 contains a quote, which is doubled in the
    // SQL but printed as typed in the criteria.
    ranges.ranges = {{QDate(2026, 3, 1), QDate(2026, 3, 31)}, {QDate(2026, 3, 1), QDate(2026, 4, 30)},
                     {QDate(2026, 3, 2), QDate(2026, 3, 9)},  {qlonglong(1), qlonglong(9)},
                     {QString("V1"), QString("V'9")},        {QString("ANN"), QString("ANN")},
                     {QString(""), QString("ZED")}};
    // The mixed spelling of the sales person column is part of the expected text, since the
    // comparison is by exact characters.
    const QString lines = "(S_Date >= '03/01/2026') and (S_Date <= '03/31/2026') and \r\n"
                          "(S_ValidDate >= '03/01/2026') and (S_ValidDate <= '04/30/2026') and \r\n"
                          "(S_ShipDate >= '03/02/2026') and (S_ShipDate <= '03/09/2026') and \r\n"
                          "(S_RefNo >= '0000000001') and (S_RefNo <= '0000000009') and \r\n"
                          "(S_Supplier >= 'V1') and (S_Supplier <= 'V''9') and \r\n"
                          "(S_SalesPErson >= 'ANN') and (S_SalesPerson <= 'ANN') and \r\n"
                          "(S_User >= '') and (S_User <= 'ZED') and \r\n";
    const JournalChoices plain;
    // The chosen sort column goes first and store, date and number follow as tie-breakers. The
    // mode adds its settlement term inside the WHERE part, while the status term is appended
    // behind it: with no other choice that is 'P', and index 1 gives 'H'.
    expectCases(purchaseJournal(), {
        {"nothing narrowed", plain, where + "(S_Document = 'P')\r\n AND (S_STATUS='P') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"ranges on", ranges, where + lines + "(S_Document = 'P')\r\n AND (S_STATUS='P') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"sort order by", with(plain, [](auto &c) { c.sort = 6; }),
         where + "(S_Document = 'P')\r\n AND (S_STATUS='P') ORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO"},
        {"sort supplier, Hold", with(plain, [](auto &c) { c.sort = 5; c.status = 1; }),
         where + "(S_Document = 'P')\r\n AND (S_STATUS='H') ORDER BY S_SUPPLIER,S_STORE_FROM,S_DATE,S_REFNO"},
        {"OUT, one store", with(oneStore(plain, "S1"), [](auto &c) { c.reportMode = "OUT"; }),
         where + "(S_Store_From = 'S1') and \r\n(S_Document = 'P') and \r\n(S_Settle <> 'Y')\r\n AND (S_STATUS='P') "
                 "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"OUT_CANCELLED, sort ship date", with(plain, [](auto &c) { c.reportMode = "OUT_CANCELLED"; c.sort = 3; }),
         where + "(S_Document = 'P') and \r\n(S_Settle = 'C')\r\n AND (S_STATUS='P') "
                 "ORDER BY S_SHIPDATE,S_STORE_FROM,S_DATE,S_REFNO"},
    });
    // Only the supplier and preparer pairs are reversed, so the result also shows that the five
    // valid ranges stay silent. The buyer range with equal ends, ANN to ANN, is one of these.
    JournalChoices wrong = ranges;
    wrong.ranges[4] = {QString("V9"), QString("V1")};
    wrong.ranges[6] = {QString("ZED"), QString("ANN")};
    EXPECT_EQ(rangeErrors(purchaseJournal(), wrong), "Supplier : Error !\r\nPrepare By : Error !\r\n");
    EXPECT_EQ(filterCriteria(purchaseJournal(), ranges),
              "Filter Criteria :-\r\nDocument Date : 03/01/2026 To 03/31/2026\r\n"
              "Valid Date    : 03/01/2026 To 04/30/2026\r\nShip Date     : 03/02/2026 To 03/09/2026\r\n"
              "Reference No. : 0000000001 To 0000000009\r\nSupplier      : V1 To V'9\r\n"
              "Order By      : ANN To ANN\r\nPrepare By    :  To ZED");
    // The sort choices above are bare indexes into this list. Pinning the captions in order keeps
    // 3, 5 and 6 meaning ship date, supplier and order by; a caption inserted in between would
    // shift them.
    QStringList captions;
    for (const SortDefinition &s : purchaseJournal().sorts)
        captions << s.caption;
    EXPECT_EQ(captions, QStringList({"Store", "Document Date", "Valid Date", "Ship Date", "Reference No", "Supplier",
                                     "Order By", "Prepare By"}));
}

TEST(StockJournalSql, AdjustmentNarrowsTheSubDocumentAndListsEveryStatus)
{
    const JournalChoices plain;  // status "Post" is not read: the journal has no status choice
    // The sub-document term follows the document term directly, with no blank before "and", and
    // the store and range terms come before both.
    expectCases(adjustJournal(), {
        {"the example: all", subDocument(plain, 0), where + "(S_Document = 'A')\r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"one store, quantity", subDocument(oneStore(plain, "S01"), 1),
         where + "(S_Store_From = 'S01') and \r\n(S_Document = 'A')and S_Sub_Document = 'AQ'\r\n"
                 "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"ranges, avg cost, sort prepare by", with(subDocument(stockRanges(), 2), [](auto &c) { c.sort = 3; }),
         where + stockRangeLines + "(S_Document = 'A')and S_Sub_Document = 'AC'\r\n"
                                   "ORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"},
        {"region, sort reference", with(subDocument(plain, 0), [](auto &c) {
             // A region becomes a list of its stores, each quoted on its own, so S'2 turns into
             // 'S''2'. Sorting by reference moves that column to the front and does not repeat it
             // at the end.
             c.scope = StoreScope::Region; c.regionStores = {"S1", "S'2"}; c.sort = 2; }),
         where + "(S_Store_From In ('S1','S''2')) and \r\n(S_Document = 'A')\r\nORDER BY S_REFNO,S_STORE_FROM,S_DATE"},
    });
    EXPECT_EQ(filterCriteria(adjustJournal(), stockRanges()), stockCriteria);
    JournalChoices wrong = stockRanges();
    // Reversed by a single day, the smallest difference that counts as an error; equal ends would
    // pass.
    wrong.ranges[0] = {QDate(2026, 3, 2), QDate(2026, 3, 1)};
    wrong.ranges[1] = {qlonglong(9), qlonglong(1)};
    EXPECT_EQ(rangeErrors(adjustJournal(), wrong), "Document Date : Error !\r\nReference No. : Error !\r\n");
    // AQ shows quantities only and AC costs only. Any other code shows neither, and the lower-case
    // "aq" proves that the match is case-sensitive.
    EXPECT_TRUE(adjustColumns("AQ").quantity && !adjustColumns("AQ").cost);
    EXPECT_TRUE(!adjustColumns("AC").quantity && adjustColumns("AC").cost);
    EXPECT_FALSE(adjustColumns("AT").quantity || adjustColumns("AT").cost || adjustColumns("aq").quantity);
}

TEST(StockJournalSql, StockTakeAdjustmentProductionAndStockTake)
{
    const JournalChoices plain;
    // The sub-document is fixed to AT here and not taken from the choices. The blank before the
    // line break is part of the expected text.
    expectCases(adjustStockTakeJournal(), {
        {"all stores", plain, where + "(S_Document = 'A')and S_Sub_Document = 'AT' \r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"ranges", stockRanges(),
         where + stockRangeLines + "(S_Document = 'A')and S_Sub_Document = 'AT' \r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
    });
    // The level is put into a filter string in quotes, so a quote inside it is doubled as in the
    // SQL.
    EXPECT_EQ(priceLevelFilter("02"), "M_LEVEL='02'");
    EXPECT_EQ(priceLevelFilter("0'2"), "M_LEVEL='0''2'");
    // Sorting by document date only swaps the first two columns, because the date already belongs
    // to the tie-breakers. In the second case the store term stands before the ranges.
    expectCases(produceJournal(), {
        {"the example: sort document date", with(plain, [](auto &c) { c.sort = 1; }),
         where + "(S_Document = 'C')\r\nORDER BY S_DATE,S_STORE_FROM,S_REFNO"},
        {"ranges, one store", oneStore(stockRanges(), "S1"),
         where + "(S_Store_From = 'S1') and \r\n" + stockRangeLines + "(S_Document = 'C')\r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
    });
    expectCases(takeJournal(), {
        {"nothing narrowed", plain, where + "(S_Document = 'T')\r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"ranges, sort prepare by", with(stockRanges(), [](auto &c) { c.sort = 3; }),
         where + stockRangeLines + "(S_Document = 'T')\r\nORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"},
    });
    EXPECT_EQ(filterCriteria(takeJournal(), stockRanges()), stockCriteria);
    // The sort caption has no full stop, while the criteria line of the same column reads
    // "Reference No.".
    EXPECT_EQ(takeJournal().sorts.at(2).caption, "Reference No");
}

TEST(StockJournalSql, TransferRangesAndItsAverageCostLineFilter)
{
    JournalChoices ranges;
    ranges.filter = true;
    // The fourth pair, process at, runs from S9 to S1 on purpose. It is the one range here that is
    // not checked for order, so it goes into the SQL as entered and simply matches nothing between
    // its ends.
    ranges.ranges = {{QDate(2026, 3, 1), QDate(2026, 3, 31)}, {qlonglong(0), qlonglong(9999999999)},
                     {QString("S2"), QString("S9")},          {QString("S9"), QString("S1")},
                     {QString(""), QString("ZED")}};
    // The average cost concerns the lines and not the headers. It is therefore missing from the
    // expected header SQL and appears only in the criteria and in the line filter.
    ranges.extras.insert("avgCost", QVariantList{1.5, 99.0});
    const JournalChoices plain;
    // With "transfer to" as the sort, the store and date follow but the reference number is left
    // out, unlike in the default order.
    expectCases(transferJournal(), {
        {"the example: one store, Inbox, sort transfer to", with(oneStore(plain, "S1"), [](auto &c) { c.status = 0; c.sort = 3; }),
         where + "(S_Store_From = 'S1') and \r\n(S_Document = 'O')\r\nORDER BY S_STORE_TO,S_STORE_FROM,S_DATE"},
        {"ranges: reversed process-at is no error",  ranges,
         where + "(S_Date >= '03/01/2026') and (S_Date <= '03/31/2026') and \r\n"
                 "(S_RefNo >= '0000000000') and (S_RefNo <= '9999999999') and \r\n"
                 "(S_Store_To >= 'S2') and (S_Store_To <= 'S9') and \r\n"
                 "(S_Store_Key >= 'S9') and (S_Store_Key <= 'S1') and \r\n"
                 "(S_User >= '') and (S_User <= 'ZED') and \r\n(S_Document = 'O')\r\n"
                 "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
    });
    EXPECT_EQ(rangeErrors(transferJournal(), ranges), "");
    JournalChoices wrong = ranges;
    // `wrong` still contains the reversed process-at pair, yet the message names only the two
    // ranges turned round here.
    wrong.ranges[2] = {QString("S9"), QString("S2")};
    wrong.ranges[4] = {QString("ZED"), QString("ANN")};
    EXPECT_EQ(rangeErrors(transferJournal(), wrong), "Transfer To : Error !\r\nPrepare By : Error !\r\n");
    // The cost range is added after the journal's own ranges and always shows two decimals: 1.5
    // becomes 1.50.
    EXPECT_EQ(filterCriteria(transferJournal(), ranges),
              "Filter Criteria :-\r\nDocument Date : 03/01/2026 To 03/31/2026\r\n"
              "Reference No. : 0000000000 To 9999999999\r\nTransfer To   : S2 To S9\r\nProcess At   : S9 To S1\r\n"
              "Prepare By    :  To ZED\r\nAvg. Cost Range : 1.50 To 99.00");
    // An empty filter means that no line is held back, so the limits are ignored while the choice
    // is off.
    EXPECT_EQ(averageCostFilter(false, 0, 99999999.99), "");
    EXPECT_EQ(averageCostFilter(true, 1.5, 99999999.99), "(S_AvgCost >= 1.50) and (S_AvgCost <= 99999999.99)");
}

TEST(StockJournalSql, PendingWritesItsModeAndTheUsersRestrictionIntoTheSql)
{
    // This term stands in the query of both modes. HOLD and LOCK then add a narrower one, which
    // leaves a single status of the two.
    const QString heldOrLocked = "(S_Status = 'H' or S_Status = 'L')";
    JournalChoices hold;
    hold.reportMode = "HOLD";
    // Sort 1 is the document type. It comes before the usual store, date and number.
    hold.sort = 1;
    // The current user of a test without session is unrestricted: no user term.
    expectCases(pendingJournal(), {
        {"the example: HOLD, sort document type", hold,
         where + heldOrLocked + " and \r\n(S_Status = 'H')\r\nORDER BY S_DOCUMENT,S_STORE_FROM,S_DATE,S_REFNO"},
        {"LOCK, ranges in one more pair, one store", with(oneStore(hold, "S1"), [](auto &c) {
             // The ranges are enclosed in a pair of brackets of their own, so the last one ends
             // without "and" before the bracket closes. Sort 4 puts the user first and keeps the
             // document type among the tie-breakers.
             c.reportMode = "LOCK"; c.sort = 4; c.filter = true;
             c.ranges = {{QDate(2026, 3, 1), QDate(2026, 3, 31)}, {qlonglong(5), qlonglong(50)}}; }),
         where + "(S_Store_From = 'S1') and \r\n((S_Date >= '03/01/2026') and (S_Date <= '03/31/2026') and \r\n"
                 "(S_RefNo >= '0000000005') and (S_RefNo <= '0000000050')) and \r\n" + heldOrLocked +
             " and \r\n(S_Status = 'L')\r\nORDER BY S_USER,S_STORE_FROM,S_DOCUMENT,S_DATE,S_REFNO"},
    });
    // The three users cover the possible outcomes: no term, a term on either of two user columns,
    // and a term on the supplier alone. The last user also has a link type, which shows that the
    // supplier login takes precedence.
    struct UserCase {
        const char *name;
        int linkType;
        const char *supplier;
        QString term;
    } users[] = {
        {"unrestricted", 0, "F", ""},
        {"link-restricted", 2, "F", "(S_User = 'O''NE' or S_SalesPerson = 'O''NE')"},
        {"supplier login, also with a link", 2, "T", "(S_Supplier = 'O''NE')"},
    };
    for (const UserCase &u : users) {
        session::CurrentUser user;
        // The quote in the code has to be doubled at each place where it enters the SQL, twice in
        // the link-restricted term.
        user.UserCode = "O'NE";
        user.UserLinkType = u.linkType;
        user.GroupIsSupplier = QLatin1String(u.supplier);
        // The restriction is built from the user given here and not from the session's current
        // user, so each case is independent of the others.
        EXPECT_EQ(pendingUserTerm(session::BuildUserRestriction(user, {}, {})), u.term) << u.name;
    }
    EXPECT_EQ(documentKindName("E"), "Return Outwards");
    EXPECT_EQ(documentKindName("T"), "Stock Take");
    // A letter without a name gives this fallback text instead of an empty one. The same holds for
    // status P below, which the pending journal does not select.
    EXPECT_EQ(documentKindName("B"), "Un-Know");
    EXPECT_EQ(documentStatusName("L"), "Lock");
    EXPECT_EQ(documentStatusName("P"), "Un-Know");
    EXPECT_EQ(pendingModeLine("HOLD"), "- Hold Journal");
    // Without a mode there is no line at all, not a dash with nothing behind it.
    EXPECT_EQ(pendingModeLine(""), "");
}
