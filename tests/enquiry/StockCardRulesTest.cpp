// The stock card's window-free rules: query texts, document names and filter,
// the details panel per document, the billing mark, the suggested order, the
// brought-forward balance and the CSV text.

#include "enquiry/stockcard/StockCardRules.h"
#include "platform/core/CsvText.h"

#include <gtest/gtest.h>

using namespace enquiry;

TEST(StockCardRules, SuggestedOrderCases)
{
    struct Case {
        const char *name;
        // The values are the item type, the reorder level, the normal order quantity and the level
        // to fill up to.
        ItemLevels item;
        double balance, commitIn, commitOut, expected;
    };
    // Available stock is balance + commitIn - commitOut. At or below the reorder level, the order
    // is the whole number of normal orders that fit into the fill level minus available. With 8 +
    // 4 - 2 = 10 and a fill level of 20, 10 / 6 gives 1 and the result is 6; with 8 + 5 - 2 = 11
    // nothing is ordered. In the last case (2 - 6) / 3 is cut to -1, giving -3, where rounding
    // down would give -6. A normal order of 0 must return 0 before any division.
    const Case cases[] = {
        {"the worked example: Int(15 / 6) x 6", {"NM", 10, 6, 20}, 5, 0, 0, 12},
        {"a service item", {"SI", 10, 6, 20}, 5, 0, 0, 0},
        {"a package item", {"HM", 10, 6, 20}, 5, 0, 0, 0},
        {"no normal order", {"NM", 10, 0, 20}, 5, 0, 0, 0},
        {"available above the reorder level", {"NM", 10, 6, 20}, 8, 5, 2, 0},
        {"available exactly at the level, commitments counted", {"NM", 10, 6, 20}, 8, 4, 2, 6},
        {"need below zero truncates toward zero", {"NM", 10, 3, 2}, 6, 0, 0, -3},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(suggestedOrder(c.item, c.balance, c.commitIn, c.commitOut), c.expected) << c.name;
}

TEST(StockCardRules, DocumentNamesAndTheFilterOfEachComboItem)
{
    const QStringList names = documentNames();
    // An assertion that ends the test, because the loop indexes the list up to position 10.
    ASSERT_EQ(names.size(), 11);
    // DocumentCodes, the names and the combo items share one order: position i in the string gives
    // the code whose name and filter stand at i. Inserting a document in one of them alone would
    // shift every later pair.
    const QString codes = QString::fromLatin1(DocumentCodes);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(documentName(codes.mid(i, 1)), names[i]);
        EXPECT_EQ(documentFilterText(i), QStringLiteral("S_DOCUMENT='%1'").arg(codes[i]));
    }
    EXPECT_EQ(documentName("R"), "Receiving");
    EXPECT_EQ(documentName("B"), "Internal Billing");
    // Matching is exact in length and case, so "RR" and "r" are unknown although R is a code.
    // Unknown codes give "Error" here, unlike the serial enquiry's lookup, which gives empty text.
    for (const char *other : {"", "X", "RR", "r"})
        EXPECT_EQ(documentName(other), "Error") << other;
    // A combo box reports -1 when nothing is selected; the filter is then that of Q instead of an
    // empty or out-of-range one.
    EXPECT_EQ(documentFilterText(-1), "S_DOCUMENT='Q'");
}

TEST(StockCardRules, DetailsPanelPerDocument)
{
    struct Case {
        const char *document, *subDocument;
        DetailPanel panel;
        const char *discountCaption;
        bool averageCost;
    };
    // The sub-document matters for adjustments: AC shows the average cost, while AQ or none does
    // not. P, R and E share one panel, but E changes its caption to "Depreciate". Documents
    // without a panel, and an empty code, give None with no caption.
    const Case cases[] = {
        {"Q", "", DetailPanel::QuoSalDel, "", false},   {"S", "", DetailPanel::QuoSalDel, "", false},
        {"D", "DR", DetailPanel::QuoSalDel, "", false}, {"P", "", DetailPanel::PurRec, "Discount", false},
        {"R", "", DetailPanel::PurRec, "Discount", false}, {"E", "", DetailPanel::PurRec, "Depreciate", false},
        {"O", "", DetailPanel::Trf, "", false},         {"A", "AC", DetailPanel::Adj, "", true},
        {"A", "AQ", DetailPanel::Adj, "", false},       {"A", "", DetailPanel::Adj, "", false},
        {"T", "", DetailPanel::None, "", false},        {"C", "", DetailPanel::None, "", false},
        {"B", "", DetailPanel::None, "", false},        {"", "", DetailPanel::None, "", false},
    };
    for (const Case &c : cases) {
        const LineDetails d = lineDetails(c.document, c.subDocument);
        EXPECT_EQ(d.panel, c.panel) << c.document << c.subDocument;
        EXPECT_EQ(d.discountCaption, c.discountCaption) << c.document;
        EXPECT_EQ(d.averageCostShown, c.averageCost) << c.document << c.subDocument;
    }
}

TEST(StockCardRules, BillingMarkFollowsTheChosenStore)
{
    // The arguments are the document, the receiving store, the chosen store and the account code.
    // An internal billing is inbound when the receiving store is the chosen one and outbound
    // otherwise.
    EXPECT_EQ(billingMark("B", "S2", "S1", ""), "(-)Outbound");
    EXPECT_EQ(billingMark("B", "S2", "S2", ""), "(+)Inbound");
    // The account code ERP takes precedence over the direction, and it marks documents other than
    // B as well.
    EXPECT_EQ(billingMark("B", "S2", "S2", "ERP"), "ERP_portal");
    EXPECT_EQ(billingMark("R", "", "S1", "ERP"), "ERP_portal");
    // A transfer into the chosen store gets no mark, as direction is marked for billing alone, and
    // an ordinary account code adds nothing.
    EXPECT_EQ(billingMark("O", "S2", "S2", "4000"), "");
}

TEST(StockCardRules, QueryTextsQuoteTheStoreAndKeepTheItemParameter)
{
    // The two dates reach the SQL text month first, so 1 December must read '12/01/2025', and both
    // bounds are inclusive.
    const QDate from(2025, 12, 1), to(2025, 12, 31);
    // This base text already has a where clause, so the store condition is joined with "and". The
    // header text below has none and gets its own "Where". The item parameter passes through
    // untouched.
    EXPECT_EQ(cardMovementSql("Select * From Stk_Movement where (S_PluLinkID=:M_PluLinkID)", "S'1"),
              "Select * From Stk_Movement where (S_PluLinkID=:M_PluLinkID) and (S_Store = 'S''1')");
    EXPECT_EQ(cardHeaderSql("Select S_ID From Stk_MLedger", "S1", from, to),
              "Select S_ID From Stk_MLedger Where (S_Store_From = 'S1' or S_Store_To = 'S1') and "
              "(S_Date >= '12/01/2025') and (S_Date <= '12/31/2025')");
    const QString base = "Select S_ID From Stk_SLedger Where (S_PluLinkID=:M_PluLinkID)";
    // A line belongs to the card if the store is on either side of it, so transfers received from
    // elsewhere are found as well.
    const QString condition =
        " and (S_Store = 'S1' or S_Store_To = 'S1') and (S_Date >= '12/01/2025') and (S_Date <= '12/31/2025')";
    // The last argument picks the sort order: false groups by item and store before date, true
    // puts the date first.
    EXPECT_EQ(cardLineSql(base, "S1", from, to, false),
              base + condition + " Order By S_PluLinkID, S_Store, S_Store_To, S_Date, S_Document");
    EXPECT_EQ(cardLineSql(base, "S1", from, to, true),
              base + condition + " Order By S_Date, S_PluLinkID, S_Store, S_Store_To, S_Document");
    // The portal text joins three selects, so the parameter and the whole condition must occur
    // three times and "Union ALL" twice. A part without the condition would bring in lines of
    // other stores or dates.
    const QString portal = cardPortalLineSql(base, "S1", from, to);
    EXPECT_EQ(portal.count(":M_PluLinkID"), 3) << "each part of the union reads the current item";
    EXPECT_EQ(portal.count(condition), 3);
    EXPECT_EQ(portal.count("Union ALL"), 2);
    // The added parts supply the literal 'ERP' as account code, the value that billingMark() turns
    // into "ERP_portal".
    EXPECT_TRUE(portal.contains("'ERP' S_AcctCode,S_GST_AMT_O") && portal.contains("From AP_SRC_DETAIL Where") &&
                portal.contains("From STK_ADJ_DETAIL Where"));
    EXPECT_FALSE(portal.contains("Order By"));
}

TEST(StockCardRules, CsvFieldsHoldingSeparatorsAreQuoted)
{
    // A field without comma, quote or line break stays bare, and so does an empty one. Otherwise
    // it is wrapped in quotes and inner quotes are doubled, so 12" pot becomes "12"" pot". A lone
    // line feed is enough to need quoting.
    EXPECT_EQ(platform::csvField("Tea"), "Tea");
    EXPECT_EQ(platform::csvField(""), "");
    EXPECT_EQ(platform::csvField("Tea, green"), "\"Tea, green\"");
    EXPECT_EQ(platform::csvField("12\" pot"), "\"12\"\" pot\"");
    EXPECT_EQ(platform::csvField("two\r\nlines"), "\"two\r\nlines\"");
    EXPECT_EQ(platform::csvField("one\nline"), "\"one\nline\"");
    // An empty field still takes its place, hence the leading comma, and the line carries no
    // terminator of its own.
    EXPECT_EQ(platform::csvLine({"", "a,b", "c"}), ",\"a,b\",c");
}

namespace {

// Builds a line of store S1 from an ISO date. storeTo gives the direction of transfers and
// internal billings, so it must be set for those. The remaining text fields stay unset, which is
// why most reference numbers in the CSV test print as a bare "#".
CardLine line(const char *date, const char *document, const char *status, double qty, double foc = 0,
              const char *storeTo = "")
{
    CardLine l;
    l.date = QDate::fromString(QLatin1String(date), Qt::ISODate);
    l.store = "S1";
    l.document = document;
    l.status = status;
    l.qty = qty;
    l.foc = foc;
    l.storeTo = storeTo;
    return l;
}

}  // namespace

TEST(StockCardRules, BroughtForwardCountsPostedMovementsOnly)
{
    // Receiving 10 + 2 free, delivery 4, transfer out 3, quotation 5: 20 - 5 = 15.
    std::vector<CardLine> lines = {line("2025-12-03", "R", "P", 10, 2), line("2025-12-05", "D", "P", 4),
                                   line("2025-12-08", "O", "P", 3, 0, "S2"), line("2025-12-09", "Q", "P", 5)};
    // Works backwards from the closing balance: the posted effects 10 + 2 - 4 - 3 = 5 are taken
    // off 20. The quotation is posted too, but has no effect on stock.
    BroughtForward bf = broughtForward(lines, 20, "S1", QDate(2025, 12, 31));
    EXPECT_DOUBLE_EQ(bf.qty, 15);
    EXPECT_EQ(bf.date, QDate(2025, 12, 3)) << "the earliest line";
    // The sum is 10 + 4 + 3 + 5 = 22: the quotation counts here, while the 2 free pieces do not.
    EXPECT_DOUBLE_EQ(postedSum(lines), 22) << "every posted quantity, unsigned";

    // The effect on the balance, and the signed quantity the export writes
    // (the document's direction only, whatever the status).
    struct Case {
        CardLine line;
        double qty, foc, signedQty;
    };
    // An adjustment keeps its own sign, E and D take stock out, and O and B go by whether storeTo
    // is the chosen store. The free quantity of a delivery has no effect, though that of an
    // adjustment has. T, C, P and S leave the balance alone. A held or trashed line has effect 0
    // but still exports its quantity, so R on hold gives 0 and 10.
    const Case effects[] = {
        {line("2025-12-01", "A", "P", -2, 1), -2, 1, -2},     {line("2025-12-01", "E", "P", 3), -3, 0, -3},
        {line("2025-12-01", "B", "P", 2, 0, "S2"), -2, 0, -2}, {line("2025-12-01", "B", "P", 2, 0, "S1"), 2, 0, 2},
        {line("2025-12-01", "O", "P", 2, 0, "S1"), 2, 0, 2},   {line("2025-12-01", "D", "P", 4, 1), -4, 0, -4},
        {line("2025-12-01", "R", "H", 10, 2), 0, 0, 10},       {line("2025-12-01", "T", "P", 7), 0, 0, 7},
        {line("2025-12-01", "C", "P", 7), 0, 0, 7},            {line("2025-12-01", "P", "P", 7), 0, 0, 7},
        {line("2025-12-01", "S", "P", 19), 0, 0, 19},          {line("2025-12-01", "O", "T", 2, 0, "S2"), 0, 0, -2},
        {line("2025-12-01", "D", "H", 4), 0, 0, -4},
    };
    for (const Case &c : effects) {
        const StockEffect e = stockEffect(c.line, "S1");
        EXPECT_DOUBLE_EQ(e.qty, c.qty) << c.line.document.toStdString() << c.line.status.toStdString();
        EXPECT_DOUBLE_EQ(e.foc, c.foc) << c.line.document.toStdString();
        EXPECT_DOUBLE_EQ(signedLedgerQty(c.line, "S1"), c.signedQty)
            << c.line.document.toStdString() << c.line.status.toStdString();
    }

    // Nothing listed: the balance itself, dated the "To" date.
    bf = broughtForward({}, 7.5, "S1", QDate(2025, 12, 31));
    EXPECT_DOUBLE_EQ(bf.qty, 7.5);
    // With no lines there is no earliest date to take.
    EXPECT_EQ(bf.date, QDate(2025, 12, 31));
}

TEST(StockCardRules, CsvTextOfTheWorkedCard)
{
    // The lines as the grid shows them: a posted sales order keeps its 19,
    // a held receiving its quantity and free quantity, a delivery its FOC.
    std::vector<CardLine> lines = {line("2025-12-03", "R", "P", 10.25, 2), line("2025-12-05", "D", "P", 4, 1),
                                   line("2025-12-08", "O", "P", 3, 0, "S2"), line("2025-12-09", "Q", "P", 5),
                                   line("2025-12-10", "S", "P", 19), line("2025-12-11", "R", "H", 6, 1)};
    // Fills the optional columns on two lines. The comma in the invoice number forces quoting, and
    // account 4000 must leave the BILLING column empty.
    lines[0].refNo = "0000000001";
    lines[0].supplier = "SUP1";
    lines[0].invoiceNo = "INV, 7";
    lines[0].acctCode = "4000";
    lines[1].customer = "C1";
    // The posted stock effects are 10.25 + 2 - 4 - 3 = 5.25, so 20.5 gives 15.25 brought forward.
    // The order, the quotation, the held receiving and the delivery's free piece are left out.
    const BroughtForward bf = broughtForward(lines, 20.5, "S1", QDate(2025, 12, 31));
    // The time of printing is passed in, so the footer can be compared exactly; 14:05:09 prints as
    // 02:05:09 PM.
    const QString csv = stockCardCsv({"P1", "Tea, \"green\"", "Red", "L"}, lines, bf, 20.5, "S1",
                                     QDateTime(QDate(2025, 12, 31), QTime(14, 5, 9)));
    // Dates print day first here, unlike in the query texts. The quantity column does not add up
    // to the closing balance: 15.25 plus the listed quantities makes 48.50, because the quotation,
    // the sales order and the held receiving are printed without affecting stock. BALANCE is
    // therefore the figure passed in, not a column total.
    EXPECT_EQ(csv, ",,,STOCK CARD INFORMATION ENQUIRY\r\n"
                   ",,P1,\"Tea, \"\"green\"\"\",Red,L\r\n"
                   "\r\n"
                   "DATE,STORE,REF.NO,DOCUMENT,BILLING,STATUS,QUANTITY,FOC,TRF.TO,SUPPLIER,CUSTOMER,INVOICE NO,ACCOUNT\r\n"
                   ",,,BALANCE B/F,,,15.25\r\n"
                   "03/12/2025,S1,#0000000001,Receiving,,P,10.25,2.00,,SUP1,,\"INV, 7\",4000\r\n"
                   "05/12/2025,S1,#,Delivery Order,,P,-4.00,1.00,,,C1,,\r\n"
                   "08/12/2025,S1,#,Transfer Out,,P,-3.00,0.00,S2,,,,\r\n"
                   "09/12/2025,S1,#,Quotation,,P,5.00,0.00,,,,,\r\n"
                   "10/12/2025,S1,#,Sales Order,,P,19.00,0.00,,,,,\r\n"
                   "11/12/2025,S1,#,Receiving,,H,6.00,1.00,,,,,\r\n"
                   ",,,BALANCE,,,20.50\r\n"
                   ",,,End of Report 31-12-2025 02:05:09 PM\r\n");
}
