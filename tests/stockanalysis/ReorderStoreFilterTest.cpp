// The per-store and year-to-date reorder filters over the reorder fixture
// with per-store levels and year-to-date sales: the reports rendered to PDF
// through the shipped templates, the handheld files of the store export, a
// region without stores and a restricted user.

#include "DatasetRows.h"
#include "PdfText.h"
#include "StkOrdFixture.h"

#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"
#include "stockanalysis/dlg_PdaPalmExport.h"
#include "stockanalysis/reorder/dlg_StkOrdDTYFilter.h"
#include "stockanalysis/reorder/dlg_StkOrdStoreFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace stockanalysis;
using namespace stkord_fixture;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

using testing_support::rows;

// Per-store levels and year-to-date sales on top of the reorder fixture.
AppEnvironment::Builder reorderFixture(int linkType = 0, const QString &supplier = {})
{
    AppEnvironment::Builder b = fixture(linkType, supplier);
    b.seed([](testing_support::Seed &seed) {
        // store, item, reorder quantity, normal order, maximum level
        seed.rows("POSAPP", "MAS_STOCK_REORD", {"M_STORE", "M_PLULINKID", "M_ORDQTY", "M_NORMLEVL", "M_MAXLEVEL"},
                  {{"S01", "L1", 10, 5, 30},
                   {"S02", "L1", 10, 5, 30},
                   {"S01", "L2", 1, 4, 20},
                   {"S02", "L2", 5, 0, 20},
                   {"S02", "L9", 5, 5, 20}});
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_DEFAULT_SUPPLIER = 'SUP2' WHERE M_PLULINKID = 'L2'");
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_ACTIVE = 'F' WHERE M_PLULINKID = 'L5'");
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_YSALE = 70, S_YSALE_AMT = 140 WHERE S_PLULINKID = 'L1'");
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_YSALE = 7, S_YSALE_AMT = 21 WHERE S_PLULINKID = 'L5'");
    });
    return b;
}

}  // namespace

TEST(ReorderStoreFilter, DefaultStoreReportInThePdf)
{
    AppEnvironment env(reorderFixture());
    const QString text = printToPdf<TdlgStkOrdStoreFilter>(env, "Stock Reorder Report (Store)", "store.pdf",
                                                           [](TdlgStkOrdStoreFilter &) {});
    EXPECT_EQ(env.messages.modalNames(),
              (QStringList{"dlgStkOrdStoreFilter", "dlgStkOrdStoreR", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // S01: Green Tea available 6 of its store quantity 10 (Mas_Stock's own level is not read); max 30 - 4 - 2
    // = 24 -> 20 at 1.25; the balance valued at the order cost. Rice Bag available 2 over the store's 1: not listed.
    EXPECT_TRUE(inOrder(text, {"Stock Reorder Report (Store)", "Store : S01", "Group by : Brand",
                               "Sort Order : Sku Code", "S01", "Harbour", "B1", "Teas", "P1", "Green Tea", "4.000",
                               "5.00", "10.000", "20.000", "25.00", "TOTAL :", "20.000", "25.00", "* [ MGR ] Ann Lee *"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Rice Bag"));
}

TEST(ReorderStoreFilter, AllStoresByDefaultSupplierAndTheExportPerStore)
{
    AppEnvironment env(reorderFixture());
    const QString target = env.dir.file("export");
    QDir().mkpath(target);
    writePdaPalmIni(env.dir, target);
    TdlgStkOrdStoreFilter f;
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.groupBy->setCurrentIndex(int(ReorderGroup::DefaultSupplier));
    EXPECT_TRUE(f.ranges()->to(framework::analysis::SupplierRange)->isEnabled()) << "the default supplier range";
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    EXPECT_EQ(f.extractedChoices().stores, (QStringList{"S01", "S02", "S03"}));
    // A store chosen after Extract (locked on screen): the export still covers the extracted stores.
    f.storeBox()->radio(StoreOption::Store)->setChecked(true);
    f.ApplyFilterCriteria();
    // S02's Rice Bag has no normal order: listed, suggesting nothing; an unknown supplier code prints (n/a).
    EXPECT_EQ(rows(*f.extracted(), {"S_STORE", "M_PLUCODE", "M_GROUPBY", "M_Groupby_Text", "S_Suggest", "S_Store_Text"}),
              (QList<QStringList>{{"S01", "P1", "", "(n/a)", "20", "Harbour"},
                                  {"S02", "P2", "SUP2", "Hill Farms", "0", "Hill"}}));
    env.messages.onNextModal([](QDialog *dialog) {
        auto *d = qobject_cast<TdlgPdaPalmExport *>(dialog);
        EXPECT_NE(d, nullptr);
        if (d)
            d->BitBtn1->click();
        return int(QDialog::Accepted);
    });
    f.BitBtn5->click();
    const QStringList files = QDir(target).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
    EXPECT_EQ(readDbf(target + "/" + files.at(0)), (QList<QPair<QString, QString>>{{"P1", "5"}}));
    EXPECT_EQ(readDbf(target + "/" + files.at(1)), (QList<QPair<QString, QString>>{{"P2", "0"}}));
    EXPECT_TRUE(files.at(0).startsWith("S01#")) << files.at(0).toStdString();
}

TEST(ReorderStoreFilter, ARegionWithoutStoresSaysSoAndARestrictedUserSeesOwnItems)
{
    {
        AppEnvironment env(reorderFixture());
        TdlgStkOrdStoreFilter f;
        f.storeBox()->radio(StoreOption::Region)->setChecked(true);
        f.storeBox()->combo(StoreOption::Region)->setText("NOWHERE");
        f.BitBtn3->click();
        EXPECT_EQ(env.messages.texts(), (QStringList{"No Store Specified !\r\nPlease select at least one store."}));
        EXPECT_EQ(f.extracted(), nullptr);
    }
    AppEnvironment env(reorderFixture(0, "SUP2").supplierItems({"P1", "P2"}));
    TdlgStkOrdStoreFilter f;
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    EXPECT_TRUE(f.cbFilter->isChecked());
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    f.cbFilter->setChecked(false);
    f.ApplyFilterCriteria();
    // SUP2 supplies Green Tea and Rice Bag; Leaf Co's items never show.
    EXPECT_EQ(rows(*f.extracted(), {"S_STORE", "M_PLUCODE"}), (QList<QStringList>{{"S01", "P1"}, {"S02", "P2"}}));
}

TEST(ReorderYtdFilter, AllStoresReportInThePdfWithAFactorOfZero)
{
    AppEnvironment env(reorderFixture());
    const QString text = printToPdf<TdlgStkOrdDTYFilter>(env, "Stock Reorder Report by YTD Sales", "ytd.pdf",
                                                         [](TdlgStkOrdDTYFilter &f) {
                                                             f.storeBox()->radio(StoreOption::All)->setChecked(true);
                                                             f.rgStatusAll->setChecked(true);
                                                             f.SpinEdit1->setValue(0);
                                                         });
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkOrdDTYFilter", "dlgStkOrdDTY", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(inOrder(text, {"Stock Reorder Report By YTD Sales - Brand", "Store : All Store", "Status : All Code",
                               "Group by : Brand", "B1", "Teas", "P1", "Green Tea", "140.000", "280.00", "P5",
                               "Oolong", "7.000", "21.00", "SUBTOTAL :", "147.000", "301.00", "B2", "Grains", "P2"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Tea Matrix")) << "no negative matrix positions";
}

TEST(ReorderYtdFilter, LevelsOfOneStoreAndActiveItems)
{
    AppEnvironment env(reorderFixture());
    TdlgStkOrdDTYFilter f;
    EXPECT_EQ(f.storeBox()->radio(StoreOption::Region), nullptr) << "no region choice";
    f.SpinEdit2->setValue(4);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    EXPECT_EQ(f.inputs().stores.caption, "Store : S01");
    EXPECT_EQ(f.inputs().captions.status, "Status : Active");
    f.ApplyFilterCriteria();
    // Oolong is inactive; the gift set (SI) has no sales but is listed like any item.
    data::Dataset &d = *f.extracted();
    ASSERT_TRUE(d.locate("M_PLUCODE", "P1"));
    const double day = QDate::currentDate().dayOfYear();
    EXPECT_DOUBLE_EQ(d.fieldByName("S_YSale_Qty").asFloat(), 70);
    EXPECT_NEAR(d.fieldByName("S_WSale_Qty").asFloat(), 70 / day * 7, 0.01);
    EXPECT_NEAR(d.fieldByName("S_ReOrdLvl").asFloat(), 70 / day * 14, 0.01);
    EXPECT_NEAR(d.fieldByName("S_ReMaxLvl").asFloat(), 70 / day * 28, 0.01);
    EXPECT_EQ(d.fieldByName("M_Brand_Text").asString(), "Teas");
    EXPECT_FALSE(d.locate("M_PLUCODE", "P5"));
}
