// The reorder and alert filter over the fixture: the extracted figures, the
// reports rendered to PDF through the shipped templates, the messages, the
// user's restriction and a database error.

#include "DatasetRows.h"
#include "PdfText.h"
#include "StkOrdFixture.h"
#include "UserRestrictions.h"

#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"
#include "stockanalysis/dlg_StkOrdFilter.h"
#include "stockanalysis/dm_StkOrdFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace stockanalysis;
using namespace stkord_fixture;
using framework::analysis::BrandRange;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

using testing_support::rows;

// Runs the reorder and alert filter over the seeded fixture, the window title deciding which of
// the two reports it is. A test builds its environment first, then the dialog, extracts with
// BitBtn3, and either narrows the rows with ApplyFilterCriteria and reads extracted(), or prints
// and reads the PDF text. This helper covers the extract and narrow steps; its ASSERT returns only
// from the helper, so a calling test still carries on after a failed extraction. The queries live
// in a data module that lasts as long as its filter dialog.
void extractAndFilter(TdlgStkOrdFilter &f)
{
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    f.ApplyFilterCriteria();
}

}  // namespace

TEST(StkOrdFilter, ReorderByBrandOfTheDefaultStoreInThePdf)
{
    AppEnvironment env(fixture());
    const QString text = printToPdf<TdlgStkOrdFilter>(env, "Stock Reorder Report", "reorder.pdf", [](TdlgStkOrdFilter &f) {
        EXPECT_EQ(f.windowTitle(), "Stock Reorder Report");
        // No mode is passed in; it follows from the title the report was opened under.
        EXPECT_EQ(f.mode(), StkOrdMode::Reorder);
    });
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkOrdFilter", "dlgStkOrdB", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // S01 only: Green Tea available 6 of a level 10, x = 30 - 4 - 2 = 24 -> 20 at 1.25 = 25.00; Oolong has
    // no normal order; Rice Bag x = 20 - 3 + 1 = 18 -> 12 at 2 = 24.00. Gift Set (SI) and the matrix row never.
    EXPECT_TRUE(inOrder(text, {"Kivo Retail", "Stock Reorder Report By Brand", "S01 (Harbour)", "Sku Code",
                               "B1", "Teas", "P1", "Green Tea", "4.000", "8.00", "10.000", "5.000", "2.000",
                               "20.000", "25.00", "P5", "Oolong", "0.000", "0.00", "SUBTOTAL :", "20.000", "25.00",
                               "B2", "Grains", "P2", "Rice Bag", "12.000", "24.00", "TOTAL :", "32.000", "49.00",
                               "* [ MGR ] Ann Lee *"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Gift Set"));
    EXPECT_FALSE(text.contains("Tea Matrix"));
    // Printing has closed the filter by this point, so the module's queries can no longer be read;
    // figures have to be checked in the text or while the dialog is open.
    EXPECT_EQ(dmStkOrdFilter(), nullptr) << "the data module ends with its filter";
}

TEST(StkOrdFilter, AlertBySupplierOfAllStoresInThePdf)
{
    AppEnvironment env(fixture());
    const QString text = printToPdf<TdlgStkOrdFilter>(env, "Stock Alert Report", "alert.pdf", [](TdlgStkOrdFilter &f) {
        // The enum value is used directly as the combo index, so the entries of the combo have to
        // stay in the order of StkOrdGrouping.
        f.groupBy->setCurrentIndex(int(StkOrdGrouping::Supplier));
        f.storeBox()->radio(StoreOption::All)->setChecked(true);
        EXPECT_FALSE(f.sortBy->isEnabled()) << "the supplier grouping sorts by item";
    });
    // The report dialog depends on both mode and grouping: dlgStkAlertS here, dlgStkOrdB for the
    // reorder report by brand.
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkOrdFilter", "dlgStkAlertS", "PreviewWindow", "PrintDialog"}));
    // Green Tea at its minimum 6 in S01 only, under both suppliers: 20 at 25.00 each; Oolong (no normal
    // order) 0; Rice Bag in both stores: minimum 12, maximum 40, x = 40 - 4 + 1 = 37 -> 36 at 2 = 72.00.
    EXPECT_TRUE(inOrder(text, {"Stock Alert Report By Supplier", "All Store", "SUP1", "Leaf Co", "P1", "6.000",
                               "20.000", "25.00", "P5", "SUBTOTAL :", "20.000", "25.00", "SUP2", "Hill Farms", "P1",
                               "20.000", "25.00", "P2", "12.000", "36.000", "72.00", "SUBTOTAL :", "56.000", "97.00",
                               "TOTAL :", "76.000", "122.00"}))
        << text.toStdString();
}

TEST(StkOrdFilter, AllStoresSumTheLevelsOfTheStoresAtOrBelowThem)
{
    AppEnvironment env(fixture());
    TdlgStkOrdFilter f("Stock Reorder Report");
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    // The suggestion is worked out on the summed figures, not store by store. Rice Bag needs 40 -
    // 4 + 1 = 37, which gives 36 in lots of 12; rounding S01's 18 and the other store's 19
    // separately would give only 12 + 12 = 24.
    extractAndFilter(f);
    EXPECT_EQ(f.inputs().stores.caption, "All Store");
    // Green Tea is over its level in S02: one store counted. Rice Bag in both.
    EXPECT_EQ(rows(*f.extracted(), {"M_PLUCODE", "TotalOrdQty", "TotalMaxLevel", "TotalBal", "SuggOrd", "BrandDesc"}),
              (QList<QStringList>{{"P1", "10", "30", "4", "20", "Teas"},
                                  {"P5", "10", "5", "1", "0", "Teas"},
                                  {"P2", "16", "40", "4", "36", "Grains"}}));
}

TEST(StkOrdFilter, MessagesForAnEmptyRegionNoStockAndBadRanges)
{
    AppEnvironment env(fixture());
    TdlgStkOrdFilter f("Stock Alert Report");
    f.storeBox()->radio(StoreOption::Region)->setChecked(true);
    // Two different failures follow: a region without stores is stopped with its own message,
    // while a region whose store holds no stock gets as far as looking for data.
    f.storeBox()->combo(StoreOption::Region)->setText("NOWHERE");
    f.BitBtn3->click();
    f.storeBox()->combo(StoreOption::Region)->setText("EMPTY");  // S03 has no stock rows
    f.BitBtn3->click();
    EXPECT_EQ(env.messages.texts(), (QStringList{"No Store Specified !\r\nPlease select at least one store.",
                                                 "Stock Inventory : No Data Found !"}));
    EXPECT_EQ(f.extracted(), nullptr);
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    EXPECT_FALSE(f.BitBtn5->isEnabled()) << "nothing to export before an extraction";
    // Cleared so that the range message further down can be compared as the only one.
    env.messages.clear();

    f.storeBox()->radio(StoreOption::Store)->setChecked(true);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    EXPECT_TRUE(f.BitBtn5->isEnabled());
    // Ticking the box loads the range defaults, with the last brand as the upper bound, so the
    // lower bound is typed only afterwards.
    f.cbFilter->click();
    EXPECT_TRUE(f.rangeDefaultsLoaded());
    EXPECT_EQ(framework::filter::rangeControlValue(f.ranges()->to(BrandRange)).toString(), "B2") << "the last brand";
    // B9 lies above the upper bound B2, which makes the range run backwards. BitBtn1 then has to
    // name the faulty range and open no report.
    framework::filter::setRangeControlText(f.ranges()->from(BrandRange), "B9");
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.texts(),
              (QStringList{"Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\n"
                           "Brand : Error !\r\n"}));
    EXPECT_TRUE(env.messages.modalNames().isEmpty()) << "no report dialog";

    // Equal bounds are a valid range of one brand, so B2 to B2 keeps Rice Bag alone.
    framework::filter::setRangeControlText(f.ranges()->from(BrandRange), "B2");
    f.ApplyFilterCriteria();
    EXPECT_EQ(rows(*f.extracted(), {"M_PLUCODE"}), (QList<QStringList>{{"P2"}}));
    EXPECT_TRUE(f.inputs().criteria.startsWith("Filter Criteria :-\r\nBrand       : B2 To B2\r\n")) << f.inputs().criteria.toStdString();
}

TEST(StkOrdFilter, ADatabaseErrorLeavesNothingExtracted)
{
    session::UserRestriction broken = linkRestriction(1, {"B1"}, "ANN");
    // The list lacks its closing bracket, and as the restriction goes into the extraction
    // statement, the query itself fails rather than any check in the dialog.
    broken.LinkCodeList = "('B1'";  // a statement the server refuses
    AppEnvironment env(fixture(1).restriction(broken));
    TdlgStkOrdFilter f("Stock Reorder Report");
    f.BitBtn3->click();
    ASSERT_EQ(env.messages.messages().size(), 1);
    EXPECT_EQ(env.messages.messages().first().kind, platform::MessageKind::Plain);
    // The message quotes the failed statement after a carriage return; comparing the first 20
    // characters is enough to tie it to the module's own query.
    EXPECT_TRUE(env.messages.lastText().contains("\r" + f.module().qryIJStock->sqlText().left(20)))
        << env.messages.lastText().toStdString();
    EXPECT_EQ(f.extracted(), nullptr);
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    EXPECT_FALSE(f.BitBtn5->isEnabled());
    EXPECT_TRUE(f.BitBtn3->isEnabled()) << "the choices stay for another try";
}

TEST(StkOrdFilter, ABrandLinkedUserNeverSeesOtherBrands)
{
    AppEnvironment env(fixture(1).linkedTo(1, {"B2"}));
    TdlgStkOrdFilter f("Stock Reorder Report");
    // A brand link fixes the grouping to the first entry and ticks and locks the filter as soon as
    // the dialog is built, before any extraction.
    EXPECT_EQ(f.groupBy->currentIndex(), 0);
    EXPECT_FALSE(f.groupBy->isEnabled());
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.cbFilter->isEnabled());
    EXPECT_FALSE(f.cbPluOnly->isEnabled());
    EXPECT_TRUE(f.CheckBox3->isVisibleTo(&f));
    EXPECT_EQ(framework::filter::rangeControlValue(f.ranges()->from(BrandRange)).toString(), "B2");
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    // Checked a second time because a successful extraction changes which controls are enabled,
    // and the lock has to outlast that.
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.cbFilter->isEnabled()) << "the restriction cannot be unticked";
    f.ApplyFilterCriteria();
    // The linked brand is written as a single value, unlike the "B2 To B2" form a range chosen by
    // hand produces.
    EXPECT_EQ(f.inputs().criteria, "Filter Criteria :-\r\nBrand : B2");
    // Even a typed brand or an unticked box cannot reach B1: the extraction holds only B2.
    framework::filter::setRangeControlText(f.ranges()->from(BrandRange), "B1");
    // A disabled check box ignores clicks but still obeys setChecked, so the test can reach a
    // state that a user cannot.
    f.cbFilter->setChecked(false);
    f.ApplyFilterCriteria();
    EXPECT_EQ(rows(*f.extracted(), {"M_PLUCODE", "M_BRAND"}), (QList<QStringList>{{"P2", "B2"}}));
}

TEST(StkOrdFilter, ASupplierLoginSeesItsOwnSupplierOnly)
{
    AppEnvironment env(fixture(0, "SUP1").supplierItems({"P1", "P5"}));
    TdlgStkOrdFilter f("Stock Alert Report");
    // A supplier login forces the supplier grouping and locks it, which the title and the
    // fixture's other settings do not do.
    EXPECT_TRUE(f.supplierGrouping());
    EXPECT_FALSE(f.groupBy->isEnabled());
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    extractAndFilter(f);
    // The supplier grouping extracts through its own query, so extracted() has to point at
    // qryIJStockSupp and not at qryIJStock.
    EXPECT_EQ(f.extracted(), f.module().qryIJStockSupp);
    EXPECT_EQ(f.inputs().criteria, "Filter Criteria :-\r\nSupplier : SUP1");
    f.cbFilter->setChecked(false);
    f.ApplyFilterCriteria();
    // Green Tea is also supplied by SUP2, as the alert report by supplier shows; here only its
    // SUP1 row may appear, even with the filter unticked.
    EXPECT_EQ(rows(*f.extracted(), {"M_SUPPLIER", "M_PLUCODE", "SuppDesc"}),
              (QList<QStringList>{{"SUP1", "P1", "Leaf Co"}, {"SUP1", "P5", "Leaf Co"}}));
}
