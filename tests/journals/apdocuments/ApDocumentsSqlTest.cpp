// The statements of the ERP portal, supplier return note and internal
// billing journals over their filter choices, their range errors and
// criteria, and the billing accuracy statement and figures.

#include "framework/filter/StoreScope.h"
#include "journals/JournalSql.h"
#include "journals/billing/BillingAccuracy.h"
#include "journals/billing/dlg_InternalBillingFilter.h"
#include "journals/erp/dlg_ErpPortalFilters.h"
#include "journals/supplierreturn/dlg_SupplierReturnFilter.h"

#include <gtest/gtest.h>

using namespace journals;

namespace {

// Takes the choices by value and returns the changed copy, so a case can adjust a shared starting
// point inline without affecting the cases after it.
template <typename Change>
JournalChoices with(JournalChoices c, Change change)
{
    change(c);
    return c;
}

// Status and sort keep their defaults, which the expected statements below show as posted
// documents ordered by store, date and reference number.
JournalChoices atStore(const QString &store)
{
    JournalChoices c;
    c.scope = StoreScope::Store;
    c.storeCode = store;
    return c;
}

// Document date, reference number, supplier, person and preparing user.
JournalChoices supplierRanges()
{
    JournalChoices c;
    c.filter = true;
    // Ranges are matched to the journal's filter fields by position, so this order must follow the
    // journal's own. The quote in O'NEIL checks escaping, and the empty lower end checks that an
    // open bound is still written, as S_User >= ''.
    c.ranges = {{QDate(2026, 3, 1), QDate(2026, 3, 31)},
                {qlonglong(12), qlonglong(345)},
                {QString("A1"), QString("O'NEIL")},
                {QString("ANN"), QString("ZED")},
                {QString(""), QString("ZED")}};
    return c;
}

// Each range ends in "and", so the block can stand directly before the document term. Reference
// numbers are padded to ten digits, 12 becoming '0000000012', and the uneven capitals in the
// column names are part of the exact text compared.
const QString supplierRangeLines = "(S_Date >= '03/01/2026') and (S_Date <= '03/31/2026') and \r\n"
                                   "(S_RefNo >= '0000000012') and (S_RefNo <= '0000000345') and \r\n"
                                   "(S_Supplier >= 'A1') and (S_Supplier <= 'O''NEIL') and \r\n"
                                   "(S_SalesPErson >= 'ANN') and (S_SalesPerson <= 'ZED') and \r\n"
                                   "(S_User >= '') and (S_User <= 'ZED') and \r\n";

struct SqlCase {
    const char *name;
    JournalChoices choices;
    QString expected;  // after "<base>\r\nWhere \r\n"
};

// Compares the whole statement, line breaks and spaces included. A failing case does not stop the
// loop, and its name tells which one differed.
void expectCases(const JournalDefinition &journal, const QString &base, std::initializer_list<SqlCase> cases)
{
    for (const SqlCase &c : cases)
        EXPECT_EQ(journalSql(base, journal, c.choices).toStdString(),
                  (base + "\r\nWhere \r\n" + c.expected).toStdString())
            << c.name;
}

}  // namespace

TEST(ApDocumentsSql, PortalReceivingsReadTheirOwnTableWithTheStoreFirst)
{
    const JournalDefinition j = receiveJournalErp();
    EXPECT_EQ(j.headerTable, "AP_SRC");
    EXPECT_EQ(j.lineTable, "AP_SRC_DETAIL");
    const QString base = "Select \r\n*\r\nFrom AP_SRC\r\n";
    // The store or region term leads and the status term trails the document term; Inbox, status
    // 0, adds no status term at all. The chosen sort column moves to the front of store, date and
    // reference number, so sort 1 gives date, store, number.
    expectCases(j, base, {
        {"the example: one store, Post, sort document date", with(atStore("S1"), [](auto &c) { c.sort = 1; }),
         "(S_Store_From = 'S1') and \r\n(S_Document = 'R')\r\n AND (S_STATUS='P') ORDER BY S_DATE,S_STORE_FROM,S_REFNO"},
        {"ranges, Inbox, all stores, sort order by", with(supplierRanges(), [](auto &c) { c.status = 0; c.sort = 4; }),
         supplierRangeLines + "(S_Document = 'R')\r\nORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO"},
        {"a region, Trash, sort supplier",
         with(JournalChoices{}, [](auto &c) {
             // The region arrives as a list of store codes, and each code is quoted and escaped on
             // its own: S'2 becomes 'S''2'.
             c.status = 3; c.scope = StoreScope::Region; c.regionStores = {"S1", "S'2"}; c.sort = 3; }),
         "(S_Store_From In ('S1','S''2')) and \r\n(S_Document = 'R')\r\n AND (S_STATUS='T') "
         "ORDER BY S_SUPPLIER,S_STORE_FROM,S_DATE,S_REFNO"},
    });
    // Only the supplier and preparer ranges are turned round, so exactly two error lines are
    // expected, in range order. The ranges left alone must stay silent.
    JournalChoices wrong = supplierRanges();
    wrong.ranges[2] = {QString("B"), QString("A")};
    wrong.ranges[4] = {QString("ZED"), QString("ANN")};
    EXPECT_EQ(rangeErrors(j, wrong), "Supplier : Error !\r\nPrepare By : Error !\r\n");
    // This text is for reading, so O'NEIL keeps its single quote, unlike in the statement, while
    // dates and padded numbers look the same in both. The empty lower end leaves two spaces before
    // "To".
    EXPECT_EQ(filterCriteria(j, supplierRanges()),
              "Filter Criteria :-\r\nDocument Date : 03/01/2026 To 03/31/2026\r\n"
              "Reference No. : 0000000012 To 0000000345\r\nSupplier      : A1 To O'NEIL\r\n"
              "Order By      : ANN To ZED\r\nPrepare By    :  To ZED");
}

TEST(ApDocumentsSql, PortalAdjustmentsRangeOnDatesNumbersAndThePreparer)
{
    const JournalDefinition j = adjustJournalErp();
    EXPECT_EQ(j.headerTable, "STK_ADJ");
    EXPECT_EQ(j.lineTable, "STK_ADJ_DETAIL");
    JournalChoices ranges;
    // This journal has three ranges, with no supplier or sales person, so the preparer sits at
    // index 2 here and not at 4 as in the receivings.
    ranges.filter = true;
    ranges.ranges = {{QDate(2026, 3, 1), QDate(2026, 3, 31)}, {qlonglong(1), qlonglong(9)},
                     {QString("ANN"), QString("ANN")}};
    const QString base = "Select \r\n*\r\nFrom STK_ADJ\r\n";
    expectCases(j, base, {
        {"nothing narrowed", atStore("S1"),
         "(S_Store_From = 'S1') and \r\n(S_Document = 'A')\r\n AND (S_STATUS='P') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"ranges, Hold, sort prepare by", with(ranges, [](auto &c) { c.status = 1; c.sort = 3; }),
         "(S_Date >= '03/01/2026') and (S_Date <= '03/31/2026') and \r\n"
         "(S_RefNo >= '0000000001') and (S_RefNo <= '0000000009') and \r\n"
         "(S_User >= 'ANN') and (S_User <= 'ANN') and \r\n(S_Document = 'A')\r\n AND (S_STATUS='H') "
         "ORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"},
    });
    // The preparer range still runs from ANN to ANN and gives no error line: equal ends are a
    // valid range. A start one day after the end is already an error.
    JournalChoices wrong = ranges;
    wrong.ranges[0] = {QDate(2026, 3, 2), QDate(2026, 3, 1)};
    wrong.ranges[1] = {qlonglong(9), qlonglong(1)};
    EXPECT_EQ(rangeErrors(j, wrong), "Document Date : Error !\r\nReference No. : Error !\r\n");
    EXPECT_EQ(j.personRange, 2) << "a linked user's code goes into the preparer range";
}

TEST(ApDocumentsSql, SupplierReturnNotesJoinStatusAndStoreInOneTerm)
{
    const JournalDefinition j = supplierReturnJournal();
    EXPECT_EQ(j.headerTable, "AP_SRF");
    const QString base = "Select \r\n*\r\nFrom AP_SRF\r\n";
    // Unlike the portal journals, the status comes first and shares a line with the store, so
    // ORDER BY follows the document term directly. Each half may be absent, and with Inbox over
    // all stores the whole line goes, leaving no stray "and".
    expectCases(j, base, {
        {"the example: Post, all stores, sort supplier", with(JournalChoices{}, [](auto &c) { c.sort = 3; }),
         "(S_STATUS='P') and \r\n(S_Document = 'N')\r\nORDER BY S_SUPPLIER,S_STORE_FROM,S_DATE,S_REFNO"},
        {"Inbox, all stores: the document term alone", with(JournalChoices{}, [](auto &c) { c.status = 0; }),
         "(S_Document = 'N')\r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Hold at one store", with(atStore("S'1"), [](auto &c) { c.status = 1; }),
         "(S_STATUS='H') and (S_Store_From = 'S''1') and \r\n(S_Document = 'N')\r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Inbox at one store", with(atStore("S1"), [](auto &c) { c.status = 0; }),
         "(S_Store_From = 'S1') and \r\n(S_Document = 'N')\r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Trash, a region, ranges, sort return by",
         with(supplierRanges(), [](auto &c) {
             // Every part is present here, which fixes their order: status and store, then the
             // ranges, then the document term.
             c.status = 3; c.scope = StoreScope::Region; c.regionStores = {"S1", "S2"}; c.sort = 4; }),
         "(S_STATUS='T') and (S_Store_From In ('S1','S2')) and \r\n" + supplierRangeLines +
             "(S_Document = 'N')\r\nORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO"},
    });
    // The fourth range is labelled "Return By" in this journal, where the portal receivings call
    // the same position "Order By". The message wraps the plain error lines in a heading and an
    // instruction.
    JournalChoices wrong = supplierRanges();
    wrong.ranges[3] = {QString("ZED"), QString("ANN")};
    EXPECT_EQ(rangeErrorMessage(rangeErrors(j, wrong)),
              "Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\nReturn By : Error !\r\n");
    EXPECT_TRUE(filterCriteria(j, supplierRanges()).contains("Return By     : ANN To ZED\r\nPrepare By"));
}

TEST(ApDocumentsSql, BillingAlwaysNamesItsStoreAndCanAskForAnInvoiceNumber)
{
    const JournalDefinition j = internalBillingJournal();
    // Stops the test on a wrong count, since the next line reads the first item and an empty list
    // has none.
    ASSERT_EQ(j.storeBox.items.size(), 1);
    EXPECT_EQ(j.storeBox.items.first().option, framework::filter::StoreOption::Store);
    const QString base = "Select \r\n" + j.headerColumns + "\r\nFrom Stk_MLedger\r\n";
    // Sets the extra choice explicitly both ways. When on, the condition on S_INVOICENO joins the
    // document term, ahead of the status; when off, it is left out.
    auto invoiced = [](JournalChoices c, bool on) {
        c.extras.insert("invoicedOnly", on);
        return c;
    };
    JournalChoices ranges = atStore("S1");
    ranges.filter = true;
    // These are the two ends of a ten-digit number, and both bounds are still written out. The
    // upper one does not fit in 32 bits, hence the long long literal.
    ranges.ranges = {{QDate(2026, 3, 1), QDate(2026, 3, 31)}, {qlonglong(0), qlonglong(9999999999LL)},
                     {QString("S2"), QString("S'9")}};
    // The store term stands before the ranges. The store billed to is a separate column,
    // S_Store_To, with its own range and sort, so both stores can appear in one statement.
    expectCases(j, base, {
        {"defaults: the store, invoiced only, Post", invoiced(atStore("S1"), true),
         "(S_Store_From = 'S1') and \r\n(S_Document = 'B') AND S_INVOICENO<>''\r\n AND (S_STATUS='P') "
         "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"every document, Inbox, sort bill to", with(invoiced(atStore("S1"), false), [](auto &c) { c.status = 0; c.sort = 3; }),
         "(S_Store_From = 'S1') and \r\n(S_Document = 'B')\r\nORDER BY S_Store_To,S_STORE_FROM, S_DATE, S_REFNO"},
        {"ranges, sort sales person", with(invoiced(ranges, true), [](auto &c) { c.sort = 4; }),
         "(S_Store_From = 'S1') and \r\n(S_Date >= '03/01/2026') and (S_Date <= '03/31/2026') and \r\n"
         "(S_RefNo >= '0000000000') and (S_RefNo <= '9999999999') and \r\n"
         "(S_Store_To >= 'S2') and (S_Store_To <= 'S''9') and \r\n(S_Document = 'B') AND S_INVOICENO<>''\r\n"
         " AND (S_STATUS='P') ORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO"},
    });
    JournalChoices wrong = ranges;
    wrong.ranges[2] = {QString("S9"), QString("S2")};
    EXPECT_EQ(rangeErrors(j, wrong), "Customer : Error !\r\n") << "the billed-store range keeps its old error line";
    EXPECT_TRUE(filterCriteria(j, ranges).endsWith("Bill To Store : S2 To S'9"));
}

TEST(ApDocumentsSql, BillingAccuracySumsPostedLinesPerDocumentAndDate)
{
    // The upper reference number and the lower store are left unset, and the statement shows what
    // they default to: '9999999999' and an empty text.
    BillingAccuracyChoices c;
    c.from = QDate(2026, 3, 1);
    c.to = QDate(2026, 3, 31);
    c.refFrom = 7;
    c.storeTo = "S'9";
    // The six columns that are not summed must all appear in GROUP BY. Amounts are rounded after
    // summing, not line by line.
    EXPECT_EQ(billingAccuracySql(c).toStdString(),
              "SELECT S_DATE, S_ID, S_REFNO, S_INVOICENO, s_Store, s_Store_to, Sum(S_SENTQTY) S_DELIVERY_QTY,"
              "Sum(S_QTY) S_INVOICE_QTY,Round(Sum(S_SENTQTY * S_COST),2) S_DELIVERY_AMT,"
              "Round(Sum(S_QTY * S_COST),2) S_INVOICE_AMT FROM STK_SLEDGER  WHERE S_DOCUMENT='B' AND S_STATUS='P' "
              "AND S_DATE>='03/01/2026' AND S_DATE<='03/31/2026' AND S_refno>='0000000007' "
              "AND S_refno<='9999999999' AND S_STORE_TO>='' AND S_STORE_TO<='S''9' "
              "GROUP BY S_DATE,S_ID,S_REFNO,S_INVOICENO, s_Store, s_Store_to");
    // The caption puts the day first, so 01/03/2026 is 1 March, while the statement writes the
    // same date as 03/01/2026.
    EXPECT_EQ(billingPeriodCaption(c), "01/03/2026 - 31/03/2026");
    EXPECT_EQ(billingStoreCaption(c), " - S'9");
    // A supplier login's sums hold only the lines of its own items.
    c.restriction = "S_Supplier='V''1'";
    // The restriction is inserted as it stands, so its quotes must already be doubled by the
    // caller. It has to land before GROUP BY to limit the lines that are summed.
    EXPECT_TRUE(billingAccuracySql(c).endsWith(
        "AND S_STORE_TO<='S''9' AND S_Supplier='V''1' GROUP BY S_DATE,S_ID,S_REFNO,S_INVOICENO, s_Store, s_Store_to"));
    // Accuracy is invoiced over delivered in percent: 20 of 25 gives 80. It is not capped, so 25
    // of 20 gives 125, and two negative sums give a positive figure. With nothing delivered the
    // result is 100, whatever was invoiced, which avoids a division by zero.
    const struct {
        double delivered, invoiced, accuracy;
    } figures[] = {{25, 20, 80}, {0, 20, 100}, {0, 0, 100}, {25, 0, 0}, {20, 25, 125}, {-10, -5, 50}};
    for (const auto &f : figures)
        EXPECT_DOUBLE_EQ(billingAccuracy(f.delivered, f.invoiced), f.accuracy) << f.delivered << " " << f.invoiced;
}
