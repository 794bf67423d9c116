// The daily sales and stock balance report: its WHERE texts, criteria and
// range checks as tables, and the entry on the sales fixture
// rendered to PDF, for a plain user and restricted ones.

#include "DatasetRows.h"
#include "SalesFixture.h"

#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "sales/daily/dlg_DailySalesFilter.h"
#include "sales/daily/dm_DailySales.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace sales::daily;
using testing_support::AppEnvironment;

namespace {

// Tests the daily sales report from its text builders up to the printed page. The first two tests
// hand plain choices to the builders and compare strings, with no environment set up. The later
// ones create an AppEnvironment from the sales fixture and then either open the filter dialog
// directly or pass this title to runEntry, which gives the dialog to the step made by february()
// and returns the PDF's text. What a restricted user may see comes from the login built into the
// environment, so each login needs an environment of its own.
const QString Title = "Daily Sales And Stock Balance Report By Group By Category By Department";

// All four code ranges and the PLU range are filled while the filter flag keeps its default, so
// the plain case also shows that filled ranges stay out of the statement until the filter is on.
// The apostrophe in B'1 has to be doubled in SQL but printed unchanged in the criteria.
DailySalesChoices baseChoices()
{
    DailySalesChoices c;
    c.store = "S01";
    c.from = QDate(2028, 2, 1);
    c.to = QDate(2028, 2, 29);
    c.plu = {"P1", "P9"};
    c.brand = {"B'1", "B2"};
    c.category = {"C1", "C2"};
    c.group = {"G1", "G2"};
    c.department = {"D1", "D2"};
    return c;
}

}  // namespace

TEST(DailySalesSql, WhereTexts)
{
    // Dates are written month first, and the posted flag is accepted in both cases. The head ends
    // in a blank and each added condition brings its own leading blank, so the double spaces in
    // the expected texts are part of the comparison.
    const QString head = "Where SDTL_Store='S01' And (SDTL_STATUS='NS') And (SDTL_UPDATE IN ('t','T')) "
                         "And (SDTL_CLOSEDATE Between '02/01/2028' And '02/29/2028') ";
    const struct {
        const char *name;
        std::function<void(DailySalesChoices &)> set;
        QString where;
    } cases[] = {
        {"plain", [](DailySalesChoices &) {}, head},
        {"price level", [](DailySalesChoices &c) { c.byPriceLevel = true; c.priceLevel = "RE'T"; },
         head + " And SDTL_SALES_PRICELVL='RE''T' "},
        {"sku range", [](DailySalesChoices &c) { c.filter = true; }, head + " And (SDTL_PLUNO between 'P1' And 'P9' ) "},
        {"code ranges", [](DailySalesChoices &c) { c.filter = true; c.skuCode = false; },
         head + " And (SDTL_STK_GROUP Between 'G1' And 'G2' )  And (SDTL_STK_DEPARTMENT Between 'D1' And 'D2' ) "
                " And (SDTL_STK_CATEGORY Between 'C1' And 'C2' )  And (SDTL_STK_BRAND Between 'B''1' And 'B2' ) "},
        // A link-restricted user's other ranges hold codes it never chose.
        {"own level only", [](DailySalesChoices &c) { c.filter = true; c.skuCode = false; c.ownLevel = 0; },
         head + " And (SDTL_STK_BRAND Between 'B''1' And 'B2' ) "},
        {"restriction", [](DailySalesChoices &c) { c.restriction = "(SDTL_STK_SUPPLIER = 'SUP1')"; },
         head + " And (SDTL_STK_SUPPLIER = 'SUP1') "},
        {"quoted store", [](DailySalesChoices &c) { c.store = "S'1"; },
         QString(head).replace("'S01'", "'S''1'")},
    };
    // Each case changes a fresh copy of the base choices, so no setting carries over into the next
    // one.
    for (const auto &k : cases) {
        DailySalesChoices c = baseChoices();
        k.set(c);
        EXPECT_EQ(dailySalesWhere(c), k.where) << k.name;
    }
    const QString sql = dailySalesSql(baseChoices());
    // The left join keeps a sales line whose item has no movement row in that store; an inner join
    // would lose the Gift Cup in S01.
    EXPECT_TRUE(sql.contains("Left Join Stk_Movement On (SDTL_PluLinkID=S_PluLinkID) And (SDTL_Store=S_Store) Where"));
    // Sell price comes last in the order, which brings the lines of one item at different prices
    // next to each other.
    EXPECT_TRUE(sql.endsWith("Order By SDTL_STORE, SDTL_STK_GROUP, SDTL_STK_CATEGORY, SDTL_STK_DEPARTMENT, "
                             "SDTL_STK_BRAND, SDTL_PLUNO, SDTL_BARCODE, SDTL_ALU, SDTL_SELLPRICE "));
}

TEST(DailySalesSql, CriteriaAndReversedRanges)
{
    DailySalesChoices c = baseChoices();
    EXPECT_TRUE(dailySalesCriteria(c).isEmpty());
    EXPECT_TRUE(dailySalesRangeErrors(c).isEmpty());
    // With the filter on and the SKU choice still at its default, only the PLU range is named; the
    // filled code ranges are left out.
    c.filter = true;
    EXPECT_EQ(dailySalesCriteria(c), "Filter Criteria : \n\rPLU Code From P1 To P9");
    c.skuCode = false;
    EXPECT_EQ(dailySalesCriteria(c), "Filter Criteria : \n\rBrand From B'1 To B2\rCategory From C1 To C2\r"
                                     "Group From G1 To G2\rDepartment From D1 To D2");
    c.plu = {"P9", "P1"};  // not used without "Sku Code"
    c.category = {"C2", "C1"};
    // 1 March now lies after the end date, 29 February, so the date check joins the reversed
    // category. The PLU range is reversed as well but goes unreported while the SKU choice is off.
    c.from = QDate(2028, 3, 1);
    EXPECT_EQ(dailySalesRangeErrors(c), "Date : Error !\r\nCategory : Error !\r\n");
    // Turning the SKU choice back on swaps the checks: the PLU range is reported and the still
    // reversed category is not. The date is checked either way.
    c.skuCode = true;
    EXPECT_EQ(dailySalesRangeErrors(c), "Date : Error !\r\nPlu Code : Error !\r\n");
    c.skuCode = false;
    // Levels count brand as 0 and group as 2. The category range is still reversed here, yet gives
    // no error because it is not the user's own.
    c.ownLevel = 2;  // a group-linked user: its group range alone
    EXPECT_EQ(dailySalesCriteria(c), "Filter Criteria : \n\rGroup From G1 To G2");
    EXPECT_EQ(dailySalesRangeErrors(c), "Date : Error !\r\n");
}

namespace {

// Makes the step that fills the filter for February and presses its button. The extra step is held
// by value, since the returned function runs after this call has ended. It comes after the dates
// and before the click, so it can still override them. A dialog of another class is left
// untouched.
std::function<void(QDialog *)> february(std::function<void(TdlgDailySalesFilter &)> more = {})
{
    return [more](QDialog *dialog) {
        auto *f = dynamic_cast<TdlgDailySalesFilter *>(dialog);
        if (!f)
            return;
        f->DateTimePicker1->setDate(QDate(2028, 2, 1));
        f->DateTimePicker2->setDate(QDate(2028, 2, 29));
        if (more)
            more(*f);
        f->BitBtn1->click();
    };
}

}  // namespace

TEST(DailySalesFilter, ItemsPerGroupWithBalancesAndTheUnmovedItem)
{
    AppEnvironment env(sales_fixture::fixture());
    // Green Tea at 10 adds R1 and R2: quantity 2 + 1 = 3, discount 2, net 18 + 10 = 28. Group G1
    // then sums 3 + 1 + 1 = 5 pieces and 28 + 12 + 5 = 45, and the Rice Bag's 3 pieces and 60
    // bring the grand total to 8 and 105.
    const QString text = sales_fixture::runEntry(env, Title, "daily.pdf", february());
    // Green Tea at two prices (2 + 1 at 10, 1 at 12) beside its balance 7; the Gift Cup has no movement
    // row in S01 and still counts, with balance 0; the void, unposted, other store and March lines drop.
    EXPECT_TRUE(sales_fixture::inOrder(
        text, {"Daily Sales And Stock Balance Report", "Date Range : 01/02/2028 To 29/02/2028", "Price Level : N/A",
               "S01", "Harbour", "P1", "Green Tea", "3.00", "10.00", "2.00", "28.00", "7.00", "P1", "Green Tea",
               "1.00", "12.00", "0.00", "12.00", "7.00", "P3", "Gift Cup", "1.00", "5.00", "0.00", "5.00", "0.00",
               "G1", "Beverage", "5.00", "2.00", "45.00", "C1", "Drinks", "D1", "Front", "P2", "Rice Bag", "3.00",
               "20.00", "0.00", "60.00", "3.00", "G2", "Food", "3.00", "0.00", "60.00", "C2", "Dry", "D2", "Back",
               "Grand Total", "8.00", "2.00", "105.00"}))
        << text.toStdString();
    // 180.00 would be the net of the void line R6, and Hill is the name of store S02, so either
    // one shows that a line slipped through.
    EXPECT_FALSE(text.contains("180.00") || text.contains("Hill")) << text.toStdString();
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
}

TEST(DailySalesFilter, RangesPriceLevelAndASupplierLogin)
{
    {
        // This environment lives in its own block, so it is gone before the supplier's environment
        // is created further down.
        AppEnvironment env(sales_fixture::fixture());
        const QString text = sales_fixture::runEntry(env, Title, "level.pdf",
                                                     february([](TdlgDailySalesFilter &f) {
            f.cbPriceLevel->setChecked(true);
            f.cboPriceLevel->setText("RETAIL");
            // click() emits clicked() as a user's press does, which setChecked() would not, so
            // handlers tied to that signal run too.
            f.cbFilter->click();
            // Only the lower end is set. The upper end keeps the dialog's own default, which the
            // expected criteria show to be P3, the last item.
            framework::filter::setRangeControlText(f.Panel1->from(0), "P2");
        }));
        EXPECT_TRUE(sales_fixture::inOrder(text, {"Price Level : RETAIL", "P2", "Rice Bag", "60.00",
                                                  "PLU Code From P2 To P3"}))
            << text.toStdString();
        EXPECT_FALSE(text.contains("Green Tea"));

        // The same environment serves a second dialog, opened directly, whose start date lies
        // after its end date: the press must give one message and leave the query closed.
        TdlgDailySalesFilter f;
        f.DateTimePicker1->setDate(QDate(2028, 3, 1));
        f.DateTimePicker2->setDate(QDate(2028, 2, 1));
        f.BitBtn1->click();
        EXPECT_FALSE(f.module().qryDailySales->isOpen());
        // The assertion stops the test on a wrong count, because the next line reads the first
        // message by index.
        ASSERT_EQ(env.messages.texts().size(), 1);
        EXPECT_TRUE(env.messages.texts()[0].contains("Date : Error !"));
    }
    AppEnvironment env(sales_fixture::fixture("SUP2"));
    const QString text = sales_fixture::runEntry(env, Title, "supplier.pdf", february());
    EXPECT_TRUE(text.contains("Rice Bag")) << text.toStdString();
    EXPECT_FALSE(text.contains("Green Tea") || text.contains("Gift Cup")) << text.toStdString();
}

namespace {

// Lists the indexes of the ranges the user can edit. isEnabledTo looks at the control and its
// parents below the panel, so the answer does not depend on whether the panel or the dialog around
// it is enabled.
QList<int> openRanges(const TdlgDailySalesFilter &f)
{
    QList<int> open;
    for (int i = 0; i < f.Panel1->count(); ++i)
        if (f.Panel1->from(i)->isEnabledTo(f.Panel1))
            open << i;
    return open;
}

}  // namespace

// A brand-linked user: "Filter" ticked and locked, "Sku Code" off, only the
// brand range open, fixed to the user's brand, whose look-up lists only that
// brand; the report holds that brand's items. A supplier login has no range
// of its own here: every range closed, and its lines cut by the restriction.
TEST(DailySalesFilter, ARestrictedUserIsFixedToItsOwnRange)
{
    {
        AppEnvironment env(sales_fixture::fixture().linkedTo(1, {"B2"}));
        {
            TdlgDailySalesFilter f;
            EXPECT_TRUE(f.cbFilter->isChecked());
            EXPECT_FALSE(f.cbFilter->isEnabled());
            EXPECT_FALSE(f.cbPluOnly->isChecked() || f.cbPluOnly->isEnabled());
            // Range 0 is the PLU range and range 1 the brand range, so this list means brand
            // alone.
            EXPECT_EQ(openRanges(f), QList<int>{1});
            EXPECT_EQ(framework::filter::rangeControlValue(f.Panel1->from(1)).toString(), "B2");
            EXPECT_EQ(framework::filter::rangeControlValue(f.Panel1->to(1)).toString(), "B2");
            // The cast is unchecked: it holds only as long as the brand range is built from
            // look-up combos.
            data::Dataset *brands = static_cast<framework::TLookupComboDg *>(f.Panel1->from(1))->LookupTable();
            ASSERT_NE(brands, nullptr);
            EXPECT_EQ(testing_support::column(*brands, "M_CODE"), QStringList{"B2"});
        }
        // The step sets nothing but the dates, so the brand range in the output comes from the
        // login.
        const QString text = sales_fixture::runEntry(env, Title, "brand.pdf", february());
        EXPECT_TRUE(sales_fixture::inOrder(text, {"P2", "Rice Bag", "60.00", "Brand From B2 To B2"}))
            << text.toStdString();
        EXPECT_FALSE(text.contains("Green Tea") || text.contains("Gift Cup") || text.contains("Category From"))
            << text.toStdString();
    }
    AppEnvironment env(sales_fixture::fixture("SUP2"));
    TdlgDailySalesFilter f;
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.cbFilter->isEnabled());
    EXPECT_TRUE(openRanges(f).isEmpty());
    // The tick is shown, yet the choices carry no range filter: with all ranges closed there is
    // nothing to compare, and the supplier restriction does the cutting.
    EXPECT_FALSE(f.choices().filter);
}
