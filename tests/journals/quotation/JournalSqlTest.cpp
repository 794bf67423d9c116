// The journal filters' WHERE and ORDER BY texts, range errors and criteria text.

#include "journals/JournalSql.h"
#include "journals/quotation/dlg_QuotationFilter.h"

#include <gtest/gtest.h>

using namespace journals;

namespace {

// Each expected statement starts with this text, so the cases also show that journalSql leaves the
// select part unchanged.
const QString base = QStringLiteral("Select \r\n*\r\nFrom Stk_MLedger\r\n");

// Switches the filter on and fills six ranges by position: document date, valid date, reference
// number, customer, sales person and prepared by. The order must match the quotation definition's
// ranges. The apostrophe in O'BRIEN tests quoting, and the empty start of the last range tests an
// open end.
JournalChoices rangesOn()
{
    JournalChoices c;
    c.filter = true;
    c.ranges = {{QDate(2026, 3, 1), QDate(2026, 3, 31)},
                {QDate(2026, 3, 1), QDate(2026, 4, 30)},
                {qlonglong(12), qlonglong(345)},
                {QString("C001"), QString("O'BRIEN")},
                {QString("ANN"), QString("ZED")},
                {QString(""), QString("ZED")}};
    return c;
}

// Conditions expected from rangesOn(). Dates are written month first, and the number 12 is padded
// to ten digits as 0000000012 to compare with the stored text. The empty start still gives S_User
// >= '' instead of being dropped. The mixed case in S_SalesPErson is part of the compared text,
// and the trailing "and" joins the document condition that follows.
const QString rangeLines = QStringLiteral(
    "(S_Date >= '03/01/2026') and (S_Date <= '03/31/2026') and \r\n"
    "(S_ValidDate >= '03/01/2026') and (S_ValidDate <= '04/30/2026') and \r\n"
    "(S_RefNo >= '0000000012') and (S_RefNo <= '0000000345') and \r\n"
    "(S_Customer >= 'C001') and (S_Customer <= 'O''BRIEN') and \r\n"
    "(S_SalesPErson >= 'ANN') and (S_SalesPerson <= 'ZED') and \r\n"
    "(S_User >= '') and (S_User <= 'ZED') and \r\n");

// One row of the table: the choices go through journalSql and must give the expected text
// character for character, line breaks and double spaces included.
struct SqlCase {
    const char *name;
    JournalChoices choices;
    QString expected;
};

}  // namespace

TEST(JournalSql, WhereAndOrderByTextsOverTheFilterChoices)
{
    const JournalDefinition q = quotationJournal();
    // Takes the choices by value, so each case changes its own copy and plain stays as it was. The
    // change is a lambda that may set several fields at once.
    auto with = [](JournalChoices c, auto change) {
        change(c);
        return c;
    };
    const JournalChoices plain;  // Filter off, all stores, Post, sort Store, NORM
    // Status 0 leaves out the condition, 1 gives H and 3 gives T, while the untouched default
    // gives P. Without a status condition ORDER BY starts a new line; with one it follows on the
    // same line. A sort puts its own column first and drops it from the rest: sort 3 gives
    // S_REFNO, then S_STORE_FROM and S_DATE, without naming S_REFNO again.
    const SqlCase cases[] = {
        {"the example: nothing narrowed", plain,
         base + "\r\nWhere \r\n(S_Document = 'Q')\r\n AND (S_STATUS='P') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"ranges on, quotes doubled", rangesOn(),
         base + "\r\nWhere \r\n" + rangeLines + "(S_Document = 'Q')\r\n AND (S_STATUS='P') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Inbox: no status term", with(plain, [](auto &c) { c.status = 0; }),
         base + "\r\nWhere \r\n(S_Document = 'Q')\r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Hold", with(plain, [](auto &c) { c.status = 1; }),
         base + "\r\nWhere \r\n(S_Document = 'Q')\r\n AND (S_STATUS='H') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Trash, sort by valid date", with(plain, [](auto &c) { c.status = 3; c.sort = 2; }),
         base + "\r\nWhere \r\n(S_Document = 'Q')\r\n AND (S_STATUS='T') ORDER BY S_VALIDDATE,S_STORE_FROM,S_DATE,S_REFNO"},
        {"one store", with(plain, [](auto &c) { c.scope = StoreScope::Store; c.storeCode = "S1'"; }),
         base + "\r\nWhere \r\n(S_Store_From = 'S1''') and \r\n(S_Document = 'Q')\r\n AND (S_STATUS='P') "
                "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"a region", with(plain, [](auto &c) { c.scope = StoreScope::Region; c.regionStores = {"S1", "S2"}; }),
         base + "\r\nWhere \r\n(S_Store_From In ('S1','S2')) and \r\n(S_Document = 'Q')\r\n AND (S_STATUS='P') "
                "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"OUT: all", with(plain, [](auto &c) { c.reportMode = "OUT"; }),
         base + "\r\nWhere \r\n(S_Document = 'Q') and \r\n(S_Settle <> 'Y')\r\n AND (S_STATUS='P') "
                "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"OUT: un-retrieve", with(plain, [](auto &c) { c.reportMode = "OUT_UN-RETRIEVE"; c.sort = 6; }),
         base + "\r\nWhere \r\n(S_Document = 'Q') and \r\n(S_Settle = 'N')\r\n AND (S_STATUS='P') "
                "ORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"},
        {"OUT: partial", with(rangesOn(), [](auto &c) { c.reportMode = "OUT_PARTIAL"; c.sort = 3; }),
         base + "\r\nWhere \r\n" + rangeLines + "(S_Document = 'Q') and \r\n(S_Settle = 'K')\r\n AND (S_STATUS='P') "
                "ORDER BY S_REFNO,S_STORE_FROM,S_DATE"},
        {"OUT: cancelled", with(plain, [](auto &c) { c.reportMode = "OUT_CANCELLED"; c.sort = 4; }),
         base + "\r\nWhere \r\n(S_Document = 'Q') and \r\n(S_Settle = 'C')\r\n AND (S_STATUS='P') "
                "ORDER BY S_CUSTOMER,S_STORE_FROM,S_DATE,S_REFNO"},
        {"sorts by date and sales person", with(plain, [](auto &c) { c.sort = 1; }),
         base + "\r\nWhere \r\n(S_Document = 'Q')\r\n AND (S_STATUS='P') ORDER BY S_DATE,S_STORE_FROM,S_REFNO"},
        {"sort by sales person", with(plain, [](auto &c) { c.sort = 5; }),
         base + "\r\nWhere \r\n(S_Document = 'Q')\r\n AND (S_STATUS='P') ORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO"},
    };
    // Both sides are converted to std::string so that a failure prints readable text, and the name
    // tells which case it was.
    for (const SqlCase &c : cases)
        EXPECT_EQ(journalSql(base, q, c.choices).toStdString(), c.expected.toStdString()) << c.name;
}

TEST(JournalSql, OutstandingChoiceSetsTheModeAndNoChoiceKeepsIt)
{
    // The index alone decides the mode here; the current mode OUT_PARTIAL does not survive
    // choosing item 0.
    EXPECT_EQ(outstandingMode(0, "OUT_PARTIAL"), "OUT");
    EXPECT_EQ(outstandingMode(1, "OUT"), "OUT_UN-RETRIEVE");
    EXPECT_EQ(outstandingMode(2, "OUT"), "OUT_PARTIAL");
    EXPECT_EQ(outstandingMode(3, "OUT"), "OUT_CANCELLED");
    // An index of -1 is what a combo box reports when nothing is selected, so the mode passed in
    // is returned unchanged.
    EXPECT_EQ(outstandingMode(-1, "NORM"), "NORM");
}

TEST(JournalSql, RangeErrorsAreCollectedInOrderAndEqualEndsPass)
{
    const JournalDefinition q = quotationJournal();
    JournalChoices c = rangesOn();
    // The starting ranges are all in order, so the errors below come only from the ends changed
    // afterwards. The empty start of the last range counts as lower than ZED.
    EXPECT_EQ(rangeErrors(q, c), "");
    // The start is one day after the end, which makes this range fail.
    c.ranges[0] = {QDate(2026, 3, 2), QDate(2026, 3, 1)};
    c.ranges[2] = {qlonglong(7), qlonglong(7)};               // equal: passes
    c.ranges[3] = {QString("B"), QString("A")};
    c.ranges[5] = {QString("b"), QString("B")};               // plain character order
    // The errors follow the order of the ranges, 0, 3 and 5, with one line for each. Range 5 fails
    // because lower-case b has a higher character code than upper-case B; a comparison ignoring
    // case would find the ends equal and let it pass. Range 2, with 7 at both ends, adds nothing.
    EXPECT_EQ(rangeErrors(q, c), "Document Date : Error !\r\nCustomer : Error !\r\nPrepare By : Error !\r\n");
    // The message puts a fixed heading and a blank line before the collected errors and keeps
    // their line breaks.
    EXPECT_EQ(rangeErrorMessage(rangeErrors(q, c)),
              "Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\n"
              "Document Date : Error !\r\nCustomer : Error !\r\nPrepare By : Error !\r\n");
    c.filter = false;  // unticked: nothing is checked
    EXPECT_EQ(rangeErrors(q, c), "");
}

TEST(JournalSql, CriteriaTextListsEveryRangeUnquoted)
{
    const JournalDefinition q = quotationJournal();
    // The values look as they do in the SQL, month first and padded, but without quotes, so
    // O'BRIEN keeps its single apostrophe. Labels are padded to line up the colons. An empty start
    // leaves two spaces before To, and the last line has no line break.
    EXPECT_EQ(filterCriteria(q, rangesOn()),
              "Filter Criteria :-\r\n"
              "Document Date : 03/01/2026 To 03/31/2026\r\n"
              "Valid Date    : 03/01/2026 To 04/30/2026\r\n"
              "Reference No. : 0000000012 To 0000000345\r\n"
              "Customer      : C001 To O'BRIEN\r\n"
              "Sales Person  : ANN To ZED\r\n"
              "Prepare By    :  To ZED");
    // Default choices have the filter off, which gives an empty text without even the heading.
    EXPECT_EQ(filterCriteria(q, JournalChoices{}), "");
}

TEST(OrderJournalSorts, PartyAndPersonColumnsAndTheShipDateOnlyWhereAsked)
{
    // The first argument leaves out the ship date. Each of the other two gives the item text, the
    // caption and the column of one sort; item and caption may differ, as in Sales Person and
    // Salesperson.
    const QList<SortDefinition> sorts = orderJournalSorts(false, {"Customer", "Customer", "S_CUSTOMER"},
                                                          {"Sales Person", "Salesperson", "S_SALESPERSON"});
    QStringList shown;
    // Joining the three parts into one string lets a single comparison check the texts, the
    // columns and the order of the list.
    for (const SortDefinition &s : sorts)
        shown << s.item + " | " + s.caption + " | " + s.orderBy;
    EXPECT_EQ(shown, QStringList({"Store | Store | ORDER BY S_STORE_FROM,S_DATE,S_REFNO",
                                  "Document Date | Document Date | ORDER BY S_DATE,S_STORE_FROM,S_REFNO",
                                  "Valid Date | Valid Date | ORDER BY S_VALIDDATE,S_STORE_FROM,S_DATE,S_REFNO",
                                  "Reference No. | Reference No | ORDER BY S_REFNO,S_STORE_FROM,S_DATE",
                                  "Customer | Customer | ORDER BY S_CUSTOMER,S_STORE_FROM,S_DATE,S_REFNO",
                                  "Sales Person | Salesperson | ORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO",
                                  "Prepare By | Prepare By | ORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"}));
    const QList<SortDefinition> shipped = orderJournalSorts(true, {"Supplier", "Supplier", "S_SUPPLIER"},
                                                            {"Order By", "Order By", "S_SALESPERSON"});
    // The ship date makes eight sorts instead of seven. It takes index 3, so the reference number
    // moves to 4 and the supplier from 4 to 5; a sort index therefore means different things in
    // the two lists.
    ASSERT_EQ(shipped.size(), 8);
    EXPECT_EQ(shipped.at(3).orderBy, "ORDER BY S_SHIPDATE,S_STORE_FROM,S_DATE,S_REFNO");
    EXPECT_EQ(shipped.at(5).orderBy, "ORDER BY S_SUPPLIER,S_STORE_FROM,S_DATE,S_REFNO");
}
