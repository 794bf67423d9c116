// The crosstab balance statements (multi-store and attribute & size), the
// "Included" store list and OK's client filter, criteria and range errors.

#include "stockbalance/crosstab/CrosstabSql.h"

#include "UserRestrictions.h"

#include <gtest/gtest.h>

using namespace stockbalance;
using namespace stockbalance::crosstab;
using framework::filter::StoreScope;

namespace {

// Each join constant stops right after its "On", so a test appends the conditions it expects
// there. The tests compare whole statements byte for byte, so the trailing spaces and line breaks
// in these constants count as much as the words: StkJoin has a space before its first line break,
// and the other two joins have none.
const QString Mas = "\"" + QString(":CoStkBalFilterApp:Mas_Stock") + "\" Mas";
const QString SuppJoin = "Inner Join \":CoStkBalFilterApp:Mas_Stock_Supp\" MasSup\r\nOn \r\n";
const QString PriceJoin = "Inner Join \":CoStkBalFilterApp:Mas_Stock_Price\" Map\r\nOn \r\n";
const QString StkJoin = "Inner Join \":CoStkBalFilterStk:Stk_Movement\" Stk \r\nOn \r\n";
// The two shapes admit different items. Multi-store shuts out types SI and HM and accepts row and
// column 0; attribute & size wants type CS with both above 0. An item at row 0, column 0 can
// therefore appear in the first and not in the second.
const QString MsItem = "(Mas.M_Type <> 'SI') and (Mas.M_Type <> 'HM') and \r\n(Mas.M_CS_Row >= 0) and (Mas.M_CS_Col >= 0)";
const QString AsItem = "(Mas.M_Type = 'CS') and \r\n(Mas.M_CS_Row > 0) and (Mas.M_CS_Col > 0)";
// The 'P1' here is the price level that choices() sets, so the two have to change together.
const QString PriceCond = "(Map.M_Level = 'P1') and (Map.M_Qty = 1) and (Map.M_OfQty = 1)";

// Sets the same price level for each kind, even those that read no price, and leaves the other
// fields at their defaults. A test that needs a store scope, a code column, a balance status or a
// restriction sets it on the result.
CrossChoices choices(Shape shape, CrossGrouping grouping, ValueKind kind)
{
    CrossChoices c;
    c.shape = shape;
    c.grouping = grouping;
    c.kind = kind;
    c.priceLevel = "P1";
    return c;
}

// The text between "From " and "Group By ".
QString joins(const QString &sql)
{
    // The 7 is the length of the marker itself: four letters, a space, a carriage return and a
    // line feed. The slice then runs up to "Group By", which keeps the blank lines in front of it
    // as part of the comparison.
    const qsizetype from = sql.indexOf("From \r\n") + 7;
    return sql.mid(from, sql.indexOf("Group By ") - from);
}

}  // namespace

// Compares the complete statement, converted to std::string so that a mismatch prints as readable
// text. The grouping column comes first as Link and again under its own name further down, so
// M_Brand stands twice in the select list and twice in Group By.
TEST(CrosstabSql, MultiStorePlainByBrandOverARegionLineByLine)
{
    CrossChoices c = choices(Shape::MultiStore, CrossGrouping::Brand, ValueKind::Plain);
    // The region's own code does not reach the statement. Its member stores do, as In ('S1','S2').
    c.store = {StoreScope::Region, "NORTH", {"S1", "S2"}};
    EXPECT_EQ(crossBalanceSql(c).toStdString(),
              ("Select \r\nMas.M_Brand Link,\r\nMas.M_PluLinkID, Mas.M_Barcode M_PluCode, Mas.M_Desc, \r\n"
               "Mas.M_Color, Mas.M_Size, \r\nMas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, \r\n"
               "Stk.S_Store,\r\nSum(Stk.S_Balance) TotalBal\r\nFrom \r\n" + Mas + "\r\n" + StkJoin +
               "(Mas.M_PluLinkID = Stk.S_PluLinkID) and \r\n" + MsItem + " and \r\n(Stk.S_Store In ('S1','S2'))\r\n"
               "\r\nGroup By \r\nMas.M_Brand,\r\nMas.M_PluLinkID, Mas.M_Barcode, Mas.M_Desc, \r\n"
               "Mas.M_Size, Mas.M_Color, \r\nMas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department \r\n"
               " ,Stk.S_Store \n\rOrder By \r\n"
               "Mas.M_Brand,Mas.M_Barcode,Mas.M_Desc,Mas.M_Size,Mas.M_Color  ,Stk.S_Store ")
                  .toStdString());
}

// Consolidating replaces the store column with the literal 'All', yet under the supplier grouping
// Stk.S_Store stays in Group By. An item held in two stores therefore gives two rows, both
// labelled 'All'.
TEST(CrosstabSql, MultiStorePriceAndCostBySupplierConsolidatedKeepsOneRowPerStore)
{
    CrossChoices c = choices(Shape::MultiStore, CrossGrouping::Supplier, ValueKind::PriceCost);
    // The chosen code column is selected under the alias M_PluCode, which readers of the result
    // can then use whatever the choice was. The real plu code moves to the alias PluCode to make
    // room for it.
    c.codeColumn = "Alu";
    c.consolidate = true;
    // Status 1 becomes (Stk.S_Balance > 0) on the stock join. With no store scope set, it is the
    // last condition before Group By.
    c.balanceStatus = 1;
    EXPECT_EQ(crossBalanceSql(c).toStdString(),
              ("Select \r\nMasSup.M_Supplier Link,\r\n"
               "Mas.M_PluLinkID, Mas.M_PluCode PluCode, Mas.M_Alu M_PluCode, Mas.M_Desc, \r\n"
               "Mas.M_Color, Mas.M_Size, Mas.M_UnitCost, \r\nMas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, \r\n"
               "Map.M_Price, \r\n'All' S_Store,\r\nSum(Stk.S_Balance) TotalBal,\r\n"
               "Sum(Stk.S_Balance*Mas.M_UnitCost) TotalBalVal,\r\nSum(Map.M_Price*Stk.S_Balance) TotalPriceVal\r\n"
               "From \r\n" + Mas + "\r\n" + SuppJoin + "(Mas.M_PluLinkID = MasSup.M_PluLinkID)\r\n" + PriceJoin +
               "(Mas.M_PluLinkID = Map.M_PluLinkID) and \r\n" + MsItem + " and \r\n" + PriceCond + "\r\n" + StkJoin +
               "(Mas.M_PluLinkID = Stk.S_PluLinkID)\r\n and (Stk.S_Balance > 0)\r\n\r\nGroup By \r\nMasSup.M_Supplier,\r\n"
               "Mas.M_PluLinkID, Mas.M_pluCode, Mas.M_Alu, Mas.M_Desc, \r\nMas.M_Color, Mas.M_Size, Mas.M_UnitCost, \r\n"
               "Mas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, \r\nMap.M_Price, \r\nStk.S_Store \r\n"
               "Order By \r\nMasSup.M_Supplier,Mas.M_Alu,Mas.M_Desc,Mas.M_Size,Mas.M_Color ")
                  .toStdString());
    // Any other grouping consolidated sums the stores into one row per item.
    c.grouping = CrossGrouping::Category;
    // The same choices with another grouping. The trailing space in the text searched for matches
    // the column as it would stand in Group By or Order By, so the store must be missing from both
    // for the stores to add up.
    const QString category = crossBalanceSql(c);
    EXPECT_TRUE(category.contains("'All' S_Store,"));
    EXPECT_FALSE(category.contains("Stk.S_Store ")) << category.toStdString();
}

// A single store is compared with "=", using the scope's code and an empty store list, where a
// region uses In. The item condition stands on the supplier join here, while the balance and store
// conditions stay together on the stock join.
TEST(CrosstabSql, AttributeSizeCostBySupplierOnOneStore)
{
    CrossChoices c = choices(Shape::AttributeSize, CrossGrouping::Supplier, ValueKind::Cost);
    c.store = {StoreScope::Store, "S1", {}};
    c.balanceStatus = 1;
    EXPECT_EQ(crossBalanceSql(c).toStdString(),
              ("Select \r\nMasSup.M_Supplier Link,\r\nMas.M_PluLinkID, Mas.M_PluCode, Mas.M_Desc, \r\n"
               "Mas.M_Color, Mas.M_Size, \r\nMas.M_UnitCost, \r\n"
               "Mas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, Mas.M_CS, \r\n"
               "Sum(Stk.S_Balance) TotalBal,\r\nSum(Mas.M_UnitCost*Stk.S_Balance) TotalBalVal\r\nFrom \r\n" + Mas +
               "\r\n" + SuppJoin + "(Mas.M_PluLinkID = MasSup.M_PluLinkID) and \r\n" + AsItem + "\r\n" + StkJoin +
               "(Mas.M_PluLinkID = Stk.S_PluLinkID)\r\n and (Stk.S_Balance > 0) and \r\n(Stk.S_Store = 'S1')\r\n\r\n"
               "Group By \r\nMasSup.M_Supplier,\r\nMas.M_PluLinkID, Mas.M_PluCode, Mas.M_Desc, \r\n"
               "Mas.M_Color, Mas.M_Size, \r\nMas.M_UnitCost, \r\n"
               "Mas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, Mas.M_CS \r\n"
               "Order By \r\nMasSup.M_Supplier,Mas.M_PluCode,Mas.M_Desc,Mas.M_Color,Mas.M_Size")
                  .toStdString());
}

// Where the item condition (and the price condition) stands in each shape,
// kind and grouping: the joins of every statement.
TEST(CrosstabSql, JoinsPerShapeKindAndSupplierGrouping)
{
    const QString stock = "(Mas.M_PluLinkID = Stk.S_PluLinkID)";
    const QString supp = SuppJoin + "(Mas.M_PluLinkID = MasSup.M_PluLinkID)\r\n";
    // With a price kind the item condition moves onto the price join, ahead of the price
    // condition, and the stock join keeps just its key.
    auto price = [](const QString &item) {
        return PriceJoin + "(Mas.M_PluLinkID = Map.M_PluLinkID) and \r\n" + item + " and \r\n" + PriceCond + "\r\n";
    };
    // The sixteen rows are the two shapes by four kinds, with and without suppliers. The item
    // condition sits on the price join if there is one and otherwise on the stock join, except for
    // attribute & size cost by supplier, where it sits on the supplier join. The run of line
    // breaks at the end differs too: two for the multi-store plain and cost rows and the attribute
    // & size plain rows, three for the others.
    const struct {
        Shape shape;
        ValueKind kind;
        bool supplier;
        QString joins;
    } cases[] = {
        {Shape::MultiStore, ValueKind::Plain, false, StkJoin + stock + " and \r\n" + MsItem + "\r\n\r\n"},
        {Shape::MultiStore, ValueKind::Plain, true, supp + StkJoin + stock + " and \r\n" + MsItem + "\r\n\r\n"},
        {Shape::MultiStore, ValueKind::Cost, false, StkJoin + stock + " and \r\n" + MsItem + "\r\n\r\n"},
        {Shape::MultiStore, ValueKind::Cost, true, supp + StkJoin + stock + " and \r\n" + MsItem + "\r\n\r\n"},
        {Shape::MultiStore, ValueKind::Price, false, price(MsItem) + StkJoin + stock + "\r\n\r\n\r\n"},
        {Shape::MultiStore, ValueKind::Price, true, supp + price(MsItem) + StkJoin + stock + "\r\n\r\n\r\n"},
        {Shape::MultiStore, ValueKind::PriceCost, false, price(MsItem) + StkJoin + stock + "\r\n\r\n\r\n"},
        {Shape::MultiStore, ValueKind::PriceCost, true, supp + price(MsItem) + StkJoin + stock + "\r\n\r\n\r\n"},
        {Shape::AttributeSize, ValueKind::Plain, false, StkJoin + stock + " and \r\n" + AsItem + "\r\n\r\n"},
        {Shape::AttributeSize, ValueKind::Plain, true, supp + StkJoin + stock + " and \r\n" + AsItem + "\r\n\r\n"},
        {Shape::AttributeSize, ValueKind::Cost, false, StkJoin + stock + " and \r\n" + AsItem + "\r\n\r\n\r\n"},
        {Shape::AttributeSize, ValueKind::Cost, true,
         SuppJoin + "(Mas.M_PluLinkID = MasSup.M_PluLinkID) and \r\n" + AsItem + "\r\n" + StkJoin + stock + "\r\n\r\n\r\n"},
        {Shape::AttributeSize, ValueKind::Price, false, price(AsItem) + StkJoin + stock + "\r\n\r\n\r\n"},
        {Shape::AttributeSize, ValueKind::Price, true, supp + price(AsItem) + StkJoin + stock + "\r\n\r\n\r\n"},
        {Shape::AttributeSize, ValueKind::PriceCost, false, price(AsItem) + StkJoin + stock + "\r\n\r\n\r\n"},
        {Shape::AttributeSize, ValueKind::PriceCost, true, supp + price(AsItem) + StkJoin + stock + "\r\n\r\n\r\n"},
    };
    for (const auto &t : cases) {
        // Group stands in for the groupings that need no supplier join.
        const CrossChoices c = choices(t.shape, t.supplier ? CrossGrouping::Supplier : CrossGrouping::Group, t.kind);
        const QString sql = crossBalanceSql(c);
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(joins(sql).toStdString(), (Mas + "\r\n" + t.joins).toStdString());
        EXPECT_EQ(sql.contains("TotalPriceVal"), t.kind == ValueKind::Price || t.kind == ValueKind::PriceCost);
        EXPECT_EQ(sql.contains("TotalBalVal"), t.kind == ValueKind::Cost || t.kind == ValueKind::PriceCost);
        // M_CS is searched for with the comma or space that follows it, because the bare name is
        // also the start of M_CS_Row and M_CS_Col, which occur in the item condition of both
        // shapes.
        EXPECT_EQ(sql.count("Mas.M_CS, ") + sql.count("Mas.M_CS \r\n") > 0, t.shape == Shape::AttributeSize);
    }
}

TEST(CrosstabSql, ValuesEnterOnlyQuotedAndARestrictionJoinsTheItemCondition)
{
    CrossChoices c = choices(Shape::MultiStore, CrossGrouping::Supplier, ValueKind::Price);
    // The quote inside the level must come out doubled. The text then reads 'P1'') or (1=1', one
    // literal that the database compares with M_Level, and not a condition of its own.
    c.priceLevel = "P1') or (1=1";
    c.store = {StoreScope::Region, "R", {"S'1"}};
    // Unlike the values, this term goes in as finished SQL, with its quotes as they are. It lands
    // between the item and price conditions on the price join, where MasSup is already known
    // because the supplier join comes first.
    c.restrictionTerm = "(MasSup.M_Supplier = 'SUP1')";
    const QString sql = crossBalanceSql(c);
    EXPECT_TRUE(sql.contains("(Map.M_Level = 'P1'') or (1=1')")) << sql.toStdString();
    EXPECT_TRUE(sql.contains("(Stk.S_Store In ('S''1'))"));
    EXPECT_TRUE(sql.contains(MsItem + " and \r\n(MasSup.M_Supplier = 'SUP1') and \r\n(Map.M_Level = "));
    // The query name is built from the shape (AS or MS) and a suffix for the kind, as in C for
    // cost and CP for price and cost.
    EXPECT_EQ(crossQueryName(Shape::AttributeSize, ValueKind::PriceCost), "qryBalASCP");
    EXPECT_EQ(crossQueryName(Shape::MultiStore, ValueKind::Cost), "qryBalMSC");
}

TEST(CrosstabSql, IncludedDefaultStoreComparesWholeCodes)
{
    // "S1" is the beginning of "S10", so a search for part of the text would take the default
    // store as already listed. It has to be added, and it goes to the front.
    EXPECT_EQ(multiStoreList({"S10", "S2"}, true, "S1"), (QStringList{"S1", "S10", "S2"}));
    // A default store that is already in the list is not added twice. The next two lines show that
    // it stays out when the flag is off, and that it makes a list by itself when nothing else was
    // picked.
    EXPECT_EQ(multiStoreList({"S1", "S2"}, true, "S1"), (QStringList{"S1", "S2"}));
    EXPECT_EQ(multiStoreList({"S10"}, false, "S1"), (QStringList{"S10"}));
    EXPECT_EQ(multiStoreList({}, true, "S1"), (QStringList{"S1"}));
}

TEST(CrosstabSql, ClientFilterCriteriaAndErrors)
{
    CrossFilterInput in;
    in.filter = true;
    in.ranges.brand = {"B1", "B2"};
    // An open From is no error. It stays in the filter as >= '' and leaves a gap before "To" in
    // the criteria.
    in.ranges.category = {"", "C9"};
    in.ranges.group = {"", "G9"};
    // A reversed range is reported in errors, but the filter and criteria texts are still built
    // from it, so a caller has to look at errors before using them.
    in.ranges.department = {"D5", "D1"};
    // This range is set but has no effect until the shape becomes attribute & size below.
    in.ranges.cs = {"A", "Z"};
    CrossFilterTexts t = crossFilterTexts(in);
    EXPECT_EQ(t.clientFilter, "(M_Brand >= 'B1') and (M_Brand <= 'B2') and \r\n(M_Category >= '') and (M_Category <= 'C9') and \r\n"
                              "(M_Group >= '') and (M_Group <= 'G9') and \r\n(M_Department >= 'D5') and (M_Department <= 'D1')");
    EXPECT_EQ(t.criteria, "Filter Criteria :-\r\nBrand      : B1 To B2\r\nCategory   :  To C9\r\nGroup      :  To G9\r\n"
                          "Department : D5 To D1");
    EXPECT_EQ(t.errors, "Department : Error !\r\n");

    in.shape = Shape::AttributeSize;
    // With the sku code chosen, the plu range takes the place of brand, category, group and
    // department. Those four are still filled in from above and must not show up.
    in.skuCode = true;
    in.ranges.plu = {"P2", "P1"};
    in.ranges.cs = {"Z", "A"};
    t = crossFilterTexts(in);
    EXPECT_EQ(t.clientFilter, "(M_PluCode >= 'P2') and (M_PluCode <= 'P1') and \r\n(M_CS >= 'Z') and (M_CS <= 'A')");
    EXPECT_EQ(t.criteria, "Filter Criteria :-\r\nPlu Code    : P2 To P1\r\nAttr & Size : Z To A");
    EXPECT_EQ(t.errors, "Plu Code : Error !\r\nAttr & Size : Error !\r\n");

    // The supplier grouping filters on Link; a supplier login on its own code only.
    in.supplierGrouping = true;
    in.ranges.supplier = {"O'K", "SUP9"};
    t = crossFilterTexts(in);
    EXPECT_EQ(t.clientFilter, "(Link >= 'O''K') and (Link <= 'SUP9')");
    // The plu and attribute & size ranges are still reversed at this point. No error appears
    // because the supplier grouping looks at the supplier range alone.
    EXPECT_TRUE(t.errors.isEmpty());
    in.restriction.user = supplierRestriction("O'K");
    // The restriction wins over the range typed in: the filter becomes an equality on the login's
    // own code, again with its quote doubled.
    EXPECT_EQ(crossFilterTexts(in).clientFilter, "(Link = 'O''K')");

    CrossFilterInput link;
    link.filter = true;
    link.shape = Shape::AttributeSize;
    link.restriction.user = linkRestriction(2, {"C1"});
    // For a restricted user From holds the one chosen code and is compared with "=". The attribute
    // & size range still joins the filter, though the criteria text does not mention it.
    link.ranges.category = {"C1", ""};
    link.ranges.cs = {"", "Z"};
    t = crossFilterTexts(link);
    EXPECT_EQ(t.clientFilter, "(M_Category = 'C1') and \r\n(M_CS >= '') and (M_CS <= 'Z')");
    EXPECT_EQ(t.criteria, "Filter Criteria :-\r\nCategory : C1");
    // Ticking "All" puts the user's permitted codes in place of the chosen one, so "All" never
    // means more than the restriction allows. The attribute & size range drops out of the filter
    // as well.
    link.restriction.allTicked = true;
    t = crossFilterTexts(link);
    EXPECT_EQ(t.clientFilter, "((M_Category='C1'))");
    EXPECT_EQ(t.criteria, "Filter Criteria :-\r\nCategory : All");
    EXPECT_TRUE(t.errors.isEmpty());
    link.restriction.allTicked = false;
    link.ranges.category.from.clear();
    EXPECT_EQ(crossFilterTexts(link).errors, "Category : Please choose a code or tick \"All\".\r\n");

    // The category is still blank, which was an error a moment ago. With the filter switched off
    // nothing is checked and all three texts are empty.
    link.filter = false;
    t = crossFilterTexts(link);
    EXPECT_TRUE(t.clientFilter.isEmpty() && t.criteria.isEmpty() && t.errors.isEmpty());
}
