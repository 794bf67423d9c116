// The consignment deliveries by SKU and the deliveries by SKU through the
// work table: figures, statements, restrictions and both entries to a PDF.

#include "DatasetRows.h"
#include "SalesFixture.h"

#include "session/CurrentUser.h"
#include "framework/LookCboDlg2.h"
#include "framework/bysku/dlg_PluFilter.h"
#include "framework/bysku/dm_PluFilter.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "sales/bysku/ConsignmentSql.h"
#include "sales/bysku/DeliveryPluC.h"
#include "sales/bysku/DeliveryPluN.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace sales;
using namespace sales::bysku;
using namespace sales_fixture;
using framework::bysku::TdlgPluFilter;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

// Tests two reports by SKU, consignment and plain deliveries, on the same sales fixture. Figures
// and statement texts are checked with no environment; the other tests drive the filter dialogs,
// either through printToPdf, whose lambda sets the choices, or by pressing BitBtn3 and reading the
// extracted rows. Both ways depend on the login and restriction in force when the dialog is made.
// The macro is variadic because the commas inside a braced list would otherwise split it into
// separate arguments; on failure it prints the whole text.
#define EXPECT_IN_ORDER(text, ...) EXPECT_TRUE(inOrder(text, __VA_ARGS__)) << (text).toStdString()

using testing_support::column;

}  // namespace

TEST(Consignment, FiguresFromTheItemOrTheSupplierRate)
{
    const struct {
        double sales, itemRate, supplierRate;
        // Cost is sales less the rate, profit is sales less cost, the percentage is profit on cost
        // and the margin profit on sales. 200 at 25 gives cost 150, profit 50, 50 / 150 = 33.33 %
        // and 50 / 200 = 25 %.
        double rate, cost, profit, pct, margin;
    } cases[] = {
        {200, 25, 10, 25, 150, 50, 100.0 / 3, 25},  // the item's own rate wins
        {200, 0, 10, 10, 180, 20, 100.0 / 9, 10},   // an item rate of 0 takes the supplier's
        {200, 0, 0, 0, 200, 0, 0, 0},               // no rate: cost is the sales
        {80, 100, 0, 100, 0, 80, 100, 100},         // no cost: profit % 100
        {0, 25, 0, 25, 0, 0, 100, 0},               // no sales: margin 0
    };
    for (const auto &c : cases) {
        const ConsignFigures f = consignFigures(c.sales, c.itemRate, c.supplierRate);
        SCOPED_TRACE(testing::Message() << c.sales << " at " << c.itemRate << "/" << c.supplierRate);
        EXPECT_DOUBLE_EQ(f.rate, c.rate);
        EXPECT_DOUBLE_EQ(f.cost, c.cost);
        EXPECT_DOUBLE_EQ(f.profit, c.profit);
        // Thirds and ninths have no exact binary value, so this figure alone is compared with a
        // tolerance.
        EXPECT_NEAR(f.profitPct, c.pct, 1e-9);
        EXPECT_DOUBLE_EQ(f.margin, c.margin);
    }
    // A zero base gives 0 here, whereas the profit percentage above is 100 when there is no cost;
    // that 100 is a rule of the consignment figures and not of the plain percentage.
    EXPECT_EQ(percentOf(5, 0), 0);
}

TEST(Consignment, StatementKeepsToConsignmentItemsAndQuotesValues)
{
    ArChoices c;
    c.from = QDate(2026, 3, 1);
    c.to = QDate(2026, 3, 31);
    // Inbox is expressed as "not 0" in the statement, while Hold, tried further down, compares for
    // equality with 'H'.
    c.status = SalesStatus::Inbox;
    c.store = {framework::filter::StoreScope::Store, QStringLiteral("S'1"), {}};
    // Grouping 4 selects the default supplier, which must then appear alike in the select list,
    // the GROUP BY and the ORDER BY.
    c.grouping = 4;
    const QString sql = consignSql(c, arTables(QStringLiteral("Stk"), QStringLiteral("App")));
    for (const char *piece : {"SELECT MAS.M_DEFAULT_SUPPLIER M_GROUPBY, ", "FROM \":Stk:STK_SLEDGER\" S INNER JOIN \":App:MAS_STOCK\" MAS ON ",
                              "MAS.M_CONS_FLAG='T' AND S.S_DOCUMENT='D' ", "S.S_DATE>='03/01/2026'", "S.S_DATE<='03/31/2026'",
                              "S.S_Store='S''1'", "S.S_STATUS<>'0'", "GROUP BY MAS.M_DEFAULT_SUPPLIER, ",
                              "ORDER BY MAS.M_DEFAULT_SUPPLIER, S.S_PLUCODE"})
        EXPECT_TRUE(sql.contains(QLatin1String(piece))) << piece << "\n" << sql.toStdString();
    // The conditions sit in the ON part of the inner join, so the statement has no WHERE at all.
    EXPECT_FALSE(sql.contains("WHERE"));
    c.status = SalesStatus::Hold;
    EXPECT_TRUE(consignSql(c, arTables("Stk", "App")).contains("S.S_STATUS='H'"));
    EXPECT_FALSE(consignSql(c, arTables("Stk", "App")).contains("<>'0'"));
}

TEST(Consignment, AllStoresByBrandToPdf)
{
    AppEnvironment env(fixture());
    // No dates or grouping are set: the default period has to include today, the date the fixture
    // gives its deliveries, and the default grouping is by brand. Green Tea sells 10 + 5 + 20 =
    // 35, so its cost is 35 x 0.75 = 26.25 and its profit 8.75, or 33.33 % of cost. The held line
    // of 50 stays out.
    const QString text = printToPdf<TdlgARSalesFilter>(env, DeliveryPluCTitle, "consign.pdf", [](TdlgARSalesFilter &f) {
        EXPECT_EQ(f.objectName(), "dlgDeliveryPLUCFilter");
        f.storeBox()->radio(StoreOption::All)->setChecked(true);
    });
    ASSERT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // Index 1 is the second modal dialog: the filter comes first, then the report's own dialog.
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgDeliveryPLUConsign");
    // Green tea: 35 of posted sales at its own 25 %; the gift cup at its supplier's 10 % of nothing.
    // The rice bag is no consignment item and never listed.
    EXPECT_IN_ORDER(text, {"SALES/DELIVERY REPORT BY SKU CONSIGNMENT - BRAND", "Store : All Store", "Status : Post",
                           "Group by : Brand", "B1", "Teas", "P1", "Green Tea", "4.000", "35.00", "26.25", "8.75",
                           "33.33", "25.00", "SUB TOTAL :", "B9", "P3", "Gift Cup", "1.000", "0.00", "100.00",
                           "GRAND TOTAL :", "5.000", "35.00", "26.25", "8.75", "33.33", "25.00"});
    EXPECT_FALSE(text.contains("Rice Bag"));
}

TEST(Consignment, ASupplierLoginSeesOnlyItsItems)
{
    AppEnvironment env(fixture("SUP2").supplierItems({"P2"}));
    TdlgDeliveryPLUCFilter f;
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    // The extract must exist before it is counted, which also tells an empty result from a press
    // that extracted nothing.
    ASSERT_NE(f.extracted(), nullptr);
    EXPECT_EQ(f.extracted()->recordCount(), 0) << "SUP2 supplies no consignment item";
}

TEST(DeliveryBySku, StoreLinesByBrandToPdfWithTheItemsAlu)
{
    AppEnvironment env(fixture());
    // The store is left at the default S01, so the delivery DO002 of S02 is absent. Green Tea
    // counts 2 + 1 + 1 = 4, and with 1 of PX and 0 of the Rice Bag the grand total is 5.
    const QString text = printToPdf<TdlgPluFilter>(env, DeliveryPluNTitle, "deliveryplu.pdf", [](TdlgPluFilter &f) {
        EXPECT_EQ(f.objectName(), "dlgDeliveryPluNFilter");
        EXPECT_FALSE(f.extraTick->isChecked()) << "the customer range starts off";
        EXPECT_EQ(f.extraFrom->text(), "C1");
    });
    ASSERT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgDeliveryPluN");
    // Posted lines of S01: the green tea of DO001 and DO003, the rice bag's empty line and
    // a line of an item missing from the master (kept with its sums only).
    EXPECT_IN_ORDER(text, {"Sales/Delivery Report By Sku - Brand", "Store: S01", "Status: Post", "PX", "DO001",
                           "1.000", "B1", "Teas", "P1", "Green Tea", "ALU-1", "DO001", "S01", "C1", "DO003", "S01", "C9",
                           "TOTAL", "4.000",
                           "B2", "Grains", "P2", "Rice Bag", "GRAND TOTAL", "5.000"});
    EXPECT_FALSE(text.contains("DO004")) << "held";
    EXPECT_FALSE(text.contains("BC-1")) << "the ALU column holds the ALU, not the barcode";
}

TEST(DeliveryBySku, CustomerRangeAndRestrictedUsers)
{
    AppEnvironment env(fixture());
    // Each call makes a new dialog, so it picks up the login and restriction set just before it.
    // The codes are copied out while the dialog still lives, and sorted so that the extract's own
    // order does not matter.
    const auto extractCodes = [&env](const std::function<void(TdlgPluFilter &)> &choose) {
        TdlgPluFilter f(deliveryPluN());
        f.storeBox()->radio(StoreOption::All)->setChecked(true);  // all stores
        choose(f);
        f.BitBtn3->click();
        EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
        QStringList codes = column(*f.module().wwTablePdoxtbl, "PLUCODE");
        codes.sort();
        return codes;
    };
    // Taking all stores adds P3, which is delivered only from S02.
    EXPECT_EQ(extractCodes([](TdlgPluFilter &) {}), QStringList({"P1", "P2", "P3", "PX"}));
    // Customer C2 has posted lines for P2 and P3 only; its P1 line belongs to the held DO004 and
    // stays out.
    EXPECT_EQ(extractCodes([](TdlgPluFilter &f) {
                  f.extraTick->click();
                  f.extraFrom->setText("C2");
                  f.extraTo->setText("C2");
              }),
              QStringList({"P2", "P3"}));
    // A name with an apostrophe enters the statement quoted.
    framework::bysku::PluChoices c;
    c.extraRange = true;
    c.extraFrom = "O'Hara";
    c.extraTo = "O'Hara";
    EXPECT_TRUE(framework::bysku::pluAggregateSql(deliveryPluN(), c).contains("S_CUSTOMER>='O''Hara' AND S_CUSTOMER<='O''Hara'"));

    // The user is a copy, so a change has no effect until it is set again. The restriction is
    // stored apart from the user, so both setters are called before the next extract.
    session::CurrentUser user = session::currentUser();
    user.UserLinkType = 1;
    session::setCurrentUser(user);
    session::setUserRestriction(session::BuildUserRestriction(user, {"B2"}, {}));
    EXPECT_EQ(extractCodes([](TdlgPluFilter &) {}), QStringList({"P2"})) << "brand B2 only";
    // The link type goes back to 0 so that the supplier restriction is tested alone, without the
    // brand link of the step before.
    user.UserLinkType = 0;
    user.GroupIsSupplier = "T";
    user.UserCode = "SUP1";
    session::setCurrentUser(user);
    session::setUserRestriction(session::BuildUserRestriction(user, {}, {"P1", "P3"}));
    // PX is not in the supplier's item list, so it drops out along with P2.
    EXPECT_EQ(extractCodes([](TdlgPluFilter &) {}), QStringList({"P1", "P3"})) << "SUP1's items only";
}
