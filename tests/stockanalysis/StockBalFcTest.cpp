// The stock balance forecast: its statement, criteria and suggested order as
// tables, and the filter over the reorder fixture: the report rendered to PDF,
// a multiple that is not a number, a supplier login and a brand-linked user.

#include "CatalogueToPdf.h"
#include "DatasetRows.h"
#include "PdfText.h"
#include "PreviewToPdf.h"
#include "StkOrdFixture.h"

#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/IniFile.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/analysis/dlg_StockBalFcFilter.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace stockanalysis::analysis;
using namespace stkord_fixture;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

// One ForecastChoices value is changed step by step and never reset, so each stage also carries
// the settings made before it. The last-month checks rely on that: the brand and supplier ranges,
// the store and the restriction are still set when the item code choice comes in. No database is
// needed, as forecastSql and forecastCriteria work from the value alone.
TEST(ForecastSql, StatementCriteriaAndSuggestedOrder)
{
    ForecastChoices c;
    const QString plain = forecastSql(c);
    // The whole text is compared, line breaks included. The cost is weighted by balance, and the
    // Case falls back to a plain average when the balances add up to zero, which would otherwise
    // divide by zero. The fixed test on '-1' gives the Where clause a first condition, so optional
    // ones can each start with And.
    EXPECT_EQ(plain,
              "Select M.M_Brand M_GroupBy, M.M_PluLinkid, M.M_PluCode, M.M_Desc, M.M_Odesc, M.M_Color, M.M_Size, "
              "M.M_UnitCost, Case When Sum(S.S_Balance) <> 0 Then Sum(S.S_Balance*S.S_AvgCost)/Sum(S.S_Balance) "
              "Else Avg(S.S_AvgCost) End S_AvgCost, Sum(S.S_Sale) S_Sales, Sum(S.S_Balance) S_Balance From "
              "\":DbStockFcStk:Stk_Movement\" S Left Join \":DbStockFcApp:Mas_Stock\" M on (M.M_PluLinkId=S.S_PluLinkId) "
              "Where M.M_PluLinkId<>'-1'\n\rGroup by M.M_Brand, M.M_PluCode, M.M_PluLinkid, M.M_Desc, M.M_Odesc, "
              "M.M_Color, M.M_Size, M.M_UnitCost Order by M.M_Brand, M.M_PluCode, M.M_PluLinkid, M.M_Desc, M.M_Odesc, "
              "M.M_Color, M.M_Size, M.M_UnitCost");
    // Without the filter flag there is no criteria text at all, not even a heading.
    EXPECT_TRUE(forecastCriteria(c).isEmpty());

    c.period = ForecastPeriod::YearToDate;
    c.group = ForecastGroup::DefaultSupplier;
    c.sortByDescription = true;
    c.store = "S'1";
    c.filter = true;
    // A blank lower end beside a filled upper one still gives a condition, >='', which the
    // statement below shows. The quote in B'2 must come out doubled there, while the criteria text
    // prints it as typed.
    c.ranges.brand = {"", "B'2"};
    c.ranges.supplier = {"SUP1", "SUP2"};
    c.restriction = "(M.M_Brand In ('B1'))";
    const QString ytd = forecastSql(c);
    // The year to date changes the summed column, not the table. Missing commas between literals
    // are intended: the supplier range, the restriction and the Group by form one piece, so their
    // order and adjacency are checked too. Sorting by description puts M_Desc straight after the
    // group column.
    for (const char *piece : {"Select M.M_Default_Supplier M_GroupBy,", "Sum(S.S_YSale) S_Sales",
                              "And S.S_Store='S''1'\n\rAnd M.M_Brand>=''\n\rAnd M.M_Brand<='B''2'\n\r",
                              "And M.M_Default_Supplier>='SUP1'\n\rAnd M.M_Default_Supplier<='SUP2'\n\r"
                              "And (M.M_Brand In ('B1'))\n\rGroup by M.M_Default_Supplier, M.M_Desc, M.M_PluLinkid",
                              "Order by M.M_Default_Supplier, M.M_Desc"})
        EXPECT_TRUE(ytd.contains(QLatin1String(piece))) << piece << "\n" << ytd.toStdString();
    EXPECT_FALSE(ytd.contains("Shelf"));
    // The criteria name five ranges even where both ends are blank, unlike the item code form
    // further down, which has a single line.
    EXPECT_EQ(forecastCriteria(c), "Filter Criteria:-\rBrand From  to B'2\rCategory From  to \rGroup From  to \r"
                                   "Department From  to \rDefault Supplier From SUP1 to SUP2\r");
    // Last month works the other way round from the year to date: the column stays S_Sale and the
    // table changes to Stk_Movement_Lmth.
    c.period = ForecastPeriod::LastMonth;
    // The item code range takes the place of the other ranges, although brand and supplier are
    // still filled in. The restriction is no range and must survive the switch, or a restricted
    // user could read other brands by asking for codes.
    c.skuCode = true;
    c.ranges.plu = {"P1", "P9"};
    const QString lastMonth = forecastSql(c);
    EXPECT_TRUE(lastMonth.contains("Sum(S.S_Sale) S_Sales") && lastMonth.contains(":DbStockFcStk:Stk_Movement_Lmth"));
    EXPECT_TRUE(lastMonth.contains("And M.M_PluCode>='P1'\n\rAnd M.M_PluCode<='P9'\n\rAnd (M.M_Brand"));
    EXPECT_FALSE(lastMonth.contains("M.M_Brand>="));
    EXPECT_EQ(forecastCriteria(c), "Filter Criteria:-\rPluCode From P1 to P9\r");

    // The order is sales times multiple less balance, held at zero from below. 10 × 1.5 − 4 gives
    // 11, 10 × 1 − 12 gives −2 and so 0, and a negative multiple also ends at 0. With no sales, a
    // balance of −3 still orders 3 to make up the shortage.
    const struct {
        double sales, multiple, balance, expected;
    } orders[] = {{10, 1.5, 4, 11}, {10, 1, 12, 0}, {10, -1, 0, 0}, {0, 2, -3, 3}};
    for (const auto &o : orders)
        EXPECT_DOUBLE_EQ(suggestedOrder(o.sales, o.multiple, o.balance), o.expected);
    double m = 0;
    for (const char *bad : {"", "-", ".", "1.2.3", "--1"})
        EXPECT_FALSE(parseMultiple(bad, &m)) << bad;
    // A negative number parses; it is suggestedOrder that turns its result into zero.
    EXPECT_TRUE(parseMultiple("-0.5", &m));
    EXPECT_DOUBLE_EQ(m, -0.5);
}

namespace {

using testing_support::rows;

// Month sales and unit costs; Green Tea held at two costs in two stores.
AppEnvironment::Builder forecastFixture(const QString &supplier = {})
{
    // The seeds added below are UPDATE statements and need the rows that the reorder fixture puts
    // in. An UPDATE that matches no row raises no error, so a renamed item there would show up
    // here as wrong figures.
    AppEnvironment::Builder b = fixture(0, supplier);
    QFile file(testing_support::sourceDir() + "/templates/misc/Stock Balance Forecast.rtm");
    file.open(QIODevice::ReadOnly);
    b.file("Misc/Stock Balance Forecast.rtm", file.readAll());
    // The folder is known once the environment exists, so the setting is made in a callback that
    // receives the directory. It must match the "Misc/" path the template was copied to.
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) { s.MiscFolder = dir.file("Misc"); });
    b.seed([](testing_support::Seed &seed) {
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_UNITCOST = 2.5 WHERE M_PLULINKID = 'L1'");
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_UNITCOST = 2 WHERE M_PLULINKID = 'L2'");
        // This has no store condition, so the rows of both stores get 10 and the report adds them
        // to 20. The Rice Bag's 2 becomes 4 in the same way.
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_SALE = 10 WHERE S_PLULINKID = 'L1'");
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_AVGCOST = 4 WHERE S_STORE = 'S02' AND S_PLULINKID = 'L1'");
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_SALE = 2 WHERE S_PLULINKID = 'L2'");
    });
    return b;
}

}  // namespace

TEST(StockBalFcFilter, AllStoresInThePdfWithTheMultipleKept)
{
    AppEnvironment env(forecastFixture());
    const QString pdf = env.dir.file("forecast.pdf");
    stockanalysis::RegisterCatalogueEntries();
    // The callback works on the filter dialog while it is open; the helper then takes the report
    // through preview and printing. OK is clicked inside the callback, so the report dialog opens
    // on top of the filter.
    ASSERT_TRUE(testing_support::catalogueToPdf(
        env.messages, "Stock Balance Forecast Report", pdf, testing_support::asFilter<TdlgStockBalFcFilter>([](TdlgStockBalFcFilter &f) {
            // With no multiple stored in Setup.ini yet, the box starts at 1.
            EXPECT_EQ(f.Edit1->text(), "1");
            f.storeBox->radio(StoreOption::All)->setChecked(true);
            f.Edit1->setText("1.5");
            f.BitBtn1->click();
        })));
    EXPECT_EQ(env.messages.modalNames(),
              (QStringList{"dlgStockBalFcFilter", "dlgStockBalFc", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // OK stores the multiple as it was typed, to be kept for later use.
    EXPECT_EQ(platform::IniFile(env.dir.file("Setup.ini")).readString("REPORTING", "USER_DEFINE_MULTIPLE"), "1.5");
    // The grand total joins both groups: 27.50 + 4.00 = 31.50.
    const QString text = testing_support::pdfText(pdf);
    // Green Tea: 20 sold over both stores × 1.5 − 19 held = 11, at 2.5 = 27.50. Rice Bag: 4 × 1.5 − 4 = 2 at 2.
    EXPECT_TRUE(inOrder(text, {"Stock Balance Forecast Report", "Store : All Store", "Date Range : Month To Date",
                               "Group by : Brand", "Sort Order : Plu Code", "B1", "Teas", "P1", "Green Tea", "20.000",
                               "1.50", "19.000", "11.000", "27.50", "Group Total", "B2", "Grains", "P2", "Rice Bag",
                               "4.000", "1.50", "4.000", "2.000", "4.00", "Grand Total", "31.50"}))
        << text.toStdString();
}

// The report is made from what OK read: controls changed while it is open
// change nothing of it.
TEST(StockBalFcFilter, TheReportPrintsWhatOkRead)
{
    AppEnvironment env(forecastFixture());
    const QString pdf = env.dir.file("forecast.pdf");
    TdlgStockBalFcFilter f;
    f.storeBox->radio(StoreOption::All)->setChecked(true);
    f.Edit1->setText("1.5");
    // This handler runs while the report dialog is open, after OK has read the controls. It moves
    // multiple, grouping and sort order away from what was read, then prints through the report's
    // own button. It has to be registered before the print handlers, because the report is the
    // first dialog to open.
    env.messages.onNextModal([&f](QDialog *report) {
        f.Edit1->setText("3");
        f.ComboBox2->setCurrentIndex(int(ForecastGroup::Category));
        f.rbSortDesc->setChecked(true);
        report->findChild<QPushButton *>("BitBtn1")->click();
        return int(QDialog::Rejected);
    });
    testing_support::queuePrintToPdf(env.messages, pdf);
    // The filter is not run as a dialog here, so its name is missing from the list of modal
    // windows below.
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStockBalFc", "PreviewWindow", "PrintDialog"}));
    const QString text = testing_support::pdfText(pdf);
    // A report that read the live controls would show Category and a multiple of 3.00 instead.
    EXPECT_TRUE(inOrder(text, {"Group by : Brand", "Sort Order : Plu Code", "B1", "Teas", "P1", "Green Tea", "20.000",
                               "1.50", "19.000", "11.000", "27.50"}))
        << text.toStdString();
}

TEST(StockBalFcFilter, WeightedCostABadMultipleAndASupplierLogin)
{
    {
        AppEnvironment env(forecastFixture());
        TdlgStockBalFcFilter f;
        f.storeBox->radio(StoreOption::All)->setChecked(true);
        f.Edit1->setText("-");
        // The multiple is checked before anything else happens: the query stays closed and
        // Setup.ini keeps no value, so a bad entry cannot return as the next default.
        f.BitBtn1->click();
        EXPECT_EQ(env.messages.texts(), (QStringList{"Multiple Key Value \"-\" is not a number !"}));
        EXPECT_FALSE(f.module().QuerySales->isOpen());
        EXPECT_TRUE(platform::IniFile(env.dir.file("Setup.ini")).readString("REPORTING", "USER_DEFINE_MULTIPLE").isEmpty());
        // Green Tea: 4 held at 2 and 15 at 4 weigh to 68 / 19, never 2 + 4.
        f.module().QuerySales->setSql(forecastSql(f.choices()));
        // The statement is run directly from choices(), which skips OK and its check of the
        // multiple, still "-" at this point.
        f.module().QuerySales->open();
        ASSERT_TRUE(f.module().QuerySales->locate("M_PLUCODE", "P1"));
        // 4 × 2 + 15 × 4 = 68 over 19 pieces is about 3.58, where a plain average would give 3.
        // The tolerance allows for the division.
        EXPECT_NEAR(f.module().QuerySales->fieldByName("S_AvgCost").asFloat(), 68.0 / 19, 1e-9);
    }
    // The login is tied to SUP2 and its item list names both codes, so both rows must come back.
    AppEnvironment env(forecastFixture("SUP2").supplierItems({"P1", "P2"}));
    TdlgStockBalFcFilter f;
    f.storeBox->radio(StoreOption::All)->setChecked(true);
    f.module().QuerySales->setSql(forecastSql(f.choices()));
    f.module().QuerySales->open();
    EXPECT_EQ(rows(*f.module().QuerySales, {"M_PluCode"}), (QList<QStringList>{{"P1"}, {"P2"}}));
}

// A brand-linked user: the brand grouping, the brand list cut to the user's
// brand, "Filter" ticked and locked, only the own brand's range open.
TEST(StockBalFcFilter, ABrandLinkedUserIsFixedToItsBrand)
{
    // Link type 1 stands for the brand, which is also range 0 on the panel.
    AppEnvironment env(forecastFixture().linkedTo(1, {"B2"}));
    TdlgStockBalFcFilter f;
    EXPECT_EQ(f.choices().group, ForecastGroup::Brand);
    EXPECT_FALSE(f.ComboBox2->isEnabled());
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_FALSE(f.CheckBox1->isEnabled());
    EXPECT_FALSE(f.cbPluOnly->isEnabled());
    EXPECT_EQ(framework::filter::rangeControlValue(f.Panel1->from(0)).toString(), "B2");
    EXPECT_EQ(framework::filter::rangeControlValue(f.Panel1->to(0)).toString(), "B2");
    // isEnabledTo(Panel1) leaves out the state of the panel itself and of its parents, so each
    // range is judged by its own lock.
    QList<int> open;
    for (int i = 0; i <= 5; ++i)
        if (f.Panel1->from(i)->isEnabledTo(f.Panel1))
            open << i;
    EXPECT_EQ(open, QList<int>{0});
    f.storeBox->radio(StoreOption::All)->setChecked(true);
    // The restriction travels inside choices(), so the Green Tea of brand B1 drops out even with
    // all stores selected.
    f.module().QuerySales->setSql(forecastSql(f.choices()));
    f.module().QuerySales->open();
    EXPECT_EQ(rows(*f.module().QuerySales, {"M_PluCode"}), (QList<QStringList>{{"P2"}}));
}
