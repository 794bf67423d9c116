// The sales versus stock report: its statement, client filter and figures as
// tables, and the filter over the reorder fixture with sales and departments:
// the report rendered to PDF, a region without stores and a supplier login.

#include "CatalogueToPdf.h"
#include "DatasetRows.h"
#include "PdfText.h"
#include "StkOrdFixture.h"

#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/DateFormat.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/analysis/dlg_SalesStkFilter.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace stockanalysis::analysis;
using namespace stkord_fixture;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

TEST(SalesStkSql, StatementByChoices)
{
    const QString all = salesStkSql(SalesStkPeriod::LastYear, SalesStkGroup::Department, false, {}, {});
    EXPECT_TRUE(all.startsWith("Select 'ALL' S_Store, Mas.M_DEPARTMENT M_GROUPBY, ")) << all.toStdString();
    EXPECT_TRUE(all.contains("Sum(Stk.S_SALE_AMT-Stk.S_SALE_COST) S_TTLPROFIT From \":CoSalesStock:STK_MOVEMENT_LYR\" "
                             "Stk Left Join \":CoSalesData:MAS_STOCK\" Mas on (Mas.M_PLULINKID=Stk.S_PLULINKID) "
                             "Where Stk.S_Store<>'-' Group by Mas.M_DEPARTMENT, Mas.M_PLUCODE, Mas.M_DESC, Mas.M_ODESC, "
                             "Mas.M_BRAND, Mas.M_CATEGORY, Mas.M_GROUP, Mas.M_DEFAULT_SUPPLIER, Mas.M_COLOR, Mas.M_SIZE "
                             "Order by Mas.M_DEPARTMENT, Mas.M_PLUCODE"))
        << all.toStdString();
    const struct {
        SalesStkPeriod period;
        SalesStkGroup group;
        bool byStore;
        StoreChoice store;
        QString restriction;
        QStringList pieces;
    } cases[] = {
        {SalesStkPeriod::MonthToDate, SalesStkGroup::Brand, true, {StoreScope::Store, "S'1", {}}, {},
         {"Select Stk.S_Store, Mas.M_BRAND M_GROUPBY,", "\":CoSalesStock:STK_MOVEMENT\" Stk",
          "Where (Stk.S_Store = 'S''1') Group by Stk.S_Store, Mas.M_BRAND, Mas.M_PLUCODE",
          "Order by Stk.S_Store, Mas.M_BRAND, Mas.M_PLUCODE"}},
        {SalesStkPeriod::LastMonth, SalesStkGroup::DefaultSupplier, false, {StoreScope::Region, "N", {"S01", "S02"}},
         "(Mas.M_Brand In ('B1'))",
         {"Mas.M_DEFAULT_SUPPLIER M_GROUPBY", "STK_MOVEMENT_LMTH",
          "Where (Stk.S_Store In ('S01','S02')) and (Mas.M_Brand In ('B1')) Group by Mas.M_DEFAULT_SUPPLIER, "
          "Mas.M_PLUCODE, Mas.M_DESC, Mas.M_ODESC, Mas.M_BRAND, Mas.M_CATEGORY, Mas.M_DEPARTMENT, Mas.M_GROUP, "
          "Mas.M_COLOR",
          "Order by Mas.M_DEFAULT_SUPPLIER, Mas.M_PLUCODE"}},
    };
    for (const auto &c : cases) {
        const QString sql = salesStkSql(c.period, c.group, c.byStore, c.store, c.restriction);
        for (const QString &p : c.pieces)
            EXPECT_TRUE(sql.contains(p)) << p.toStdString() << "\n" << sql.toStdString();
    }
}

TEST(SalesStkSql, PeriodDates)
{
    const struct {
        SalesStkPeriod period;
        QDate today;
        const char *dates;
    } cases[] = {
        {SalesStkPeriod::MonthToDate, QDate(2026, 12, 15), "01/12/2026 - 15/12/2026"},
        {SalesStkPeriod::LastMonth, QDate(2026, 12, 15), "01/11/2026 - 30/11/2026"},
        {SalesStkPeriod::LastMonth, QDate(2027, 1, 31), "01/12/2026 - 31/12/2026"},
        {SalesStkPeriod::LastMonth, QDate(2028, 3, 1), "01/02/2028 - 29/02/2028"},
        {SalesStkPeriod::LastYear, QDate(2026, 12, 15), "01/01/2025 - 31/12/2025"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(salesStkPeriodDates(c.period, c.today), QLatin1String(c.dates)) << c.dates;
}

TEST(SalesStkSql, ClientFilterAndZeroDenominators)
{
    using framework::analysis::AnalysisRanges;
    AnalysisRanges r;
    r.brand = {"", "B'9"};
    r.category = {"C1", "C2"};
    r.department = {"D1", "D1"};
    r.group = {"", "G9"};
    r.supplier = {"SUP1", "SUP2"};
    r.plu = {"P1", "P5"};
    EXPECT_EQ(salesStkFilterTexts(true, false, r).clientFilter,
              "M_BRAND>='' And M_BRAND<='B''9' AND M_CATEGORY>='C1' And M_CATEGORY<='C2' AND M_DEPARTMENT>='D1' And "
              "M_DEPARTMENT<='D1' AND M_GROUP>='' And M_GROUP<='G9' AND M_DEFAULT_SUPPLIER>='SUP1' And "
              "M_DEFAULT_SUPPLIER<='SUP2'");
    EXPECT_EQ(salesStkFilterTexts(true, true, r).clientFilter, "M_PLUCODE>='P1' And M_PLUCODE<='P5'");
    const framework::filter::FilterTexts none = salesStkFilterTexts(false, true, r);
    EXPECT_TRUE(none.clientFilter.isEmpty() && none.criteria.isEmpty() && none.errors.isEmpty());

    const struct {
        double cost, amt, profit, unitValue, avgValue;
        SalesStkFigures expected;
    } cases[] = {
        {6, 10, 4, 10, 8, {4.0 / 6 * 100, 40, 100, 125}},  // sales and stock
        {0, 0, 0, 30, 20, {0, 100, 0, 0}},                 // stock, no sales
        {5, 8, 3, 0, 0, {60, 37.5, 100, 100}},             // sales, no stock value
        {0, 0, 0, 0, 0, {0, 100, 100, 100}},               // neither
        {-2, 0, 2, 0, 4, {-100, 100, 100, 0}},
    };
    for (const auto &c : cases) {
        const SalesStkFigures f = salesStkFigures(c.cost, c.amt, c.profit, c.unitValue, c.avgValue);
        EXPECT_DOUBLE_EQ(f.profitPct, c.expected.profitPct);
        EXPECT_DOUBLE_EQ(f.profitMargin, c.expected.profitMargin);
        EXPECT_DOUBLE_EQ(f.turnOverUnitCost, c.expected.turnOverUnitCost);
        EXPECT_DOUBLE_EQ(f.turnOverAvgCost, c.expected.turnOverAvgCost);
    }
}

namespace {

using testing_support::rows;

// Departments, unit costs and the month's sales on top of the reorder fixture.
AppEnvironment::Builder salesFixture(const QString &supplier = {})
{
    AppEnvironment::Builder b = fixture(0, supplier);
    const QDir source(testing_support::sourceDir() + "/templates/analysis");
    QFile file(source.filePath("Sales versus stock Report.rtm"));
    file.open(QIODevice::ReadOnly);
    b.file("Analysis/Sales versus stock Report.rtm", file.readAll());
    b.seed([](testing_support::Seed &seed) {
        seed.codes("MAS_DEPARTMENT", {{"D1", "Drinks"}, {"D2", "Food"}});
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_DEPARTMENT = 'D1', M_UNITCOST = 2.5 WHERE M_PLULINKID = 'L1'");
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_DEPARTMENT = 'D2', M_UNITCOST = 2 WHERE M_PLULINKID = 'L2'");
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_DEPARTMENT = 'D1', M_UNITCOST = 3 WHERE M_PLULINKID IN ('L3', 'L4', 'L5')");
        // S01: Green Tea 5 sold for 10 at a cost of 6; Rice Bag for 12 at 8. S02 sells Green Tea too.
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_SALE = 5, S_SALE_COST = 6, S_SALE_AMT = 10 "
                           "WHERE S_PLULINKID = 'L1'");
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_SALE = 4, S_SALE_COST = 8, S_SALE_AMT = 12 "
                           "WHERE S_STORE = 'S01' AND S_PLULINKID = 'L2'");
    });
    return b;
}

}  // namespace

TEST(SalesStkFilter, DefaultStoreByDepartmentInThePdf)
{
    AppEnvironment env(salesFixture());
    const QString pdf = env.dir.file("sales.pdf");
    stockanalysis::RegisterCatalogueEntries();
    ASSERT_TRUE(testing_support::catalogueToPdf(
        env.messages, "Sales Versus Stock Report", pdf, testing_support::asFilter<TdlgSalesStkFilter>([](TdlgSalesStkFilter &f) {
            EXPECT_EQ(f.groupBy->currentText(), "Department");
            f.BitBtn3->click();
            f.BitBtn1->click();
        })));
    EXPECT_EQ(env.messages.modalNames(),
              (QStringList{"dlgSalesStkFilter", "dlgSalesStkRpt", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    const QString text = testing_support::pdfText(pdf);
    // D1: Green Tea 10 of sales on 4 × 2.5 of stock, Oolong stock only (turnover 0, margin 100);
    // subtotal 10 on 13: turnover 76.92, margin 40. D2: Rice Bag 12 on 6: 200, 33.33. Total 22 on 19.
    // The subtotal names its group, the period shows its dates.
    EXPECT_TRUE(inOrder(text, {"Sales Versus Stock Report", "S01", "Month to date", "Department",
                               salesStkPeriodDates(SalesStkPeriod::MonthToDate, platform::today()), "D1", "Drinks",
                               "P1", "Green Tea", "10.00", "10.00", "100.00", "40.00", "4.00", "P5", "Oolong",
                               "0.00", "3.00", "0.00", "100.00", "0.00", "SUBTOTAL : D1", "10.00", "13.00", "76.92",
                               "40.00", "D2", "Food", "P2", "Rice Bag", "12.00", "6.00", "200.00", "33.33",
                               "TOTAL :", "22.00", "19.00", "115.79", "36.36", "8.00"}))
        << text.toStdString();
}

TEST(SalesStkFilter, StoresRangesRegionWithoutStoresAndASupplierLogin)
{
    {
        AppEnvironment env(salesFixture());
        TdlgSalesStkFilter f;
        f.storeBox()->radio(StoreOption::Region)->setChecked(true);
        f.storeBox()->combo(StoreOption::Region)->setText("NOWHERE");
        f.BitBtn3->click();
        EXPECT_EQ(env.messages.texts(), (QStringList{"No Store Specified !\r\nPlease select at least one store."}));
        EXPECT_EQ(f.extracted(), nullptr);
        // All stores by store; the department range keeps D2 only.
        env.messages.clear();
        f.storeBox()->radio(StoreOption::All)->setChecked(true);
        f.groupByStore->setChecked(true);
        f.BitBtn3->click();
        ASSERT_NE(f.extracted(), nullptr);
        f.ApplyFilterCriteria();
        EXPECT_EQ(rows(*f.extracted(), {"S_STORE", "M_PLUCODE", "S_SALES_AMT", "S_STOREDESC"}),
                  (QList<QStringList>{{"S01", "P1", "10", "Harbour"}, {"S01", "P3", "0", "Harbour"},
                                      {"S01", "P4", "0", "Harbour"}, {"S01", "P5", "0", "Harbour"},
                                      {"S01", "P2", "12", "Harbour"}, {"S02", "P1", "10", "Hill"},
                                      {"S02", "P2", "0", "Hill"}}));
        f.cbFilter->click();
        framework::filter::setRangeControlText(f.ranges()->from(framework::analysis::DepartmentRange), "D2");
        f.ApplyFilterCriteria();
        EXPECT_EQ(rows(*f.extracted(), {"S_STORE", "M_PLUCODE"}), (QList<QStringList>{{"S01", "P2"}, {"S02", "P2"}}));
    }
    // SUP2 supplies Green Tea and Rice Bag: Leaf Co's other items never show.
    AppEnvironment env(salesFixture("SUP2").supplierItems({"P1", "P2"}));
    TdlgSalesStkFilter f;
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    f.cbFilter->setChecked(false);
    f.ApplyFilterCriteria();
    EXPECT_EQ(rows(*f.extracted(), {"M_PLUCODE", "S_SALES_AMT"}), (QList<QStringList>{{"P1", "20"}, {"P2", "12"}}));
}

TEST(SalesStkFilter, ALinkRestrictedUserGroupsByTheLevelOfTheLink)
{
    // The filter lists Department before Group: the level is found by name.
    const struct {
        int linkType;
        const char *grouping;
    } cases[] = {{1, "Brand"}, {3, "Group"}, {4, "Department"}};
    for (const auto &c : cases) {
        AppEnvironment env(fixture(c.linkType, {}).linkedTo(c.linkType, {"X1"}));
        TdlgSalesStkFilter f;
        EXPECT_EQ(f.groupBy->currentText(), c.grouping) << c.linkType;
    }
}
