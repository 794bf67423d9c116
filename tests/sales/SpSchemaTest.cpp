// The sales person report's plain functions: period texts, the sales
// statement with store and restriction terms, commission brackets, the rows
// and the texts of OK.

#include "sales/salesperson/SpSchema.h"

#include "UserRestrictions.h"

#include <gtest/gtest.h>

using namespace sales::salesperson;

// Feeds fixed choices, brackets and sales to the report's functions and compares the texts, the
// chosen bracket and the finished rows. The tests follow the report's own path: a month becomes
// two date texts, these go into the statement with the store and user terms, and the promoters'
// totals are then joined with people, groups and brackets into sorted rows. Amounts are matched to
// brackets at cents, and where brackets overlap the lowest id wins.
TEST(SpSchemaPeriod, MonthTextsAndCaption)
{
    const struct {
        int month, year;
        const char *start, *end;
    } cases[] = {
        {2, 2024, "2/01/2024", "2/29/2024"},  // leap year
        {2, 2023, "2/01/2023", "2/28/2023"},
        {2, 1900, "2/01/1900", "2/28/1900"},  // divisible by 100, not by 400
        {2, 2000, "2/01/2000", "2/29/2000"},
        {4, 2024, "4/01/2024", "4/30/2024"},
        {12, 2024, "12/01/2024", "12/31/2024"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(periodStartText(c.month, c.year), c.start);
        EXPECT_EQ(periodEndText(c.month, c.year), c.end);
    }
    EXPECT_EQ(dateRangeCaption(2, 2024), "Date Range : FEB, 2024");
}

TEST(SpSchemaSql, StoreAndRestrictionTermsQuoteWhatTheyTake)
{
    SpSalesChoices c;
    c.month = 2;
    c.year = 2024;
    // Close dates can carry a time, so the upper end is the day after the last one, itself
    // excluded: 2/29/2024 plus 1 is March 1, and a sale at 23:30 on February 29 still counts.
    EXPECT_EQ(spSalesSql(c), "Select Sdtl_PromoterId, Sum(Sdtl_NetPrice) Sdtl_NetPrice From Pos_SalesDtl\r\n"
                             "Where Sdtl_CloseDate>='2/01/2024' and Sdtl_CloseDate<Cast('2/29/2024' As Date)+1\r\n"
                             "Group by Sdtl_PromoterId");

    c.store = {framework::filter::StoreScope::Store, "S'1", {}};
    c.user = supplierRestriction("SU'P");
    EXPECT_TRUE(spSalesSql(c).contains("+1\r\nAnd (Sdtl_Store = 'S''1')\r\nAnd (SDTL_STK_SUPPLIER = 'SU''P')\r\nGroup by"))
        << spSalesSql(c).toStdString();

    // Link types 1 to 4 pick the brand, category, group and department column. A type without
    // codes, or codes with type 0, gives an empty term; an In () with nothing inside would not be
    // valid SQL.
    const struct {
        int link;
        QStringList codes;
        const char *term;
    } links[] = {{1, {"B1", "B'2"}, "(SDTL_STK_BRAND In ('B1','B''2'))"},
                 {2, {"C1"}, "(SDTL_STK_CATEGORY In ('C1'))"},
                 {3, {"G1"}, "(SDTL_STK_GROUP In ('G1'))"},
                 {4, {"D1"}, "(SDTL_STK_DEPARTMENT In ('D1'))"},
                 {1, {}, ""},        // a link type without link codes is no restriction
                 {0, {"B1"}, ""}};
    for (const auto &l : links) {
        c.user = linkRestriction(l.link, l.codes);
        EXPECT_EQ(restrictionTerm(c), l.term);
    }
}

TEST(SpSchemaBrackets, BoundariesOverlapsAndNoBracket)
{
    // Listed out of id order; 3 overlaps 1 and 2.
    const QList<CommissionBracket> brackets = {{"S'1", 2, 1000, 5000, 2.5},
                                               {"S'1", 1, 0, 1000, 1},
                                               {"S'1", 3, 900, 2000, 9},
                                               {"S'1", 4, 6000, 9000, 4},
                                               {"OTHER", 1, 0, 99999, 7}};
    // 1000 ends bracket 1, starts 2 and lies in 3, so 1 wins; 1500 lies in 2 and 3 and takes 2,
    // though 3 has the higher rate. 1000.004 is 1000.00 at cents and stays in 1, while 5000.01 is
    // past 5000 and short of 6000.
    const struct {
        const char *schema;
        double sales;
        int id;  // 0: no bracket
    } cases[] = {
        {"S'1", 0, 1},        {"S'1", 1000, 1},  // equal to both ends: the lowest id
        {"S'1", 950, 1},      {"S'1", 1000.004, 1},  // compared at cents
        {"S'1", 1500, 2},     {"S'1", 5000, 2},  {"S'1", 5000.01, 0},  // in the gap
        {"S'1", 6000, 4},     {"S'1", 9000, 4},  {"S'1", -5, 0},
        {"", 100, 0},         {"NONE", 100, 0},  {"OTHER", 100, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.schema) + " " + std::to_string(c.sales));
        const CommissionBracket *b = commissionBracket(brackets, c.schema, c.sales);
        EXPECT_EQ(b ? b->id : 0, c.id);
        // Both schemas have a bracket with id 1, so the id alone would not show that the right
        // schema was searched.
        if (b) {
            EXPECT_EQ(b->schema, c.schema);
        }
    }
}

TEST(SpSchemaRows, FiguresOrderAndUnknownPromoters)
{
    const QHash<QString, SpPerson> people = {{"SP1", {"Bea Tan", "FLOOR", "S'1"}},
                                             {"SP2", {"Al Lim", "FLOOR", "S'1"}},
                                             {"SP3", {"Cy Ong", "MGR", ""}}};
    const QHash<QString, QString> groups = {{"FLOOR", "Floor Staff"}, {"MGR", "Managers"}};
    // The second bracket starts one cent above the end of the first, so at cents no amount falls
    // between them.
    const QList<CommissionBracket> brackets = {{"S'1", 1, 0, 1000, 1}, {"S'1", 2, 1000.01, 5000, 2.5}};
    const QList<QPair<QString, double>> sales = {{"SP3", 50}, {"SP1", 1000.004}, {"GHOST", 10}, {"", 2363.33}, {"SP2", 1234.565}};

    const QList<SpSchemaRow> byCode = spSchemaRows(sales, people, groups, brackets, SpSort::Code);
    ASSERT_EQ(byCode.size(), 5) << "sales without a sales person make a row of their own";
    QStringList codes;
    for (const SpSchemaRow &r : byCode)
        codes << r.code;
    EXPECT_EQ(codes, (QStringList{"", "GHOST", "SP1", "SP2", "SP3"}));
    EXPECT_EQ(workTableValues(byCode[0]), (QVariantList{"", "", "", "", "", 2363.33, 0.0, 0.0}));
    EXPECT_EQ(byCode[1].name, "");
    EXPECT_EQ(byCode[1].commissionPct, 0);
    EXPECT_EQ(workTableValues(byCode[2]),
              (QVariantList{"SP1", "Bea Tan", "FLOOR", "Floor Staff", "S'1", 1000.0, 1.0, 10.0}));
    // 1234.565 is rounded to 1234.57, which lies in the 2.5 % bracket; the commission of about
    // 30.864 is rounded to 30.86.
    EXPECT_EQ(workTableValues(byCode[3]),
              (QVariantList{"SP2", "Al Lim", "FLOOR", "Floor Staff", "S'1", 1234.57, 2.5, 30.86}));
    EXPECT_EQ(byCode[4].commission, 0);  // no schema

    // Names are sorted inside each group, so the two rows without a group stay ahead of the FLOOR
    // rows at 2 and 3.
    const QList<SpSchemaRow> byName = spSchemaRows(sales, people, groups, brackets, SpSort::Description);
    EXPECT_EQ(byName[2].code, "SP2");  // Al before Bea within FLOOR
    EXPECT_EQ(byName[3].code, "SP1");
    EXPECT_EQ(sortCaption(SpSort::Description), "Sort Order by : Description");
}

TEST(SpSchemaFilterTexts, RangesCriteriaAndErrors)
{
    EXPECT_TRUE(spFilterTexts(false, {"A", "B", "C", "D"}).clientFilter.isEmpty());
    // The values are group From and To, then person From and To. The filter puts the person first,
    // the criteria the group, and the quote in O'N is doubled in the filter but not in the
    // criteria.
    const auto t = spFilterTexts(true, {"FLOOR", "MGR", "O'N", "SP9"});
    EXPECT_EQ(t.clientFilter, "(S_SP_CODE >= 'O''N') and (S_SP_CODE <= 'SP9') and \r\n"
                              "(S_SP_GROUP >= 'FLOOR') and (S_SP_GROUP <= 'MGR')");
    EXPECT_EQ(t.criteria, "Filter Criteria:-\r\nSp Group From FLOOR to MGR\r\nSales Person From O'N to SP9\r\n");
    EXPECT_TRUE(t.errors.isEmpty());
    // The ends are compared as text: MGR sorts after FLOOR and SP2 after SP1, so each range gets
    // an error line of its own.
    EXPECT_EQ(spFilterTexts(true, {"MGR", "FLOOR", "SP2", "SP1"}).errors,
              "Sp Group : Error !\r\nSales Person : Error !\r\n");
}
