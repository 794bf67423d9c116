// The balance filter and its report dialogs over a small fixture: two
// stores, an item with two suppliers, a zero-balance item, average cost,
// checked in the extracted rows and in the rendered PDF.

#include "AppEnvironment.h"
#include "CatalogueToPdf.h"
#include "PdfText.h"

#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockbalance/BalanceCatalogue.h"
#include "stockbalance/dlg_StkBalFilter.h"
#include "stockbalance/dlg_StkBalStoreTotal.h"
#include "stockbalance/dm_StkBalFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace stockbalance;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

// Stock balance filters and reports run against this seeded environment, either as a dialog the
// test creates and drives itself, or from the catalogue through to a printed PDF. The builder
// returned here can still be narrowed with linkedTo or supplierItems before an AppEnvironment is
// made from it. That environment must exist before a filter and outlive it, because it sets up the
// session state and databases the filter works on. Expected figures come from the few stock rows
// seeded below, so one changed quantity, cost or link can move expectations in several tests.
AppEnvironment::Builder fixture(int linkType = 0, const QString &supplierLogin = {})
{
    AppEnvironment::Builder b;
    b.file("Register.ini", "[REPORT]\r\n");
    const QDir source(testing_support::sourceDir() + "/templates/analysis");
    for (const QString &name : source.entryList({"*.rtm"}, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        b.file("Analysis/" + name, file.readAll());
    }
    // The movements give both a weighted average and a zero total. Green Tea over both stores is
    // (10 × 2 + 5 × 5) / 15 = 3, where a plain mean of the two costs would be 3.5. Rice Bag is 4 −
    // 4 = 0 although neither store's own row is zero.
    b.seed([](testing_support::Seed &seed) {
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"MGR", "Managers", "F"}});
        // EMPTY has no store below, which lets a test choose a region that resolves to nothing.
        seed.regions({{"NORTH", "Northern"}, {"EMPTY", "No Stores"}});
        seed.stores({"M_CODE", "M_DESC", "M_REGION", "M_DEFAULTPRICE"},
                    {{"S1", "Harbour", "NORTH", "P1"},
                     {"S2", "Hill", "NORTH", "P1"}});
        seed.users({{"ANN", "Ann Lee", "MGR"}});
        seed.codes("MAS_BRAND", {{"B1", "Teas"}, {"B2", "Grains"}});
        seed.codes("MAS_SUPPLIER", {{"SUP1", "Leaf Co"}, {"SUP2", "Hill Farms"}});
        seed.codes("MAS_PRICELEVEL", {{"P1", "Retail"}});
        // L3 differs in M_TYPE: the brand report must leave it out, while the all-store total
        // counts it. The unit cost here is separate from the average cost held in the movements.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_BRAND", "M_TYPE", "M_UNITCOST", "M_DEFAULT_SUPPLIER"},
                   {{"L1", "P1", "Green Tea", "B1", "NM", 1.5, "SUP1"},
                    {"L2", "P2", "Rice Bag", "B2", "NM", 2, "SUP2"},
                    {"L3", "P3", "Gift Set", "B1", "SI", 1, "SUP1"}});
        seed.rows("POSAPP", "MAS_STOCK_SUPP", {"M_PLULINKID", "M_SUPPLIER"},
                  {{"L1", "SUP1"},
                   {"L1", "SUP2"},
                   {"L2", "SUP2"}});
        seed.rows("POSAPP", "MAS_STOCK_PRICE", {"M_PLULINKID", "M_LEVEL", "M_QTY", "M_OFQTY", "M_PRICE"},
                  {{"L1", "P1", 1, 1, 4}});
        // Green Tea: 10 at 2 and 5 at 5 (average 3); Rice Bag: 4 and -4 (no average).
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_AVGCOST"},
                       {{"S1", "L1", 10, 2},
                        {"S2", "L1", 5, 5},
                        {"S1", "L2", 4, 3},
                        {"S2", "L2", -4, 3},
                        {"S1", "L3", 7, 1}});
    });
    // The edit runs when the environment is built, as the temporary folder is known only then;
    // AnalysisFolder names the place the templates are copied to. DefaultStore makes S1 the store
    // of a test that leaves the store box alone.
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) {
        s.AnalysisFolder = dir.file("Analysis");
        s.CompanyName = "Kivo Retail";
        s.DefaultStore = "S1";
        s.ReportWithFilterCriteria = "T";
    });
    // A supplier logs in with the supplier code as user code, and linkType plays no part on that
    // branch. The other edit captures linkType by value because it runs after this function has
    // returned.
    if (!supplierLogin.isEmpty())
        b.user(supplierLogin, "Leaf Co", "SUPPLY", [](session::CurrentUser &u) { u.GroupIsSupplier = "T"; });
    else
        b.user("ANN", "Ann Lee", "MGR", [linkType](session::CurrentUser &u) { u.UserLinkType = linkType; });
    return b.rights();
}

// Has to run before Extract, since the report is made from the choices held at that moment.
void allStoresAverage(TdlgStkBalFilter &f)
{
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.costBase->setCurrentIndex(1);
}

// The entry from the catalogue to a PDF: its filter (`step`), the report
// dialog (Preview), the preview window (print to file) and the print dialog.
template <class Filter>
void toPdf(AppEnvironment &env, const QString &title, const QString &pdf, std::function<void(Filter &)> step)
{
    RegisterCatalogueEntries();
    // EXPECT rather than ASSERT: a failed run is reported, and the calling test still goes on to
    // compare the dialogs, messages and text it got.
    EXPECT_TRUE(testing_support::catalogueToPdf(env.messages, title, pdf, testing_support::asFilter(step)))
        << title.toStdString();
}

// The balance filter set up by `choose`, then Extract and OK.
void toPdf(AppEnvironment &env, const QString &title, const QString &pdf, std::function<void(TdlgStkBalFilter &)> choose)
{
    // The explicit template argument is what reaches the template above. Without it the call would
    // resolve to this same function, as Filter cannot be deduced from a lambda, and recurse
    // without end.
    toPdf<TdlgStkBalFilter>(env, title, pdf, [choose](TdlgStkBalFilter &f) {
        choose(f);
        f.BitBtn3->click();
        f.BitBtn1->click();
    });
}

using testing_support::inOrder;

// Walks the dataset from its first row to its end, leaving the cursor there, and sees only the
// rows the dataset's filter lets through. The map sorts by key and a repeated key keeps the last
// row only, so it suits extractions with one row per item, not the supplier grouping.
QMap<QString, QVariantList> rows(data::Dataset &d, const QString &key, const QStringList &fields)
{
    QMap<QString, QVariantList> out;
    for (d.first(); !d.eof(); d.next()) {
        QVariantList values;
        for (const QString &f : fields)
            values << d.fieldByName(f).value();
        out.insert(d.fieldByName(key).asString(), values);
    }
    return out;
}

}  // namespace

TEST(StockBalanceFixture, BrandBalanceAtAverageCostInThePdf)
{
    AppEnvironment env(fixture());
    const QString pdf = env.dir.file("brand.pdf");
    toPdf(env, "Stock Balance Report", pdf, allStoresAverage);
    // The names come in the order the dialogs were run, so this also proves that the brand
    // grouping led to dlgStkBalB.
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkBalFilter", "dlgStkBalB", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    const QString text = testing_support::pdfText(pdf);
    // Green Tea 15 at an average of 3 (45); Rice Bag's balances sum to 0: no per-unit cost, value 0.
    EXPECT_TRUE(inOrder(text, {"Kivo Retail", "Stock Balance Report By Brand", "All Store", "Average Cost",
                               "B1", "Teas", "P1", "Green Tea", "3.00", "15.000", "45.00", "SUBTOTAL :",
                               "B2", "Grains", "P2", "Rice Bag", "0.000", "TOTAL :", "15.000", "45.00",
                               "* [ MGR ] Ann Lee *"}))
        << text.toStdString();
    // Gift Set has 7 in S1, so it is missing because of its type and not for want of stock.
    EXPECT_FALSE(text.contains("Gift Set")) << "only normal items";
    // "Show All Balance" contains "All Balance", hence the second half: the first alone would
    // accept the wrong wording.
    EXPECT_TRUE(text.contains("All Balance") && !text.contains("Show All Balance")) << "the report's wording";
    EXPECT_EQ(dmStkBalFilter(), nullptr) << "the data module ends with its filter";
}

// The balance is repeated under each linked supplier, not shared out: Green Tea's 15 appears under
// SUP1 and again under SUP2. Adding up the supplier rows therefore gives 30 for a stock of 15.
TEST(StockBalanceFixture, SupplierGroupingListsAnItemUnderEachSupplierWithItsFullBalance)
{
    AppEnvironment env(fixture());
    TdlgStkBalFilter f(BalanceMode::Balance);
    f.groupBy->setCurrentIndex(int(Grouping::Supplier));
    allStoresAverage(f);
    f.BitBtn3->click();
    // The grouping decides which query of the data module is extracted. ASSERT, because the loop
    // below dereferences the pointer, which is null when an extraction fails.
    ASSERT_EQ(f.extracted(), f.module().qryBalS);
    f.ApplyFilterCriteria();
    // A list keeps both P1 rows and their order, which the map made by rows() would lose.
    QList<QStringList> seen;
    for (f.extracted()->first(); !f.extracted()->eof(); f.extracted()->next())
        seen << QStringList{f.extracted()->fieldByName("M_SUPPLIER").asString().trimmed(),
                            f.extracted()->fieldByName("M_PLUCODE").asString(),
                            QString::number(f.extracted()->fieldByName("TOTALBAL").asFloat()),
                            f.extracted()->fieldByName("SupplierDesc").asString()};
    EXPECT_EQ(seen, (QList<QStringList>{{"SUP1", "P1", "15", "Leaf Co"},
                                       {"SUP2", "P1", "15", "Hill Farms"},
                                       {"SUP2", "P2", "0", "Hill Farms"}}));
}

// Extract takes a snapshot in extractedChoices(), and OK must pick the report dialog from that
// snapshot. If OK read the live controls, the supplier grouping and the price box set below would
// change the report.
TEST(StockBalanceFixture, TheReportIsMadeFromWhatWasExtracted)
{
    AppEnvironment env(fixture());
    TdlgStkBalFilter f(BalanceMode::Balance);
    f.BitBtn3->click();  // by brand, without prices
    ASSERT_EQ(f.extracted(), f.module().qryBal);
    // Controls changed after Extract (locked on screen, set here all the
    // same) change nothing of the report OK makes.
    f.groupBy->setCurrentIndex(int(Grouping::Supplier));
    f.withPrice->setChecked(true);
    f.cbSNTracking->setChecked(true);
    f.BitBtn1->click();
    // Only the report dialog is listed: the filter was created directly here and not run as a
    // modal dialog.
    EXPECT_EQ(env.messages.modalNames(), QStringList{"dlgStkBalB"});
    EXPECT_EQ(f.extractedChoices().grouping, Grouping::Brand);
    EXPECT_FALSE(f.extractedChoices().withPrice);
}

TEST(StockBalanceFixture, PriceRowsStoreChoiceAndBalanceStatus)
{
    AppEnvironment env(fixture());
    TdlgStkBalFilter f(BalanceMode::Balance);
    // S1 is the default store and its M_DEFAULTPRICE is P1, so the level is filled in before
    // anything is chosen.
    EXPECT_EQ(f.priceLevel->text(), "P1") << "the default store's price level";
    f.withPrice->setChecked(true);
    f.BitBtn3->click();  // store S1
    // Prices switch the extraction to qryBalP. Its mark-down is taken on the price with the item's
    // unit cost: (4 − 1.5) / 4 = 62.5 percent. S1's average cost of 2 would give 50, so the figure
    // also shows which cost was used.
    ASSERT_EQ(f.extracted(), f.module().qryBalP);
    EXPECT_EQ(f.inputs().stores.caption, "S1 (Harbour)");
    EXPECT_EQ(f.inputs().captions.priceLevel, "P1 (Retail)");
    // Only Green Tea has a unit price at P1: 10 in S1 at 4, cost 1.5 → mark-down 62.5.
    EXPECT_EQ(rows(*f.extracted(), "M_PLUCODE", {"TOTALBAL", "TOTALPRICEVAL", "MarkDown"}),
              (QMap<QString, QVariantList>{{"P1", {10.0, 40.0, 62.5}}}));

    // The choices are locked after an Extract, so the second round starts with BitBtn4 before
    // choosing anew.
    f.BitBtn4->click();
    f.withPrice->setChecked(false);
    f.storeBox()->radio(StoreOption::Region)->setChecked(true);
    f.storeBox()->combo(StoreOption::Region)->setText("NORTH");
    // The status is tested on the total over the chosen stores. Both stores lie in NORTH, so Rice
    // Bag's 4 and −4 sum to 0 and qualify, while Green Tea at 15 drops out.
    f.balanceStatus->setCurrentIndex(2);  // Show (0) Balance
    f.BitBtn3->click();
    EXPECT_EQ(f.inputs().stores.caption, "All Store In NORTH (Northern)");
    EXPECT_EQ(f.inputs().captions.balance, "[0] Balance");
    EXPECT_EQ(rows(*f.extracted(), "M_PLUCODE", {"TOTALBAL"}), (QMap<QString, QVariantList>{{"P2", {0.0}}}));
}

// Three refusals in one dialog: no store, no data, and a range that fails its check. The first two
// leave extracted() null; the last comes after a good extraction and stops OK instead.
TEST(StockBalanceFixture, MessagesForAnEmptyRegionNoDataAndBadRanges)
{
    AppEnvironment env(fixture());
    TdlgStkBalFilter f(BalanceMode::Balance);
    f.storeBox()->radio(StoreOption::Region)->setChecked(true);
    f.storeBox()->combo(StoreOption::Region)->setText("EMPTY");
    f.BitBtn3->click();
    EXPECT_EQ(f.extracted(), nullptr);
    f.period->setCurrentIndex(1);  // Last Month: no rows
    // The store choice must be valid again, or the missing-store message would come back and the
    // empty period would never be reached.
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    EXPECT_EQ(f.extracted(), nullptr);
    EXPECT_EQ(env.messages.texts(), (QStringList{"No Store Specified !\r\nPlease select at least one store.",
                                                 "Stock Inventory : No Data Found !"}));
    // Cleared so that the next comparison sees the range message alone.
    env.messages.clear();
    f.period->setCurrentIndex(0);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    // click() also emits clicked, as a user's click does, which setChecked() would not. The range
    // defaults must be loaded before one of them is overwritten below.
    f.cbFilter->click();
    EXPECT_TRUE(f.rangeDefaultsLoaded());
    // B9 is not among the seeded brands B1 and B2, so the brand range is the one named in the
    // message.
    framework::filter::setRangeControlText(f.ranges()->from(BrandRange), "B9");
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.texts(),
              (QStringList{"Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\n"
                           "Brand : Error !\r\n"}));
    EXPECT_TRUE(env.messages.modalNames().isEmpty()) << "no report dialog";
}

TEST(StockBalanceFixture, LinkRestrictedUserNeverExtractsItemsOutsideTheRestriction)
{
    // Link type 1 ties the user to brands, here B2 alone. The restriction is in the session before
    // the dialog is constructed, and the two checks after that show it already applied there.
    AppEnvironment env(fixture(1).linkedTo(1, {"B2"}));
    TdlgStkBalFilter f(BalanceMode::Balance);
    EXPECT_FALSE(f.groupBy->isEnabled());
    EXPECT_TRUE(f.cbFilter->isChecked());
    allStoresAverage(f);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    // Locked as in the crosstab and analysis filters (it was left free here).
    EXPECT_FALSE(f.cbFilter->isEnabled());
    EXPECT_TRUE(f.cbFilter->isChecked());
    // Even with the filter box unticked the rows hold only the user's brand.
    f.cbFilter->setChecked(false);
    // Rebuilds the client filter with the box unticked. Green Tea of brand B1 must still be
    // absent, which shows that the restriction lies in the extraction and not only in this filter.
    f.ApplyFilterCriteria();
    EXPECT_EQ(rows(*f.extracted(), "M_PLUCODE", {"M_BRAND"}), (QMap<QString, QVariantList>{{"P2", {"B2"}}}));
}

// P1 is among the supplier's items but is linked to SUP1 as well, so limiting the items is not
// enough: the rows must be limited by supplier too. The expected pair is P1 and P2, both under
// SUP2.
TEST(StockBalanceFixture, SupplierLoginExtractsOnlyItsOwnSupplierRows)
{
    AppEnvironment env(fixture(0, "SUP2").supplierItems({"P1", "P2"}));
    TdlgStkBalFilter f(BalanceMode::Balance);
    EXPECT_EQ(f.grouping(), Grouping::Supplier);
    EXPECT_FALSE(f.groupBy->isEnabled());
    EXPECT_TRUE(f.cbFilter->isChecked());
    allStoresAverage(f);
    f.BitBtn3->click();
    ASSERT_EQ(f.extracted(), f.module().qryBalS);
    EXPECT_FALSE(f.cbFilter->isEnabled()) << "the filter stays on";
    f.ApplyFilterCriteria();
    // The supplier condition is added to the fixed exclusions and does not replace them.
    EXPECT_EQ(f.inputs().clientFilter, QString(FixedExclusions) + " and \r\n(M_Supplier = 'SUP2')");
    f.extracted()->setFiltered(false);  // the extracted rows themselves hold only SUP2
    QStringList suppliers;
    for (f.extracted()->first(); !f.extracted()->eof(); f.extracted()->next())
        suppliers << f.extracted()->fieldByName("M_SUPPLIER").asString().trimmed();
    EXPECT_EQ(suppliers, (QStringList{"SUP2", "SUP2"}));
}

TEST(StockBalanceFixture, StockTakeListingByShelfFromTheCatalogue)
{
    AppEnvironment env(fixture());
    // Flags Green Tea in both stores with a previous quantity of 9. The listing covers S1 alone,
    // so it must print 9.000 and not 18; Rice Bag is left unflagged and must not appear.
    env.dbs.exec("POSSTK", "UPDATE STK_MOVEMENT SET S_STKTAKE_FLAG = 'Y', S_BALANCE_PREV = 9 WHERE S_PLULINKID = 'L1'");
    const QString pdf = env.dir.file("take.pdf");
    // These checks run inside the filter step, while the dialog still exists; toPdf then clicks
    // Extract and OK.
    toPdf(env, "Stock Take Listing", pdf, [](TdlgStkBalFilter &f) {
        // One store at a time: neither all stores nor a region is offered.
        EXPECT_EQ(f.storeBox()->radio(StoreOption::All), nullptr);
        EXPECT_EQ(f.storeBox()->radio(StoreOption::Region), nullptr);
        EXPECT_TRUE(f.storeBox()->radio(StoreOption::Store)->isChecked());
        f.groupBy->setCurrentIndex(int(Grouping::Shelf));
    });
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkBalFilter", "dlgStkBalH", "PreviewWindow", "PrintDialog"}));
    const QString text = testing_support::pdfText(pdf);
    EXPECT_TRUE(inOrder(text, {"Stock Take Listing By Shelf", "S1 (Harbour)", "PREV QTY", "P1", "Green Tea", "9.000"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Rice Bag"));
}

TEST(StockBalanceFixture, SerialNumbersPrintUnderTheirItemFromOneQuery)
{
    AppEnvironment env(fixture());
    const char *serials[] = {"('L1', 'SN01', 'S1', 'F')", "('L1', 'SN02', 'S1', 'F')", "('L1', 'SN03', 'S1', 'T')",
                             "('L1', 'SN04', 'S2', 'F')"};
    for (const char *s : serials)
        env.dbs.exec("POSSTK", QString("INSERT INTO STK_MOVEMENT_SN (S_PLULINKID, S_SN, S_STORE, S_STATUS) VALUES ") + s);
    const QString pdf = env.dir.file("serials.pdf");
    // The store box is left alone, so the default S1 applies and Green Tea shows 10.000 instead of
    // the 15 of both stores.
    toPdf(env, "Stock Balance Report", pdf, [](TdlgStkBalFilter &f) { f.cbSNTracking->setChecked(true); });  // store S1
    // value(1) yields an empty string when too few dialogs ran, so the check fails without an
    // index out of range.
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgStkBalB");
    const QString text = testing_support::pdfText(pdf);
    // Available serials of the chosen store only; SN03 is not available, SN04 lies in S2.
    EXPECT_TRUE(inOrder(text, {"With Serial Number", "Green Tea", "10.000", "SN01 SN02", "Rice Bag"})) << text.toStdString();
    // inOrder proves only what is present, so the two excluded serials need checks of their own.
    EXPECT_FALSE(text.contains("SN03"));
    EXPECT_FALSE(text.contains("SN04"));
}

TEST(StockBalanceFixture, AllStoreTotalKeepsALinkRestrictedUserToTheOwnLevel)
{
    AppEnvironment env(fixture(1).linkedTo(1, {"B2", "B3"}));
    // The fixture seeds only B1 and B2. B3 gives the user a second permitted brand, and as it has
    // no items the expected rows stay with P2.
    env.dbs.exec("POSAPP", "INSERT INTO MAS_BRAND (M_CODE, M_DESC) VALUES ('B3', 'Oils')");
    TdlgStkBalFilterStoreTotal f;
    EXPECT_EQ(f.priceLevel->text(), "P1") << "the default store's price level";
    // Fixed from creation, as in the other balance filters: the brand grouping,
    // "Filter" ticked and locked, only the own level's From open, no single items.
    EXPECT_EQ(f.groupBy->currentIndex(), int(Grouping::Brand));
    EXPECT_FALSE(f.groupBy->isEnabled());
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.cbFilter->isEnabled());
    EXPECT_FALSE(f.cbPluOnly->isEnabled());
    EXPECT_TRUE(f.cbAll->isVisibleTo(&f));
    for (int range = 0; range < 6; ++range)
        EXPECT_EQ(f.ranges()->from(range)->isEnabled(), range == 1) << range;  // 1: the brand range
    // From starts at the first of the user's own codes, not at the first brand of the catalogue.
    EXPECT_EQ(framework::filter::rangeControlValue(f.ranges()->from(1)).toString(), "B2");
    f.BitBtn3->click();
    ASSERT_EQ(f.extracted(), f.module().qryBalStoreTotal);
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.cbFilter->isEnabled()) << "still locked after Extract";
    f.ApplyFilterCriteria();
    EXPECT_EQ(f.inputs().clientFilter, "(M_Brand = 'B2')");
    // "All" means all of the user's own brands: the filter becomes a choice between B2 and B3, and
    // B1 stays out even though the criteria text reads "Brand : All".
    f.cbAll->setChecked(true);
    f.ApplyFilterCriteria();
    EXPECT_EQ(f.inputs().clientFilter, "((M_Brand='B2') or (M_Brand='B3'))");
    EXPECT_TRUE(f.inputs().criteria.endsWith("Brand : All"));
    // Whatever the ranges hold, the extraction read only the user's brands.
    f.extracted()->setFiltered(false);
    EXPECT_EQ(rows(*f.extracted(), "M_PLUCODE", {"M_BRAND"}), (QMap<QString, QVariantList>{{"P2", {"B2"}}}));
}

TEST(StockBalanceFixture, AllStoreTotalFromTheCataloguePrintsTheSummedBalances)
{
    AppEnvironment env(fixture());
    // An item code with stock but no item record, to show that its 6 still counts in the total.
    env.dbs.exec("POSSTK", "INSERT INTO STK_MOVEMENT (S_STORE, S_PLULINKID, S_BALANCE) VALUES ('S2', 'L9', 6)");
    QMap<QString, QVariantList> extracted;
    const QString pdf = env.dir.file("total.pdf");
    // Calls the template directly, so this step has to click Extract and OK itself. The rows are
    // copied out by reference because the filter and its data are gone once toPdf returns.
    toPdf<TdlgStkBalFilterStoreTotal>(env, StoreTotalTitle, pdf, [&extracted](TdlgStkBalFilterStoreTotal &f) {
        EXPECT_TRUE(f.storeBox()->radio(StoreOption::All)->isChecked()) << "all stores by default";
        EXPECT_EQ(f.storeBox()->radio(StoreOption::Region), nullptr) << "no region";
        // Here the status is tested on each store's row before summing, unlike the region test
        // above: Rice Bag keeps its 4, loses its −4 and ends at 4 instead of 0.
        f.balanceStatus->setCurrentIndex(1);  // store rows above zero
        f.BitBtn3->click();
        // A plain if, since a failed ASSERT would leave the step before OK is clicked. With no
        // extraction the map stays empty and the comparison below fails.
        if (f.extracted() == f.module().qryBalStoreTotal)
            extracted = rows(*f.extracted(), "S_PLULINKID", {"S_BALANCE", "M_PLUCODE"});
        // Changed after Extract (locked on screen): the report prints the extracted choices.
        f.period->setCurrentIndex(2);
        f.balanceStatus->setCurrentIndex(0);
        f.BitBtn1->click();
    });
    EXPECT_EQ(env.messages.modalNames(),
              (QStringList{"dlgStkBalFilter_StoreTotal", "dlgStkBal_StoreTotal", "PreviewWindow", "PrintDialog"}));
    // Green Tea 10 + 5; Rice Bag only its +4; the gift set counts too; L9 has no master row.
    EXPECT_EQ(extracted, (QMap<QString, QVariantList>{
                             {"L1", {15.0, "P1"}}, {"L2", {4.0, "P2"}}, {"L3", {7.0, "P3"}}, {"L9", {6.0, QString()}}}));
    const QString text = testing_support::pdfText(pdf);
    // The heading must still read "Month To Date" and "[+] Balance", the choices at Extract. The
    // total is 15 + 7 + 4 = 26 for the three items plus 6 for L9, which makes 32.
    EXPECT_TRUE(inOrder(text, {"Stock Balance - All Store (Total)", "All Store", "Month To Date", "[+] Balance",
                               "B1", "P1", "Green Tea", "15.000", "P3", "Gift Set", "7.000", "B2", "P2", "Rice Bag", "4.000",
                               "TOTAL :", "32.000"}))
        << text.toStdString();
}
