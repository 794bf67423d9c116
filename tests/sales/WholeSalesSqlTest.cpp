// The wholesales analysis: the cash / credit / return split of a row, the
// extraction text and the report query with its criteria and range errors.

#include "sales/wholesales/WholeSalesSql.h"

#include <gtest/gtest.h>

using namespace sales::wholesales;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;

// Pins the exact output of three functions: classify sorts a line's amount into credit, cash or
// credit note, extractSql builds the grouped ledger query, and reportTexts returns the report's
// SQL, its criteria text and its range errors. No database is opened; texts are mostly compared
// whole, so a changed space, line break or clause order fails a test. The last test edits one
// choices object from block to block, so its steps depend on their order.
TEST(WholeSalesClassify, ReturnCashCreditAndTermFallbacks)
{
    // The fields are class, type and terms. One customer has the cash code as terms and the other
    // does not, so a case that took its terms from the wrong place would land in the wrong amount.
    const Customer known{"K1", "T1", "COD"};
    const Customer credit{"K2", "T2", "NET30"};
    struct Case {
        const char *name;
        Line line;
        const Customer *customer;
        QString cashCode;
        // In order: terms, class, type, credit, cash, credit note.
        Classified expected;
    };
    // The return mark is decided before the terms: DR with 50 gives -50 as credit note although
    // COD is the cash code. Otherwise the trimmed terms are compared with the trimmed cash code,
    // so "COD   " against "  COD " puts 8 in cash. With no customer the terms stay empty, which is
    // credit against "COD" but cash against an empty code.
    const Case cases[] = {
        {"a return is a credit note whatever its terms", {"DR", "COD", 50}, &known, "COD", {"COD", "K1", "T1", 0, 0, -50}},
        {"terms equal to the cash code", {"", "COD", 12.5}, &credit, "COD", {"COD", "K2", "T2", 0, 12.5, 0}},
        {"other terms are credit", {"", "NET30", 12.5}, &known, "COD", {"NET30", "K1", "T1", 12.5, 0, 0}},
        {"padding never turns cash into credit", {"", "COD   ", 8}, &credit, "  COD ", {"COD", "K2", "T2", 0, 8, 0}},
        {"empty header terms take the customer's", {"", "", 8}, &known, "COD", {"COD", "K1", "T1", 0, 8, 0}},
        {"header terms win over the customer's", {"", "NET60", 8}, &known, "COD", {"NET60", "K1", "T1", 8, 0, 0}},
        {"unknown customer: no terms, class or type", {"", "", 8}, nullptr, "COD", {"", "", "", 8, 0, 0}},
        {"empty terms are cash for an empty cash code", {"", "", 8}, nullptr, "", {"", "", "", 0, 8, 0}},
        {"a return of an unknown customer", {"DR", "", 5}, nullptr, "", {"", "", "", 0, 0, -5}},
    };
    for (const Case &c : cases) {
        const Classified r = classify(c.line, c.customer, c.cashCode);
        EXPECT_EQ(r.terms, c.expected.terms) << c.name;
        EXPECT_EQ(r.customerClass, c.expected.customerClass) << c.name;
        EXPECT_EQ(r.customerType, c.expected.customerType) << c.name;
        EXPECT_DOUBLE_EQ(r.credit, c.expected.credit) << c.name;
        EXPECT_DOUBLE_EQ(r.cash, c.expected.cash) << c.name;
        EXPECT_DOUBLE_EQ(r.creditNote, c.expected.creditNote) << c.name;
    }
}

TEST(WholeSalesSql, ExtractionByStoreChoice)
{
    // The left join keeps ledger lines that have no M row; their sub-document and terms come back
    // null. Dates are month first and both ends are included, here up to the leap day.
    const QString head = "SELECT S.S_ID, S.S_PLUCODE, S.S_PLULINKID, S.S_CUSTOMER, M.S_SUB_DOCUMENT, M.S_TERMS, "
                         "SUM(S.S_QTY) S_QTY, SUM(S.S_DISCOUNT) S_PRICE_DISC, SUM(S.S_PRICE) S_PRICE_UNIT, "
                         "SUM(S.S_TOTAL) S_PRICE_TOTAL, SUM(S.S_COSTDISC) S_COST_DISC, SUM(S.S_COST) S_COST_UNIT, "
                         "SUM(S.S_COSTTOTAL) S_COST_TOTAL\r\nFROM STK_SLEDGER S LEFT JOIN STK_MLEDGER M ON "
                         "M.S_ID=S.S_ID\r\nWHERE S.S_DOCUMENT='D' AND S.S_STATUS='P'\r\n AND "
                         "S.S_DATE>='02/01/2028' AND S.S_DATE<='02/29/2028'\r\n";
    // Repeats the six columns that the select list does not sum, as GROUP BY requires.
    const QString tail = "GROUP BY S.S_ID, S.S_PLUCODE, S.S_PLULINKID, S.S_CUSTOMER, M.S_SUB_DOCUMENT, M.S_TERMS";
    const QDate from(2028, 2, 1), to(2028, 2, 29);
    EXPECT_EQ(extractSql(from, to, {StoreScope::All, {}, {}}), head + tail);
    EXPECT_EQ(extractSql(from, to, {StoreScope::Store, "S'1", {}}), head + " AND (S.S_STORE = 'S''1')\r\n" + tail);
    // A region is spelled out as its list of stores; its own code, NORTH, does not reach the SQL.
    EXPECT_EQ(extractSql(from, to, {StoreScope::Region, "NORTH", {"S01", "S02"}}),
              head + " AND (S.S_STORE In ('S01','S02'))\r\n" + tail);
    // A region without stores must match no rows. An empty In () is not valid SQL, and leaving the
    // condition out would select every store.
    EXPECT_EQ(extractSql(from, to, {StoreScope::Region, "EMPTY", {}}), head + " AND 1=0\r\n" + tail);
}

TEST(WholeSalesSql, ReportQueryCriteriaAndRangeErrors)
{
    const QString sums = "SUM(M_CC_AMT) M_CC_AMT, SUM(M_CA_AMT) M_CA_AMT, SUM(M_CN_AMT) M_CN_AMT, SUM(M_DN_AMT) "
                         "M_DN_AMT, SUM(M_PRICETOTAL) M_PRICETOTAL\r\nFROM TMP_WQPLEDGER Mas ";
    WholeSalesChoices in;
    in.summary = true;
    // 4 groups by supplier; the default used by the next block groups by brand.
    in.grouping = 4;
    in.user = "ANN";
    ReportTexts t = reportTexts(in);
    EXPECT_EQ(t.sql, "SELECT M_SUPPLIER M_GROUPBY, " + sums +
                         "WHERE M_USER='ANN' AND M_PLULINKID<>'' \r\nGROUP BY M_SUPPLIER\r\nORDER BY M_SUPPLIER");
    EXPECT_TRUE(t.criteria.isEmpty());
    EXPECT_TRUE(t.errors.isEmpty());

    // Detail, customer filter and the five code ranges; typed codes are quoted.
    in = {};
    in.user = "O'NEIL";
    // Goes into the WHERE clause as it stands, so it must be a finished condition with its quotes
    // in place, using the alias Mas from the FROM clause.
    in.restrictionTerm = "(Mas.M_SUPPLIER = 'SUP1')";
    in.customerFilter = true;
    in.customerClass = {"K'1", "K2"};
    // An empty lower end is not dropped: it becomes >='' in the SQL and a blank before "To" in the
    // criteria.
    in.customerType = {"", "T9"};
    in.filter = true;
    // The first pair is the PLU range, which must stay out of the SQL and the criteria while
    // skuCode is off. Equal ends, as in G1 to G1, are no error.
    in.ranges = {{"P1", "P2"}, {"B1", "B2"}, {"", "C9"}, {"G1", "G1"}, {"D1", "D2"}, {"", "SUP9"}};
    t = reportTexts(in);
    EXPECT_EQ(t.sql, "SELECT M_BRAND M_GROUPBY, M_PLUCODE, M_PLU_DESC, M_COLOR, M_SIZE, " + sums +
                         "WHERE M_USER='O''NEIL' AND M_PLULINKID<>''  AND (Mas.M_SUPPLIER = 'SUP1')"
                         " AND M_CUSTOMER_CLASS>='K''1' AND M_CUSTOMER_CLASS<='K2'"
                         " AND M_CUSTOMER_TYPE>='' AND M_CUSTOMER_TYPE<='T9'"
                         " AND M_BRAND>='B1' AND M_BRAND<='B2' AND M_CATEGORY>='' AND M_CATEGORY<='C9'"
                         " AND M_GROUP>='G1' AND M_GROUP<='G1' AND M_DEPARTMENT>='D1' AND M_DEPARTMENT<='D2'"
                         " AND M_SUPPLIER>='' AND M_SUPPLIER<='SUP9'\r\n"
                         "GROUP BY M_BRAND, M_PLUCODE, M_PLU_DESC, M_COLOR, M_SIZE\r\n"
                         "ORDER BY M_BRAND, M_PLUCODE, M_PLU_DESC, M_COLOR, M_SIZE");
    EXPECT_EQ(t.criteria, "Customer Filter:-\r\nC/Class     : K'1 To K2\r\nC/Type      :  To T9\r\nPLU Filter:-\r\n"
                          "Brand       : B1 To B2\r\nCategory    :  To C9\r\nGroup       : G1 To G1\r\n"
                          "Department  : D1 To D2\r\nD/ Supplier :  To SUP9\r\n");
    EXPECT_TRUE(t.errors.isEmpty());

    // "Sku Code" replaces the five code ranges; reversed ranges are listed in order.
    in.skuCode = true;
    in.ranges.plu = {"P9", "P1"};
    in.customerType = {"T9", "T1"};
    t = reportTexts(in);
    // A reversed range still goes into the SQL as typed, where P9 to P1 matches nothing; only the
    // errors text reports it.
    EXPECT_TRUE(t.sql.contains(" AND M_PLUCODE>='P9' AND M_PLUCODE<='P1'\r\n"));
    EXPECT_FALSE(t.sql.contains("M_BRAND>="));
    EXPECT_TRUE(t.criteria.endsWith("PLU Filter:-\r\nPlu Code    : P9 To P1\r\n"));
    // The customer error comes before the PLU error, the same order as in the criteria.
    EXPECT_EQ(t.errors, "C/Type : Error !\r\nPlu Code : Error !\r\n");
}
