// The sales forecasts: statement, period bounds, figures and restriction as
// tables, and the five entries on the sales fixture rendered to PDF.

#include "SalesFixture.h"

#include "session/CurrentUser.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "sales/SalesLineRestriction.h"
#include "sales/forecast/dlg_SalesForecastFilter.h"
#include "sales/forecast/dm_SalesForecast.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include "UserRestrictions.h"

#include <gtest/gtest.h>

using namespace sales::forecast;
using testing_support::AppEnvironment;

namespace {

// Finds the family whose `word` equals the given one and returns a reference to the table's own
// entry, not a copy. The match is exact, case included.
const ForecastFamily &family(const char *word)
{
    for (const ForecastFamily &f : forecastFamilies())
        if (QLatin1String(f.word) == QLatin1String(word))
            return f;
    // A word that matches nothing gives the first family, so each call returns some entry.
    return forecastFamilies().front();
}

}  // namespace

TEST(SalesForecastSql, StatementOfAStoreAndMonthWithRangeAndRestriction)
{
    // The same choices object is used twice: first with a store and no range, then, from
    // `allStores` on, with a range and a restriction.
    ForecastChoices c;
    c.period = {2, 2028};
    // The quote in the code has to come out doubled in the SQL literal: S'1 becomes 'S''1'.
    c.store = "S'1";
    // The text is compared byte for byte, line ends included: \r\n around the fixed parts, but
    // \n\r after each condition. One further \n\r follows the last condition, just before Group
    // by.
    EXPECT_EQ(forecastSql(family("Brand"), c),
              "Select SDTL_STK_BRAND, Sum(Sdtl_Qty) Sdtl_Qty, Sum(Sdtl_Premium) Sdtl_Premium, Sum(Sdtl_DiscAmt) "
              "Sdtl_Price_disc, Sum(Sdtl_NetPrice) Sdtl_Price_Total, Sum(Sdtl_Qty * Sdtl_UnitCost) Sdtl_COst_Total\r\n"
              "From Pos_SalesDtl\r\nWhere Sdtl_Status='NS'\n\rAnd Sdtl_Store='S''1'\n\r"
              "And Sdtl_CloseDate>='2/01/2028' and Sdtl_CloseDate<='2/29/2028'\n\r\n\r"
              "Group by SDTL_STK_BRAND\r\nOrder by SDTL_STK_BRAND");
    // No criteria text is printed while `filter` is off.
    EXPECT_TRUE(forecastCriteria(family("Brand"), c).isEmpty());

    // `store` still holds S'1 from above; with `allStores` set, the expected conditions contain no
    // store clause at all.
    c.allStores = true;
    c.filter = true;
    c.from = "A";
    c.to = "Z'";
    // The restriction is a finished condition with its own brackets and quotes, so it goes in
    // unchanged behind And.
    c.restriction = "(SDTL_STK_SUPPLIER = 'SUP1')";
    EXPECT_EQ(forecastWhere(family("Category"), c),
              "And Sdtl_CloseDate>='2/01/2028' and Sdtl_CloseDate<='2/29/2028'\n\r"
              "And SDTL_STK_CATEGORY>='A' And SDTL_STK_CATEGORY<='Z'''\n\rAnd (SDTL_STK_SUPPLIER = 'SUP1')\n\r");
    // The criteria line is for the reader, not for SQL: Z' keeps its single quote here, while the
    // condition above doubles it. The restriction is not mentioned in it.
    EXPECT_EQ(forecastCriteria(family("Supplier"), c), "Filter Criteria:-\rSupplier From A to Z'\r");

    // The code list is cut to the user's codes only on the table the restriction is on.
    EXPECT_EQ(forecastListSql(family("Brand"), "SDTL_STK_BRAND", "('B1')"),
              "Select M_Code, M_desc, M_Odesc, M_ForeCast From Mas_Brand Where M_Code In ('B1') Order By M_Code");
    EXPECT_EQ(forecastListSql(family("Group"), "SDTL_STK_BRAND", "('B1')"),
              "Select M_Code, M_desc, M_Odesc, M_ForeCast From Mas_Group Order By M_Code");
}

TEST(SalesForecastSql, MonthEndsAndTypedPeriods)
{
    // Months carry no leading zero but days do. 2100 is no leap year, as a century must be
    // divisible by 400, which 2000 is; a month outside the calendar gives two empty texts.
    const struct {
        int month, year;
        const char *first, *last;
    } ends[] = {{2, 2028, "2/01/2028", "2/29/2028"}, {2, 2100, "2/01/2100", "2/28/2100"},
                {2, 2000, "2/01/2000", "2/29/2000"}, {4, 2026, "4/01/2026", "4/30/2026"},
                {12, 2026, "12/01/2026", "12/31/2026"}, {13, 2026, "", ""}};
    for (const auto &e : ends) {
        EXPECT_EQ(monthFirstDayText(e.month, e.year), e.first) << e.month << "/" << e.year;
        EXPECT_EQ(monthLastDayText(e.month, e.year), e.last) << e.month << "/" << e.year;
    }

    // Month names are accepted in lower case and with blanks around them, but must otherwise match
    // in full: FEBR is refused. The year needs all four digits and nothing after them.
    const struct {
        const char *month, *year;
        int parsedMonth;  // 0: refused
    } periods[] = {{"FEB", "2028", 2}, {" dec ", "2026 ", 12}, {"FEBR", "2028", 0}, {"", "2028", 0},
                   {"JAN", "", 0},    {"JAN", "20x8", 0},     {"JAN", "28", 0},    {"JAN", "2028'--", 0}};
    for (const auto &p : periods) {
        SalesPeriod period;
        QString error;
        EXPECT_EQ(parsePeriod(p.month, p.year, &period, &error), p.parsedMonth != 0) << p.month << " " << p.year;
        // The error text is filled exactly when the period is refused, so a caller can show it
        // whenever the parse returns false.
        EXPECT_EQ(error.isEmpty(), p.parsedMonth != 0) << p.month << " " << p.year;
        if (p.parsedMonth) {
            EXPECT_EQ(period.month, p.parsedMonth);
        }
    }
}

TEST(SalesForecastSql, FiguresBesideTheForecast)
{
    // Variance is price less forecast, and the remark appears only when it is below zero. In the
    // first row 40 - 100 = -60, 40 / 4 = 10 a unit, profit 24 / 40 = 0.6 of the price and 24 / 16
    // = 1.5 of the cost. Both ratios are fractions, not percentages, and a zero divisor gives 0.
    const struct {
        const char *name;
        double qty, price, cost, forecast;
        double variance;
        const char *remark;
        double priceUnit, profitPct, profitMargin;
    } rows[] = {
        {"low", 4, 40, 16, 100, -60, "* low *", 10, 0.6, 1.5},
        {"equal", 2, 80, 80, 80, 0, "", 40, 0, 0},
        {"negative, no forecast", -1, -5, -2, 0, -5, "* low *", 5, 0.6, 1.5},
        {"zero divisors", 0, 0, 0, 10, -10, "* low *", 0, 0, 0},
    };
    for (const auto &r : rows) {
        const ForecastFigures f = forecastFigures(r.qty, r.price, r.cost, r.forecast);
        EXPECT_DOUBLE_EQ(f.variance, r.variance) << r.name;
        EXPECT_EQ(f.remark, r.remark) << r.name;
        EXPECT_DOUBLE_EQ(f.priceUnit, r.priceUnit) << r.name;
        EXPECT_DOUBLE_EQ(f.profitPct, r.profitPct) << r.name;
        EXPECT_DOUBLE_EQ(f.profitMargin, r.profitMargin) << r.name;
    }
}

TEST(SalesLineRestriction, SupplierLoginAndLinkedCodes)
{
    // A default restriction adds no condition.
    EXPECT_TRUE(sales::salesLineRestriction(session::UserRestriction{}).isEmpty());
    EXPECT_EQ(sales::salesLineRestriction(supplierRestriction("O'K")), "(SDTL_STK_SUPPLIER = 'O''K')");
    // The order matters: link number 1 stands for the first column, so the loop reads
    // `columns[link - 1]`.
    const char *columns[] = {"SDTL_STK_BRAND", "SDTL_STK_CATEGORY", "SDTL_STK_GROUP", "SDTL_STK_DEPARTMENT"};
    for (int link = 1; link <= 4; ++link)
        EXPECT_EQ(sales::salesLineRestriction(linkRestriction(link, {"B1", "B'2"})),
                  QString("(%1 In ('B1','B''2'))").arg(columns[link - 1]));
    // The result is empty text rather than a condition with an empty In (), which is not valid
    // SQL.
    EXPECT_TRUE(sales::salesLineRestriction(linkRestriction(2, {})).isEmpty());  // linked to no codes
}

namespace {

// February 2028 in the default store, then OK.
std::function<void(QDialog *)> forecastFebruary(std::function<void(TdlgSalesForecastFilter &)> more = {})
{
    // `more` is captured by value because the returned function runs after this one has ended.
    return [more](QDialog *dialog) {
        auto *f = dynamic_cast<TdlgSalesForecastFilter *>(dialog);
        // With any other dialog nothing is set or pressed.
        if (!f)
            return;
        f->cbMonth->setCurrentText("FEB");
        f->cbYear->setCurrentText("2028");
        // Extra choices come after the period and before OK, so they can override the period and
        // still reach the report.
        if (more)
            more(*f);
        // OK alone makes this report. There is no Extract step, which is why these tests use
        // `runEntry` and not `printToPdf`.
        f->BitBtn1->click();
    };
}

}  // namespace

TEST(SalesForecastFilter, EveryFamilyPrintsItsCodesAgainstTheirForecasts)
{
    // Each report splits the same 125.00 of sales: 40 + 80 + 5 by brand, 45 + 80 in the others.
    // Group G1 sells exactly its forecast of 45, so no remark is expected beside it.
    const struct {
        const char *title;
        QStringList pieces;
    } entries[] = {
        // Teas sold 40 of 100; the brand missing from the list prints with forecast 0.
        {"Brand Sales Forecast Report",
         {"Brand Sales Forecast Report", "Store : S01", "Date Range : FEB 2028", "Sort Order by : Code", "B1", "Teas",
          "40.00", "100.00", "* low *", "B2", "Grains", "80.00", "50.00", "B9", "5.00", "0.00"}},
        {"Category Sales Forecast Report", {"Category Sales Forecast Report", "C1", "Drinks", "45.00", "10.00", "C2",
                                            "Dry", "80.00", "80.00"}},
        {"Group Sales Forecast Report", {"G1", "Beverage", "45.00", "45.00", "G2", "Food", "80.00", "90.00", "* low *"}},
        {"Department Sales Forecast Report", {"D1", "Front", "45.00", "0.00", "D2", "Back", "80.00", "81.00", "* low *"}},
        {"Supplier Sales Forecast Report",
         {"Supplier Sales Forecast Report", "SUP1", "Leaf Co", "45.00", "46.00", "* low *", "SUP2", "Grain Co", "80.00"}},
    };
    AppEnvironment env(sales_fixture::fixture());
    for (const auto &e : entries) {
        const QString text = sales_fixture::runEntry(env, e.title, "forecast.pdf", forecastFebruary());
        EXPECT_TRUE(sales_fixture::inOrder(text, e.pieces)) << e.title << "\n" << text.toStdString();
    }
    // One low remark per report where the pieces expect it, never on a code at or above its forecast.
    const QString brand = sales_fixture::runEntry(env, "Brand Sales Forecast Report", "b.pdf", forecastFebruary());
    // The ordered pieces cannot show that a remark is absent, so it is counted: only Teas, 40
    // against 100, falls short, while B2 has 80 against 50 and B9 has 5 against 0.
    EXPECT_EQ(brand.count("* low *"), 1) << brand.toStdString();
    // Messages collect over all the runs above, so a box raised by any one of them fails here.
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
}

TEST(SalesForecastFilter, AllStoresRangeAndCriteria)
{
    AppEnvironment env(sales_fixture::fixture());
    const QString text = sales_fixture::runEntry(env, "Brand Sales Forecast Report", "all.pdf",
                                                 forecastFebruary([](TdlgSalesForecastFilter &f) {
        f.storeBox->radio(framework::filter::StoreOption::All)->setChecked(true);
        f.CheckBox1->click();
        // From and To are both inclusive, so B1 to B1 keeps that one brand.
        framework::filter::setRangeControlText(f.Panel1->from(0), "B1");
        framework::filter::setRangeControlText(f.Panel1->to(0), "B1");
    }));
    // Teas in both stores: 40 + 50; nothing outside the range.
    EXPECT_TRUE(sales_fixture::inOrder(text, {"Store : All Store", "B1", "Teas", "90.00", "100.00", "* low *",
                                              "Filter Criteria:-", "Brand From B1 to B1"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Grains"));
}

TEST(SalesForecastFilter, BadPeriodsAndReversedRangesStopBeforeTheQuery)
{
    AppEnvironment env(sales_fixture::fixture());
    // The dialog is built directly and never shown modally. It stays usable after a refused OK, so
    // each step below corrects the previous mistake and brings in the next one.
    TdlgSalesForecastFilter f(family("Brand"));
    f.cbYear->setCurrentText("2028 or 1=1");
    f.BitBtn1->click();
    f.cbYear->setCurrentText("2028");
    f.cbMonth->setCurrentText("FEBRUARY");
    f.BitBtn1->click();
    f.cbMonth->setCurrentText("FEB");
    f.CheckBox1->click();
    framework::filter::setRangeControlText(f.Panel1->from(0), "B2");
    framework::filter::setRangeControlText(f.Panel1->to(0), "B1");
    f.BitBtn1->click();
    // None of the three presses got as far as opening the sales query.
    EXPECT_FALSE(f.module().QuerySales->isOpen());
    const QStringList texts = env.messages.texts();
    // This has to be an ASSERT, since the lines below index the list and must not run on a shorter
    // one.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains("2028 or 1=1")) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains("FEBRUARY")) << texts[1].toStdString();
    EXPECT_TRUE(texts[2].startsWith("Filter Range Defined Error !") && texts[2].contains("Brand : Error !"))
        << texts[2].toStdString();
}

TEST(SalesForecastFilter, ASupplierLoginSeesOnlyItsOwnSales)
{
    AppEnvironment env(sales_fixture::fixture("SUP2"));
    const QString text = sales_fixture::runEntry(env, "Brand Sales Forecast Report", "sup.pdf", forecastFebruary());
    EXPECT_TRUE(sales_fixture::inOrder(text, {"B2", "Grains", "80.00"})) << text.toStdString();
    // The 45.00 of Teas and B9 belongs to SUP1, so neither may appear for this login.
    EXPECT_FALSE(text.contains("Teas") || text.contains("B9")) << text.toStdString();
    // Its supplier list holds only itself.
    TdlgSalesForecastFilter supplier(family("Supplier"));
    // No button has been pressed yet: the code list is already open, and already restricted, once
    // the dialog is constructed.
    EXPECT_EQ(supplier.module().QueryCodes->recordCount(), 1);
}
