// The per-store and year-to-date reorder statements, captions, suggestion
// figures and document names.

#include "stockanalysis/reorder/ReorderStoreSql.h"
#include "stockanalysis/reorder/dlg_StkOrdDTYFilter.h"
#include "stockanalysis/reorder/dlg_StkOrdStoreFilter.h"

#include "TempAppDir.h"
#include "platform/report/TemplateFile.h"

#include <QFile>
#include "UserRestrictions.h"

#include <gtest/gtest.h>

using namespace stockanalysis;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;

TEST(ReorderStoreSql, StoreTermsOrderAndTheQualifiedReorderQuantity)
{
    const QString head = "Sub.M_Group, Sub.M_Brand M_Groupby From ':CoStockStkDb:Stk_Movement'\n\r"
                         "Join ':CoStockDb:Mas_Stock_ReOrd' ReOrd on (ReOrd.M_Store=S_Store and "
                         "ReOrd.M_PluLinkId=S_PluLinkId) Left Join ':CoStockDb:Mas_Stock' Sub on "
                         "(Sub.M_PluLinkId=S_PluLinkId)\n\rWhere ((S_Balance + S_commit_in - s_commit_out) <= "
                         "ReOrd.M_OrdQty)\n\r";
    const struct {
        ReorderGroup grouping;
        int sort;
        StoreChoice store;
        ItemRestriction restriction;
        QString tail;
    } cases[] = {
        {ReorderGroup::Brand, 0, {StoreScope::All, {}, {}}, {}, "Order by S_Store, M_Brand,S_PluLinkId"},
        {ReorderGroup::Brand, 1, {StoreScope::Store, "O'K", {}}, {},
         " and (S_Store = 'O''K')\n\rOrder by S_Store, M_Brand,M_Desc"},
        {ReorderGroup::Brand, 3, {StoreScope::Region, "N", {"S01", "S02"}}, {},
         " and (S_Store In ('S01','S02'))\n\rOrder by S_Store, M_Brand,M_BarCode"},
        {ReorderGroup::Brand, 2, {StoreScope::All, {}, {}}, linkRestriction(1, {"B1", "B2"}),
         " and (Sub.M_Brand In ('B1','B2'))\n\rOrder by S_Store, M_Brand,M_ALU"},
        {ReorderGroup::Brand, 0, {StoreScope::All, {}, {}}, supplierRestriction("S'1"),
         " and (Sub.M_PluLinkId In (Select SupRes.M_PluLinkId From ':CoStockDb:Mas_Stock_Supp' SupRes Where "
         "SupRes.M_Supplier = 'S''1'))\n\rOrder by S_Store, M_Brand,S_PluLinkId"},
    };
    for (const auto &c : cases) {
        ReorderStoreChoices choices{c.grouping, c.sort, c.store, c.restriction};
        const QString sql = reorderStoreSql(choices);
        EXPECT_TRUE(sql.contains(head)) << sql.toStdString();
        EXPECT_TRUE(sql.endsWith(c.tail)) << sql.toStdString();
    }
    ReorderStoreChoices supplier;
    supplier.grouping = ReorderGroup::DefaultSupplier;
    EXPECT_TRUE(reorderStoreSql(supplier).contains("Sub.M_Default_Supplier M_Groupby From"));
    EXPECT_TRUE(reorderStoreSql(supplier).endsWith("Order by S_Store, M_Default_Supplier,S_PluLinkId"));
    EXPECT_EQ(reorderStoreGroupListSql(ReorderGroup::DefaultSupplier),
              "Select M_Code, M_Desc, M_Odesc From Mas_Supplier Order by M_Code");
    EXPECT_EQ(framework::filter::storeCodeCaption({StoreScope::Region, "NORTH", {}}), "Region : NORTH");
    EXPECT_EQ(reorderStoreSortCaption(2), "Sort Order : ALU Code");
    EXPECT_EQ(reorderStoreGroupByCaption(ReorderGroup::DefaultSupplier), "Group by : Default Supplier");
}

TEST(ReorderStoreSql, SuggestionInWholeNormalOrders)
{
    const struct {
        double balance, in, out, max, norm, cost;
        StoreSuggestion expected;
    } cases[] = {
        {4, 2, 0, 30, 5, 1.25, {5, 20, 25}},      // 24 -> four orders of 5
        {4, 2, 0, 30, 12, 1.25, {5, 24, 30}},     // exactly two orders
        {20, 0, 3, 10, 5, 2, {40, -5, -10}},      // -7 cut toward zero
        {4, 0, 0, 30, 0, 1.25, {5, 0, 0}},        // no normal order: nothing
    };
    for (const auto &c : cases) {
        const StoreSuggestion s = storeSuggestion(c.balance, c.in, c.out, c.max, c.norm, c.cost);
        EXPECT_DOUBLE_EQ(s.balanceAmount, c.expected.balanceAmount);
        EXPECT_DOUBLE_EQ(s.quantity, c.expected.quantity);
        EXPECT_DOUBLE_EQ(s.amount, c.expected.amount);
    }
}

TEST(ReorderStoreSql, YtdLevelsFromTheDayOfYearAndTheFactors)
{
    ReorderYtdChoices c;
    c.today = QDate(2026, 1, 1);
    c.store = "S'1";
    c.reorderWeeks = 0;
    c.maxWeeks = 4;
    const QString sql = reorderYtdSql(c);
    EXPECT_EQ(dayOfYear(QDate(2026, 1, 1)), 1);
    EXPECT_EQ(dayOfYear(QDate(2024, 12, 31)), 366);
    EXPECT_TRUE(sql.contains("Sum(S_YSale)/1 S_DSale_Qty, Sum(S_YSale)/1*7 S_WSale_Qty, Sum(S_YSale)/1*7*0 S_ReOrdLvl, "
                             "Sum(S_YSale)/1*7 S_ReMinLvl, Sum(S_YSale)/1*7*4 S_ReMaxLvl, "))
        << sql.toStdString();
    EXPECT_TRUE(sql.contains("Where M_Cs_Row>=0 and M_Cs_Col>=0  And S_Store='S''1'\n\r And M_Active='T'\n\r"));
    const QString columns = "M_Brand,M_PluCode, M_Alu, M_Barcode, M_Desc, S_PluLinkId, M_Color, M_Size, "
                            "M_Group, M_Department, M_Category, M_Default_Supplier";
    EXPECT_TRUE(sql.endsWith("Group by " + columns + "\n\rOrder by " + columns)) << sql.toStdString();

    c.allStores = true;
    c.activeOnly = false;
    c.grouping = ReorderGroup::DefaultSupplier;
    c.sort = 1;
    c.restriction = linkRestriction(2, {"C1"});
    const QString all = reorderYtdSql(c);
    EXPECT_FALSE(all.contains("S_Store="));
    EXPECT_FALSE(all.contains("M_Active"));
    EXPECT_TRUE(all.contains(" And (M_Category In ('C1'))"));
    EXPECT_TRUE(all.endsWith("Order by M_Default_Supplier,M_Desc, M_PluCode, M_Alu, M_Barcode, S_PluLinkId, M_Color, "
                             "M_Size, M_Group, M_Department, M_Category, M_Brand"));
    EXPECT_EQ(reorderYtdSortCaption(3), "Sort Order by : Barcode");
}

TEST(ReorderStoreSql, OkTextsAndDocumentsPerGrouping)
{
    framework::analysis::AnalysisRanges r{{"P1", "P'9"}, {"", "B2"}, {"C1", "C2"}, {"", "G9"}, {"", "D9"}, {"", "S9"}};
    ReorderRangeStyle store{"S_PluCode", "PLU Code", "M_Default_Supplier", "Default Supplier", " and ", true};
    EXPECT_EQ(reorderRangeTexts(r, false, true, store).clientFilter, "");
    const auto sku = reorderRangeTexts(r, true, true, store);
    EXPECT_EQ(sku.clientFilter, "S_PluCode>='P1' and S_PluCode<='P''9'");
    EXPECT_EQ(sku.criteria, "Filter Criteria:-\rPLU Code From P1 to P'9\r");
    const auto codes = reorderRangeTexts(r, true, false, store);
    EXPECT_EQ(codes.clientFilter,
              "M_Brand>='' and M_Brand<='B2' and M_Category>='C1' and M_Category<='C2' and M_Group>='' and "
              "M_Group<='G9' and M_Department>='' and M_Department<='D9' and M_Default_Supplier>='' and "
              "M_Default_Supplier<='S9'");
    EXPECT_TRUE(codes.criteria.endsWith("Department From  to D9\rDefault Supplier From  to S9\r"));
    ReorderRangeStyle ytd{"M_PluCode", "Plu Code", "M_Default_supplier", "Default supplier", " And ", false};
    EXPECT_TRUE(reorderRangeTexts(r, true, false, ytd).clientFilter.startsWith("M_Brand>='' And M_Brand<='B2' and "));
    EXPECT_TRUE(reorderRangeTexts(r, true, false, ytd).criteria.endsWith("Default supplier From  to S9"));

    const struct {
        ReorderGroup grouping;
        const char *doc, *base, *field;
    } docs[] = {{ReorderGroup::Brand, "Stock Reorder By YTD Sales - Brand", "Stock Reorder YTD - Brand", "M_BRAND"},
                {ReorderGroup::Department, "Stock Reorder By YTD Sales - Department", "Stock Reorder YTD - Department",
                 "M_DEPARTMENT"},
                {ReorderGroup::DefaultSupplier, "Stock Reorder By YTD Sales - D.Supplier", "Stock Reorder YTD - Supplier",
                 "M_DEFAULT_SUPPLIER"}};
    for (const auto &d : docs) {
        const ReorderYtdDocument doc = reorderYtdDocument(d.grouping);
        EXPECT_EQ(doc.docName, d.doc);
        EXPECT_EQ(doc.templateBase, d.base);
        EXPECT_EQ(doc.groupField, d.field);
    }
}

TEST(ReorderStoreSql, EveryTemplateHoldsTheNamesItsDialogSets)
{
    QList<QPair<QString, QStringList>> files{
        {"Stock Reorder Store", {"report ppRStkOrdR\n", "pipeline = ppDBStkOrdR\n", "field = S_Store\n",
                                 "field = M_Groupby_Text\n", "field = S_Suggest_amt\n"}}};
    for (int g = 0; g < 5; ++g) {
        const ReorderYtdDocument doc = reorderYtdDocument(ReorderGroup(g));
        files.append({doc.templateBase, {"report ppRStkOrdB\n", "pipeline = ppDBStkOrdB\n",
                                         "field = " + doc.groupText + "\n", "field = S_ReMaxLvl\n"}});
    }
    for (const auto &[base, names] : files) {
        const QString path = testing_support::sourceDir() + "/templates/analysis/" + base + ".rtm";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_NO_THROW(report::parseTemplate(text.toUtf8(), path));
        for (const QString &name : names + QStringList{"label ppLblName\n", "label ppLblUser\n", "memo ppMemo1\n",
                                                       "onCalc = ppMemoStoreCalc", "onCalc = ppMemoStatusCalc",
                                                       "onCalc = ppMemoGroupbyCalc", "onCalc = ppMemoSortCalc"})
            EXPECT_TRUE(text.contains(name)) << base.toStdString() << ": " << name.toStdString();
    }
}
