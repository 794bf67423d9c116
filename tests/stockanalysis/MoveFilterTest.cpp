// The stock movement filter over the reorder fixture with a month's
// movement, a unit price and a promotion line: the report by brand with the
// default choices rendered to PDF through the shipped template, and the
// figures of all stores in both views with unit prices.

#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "PreviewToPdf.h"
#include "StkOrdFixture.h"

#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"
#include "stockanalysis/movement/dlg_StkMoveFilter.h"
#include "stockanalysis/movement/dm_StkMoveFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace stockanalysis;
using namespace stkord_fixture;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

// Returns the builder and not a finished environment, so a test can add its own files and seeds
// before anything is created. It extends the shared fixture with the report templates and the
// figures the expectations below are worked out from.
AppEnvironment::Builder moveFixture()
{
    AppEnvironment::Builder b = fixture();
    const QDir source(testing_support::sourceDir() + "/templates/analysis");
    // Picks the templates by name pattern, so another template whose name starts the same way is
    // taken along without a change here.
    for (const QString &name : source.entryList({"Stock Movement*.rtm"}, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        // The files are placed in the Analysis folder of the test's own application directory, and
        // the source tree is only read.
        b.file("Analysis/" + name, file.readAll());
    }
    // This seed depends on the rows from fixture(): most of its statements are updates, which
    // would change nothing without them.
    b.seed([](testing_support::Seed &seed) {
        seed.sql("POSSYS", "UPDATE MAS_STORE SET M_DEFAULTPRICE = 'RET'");
        seed.codes("MAS_PRICELEVEL", {{"RET", "Retail"}});
        // Only L1 gets a price. The other items stay without one, so the case of a missing unit
        // price can be checked as well.
        seed.rows("POSAPP", "MAS_STOCK_PRICE", {"M_PLULINKID", "M_LEVEL", "M_QTY", "M_OFQTY", "M_PRICE"},
                  {{"L1", "RET", 1, 1, 3}});
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_UNITCOST = 1.5 WHERE M_PLULINKID = 'L1'");
        // There is no condition on the store, so the L1 row of each store gets the same figures.
        // Over two stores, opening 10 at 20 becomes 20 at 40, and sales of 4 for 10 become 8 for
        // 20.
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_OPENBAL = 10, S_OPENBAL_COST = 20, S_SALE = 4, S_SALE_AMT = 10, "
                           "S_RECEIVE = 2, S_RECEIVE_COST = 3 WHERE S_PLULINKID = 'L1'");
        // A promotion line has an empty item link and is recognised by its discount type. It is
        // dated today so that it falls within the month to date, the default period.
        seed.sql("POSSTK", QString("INSERT INTO POS_SALESDTL (SDTL_DTLLINK, SDTL_SEQNO, SDTL_STORE, SDTL_CLOSEDATE, "
                                   "SDTL_PLULINKID, SDTL_NETPRICE, SDTL_DISCTYPE, SDTL_STATUS) VALUES ('D1', 1, 'S01', "
                                   "'%1', '', -1.5, 'PD', 'NS')")
                               .arg(QDate::currentDate().toString("MM/dd/yyyy")));
    });
    return b;
}

}  // namespace

TEST(MoveFilter, DefaultChoicesByBrandInThePdf)
{
    AppEnvironment env(moveFixture());
    const QString pdf = env.dir.file("move.pdf");
    RegisterCatalogueEntries();
    // Drives the whole way from the catalogue entry to the PDF; the callback stands in for the
    // user at the filter window.
    ASSERT_TRUE(testing_support::catalogueToPdf(
        env.messages, "Stock Movement Report", pdf, testing_support::asFilter<TdlgStkMoveFilter>([](TdlgStkMoveFilter &f) {
            EXPECT_FALSE(f.viewStatus->isEnabled()) << "one store prints quantities only";
            // Extraction has to come before printing: BitBtn3 collects the data and BitBtn1 prints
            // what was collected.
            f.BitBtn3->click();
            f.BitBtn1->click();
        })));
    // The names are in the order in which the windows opened, so an extra, missing or misplaced
    // window fails the check.
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkMoveFilter", "dlgStkMoveB", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    const QString text = testing_support::pdfText(pdf);
    // Checks a sequence and not one exact text, so other words may stand between the parts. The
    // quantities 10, 2 and 4 are the opening, received and sold figures seeded for one store, and
    // -1.50 is the promotion line.
    EXPECT_TRUE(inOrder(text, {"Stock Movement Report By Brand", "S01 (Harbour)", "Month To Date", "Sku Code",
                               "Quantity Only", "B1", "Teas", "P1", "Green Tea", "10.000", "2.000", "4.000",
                               "SUB TOTAL :", "TOTAL :", "PROMOTION TOTALS", "S01", "PD", "-1.50"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("PRICE LEVEL :")) << "no unit prices asked for";
    EXPECT_FALSE(text.contains("Gift Set")) << "non-inventory items never show";
    // The data module must not outlive the filter it belongs to; after the run its global pointer
    // is null again.
    EXPECT_EQ(dmStkMoveFilter(), nullptr);
}

// The grouping, view and unit prices of the report are the extracted ones,
// whatever the controls show afterwards (locked on screen, set here all the same).
TEST(MoveFilter, TheReportIsTheExtractedOne)
{
    AppEnvironment env(moveFixture());
    const QString pdf = env.dir.file("move.pdf");
    // The filter is used without being shown, so its own name is missing from the list of modal
    // windows checked below.
    TdlgStkMoveFilter f;
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr) << env.messages.texts().join(" | ").toStdString();
    // These three changes come after the extraction and contradict it. The report must still be by
    // brand, in quantities and without unit prices, as extracted.
    f.groupBy->setCurrentIndex(int(MoveGroup::Supplier));
    f.viewStatus->setCurrentIndex(int(MoveView::Amount));
    f.CheckBox1->setChecked(true);
    // The answers for the preview and the print dialog are queued first, because the click returns
    // only when both have been closed.
    testing_support::queuePreviewToPdf(env.messages, pdf);
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkMoveB", "PreviewWindow", "PrintDialog"}));
    const QString text = testing_support::pdfText(pdf);
    EXPECT_TRUE(inOrder(text, {"Stock Movement Report By Brand", "S01 (Harbour)", "Quantity Only", "B1", "Teas", "P1"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("PRICE LEVEL :")) << "no unit prices were extracted";
}

TEST(MoveFilter, AllStoresFiguresWithUnitPrices)
{
    AppEnvironment env(moveFixture());
    TdlgStkMoveFilter f;
    // Choosing all stores comes before choosing the view: with a single store the view box is
    // disabled and only quantities are printed.
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.viewStatus->setCurrentIndex(int(MoveView::QuantityAndAmount));
    f.CheckBox1->setChecked(true);
    // The choices are read at extraction, so every control has to be set before this click.
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr) << env.messages.texts().join(" | ").toStdString();
    // Every store was given RET as its default price level, so that level is used and shown with
    // its description.
    EXPECT_EQ(f.inputs().captions.priceLevel, "RET (Retail)");
    f.ApplyFilterCriteria();
    data::Dataset &d = *f.extracted();
    // Moves to the row of P1, which the field reads below depend on. It stops the test when the
    // row is absent, as the figures would otherwise be those of another item.
    ASSERT_TRUE(d.locate("M_PLUCODE", "P1"));
    // Both stores: opening 20 at 40.00, sales 8 for 20.00, balances 4 + 15.
    EXPECT_DOUBLE_EQ(d.fieldByName("TotalOpen").asFloat(), 20);
    EXPECT_DOUBLE_EQ(d.fieldByName("TotalOpenVal").asFloat(), 40);
    // Sales amount over quantity sold: 20.00 / 8 = 2.5.
    EXPECT_DOUBLE_EQ(d.fieldByName("AvgSold").asFloat(), 2.5);
    EXPECT_DOUBLE_EQ(d.fieldByName("TotalBal").asFloat(), 19);
    EXPECT_DOUBLE_EQ(d.fieldByName("AvgCost").asFloat(), 2);
    EXPECT_DOUBLE_EQ(d.fieldByName("UnitPrice").asFloat(), 3);
    // The balance valued at the unit price: 19 x 3 = 57.
    EXPECT_DOUBLE_EQ(d.fieldByName("TotalPrice").asFloat(), 57);
    // The markdown from unit price to unit cost as a percentage of the price: (3 - 1.5) / 3 = 50.
    EXPECT_DOUBLE_EQ(d.fieldByName("MarkDownUC").asFloat(), 50);
    ASSERT_TRUE(d.locate("M_PLUCODE", "P2"));
    EXPECT_EQ(d.fieldByName("TotalSales").asFloat(), 0);
    // An item without a price row has no unit price, which is kept apart from a price of 0. Its
    // markdown is then given as 0, because there is no price to divide by.
    EXPECT_TRUE(d.fieldByName("UnitPrice").isNull());
    EXPECT_EQ(d.fieldByName("MarkDownAC").asFloat(), 0);
}

TEST(MoveFilter, FiguresFollowTheListOfEachGroupingExtractedInTurn)
{
    // The supplier and item lists hold their fields in other orders; the
    // figures of each must land in its own fields.
    AppEnvironment env(moveFixture());
    // One filter object serves all three extractions, so anything remembered about field positions
    // from one list would show up as wrong figures in the next.
    TdlgStkMoveFilter f;
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    // Brand comes again after Supplier, so going back to a grouping used earlier is covered too.
    for (MoveGroup g : {MoveGroup::Brand, MoveGroup::Supplier, MoveGroup::Brand}) {
        f.groupBy->setCurrentIndex(int(g));
        f.BitBtn3->click();
        ASSERT_NE(f.extracted(), nullptr) << env.messages.texts().join(" | ").toStdString();
        f.ApplyFilterCriteria();
        // Fetched again in each pass, as every extraction may supply a different list.
        data::Dataset &d = *f.extracted();
        ASSERT_TRUE(d.locate("M_PLUCODE", "P1")) << int(g);
        // The grouping changes how items are arranged, not their sums, so the same 20 and 19 are
        // expected each time.
        EXPECT_DOUBLE_EQ(d.fieldByName("TotalOpen").asFloat(), 20) << int(g);
        EXPECT_DOUBLE_EQ(d.fieldByName("TotalBal").asFloat(), 19) << int(g);
    }
}

TEST(MoveFilter, AFailingPromotionStatementStopsTheExtraction)
{
    AppEnvironment::Builder b = moveFixture();
    // Added after the seed of moveFixture(), whose INSERT names this column and needs it to exist.
    // With the column gone, the statement for the promotion totals fails while the item data is
    // still intact.
    b.seed([](testing_support::Seed &seed) { seed.sql("POSSTK", "ALTER TABLE POS_SALESDTL DROP SDTL_DISCTYPE"); });
    AppEnvironment env(b);
    TdlgStkMoveFilter f;
    f.BitBtn3->click();
    EXPECT_EQ(f.extracted(), nullptr) << "no report without its promotion totals";
    // Asserts the count because first() on an empty list is not allowed. One message also means
    // the failure is reported once and not repeated.
    ASSERT_EQ(env.messages.messages().size(), 1);
    EXPECT_EQ(env.messages.messages().first().kind, platform::MessageKind::Error);
    // The text names the dropped column, which ties the error to the promotion statement and not
    // to some other failure.
    EXPECT_TRUE(env.messages.lastText().contains("SDTL_DISCTYPE")) << env.messages.lastText().toStdString();
    // With nothing extracted there is nothing to print, so the button stays disabled.
    EXPECT_FALSE(f.BitBtn1->isEnabled());
}

TEST(MoveFilter, ListsTheItemsWithMovementRowsInTheChosenStoreWhateverThePeriod)
{
    AppEnvironment::Builder b = moveFixture();
    // P1 has a row in S02 both now and last year, with balances 15 and 7. P2 has a current row
    // only, so last year has no figure for it.
    b.seed([](testing_support::Seed &seed) {
        // L5 moved last year in S02 but has no current row there: not listed for S02.
        seed.rows("POSSTK", "STK_MOVEMENT_LYR", {"S_STORE", "S_PLULINKID", "S_BALANCE", "S_YSALE", "S_YSALE_AMT"},
                  {{"S02", "L1", 7, 2, 5},
                   {"S02", "L5", 9, 1, 1}});
    });
    AppEnvironment env(b);
    // The same two items are expected for both periods; only the balances differ. The 15 here is
    // the S02 share of the 19 found for all stores.
    const struct {
        MovePeriod period;
        double p1Balance, p2Balance;
    } cases[] = {{MovePeriod::MonthToDate, 15, 1}, {MovePeriod::LastYear, 7, 0}};
    // Each period gets a new filter, so no choice or list is carried over from the one before.
    for (const auto &c : cases) {
        TdlgStkMoveFilter f;
        // The radio button selects the single-store mode and the combo names the store; both are
        // needed for the extraction to use S02.
        f.storeBox()->radio(StoreOption::Store)->setChecked(true);
        f.storeBox()->combo(StoreOption::Store)->setText("S02");
        f.cbPeriod->setCurrentIndex(int(c.period));
        f.BitBtn3->click();
        ASSERT_NE(f.extracted(), nullptr) << env.messages.texts().join(" | ").toStdString();
        f.ApplyFilterCriteria();
        data::Dataset &d = *f.extracted();
        QStringList listed;
        for (d.first(); !d.eof(); d.next())
            listed << d.fieldByName("M_PLUCODE").asString();
        // P5 is missing in both cases: its link id L5 has a last-year row in S02, but which items
        // are listed depends on the current rows.
        EXPECT_EQ(listed, (QStringList{"P1", "P2"})) << movePeriodText(c.period).toStdString();
        ASSERT_TRUE(d.locate("M_PLUCODE", "P1"));
        EXPECT_DOUBLE_EQ(d.fieldByName("TotalBal").asFloat(), c.p1Balance);
        // The loop above has left the dataset at its end, so each item is looked up before its
        // fields are read.
        ASSERT_TRUE(d.locate("M_PLUCODE", "P2"));
        EXPECT_DOUBLE_EQ(d.fieldByName("TotalBal").asFloat(), c.p2Balance) << "no row of the period reads 0";
    }
}

TEST(MoveFilter, SecondLevelRangesFollowSetupAndNarrowTheItems)
{
    using framework::analysis::AnalysisRange;
    AppEnvironment::Builder b = moveFixture();
    // Only "T" as stored hides a range, and a missing key hides it.
    b.file("Setup.ini", "[GENERAL]\r\nDISABLE_SUB_BRAND=F\r\nDISABLE_SUB_CATEGORY=t\r\nDISABLE_SUB_DEPARTMENT=T\r\n");
    // L1 and L2 get different sub brands while the remaining items keep none, so both a matching
    // and a blank value can be tried against a range.
    b.seed([](testing_support::Seed &seed) {
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_SUB_BRAND = 'SB1' WHERE M_PLULINKID = 'L1'");
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_SUB_BRAND = 'SB2' WHERE M_PLULINKID = 'L2'");
    });
    AppEnvironment env(b);
    // The codes are inserted before the filter is created, so they are in the table when its
    // ranges look for their first and last code.
    for (const char *code : {"SB1", "SB2"})
        env.dbs.exec("POSAPP", QString("INSERT INTO MAS_SUB_BRAND (M_CODE, M_DESC) VALUES ('%1', '')").arg(code));
    TdlgStkMoveFilter f;
    framework::filter::RangePanel &r = *f.ranges();
    // The setup file has F for sub brand, a lower-case t for sub category and T for sub
    // department, and no key for sub group. So the first two are visible and the other two hidden.
    EXPECT_TRUE(r.isRangeVisible(AnalysisRange::SubBrandRange));
    EXPECT_TRUE(r.isRangeVisible(AnalysisRange::SubCategoryRange));
    EXPECT_FALSE(r.isRangeVisible(AnalysisRange::SubGroupRange));
    EXPECT_FALSE(r.isRangeVisible(AnalysisRange::SubDepartmentRange));
    // The object names tie each end of a range to its control; a hidden range still has its
    // controls.
    EXPECT_EQ(r.from(AnalysisRange::SubBrandRange)->objectName(), "wwDBLookupCombo1");
    EXPECT_EQ(r.to(AnalysisRange::SubGroupRange)->objectName(), "wwDBLookupCombo19");

    // They follow the code ranges: off for the supplier grouping and for "Sku Code".
    f.groupBy->setCurrentIndex(int(MoveGroup::Supplier));
    // Disabled but still visible: the setup decides whether a range is shown, the grouping whether
    // it can be used.
    EXPECT_FALSE(r.from(AnalysisRange::SubBrandRange)->isEnabled());
    f.groupBy->setCurrentIndex(int(MoveGroup::Brand));
    EXPECT_TRUE(r.from(AnalysisRange::SubBrandRange)->isEnabled());

    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr) << env.messages.texts().join(" | ").toStdString();
    // Switching the filter on gives the ranges their starting values, which is why the last code
    // is expected directly afterwards.
    f.cbFilter->click();
    EXPECT_EQ(framework::filter::rangeControlValue(r.to(AnalysisRange::SubBrandRange)).toString(), "SB2")
        << "the To end starts at the last code";
    // Applies the current criteria to the list already extracted and collects what is left, so
    // ranges can be tried one after another without a new extraction. The order is that of the
    // report, not of the codes.
    auto listed = [&f] {
        f.ApplyFilterCriteria();
        QStringList codes;
        data::Dataset &d = *f.extracted();
        for (d.first(); !d.eof(); d.next())
            codes << d.fieldByName("M_PLUCODE").asString();
        return codes;
    };
    EXPECT_EQ(listed(), (QStringList{"P1", "P5", "P2"})) << "items without a sub brand pass the default range";
    // A range narrowed from its default excludes items without a sub brand: P5 disappears along
    // with P1, which has SB1.
    r.setCodes(AnalysisRange::SubBrandRange, "SB2", "SB2");
    EXPECT_EQ(listed(), (QStringList{"P2"}));
    // The criteria text follows the range set last and names only ranges the user can see.
    EXPECT_TRUE(f.inputs().criteria.contains("Sub Brand  :SB2 To SB2")) << f.inputs().criteria.toStdString();
    EXPECT_FALSE(f.inputs().criteria.contains("Sub Dept")) << "a hidden range is left out";
}
