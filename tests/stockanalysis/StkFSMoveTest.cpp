// The fast and slow moving report: its statement, client filter and compare
// amount check as tables, and the filter over the reorder fixture with
// movements: the report rendered to PDF, a bad compare amount, a region
// without stores and a supplier login.

#include "CatalogueToPdf.h"
#include "DatasetRows.h"
#include "PdfText.h"
#include "StkOrdFixture.h"

#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/analysis/dlg_StkFSMoveFilter.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace stockanalysis::analysis;
using namespace stkord_fixture;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

// Checks the fast and slow moving report at two levels. The first two tests call plain functions:
// fsMoveSql builds the statement that extracts rows, fsMoveClientFilter the condition that then
// narrows them, and fsCompareAmountError vets the typed amount. The remaining tests drive the
// filter dialog over seeded movements. There BitBtn3 extracts and has to come first, since
// extracted() is null until it succeeds; ApplyFilterCriteria then narrows the rows in place, and
// BitBtn1 checks the amount and goes on to the report.
TEST(StkFSMoveSql, StatementByChoices)
{
    // The quote in the store code has to come out doubled, so S'1 appears as 'S''1' in the Where
    // clause. With the stock-only flag set, the item master is joined without a database prefix
    // and the cost is a plain Avg.
    const QString stk = fsMoveSql(SalesStkPeriod::MonthToDate, SalesStkGroup::Department, true,
                                  {StoreScope::Store, "S'1", {}}, {});
    EXPECT_TRUE(stk.startsWith("SELECT M_PluCode, M_Desc, M_Type, M_Color, M_Size, M_StockPack, M_ODesc, M_Group, "
                               "M_Department, M_Category, M_Brand, M_Default_Supplier, "
                               "Sum(Stk.S_Delivery + Stk.S_Sale + Stk.S_HMSale) TotalDeliSalePkgSale, "))
        << stk.toStdString();
    EXPECT_TRUE(stk.contains("Avg(Stk.S_AvgCost) PerCost, Sum(Stk.S_Balance) TotalBal, Sum(Stk.S_Balance * "
                             "Stk.S_AvgCost) TotalBalVal, S_LsDate, S_LpDate FROM \":CoStkFSMoveFilterStk:STK_MOVEMENT\" "
                             "Stk Left Join MAS_STOCK App on Stk.S_PlulinkID=App.M_plulinkid \n\rWhere (S_Store = "
                             "'S''1')\n\rGROUP BY M_Department, M_PluCode, M_Desc, M_Type, M_Color, M_Size, "
                             "M_StockPack, M_ODesc, M_Brand, M_Category, M_Group, M_Default_Supplier, S_LsDate, "
                             "S_LpDate ORDER BY M_Department, M_PluCode"))
        << stk.toStdString();
    const struct {
        SalesStkPeriod period;
        SalesStkGroup group;
        bool stkOnly;
        StoreChoice store;
        QString restriction;
        // Fragments that must appear and fragments that must not. Checking an absence is what
        // proves that all stores give no Where and that the two-database form drops Avg.
        QStringList pieces, absent;
    } cases[] = {
        // All stores: no condition at all.
        {SalesStkPeriod::LastMonth, SalesStkGroup::Brand, true, {}, {},
         {"\":CoStkFSMoveFilterStk:STK_MOVEMENT_LMTH\" Stk Left Join MAS_STOCK App", "\n\rGROUP BY M_Brand, M_PluCode",
          "ORDER BY M_Brand, M_PluCode"},
         {"Where"}},
        // Both databases; the balance-weighted cost is 0 on a zero balance, never a division error.
        {SalesStkPeriod::LastYear, SalesStkGroup::DefaultSupplier, false, {StoreScope::Region, "N", {"S01", "S02"}},
         "(App.M_Brand In ('B1'))",
         {"Case When Sum(Stk.S_Balance) = 0 Then 0 Else Sum(Stk.S_Balance * Stk.S_AvgCost)/Sum(Stk.S_Balance) End "
          "PerCost",
          "\":CoStkFSMoveFilterStk:STK_MOVEMENT_LYR\" Stk Left Join \":CoStkFSMoveFilterApp:MAS_STOCK\" App",
          "Where (S_Store In ('S01','S02')) and (App.M_Brand In ('B1'))\n\r",
          "GROUP BY M_Default_Supplier, M_PluCode", "ORDER BY M_Default_Supplier, M_PluCode"},
         {"Avg("}},
    };
    for (const auto &c : cases) {
        const QString sql = fsMoveSql(c.period, c.group, c.stkOnly, c.store, c.restriction);
        for (const QString &p : c.pieces)
            EXPECT_TRUE(sql.contains(p)) << p.toStdString() << "\n" << sql.toStdString();
        for (const QString &p : c.absent)
            EXPECT_FALSE(sql.contains(p)) << p.toStdString() << "\n" << sql.toStdString();
    }
}

TEST(StkFSMoveSql, ClientFilterTermsAndCompareAmount)
{
    // Only the amount is set, so this case also pins the defaults: fast moving, by quantity, on
    // the total of delivery, sales and package sales.
    FsMoveChoices fast;
    fast.compareAmount = 10;
    FsMoveChoices slow;
    slow.slow = true;
    slow.byAmount = true;
    slow.measure = FsMeasure::DirectSales;
    slow.balance = FsBalance::Positive;
    // Copied from slow, so the <= comparison carries over; turning byAmount off moves the test
    // from an amount column to the quantity column TotalPkgSale.
    FsMoveChoices all = slow;
    all.measure = FsMeasure::PackageSales;
    all.byAmount = false;
    all.balance = FsBalance::NonZero;
    all.lsRange = true;
    all.lsFrom = QDate(2026, 3, 1);
    // The end date is inclusive. The filter compares with < on the following day, so 31 March
    // becomes < '01/04/2026' and a time of day on the 31st still counts.
    all.lsTo = QDate(2026, 3, 31);
    all.lpUpTo = true;
    // The same next-day rule crosses a month end here: 28 February 2026 becomes < '01/03/2026'.
    all.lpUpToDate = QDate(2026, 2, 28);
    all.filter = true;
    // An empty lower bound is still written, as M_Brand >= '', and the quote in the upper bound is
    // doubled.
    all.ranges.brand = {"", "B'9"};
    all.ranges.category = {"C1", "C2"};
    all.ranges.group = {"G1", "G1"};
    all.ranges.department = {"", "D9"};
    FsMoveChoices neverSold;
    neverSold.measure = FsMeasure::DeliveryOut;
    // An up-to date on the last sale also admits rows with no sale date, hence the "is null" term.
    // The last purchase date in the case above gets no such term. The compare amount is left unset
    // and comes out as 0.0000.
    neverSold.lsUpTo = true;
    neverSold.lsUpToDate = QDate(2025, 12, 31);
    const struct {
        FsMoveChoices choices;
        QString filter;
    } cases[] = {
        {fast, "(TotalDeliSalePkgSale >= 10.0000)"},
        {slow, "(TotalBal > 0) and (TotalSaleAmt <= 0.0000)"},
        {all, "(S_LSDATE >= '01/03/2026' and S_LSDATE < '01/04/2026') and (S_LPDATE < '01/03/2026') and "
              "(M_Brand >= '') and (M_Brand <= 'B''9') and (M_Category >= 'C1') and (M_Category <= 'C2') and "
              "(M_Group >= 'G1') and (M_Group <= 'G1') and (M_Department >= '') and (M_Department <= 'D9') and "
              "(TotalBal <> 0) and (TotalPkgSale <= 0.0000)"},
        {neverSold, "(S_LSDATE is null or S_LSDATE < '01/01/2026') and (TotalDelivery >= 0.0000)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fsMoveClientFilter(c.choices), c.filter);

    // Accepted forms include a sign, surrounding spaces and a point with digits on one side only.
    for (const char *number : {"10", "0.00", " -3.5 ", ".5", "+7."})
        EXPECT_TRUE(fsCompareAmountError(number).isEmpty()) << number;
    // The amount becomes part of the filter text, so only a plain decimal number may pass:
    // exponents, thousands separators and brackets are refused. Refused text converts to 0 as a
    // whole, so "5 5" gives 0 and not a leading 5.
    for (const char *text : {"", "abc", "1e5", "1,000", "10) or (1=1", "5 5"}) {
        EXPECT_TRUE(fsCompareAmountError(text).startsWith("Compare Amount Error !")) << text;
        EXPECT_EQ(fsCompareAmount(text), 0.0) << text;
    }
    EXPECT_EQ(fsCompareAmount(" -3.5 "), -3.5);

    // Document and template names differ for the default supplier grouping: the document says "By
    // Default Supplier", the template file only "By Supplier".
    EXPECT_EQ(fsMoveDocument(SalesStkGroup::DefaultSupplier), "Stock FS Moving By Default Supplier");
    EXPECT_EQ(fsMoveTemplate(SalesStkGroup::DefaultSupplier), "Stock FS Moving By Supplier");
    EXPECT_EQ(fsMoveTemplate(SalesStkGroup::Group), "Stock FS Moving By Group");
}

namespace {

using testing_support::rows;

// Departments and the month's movements on top of the reorder fixture; the
// stock database holds its copy of the item master.
AppEnvironment::Builder moveFixture(const QString &supplier = {})
{
    AppEnvironment::Builder b = fixture(0, supplier);
    const QDir source(testing_support::sourceDir() + "/templates/analysis");
    // The templates are copied from the source tree, so the PDF test prints through the files that
    // ship and not through stand-alone test copies.
    for (const QString &name : source.entryList({"Stock FS Moving*.rtm"}, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        b.file("Analysis/" + name, file.readAll());
    }
    b.seed([](testing_support::Seed &seed) {
        seed.codes("MAS_DEPARTMENT", {{"D1", "Drinks"}, {"D2", "Food"}});
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_DEPARTMENT = 'D1'");
        // Has to follow the blanket update to D1, which would otherwise put Rice Bag back among
        // the drinks.
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_DEPARTMENT = 'D2' WHERE M_PLULINKID = 'L2'");
        // The stock-only statement joins this copy, so its departments have to agree with those
        // just set in POSAPP; otherwise the grouping would depend on the cbStkOnly box.
        seed.rows("POSSTK", "MAS_STOCK", {"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_DEPARTMENT"},
                  {{"L1", "P1", "Green Tea", "D1"},
                   {"L2", "P2", "Rice Bag", "D2"},
                   {"L3", "P3", "Gift Set", "D1"},
                   {"L4", "P4", "Tea Matrix", "D1"},
                   {"L5", "P5", "Oolong", "D1"}});
        // Each store: Green Tea 3 delivered out, 5 sold, 2 in packages (10), last sold on another day in S02;
        // Rice Bag 4 sold; Oolong never sold.
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_DELIVERY = 3, S_DELIVERY_AMT = 6, S_SALE = 5, S_SALE_AMT = 10, "
                           "S_HMSALE = 2, S_HMSALE_AMT = 4, S_LSDATE = '2026-03-02' WHERE S_PLULINKID = 'L1'");
        // Runs after the update that gave both stores 2 March. Because S_LsDate is in the GROUP
        // BY, the differing date keeps Green Tea as two rows when all stores are extracted.
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_LSDATE = '2026-02-20' WHERE S_STORE = 'S02' AND S_PLULINKID = 'L1'");
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_SALE = 4, S_SALE_AMT = 12, S_LSDATE = '2026-03-05' "
                           "WHERE S_PLULINKID = 'L2'");
    });
    return b;
}

}  // namespace

TEST(StkFSMoveFilter, FastMovingByDepartmentInThePdf)
{
    AppEnvironment env(moveFixture());
    const QString pdf = env.dir.file("moving.pdf");
    stockanalysis::RegisterCatalogueEntries();
    ASSERT_TRUE(testing_support::catalogueToPdf(
        env.messages, StkFSMoveTitle, pdf, testing_support::asFilter<TdlgStkFSMoveFilterN>([](TdlgStkFSMoveFilterN &f) {
            EXPECT_EQ(f.groupBy->currentText(), "Department");
            EXPECT_TRUE(f.cbStkOnly->isChecked());
            // The compare amount opens only after an extraction, so the text can be set as a user
            // would only after BitBtn3.
            EXPECT_FALSE(f.edtCompareAmt->isEnabled());
            f.BitBtn3->click();
            EXPECT_TRUE(f.edtCompareAmt->isEnabled());
            f.edtCompareAmt->setText("10");
            f.BitBtn1->click();
        })));
    // The names are in opening order, so this also shows that no other modal dialog came up on the
    // way to the printer.
    EXPECT_EQ(env.messages.modalNames(),
              (QStringList{"dlgStkFSMoveFilterN", "dlgStkFSMoveR", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    const QString text = testing_support::pdfText(pdf);
    // Only Green Tea reaches 10 in S01: 3 + 5 + 2 for 6 + 10 + 4; balance 4 at 2.
    EXPECT_TRUE(inOrder(text, {"Stock FS Moving By Department", "S01", "By Quantity >= 10", "Month to date",
                               "Total Sales", "SKU", "D1", "Drinks", "P1", "Green Tea", "3.00", "6.00", "5.00", "10.00",
                               "2.00", "4.00", "10.00", "20.00", "4.00", "8.00", "SUBTOTAL :", "TOTAL :"}))
        << text.toStdString();
    // Rice Bag is extracted with the rest but sold only 4 in S01, below the amount of 10, so the
    // client filter removes it.
    EXPECT_FALSE(text.contains("Rice Bag")) << text.toStdString();
}

TEST(StkFSMoveFilter, ConditionsBadAmountRegionWithoutStoresAndASupplierLogin)
{
    {
        // The enclosing block destroys this environment and its dialog before the supplier login
        // below sets up its own.
        AppEnvironment env(moveFixture());
        TdlgStkFSMoveFilterN f;
        f.storeBox()->radio(StoreOption::Region)->setChecked(true);
        // A region that matches no store ends in a message before any rows are fetched, so
        // extracted() stays null.
        f.storeBox()->combo(StoreOption::Region)->setText("NOWHERE");
        f.BitBtn3->click();
        EXPECT_EQ(env.messages.texts(), (QStringList{"No Store Specified !\r\nPlease select at least one store."}));
        EXPECT_EQ(f.extracted(), nullptr);
        env.messages.clear();
        // All stores from the application's item master: Green Tea's two stores give one row per date pair.
        f.storeBox()->radio(StoreOption::All)->setChecked(true);
        // Unticking the box takes the item details from POSAPP, the two-database form of the
        // statement.
        f.cbStkOnly->setChecked(false);
        f.BitBtn3->click();
        ASSERT_NE(f.extracted(), nullptr);
        // Rice Bag has the same dates in both stores, so its 4 and 4 merge into one row of 8. Rows
        // are ordered by department and then item, which puts P2 of D2 after P5 of D1.
        EXPECT_EQ(rows(*f.extracted(), {"M_PLUCODE", "TOTALSALE", "DEPARTMENTDESC"}),
                  (QList<QStringList>{{"P1", "5", "Drinks"}, {"P1", "5", "Drinks"}, {"P3", "0", "Drinks"},
                                      {"P4", "0", "Drinks"}, {"P5", "0", "Drinks"}, {"P2", "8", "Food"}}));
        // Slow moving by amount on direct sales, never sold up to a date: the unsold items.
        f.wwDBComboBox6->setCurrentIndex(1);
        EXPECT_EQ(f.lblOperator->text(), "<=");
        f.wwDBComboBox7->setCurrentIndex(1);
        f.wwDBComboBox8->setCurrentIndex(2);
        f.cbLsDateTo->setChecked(true);
        // Green Tea's S02 row, last sold on 20 February, lies within this date and falls out on
        // its sales amount of 10 instead. Rice Bag was last sold on 5 March, after it.
        f.dtLsDateTo->setDate(QDate(2026, 3, 1));
        f.cbStkBal->setChecked(true);
        f.cboStkBal->setCurrentIndex(1);
        f.ApplyFilterCriteria();
        EXPECT_EQ(rows(*f.extracted(), {"M_PLUCODE"}), (QList<QStringList>{{"P5"}}));
        // A compare amount that is not a number: a message, the rows and the report untouched.
        f.edtCompareAmt->setText("ten");
        f.BitBtn1->click();
        EXPECT_EQ(env.messages.texts().size(), 1);
        EXPECT_TRUE(env.messages.texts().value(0).startsWith("Compare Amount Error !"));
        EXPECT_EQ(env.messages.modalNames(), QStringList{});
        EXPECT_EQ(rows(*f.extracted(), {"M_PLUCODE"}), (QList<QStringList>{{"P5"}}));
    }
    // SUP1 supplies Green Tea and Oolong only.
    AppEnvironment env(moveFixture("SUP1"));
    TdlgStkFSMoveFilterN f;
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    // No range or supplier was chosen, so the narrowing comes from the login alone. Green Tea
    // shows once here because the dialog starts on a single store, and unsold Oolong passes the
    // untouched compare amount.
    f.ApplyFilterCriteria();
    EXPECT_EQ(rows(*f.extracted(), {"M_PLUCODE"}), (QList<QStringList>{{"P1"}, {"P5"}}));
}
