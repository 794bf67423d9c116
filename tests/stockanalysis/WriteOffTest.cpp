// "Serial Number Write Off Report": the statement, the rows of one store and
// the report printed through its template.
#include "AppEnvironment.h"
#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "session/AppSettings.h"
#include "db/ScratchDatabases.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"
#include "stockanalysis/listings/WriteOffSql.h"
#include "stockanalysis/listings/dlg_WriteOffFilter.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace stockanalysis::listings;
using testing_support::TempAppDir;

// The statement is built from three values, in the order group, store and restriction, without a
// database. The store is quoted by doubling its apostrophe, while the restriction is ready-made
// SQL and goes in unchanged.
TEST(WriteOffSql, StoreIsQuotedAndGroupsComeOutWhole)
{
    const QString sql = writeOffSql({WriteOffGroup::Category, "S'1", "(App.M_Brand In ('B1'))"});
    EXPECT_TRUE(sql.contains("Where Msn.S_Status='L' And Msn.S_Store='S''1' And (App.M_Brand In ('B1'))"))
        << sql.toStdString();
    // The group column sorts first so that the rows of one group lie together, then the item, then
    // the serial. The trailing blank belongs to the compared text.
    EXPECT_TRUE(sql.endsWith("Order By App.M_Category, App.M_Plucode, Msn.S_Sn ")) << sql.toStdString();
    EXPECT_EQ(writeOffDocument(WriteOffGroup::Department), "Write Off Report By Department");
}

namespace {

// Store S1: I1 (brand B2) with serials SN2, SN1 written off and SN3 in stock,
// I2 (brand B1) with SNX written off; store S2: I1's SN9 written off.
class WriteOff : public ::testing::Test, protected testing_support::AppEnvironment {
protected:
    // The templates are read straight from the source tree, not from a copy. As the environment is
    // a base class, its databases, messages and folder exist before SetUp runs and can be used by
    // name in the test bodies.
    WriteOff()
        : AppEnvironment(Builder().settings([](session::AppSettings &settings, const TempAppDir &) {
              settings.AnalysisFolder = testing_support::sourceDir() + "/templates/analysis";
              settings.CompanyName = "Demo Co";
          }))
    {
    }

    void SetUp() override
    {
        testing_support::Seed seed;
        seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Store"}, {"S2", "Store"}});
        seed.codes("MAS_BRAND", {{"B1", "Brand One"}, {"B2", "Brand Two"}});
        // Brands run against the item codes, I1 in B2 and I2 in B1, so sorting by group first
        // gives a different order from sorting by item.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_BRAND"}, {{"I1", "I1", "Item I1", "B2"},
                                                                       {"I2", "I2", "Item I2", "B1"}});
        // SN2 stands before SN1 on purpose, so that insertion order cannot pass for sorting. SN3
        // fails on its status and SN9 on its store.
        struct Serial {
            const char *item, *sn, *store, *status;
        } serials[] = {{"I1", "SN2", "S1", "L"}, {"I1", "SN1", "S1", "L"}, {"I1", "SN3", "S1", "F"},
                       {"I2", "SNX", "S1", "L"}, {"I1", "SN9", "S2", "L"}};
        // All four values are filled in by one arg call, and %2 serves both the serial and its
        // remark. The date literal and the printed form, 01/03/2026, have day and month in
        // opposite places.
        for (const Serial &s : serials)
            seed.sql("POSSTK", QStringLiteral("INSERT INTO STK_MOVEMENT_SN (S_PLULINKID, S_SN, S_STORE, S_STATUS, "
                                              "S_REMARK_1, S_MODIFY_DATE) VALUES ('%1', '%2', '%3', '%4', 'Lost %2', "
                                              "'03/01/2026')")
                                   .arg(QLatin1String(s.item), QLatin1String(s.sn), QLatin1String(s.store),
                                        QLatin1String(s.status)));
        // The seed gathers rows and statements; they reach the databases with this call.
        seed.writeTo(dbs);
    }
};

}  // namespace

TEST_F(WriteOff, ListsTheStoresWrittenOffSerialsByGroupThenItem)
{
    TdlgWriteOffFilter f;
    EXPECT_EQ(f.windowTitle(), "Serial Number Write Off Filter");
    EXPECT_EQ(f.storeBox()->combo(framework::filter::StoreOption::Store)->text(), "S1");
    EXPECT_EQ(f.sort->currentText(), "Sku Code");
    // The sort order is fixed, so the box just shows it.
    EXPECT_FALSE(f.sort->isEnabled());
    f.BitBtn3->click();
    // OK becomes available through Extract; the assertion stops the test before it reads a missing
    // result.
    ASSERT_TRUE(f.BitBtn1->isEnabled());
    data::Dataset *serials = f.extracted();
    ASSERT_NE(serials, nullptr);
    QStringList rows;
    for (serials->first(); !serials->eof(); serials->next())
        rows << serials->fieldByName("M_PLUCODE").asString() + u'/' + serials->fieldByName("S_SN").asString() + u'/' +
                    serials->fieldByName("BrandName").asString();
    // The brand is the default grouping: B1 brings I2 to the front, then I1's serials follow in
    // order.
    EXPECT_EQ(rows, QStringList({"I2/SNX/Brand One", "I1/SN1/Brand Two", "I1/SN2/Brand Two"}));
}

TEST_F(WriteOff, PrintsThroughTheExtractedGroupingsTemplate)
{
    const QString pdf = dir.file("writeoff.pdf");
    stockanalysis::RegisterCatalogueEntries();
    // The cast yields null if another dialog opens. The ASSERT then leaves the callback, not the
    // test, so the outer ASSERT_TRUE is needed as well.
    ASSERT_TRUE(testing_support::catalogueToPdf(messages, "Serial Number Write Off Report", pdf, [](QDialog *dialog) {
        auto *f = qobject_cast<TdlgWriteOffFilter *>(dialog);
        ASSERT_NE(f, nullptr);
        f->BitBtn3->click();
        // Changed after Extract (locked on screen): the report stays the extracted grouping's.
        f->grouping->setCurrentIndex(int(WriteOffGroup::Category));
        f->BitBtn1->click();
    }));
    const QString text = testing_support::pdfText(pdf);
    // The title comes from the extracted brand grouping, although the box says Category by the
    // time OK is clicked.
    EXPECT_TRUE(text.contains("Serial Number Write Off Report By Brand")) << text.toStdString();
    EXPECT_TRUE(text.contains("B1 Brand One|I2 Item I2|SERIAL NO. REMARK DATE|SNX Lost SNX 01/03/2026|"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("I1 Item I1|SERIAL NO. REMARK DATE|SN1 Lost SN1 01/03/2026|SN2 Lost SN2 01/03/2026|"))
        << text.toStdString();
}
