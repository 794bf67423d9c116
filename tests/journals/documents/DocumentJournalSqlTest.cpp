// The WHERE and ORDER BY texts of the sales order, delivery, receiving and
// return journals over their filter choices, their range errors, and the
// serial memo of a document line.

#include "journals/JournalSql.h"
#include "journals/SerialNumbers.h"
#include "journals/delivery/dlg_DeliveryFilter.h"
#include "journals/receive/dlg_ReceiveFilter.h"
#include "journals/return/dlg_ReturnFilter.h"
#include "journals/salesorder/dlg_SalesOrderFilter.h"

#include <gtest/gtest.h>

using namespace journals;

namespace {

// Every expected text below is built on this select, which expectCases also hands to journalSql,
// so a case compares only what the function appends. The comparison is exact: the line breaks, the
// blank line before Where and the space after it are all part of the expected result.
const QString base = QStringLiteral("Select \r\n*\r\nFrom Stk_MLedger\r\n");
const QString where = base + QStringLiteral("\r\nWhere \r\n");

// Takes the choices by value, so the change lands on a copy and the constant it started from can
// serve the next case. Calls can therefore be nested, as in with(sub(plain, 0), ...), which sets
// the sub-document first and the remaining choices after it.
template <typename Change>
JournalChoices with(JournalChoices c, Change change)
{
    change(c);
    return c;
}

// Document date, reference number, party, person and preparing user.
JournalChoices documentRanges()
{
    // The filter flag goes with the ranges: the plain choices leave it alone and their expected
    // texts hold no range lines at all.
    JournalChoices c;
    c.filter = true;
    // Ranges are matched by position, so this order has to follow the range order of the delivery,
    // receiving and return journals. Later tests overwrite index 0 for the date and index 3 for
    // the person. O'NEIL carries a quote to show that it is doubled in the SQL, and the empty
    // lower bound of the last range shows that a blank is compared as '' and not dropped.
    c.ranges = {{QDate(2026, 3, 1), QDate(2026, 3, 31)},
                {qlonglong(12), qlonglong(345)},
                {QString("A1"), QString("O'NEIL")},
                {QString("ANN"), QString("ZED")},
                {QString(""), QString("ZED")}};
    return c;
}

// Gives the lines journalSql must write for documentRanges(). Only the party column differs
// between the journals: S_Customer for deliveries, S_Supplier for receivings and returns.
QString documentRangeLines(const QString &party)
{
    // Dates are written month first and reference numbers are padded to ten digits, so 12 becomes
    // '0000000012' and compares correctly as text. The last line also ends in "and", because the
    // document term always follows. The two spellings of the sales person column count too, since
    // the texts are compared letter by letter.
    return "(S_Date >= '03/01/2026') and (S_Date <= '03/31/2026') and \r\n"
           "(S_RefNo >= '0000000012') and (S_RefNo <= '0000000345') and \r\n"
           "(" + party + " >= 'A1') and (" + party + " <= 'O''NEIL') and \r\n"
           "(S_SalesPErson >= 'ANN') and (S_SalesPerson <= 'ZED') and \r\n"
           "(S_User >= '') and (S_User <= 'ZED') and \r\n";
}

// One row of a table test: the name appears only in the failure message, the choices go to
// journalSql and expected is the complete statement, base included.
struct SqlCase {
    const char *name;
    JournalChoices choices;
    QString expected;
};

void expectCases(const JournalDefinition &journal, std::initializer_list<SqlCase> cases)
{
    // EXPECT_EQ lets the loop carry on after a mismatch, so one run reports all the failing cases
    // of a journal. Both sides become std::string so that a failure prints as readable text.
    for (const SqlCase &c : cases)
        EXPECT_EQ(journalSql(base, journal, c.choices).toStdString(), c.expected.toStdString()) << c.name;
}

}  // namespace

TEST(DocumentJournalSql, SalesOrderAddsTheShipDateAndItsSorts)
{
    JournalChoices ranges;
    ranges.filter = true;
    // Sales orders have seven ranges where documentRanges() has five: the valid date and the ship
    // date come in after the document date. The ship date is therefore index 2 and the sales
    // person index 5. Lower and upper bound may be equal, as with ANN.
    ranges.ranges = {{QDate(2026, 3, 1), QDate(2026, 3, 31)}, {QDate(2026, 3, 1), QDate(2026, 4, 30)},
                     {QDate(2026, 3, 2), QDate(2026, 3, 9)},  {qlonglong(1), qlonglong(9)},
                     {QString("C1"), QString("C9")},          {QString("ANN"), QString("ANN")},
                     {QString(""), QString("ZED")}};
    // One line for each range, in the order of the list above. The equal bounds ANN and ANN still
    // give two comparisons, not a single equality.
    const QString lines = "(S_Date >= '03/01/2026') and (S_Date <= '03/31/2026') and \r\n"
                          "(S_ValidDate >= '03/01/2026') and (S_ValidDate <= '04/30/2026') and \r\n"
                          "(S_ShipDate >= '03/02/2026') and (S_ShipDate <= '03/09/2026') and \r\n"
                          "(S_RefNo >= '0000000001') and (S_RefNo <= '0000000009') and \r\n"
                          "(S_Customer >= 'C1') and (S_Customer <= 'C9') and \r\n"
                          "(S_SalesPErson >= 'ANN') and (S_SalesPerson <= 'ANN') and \r\n"
                          "(S_User >= '') and (S_User <= 'ZED') and \r\n";
    // Default choices: the expected texts show that they mean all stores, status 'P' and the order
    // store, date, reference number.
    const JournalChoices plain;
    // A chosen sort puts its column in front of the standard three, so sort 3 gives
    // S_SHIPDATE,S_STORE_FROM,S_DATE,S_REFNO. Status 0 adds no status term, and ORDER BY then
    // follows the line break directly. The report modes add a term on S_Settle after the document
    // term: OUT leaves out 'Y', while OUT_CANCELLED keeps only 'C'.
    expectCases(salesOrderJournal(), {
        {"nothing narrowed", plain, where + "(S_Document = 'S')\r\n AND (S_STATUS='P') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"ranges on", ranges, where + lines + "(S_Document = 'S')\r\n AND (S_STATUS='P') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"sort ship date", with(plain, [](auto &c) { c.sort = 3; }),
         where + "(S_Document = 'S')\r\n AND (S_STATUS='P') ORDER BY S_SHIPDATE,S_STORE_FROM,S_DATE,S_REFNO"},
        {"sort prepare by, Inbox", with(plain, [](auto &c) { c.sort = 7; c.status = 0; }),
         where + "(S_Document = 'S')\r\nORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"},
        {"OUT, one store", with(plain, [](auto &c) { c.reportMode = "OUT"; c.scope = StoreScope::Store; c.storeCode = "S1"; }),
         where + "(S_Store_From = 'S1') and \r\n(S_Document = 'S') and \r\n(S_Settle <> 'Y')\r\n AND (S_STATUS='P') "
                 "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"OUT_CANCELLED, sort customer", with(plain, [](auto &c) { c.reportMode = "OUT_CANCELLED"; c.sort = 5; }),
         where + "(S_Document = 'S') and \r\n(S_Settle = 'C')\r\n AND (S_STATUS='P') "
                 "ORDER BY S_CUSTOMER,S_STORE_FROM,S_DATE,S_REFNO"},
    });
    JournalChoices shipWrong = ranges;
    // The lower bound is one day past the upper, 10 March against 9 March. The other ranges stay
    // valid, so exactly one caption may be reported.
    shipWrong.ranges[2] = {QDate(2026, 3, 10), QDate(2026, 3, 9)};
    EXPECT_EQ(rangeErrors(salesOrderJournal(), shipWrong), "Ship Date : Error !\r\n");
    EXPECT_EQ(orderByText(salesOrderJournal(), with(plain, [](auto &c) { c.sort = 6; })),
              "ORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO");
    // Captions are padded to fourteen characters so that the colons line up under each other; the
    // two date lines must follow one another directly.
    EXPECT_TRUE(filterCriteria(salesOrderJournal(), ranges).contains(
        "Valid Date    : 03/01/2026 To 04/30/2026\r\nShip Date     : 03/02/2026 To 03/09/2026\r\n"));
}

TEST(DocumentJournalSql, DeliveryAppendsTheSubDocumentToTheDocumentTerm)
{
    const JournalChoices plain;
    // The delivery filter's own choice travels in the extras under a key, as the shared choices
    // have no field for it. The copy is returned, so plain stays without it.
    auto sub = [](JournalChoices c, int item) {
        c.extras.insert("subDocument", item);
        return c;
    };
    // Item 0 adds nothing, item 1 asks for an empty sub-document and item 2 for 'DR'. The term is
    // joined straight to the closing bracket with no space, ahead of the status term, and the
    // exact comparison holds it to that.
    expectCases(deliveryJournal(), {
        {"All: supplies and returns", sub(plain, 0),
         where + "(S_Document = 'D')\r\n AND (S_STATUS='P') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Supply", sub(plain, 1),
         where + "(S_Document = 'D')and S_Sub_Document = ''\r\n AND (S_STATUS='P') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Return with ranges", sub(documentRanges(), 2),
         where + documentRangeLines("S_Customer") +
             "(S_Document = 'D')and S_Sub_Document = 'DR'\r\n AND (S_STATUS='P') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Hold, region, sort customer", with(sub(plain, 0), [](auto &c) {
             c.status = 1; c.scope = StoreScope::Region; c.regionStores = {"S1", "S2"}; c.sort = 3; }),
         where + "(S_Store_From In ('S1','S2')) and \r\n(S_Document = 'D')\r\n AND (S_STATUS='H') "
                 "ORDER BY S_CUSTOMER,S_STORE_FROM,S_DATE,S_REFNO"},
    });
    // Criteria are text for the reader, not SQL: O'NEIL keeps its single quote, while the
    // reference numbers are padded as in the query. An empty lower bound leaves a gap before "To",
    // and the last line has no line break.
    EXPECT_EQ(filterCriteria(deliveryJournal(), documentRanges()),
              "Filter Criteria :-\r\nDocument Date : 03/01/2026 To 03/31/2026\r\n"
              "Reference No. : 0000000012 To 0000000345\r\nCustomer      : A1 To O'NEIL\r\n"
              "Sales Person  : ANN To ZED\r\nPrepare By    :  To ZED");
}

TEST(DocumentJournalSql, ReceivingRangesOnTheSupplierAndWhoOrdered)
{
    const JournalChoices plain;
    // The party range and sort 3 use S_Supplier here. Sort 4 orders by S_SALESPERSON, the same
    // column as the person range, though this journal calls it "Order By".
    expectCases(receiveJournal(), {
        {"nothing narrowed", plain, where + "(S_Document = 'R')\r\n AND (S_STATUS='P') ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"ranges, Trash, sort supplier", with(documentRanges(), [](auto &c) { c.status = 3; c.sort = 3; }),
         where + documentRangeLines("S_Supplier") +
             "(S_Document = 'R')\r\n AND (S_STATUS='T') ORDER BY S_SUPPLIER,S_STORE_FROM,S_DATE,S_REFNO"},
        {"sort order by", with(plain, [](auto &c) { c.sort = 4; }),
         where + "(S_Document = 'R')\r\n AND (S_STATUS='P') ORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO"},
    });
    JournalChoices wrong = documentRanges();
    // Swapping the person bounds makes ZED the lower one, which is past ANN. The error has to
    // carry this journal's caption for the range, not "Sales Person".
    wrong.ranges[3] = {QString("ZED"), QString("ANN")};
    EXPECT_EQ(rangeErrorMessage(rangeErrors(receiveJournal(), wrong)),
              "Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\nOrder By : Error !\r\n");
    EXPECT_EQ(receiveJournal().sorts.at(4).caption, "Order By");
}

TEST(DocumentJournalSql, ReturnPutsItsStatusInFrontOfTheStore)
{
    const JournalChoices plain;
    // The status term leads the Where text here, and ORDER BY starts on its own line in each case.
    // Status and store share one line when both are present; with Inbox and all stores that line
    // vanishes completely, leaving no stray "and". The store code S'1 shows that quotes are
    // doubled in store terms as well.
    expectCases(returnJournal(), {
        {"the example: all stores, Post", plain,
         where + "(S_STATUS='P') and \r\n(S_Document = 'E')\r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"all stores, Inbox: no store and no status", with(plain, [](auto &c) { c.status = 0; }),
         where + "(S_Document = 'E')\r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"one store, Hold", with(plain, [](auto &c) { c.status = 1; c.scope = StoreScope::Store; c.storeCode = "S'1"; }),
         where + "(S_STATUS='H') and (S_Store_From = 'S''1') and \r\n(S_Document = 'E')\r\nORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"a region, Inbox, ranges, sort return by",
         with(documentRanges(), [](auto &c) { c.status = 0; c.scope = StoreScope::Region; c.regionStores = {"S1"}; c.sort = 4; }),
         where + "(S_Store_From In ('S1')) and \r\n" + documentRangeLines("S_Supplier") +
             "(S_Document = 'E')\r\nORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO"},
        {"Trash, sort prepare by", with(plain, [](auto &c) { c.status = 3; c.sort = 5; }),
         where + "(S_STATUS='T') and \r\n(S_Document = 'E')\r\nORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"},
    });
    JournalChoices wrong = documentRanges();
    // The person range is spoiled before the date range, yet the date is expected first: errors
    // come in range order, one line for each wrong range.
    wrong.ranges[3] = {QString("ZED"), QString("ANN")};
    wrong.ranges[0] = {QDate(2026, 3, 2), QDate(2026, 3, 1)};
    EXPECT_EQ(rangeErrors(returnJournal(), wrong), "Document Date : Error !\r\nReturn By : Error !\r\n");
}

TEST(DocumentSerials, OneQueryPerDocumentItsIdQuoted)
{
    // The quote in the id is doubled, so D'1 reaches the statement as 'D''1'.
    EXPECT_EQ(documentSerialsSql("D'1"), "Select S_PluLinkID, S_SeqNo, S_Sn From Stk_Sledger_Sn\r\nWhere S_ID='D''1'");
}
