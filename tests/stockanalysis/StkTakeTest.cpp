// The stock take variance report: the variance cases, the status terms, the
// export lines, and over the reorder fixture with a stock take in S01 the
// report by brand rendered to PDF and the per-store CSV files read back.

#include "CatalogueToPdf.h"
#include "DatasetRows.h"
#include "PdfText.h"
#include "StkOrdFixture.h"

#include "session/ReportCatalogue.h"
#include "session/uni_Common.h"
#include "framework/LookCboDlg2.h"
#include "platform/core/CsvText.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"
#include "stockanalysis/stocktake/StkTakeSql.h"
#include "stockanalysis/stocktake/dlg_StkTakeFilter.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace stockanalysis;
using namespace stkord_fixture;
using testing_support::AppEnvironment;

// Tests the stock take variance report from its SQL terms and export lines up to the filter
// dialog, the PDF and the CSV files. The first test works on plain functions; the others build an
// environment from takeFixture, which lays a stock take over the reorder fixture, and drive
// TdlgStkTakeFilter directly or through the catalogue. Extraction has to come before the result is
// confirmed or read. Expected figures follow from the seeded counts, so a change to the seed has
// to be carried through the PDF and CSV expectations.
TEST(StkTakeSql, VarianceCasesTermsAndExportLines)
{
    // The variance is taken as a percentage of the book quantity: -2 of 10 is -20. With a book
    // quantity of 0 there is nothing to divide by, so the difference itself is returned.
    EXPECT_DOUBLE_EQ(variancePercent(10, -2), -20);
    EXPECT_DOUBLE_EQ(variancePercent(0, 5), 5) << "no book quantity: the quantity found";
    EXPECT_DOUBLE_EQ(variancePercent(0, 0), 0);

    EXPECT_EQ(takeSubSelectTerms(TakeStock::KeyedOnly, TakeVariance::Over),
              " Where (Stk.S_StkTake-Stk.S_Balance_Prev>0) and (Stk.S_StkTake_Flag = 'K')");
    // The same conditions as in the sub-select, but without the Stk prefix and starting with
    // "and", because this text is appended to an existing Where.
    EXPECT_EQ(takeFigureTerms(TakeStock::KeyedOnly, TakeVariance::Over),
              " and (S_StkTake-S_Balance_Prev>0) and (S_StkTake_Flag='K')");
    EXPECT_EQ(takeSubSelectTerms(TakeStock::AllPrepared, TakeVariance::All),
              " Where (Stk.S_StkTake_Flag = 'Y' or Stk.S_StkTake_Flag = 'K')");
    EXPECT_EQ(takeFigureTerms(TakeStock::AllPrepared, TakeVariance::Only),
              " and (S_StkTake-S_Balance_Prev<>0) and (S_StkTake_Flag='Y' OR S_StkTake_Flag='K')");
    // Zero adds no variance term to the sub-select, so unlike Over it does not narrow the rows at
    // this point.
    EXPECT_EQ(takeSubSelectTerms(TakeStock::NotKeyed, TakeVariance::Zero), " Where (Stk.S_StkTake_Flag = 'Y')");
    // After month end the figures come from Stk_Movement_LMth. Sort 2 puts M_Alu between the
    // category and the link id, and the quote in the store code is doubled.
    const QString items = takeItemsSql(TakeGroup::Category, 2, TakePeriod::AfterMonthEnd, TakeStock::KeyedOnly,
                                       TakeVariance::Over, "S'1", {});
    EXPECT_TRUE(items.contains("From \":CoStkTakeFilterStk:Stk_Movement_LMth\" Stk Where (Stk.S_StkTake-Stk.S_Balance_Prev>0) "
                               "and (Stk.S_StkTake_Flag = 'K')\r\nand \r\n(Stk.S_Store = 'S''1')) and (Mas.M_Type <> 'SI') and "
                               "(Mas.M_Type <> 'HM')\r\nOrder By \r\nMas.M_Category,Mas.M_Alu,Mas.M_PluLinkID"))
        << items.toStdString();
    EXPECT_FALSE(takeItemsSql(TakeGroup::Supplier, 0, TakePeriod::BeforeMonthEnd, TakeStock::KeyedOnly,
                              TakeVariance::All, "S1", {})
                     .contains("M_Type"))
        << "supplier rows carry no type";
    // As in the reorder report, the sort choice has no effect when grouping by supplier.
    EXPECT_EQ(takeOrderBy(TakeGroup::Supplier, 3), "Mas.M_Supplier,Mas.M_PluLinkID");

    // The two text fields are treated differently. The code keeps its comma and is quoted, while
    // the description loses comma, quotes, ampersand, full stop and line break; dropping the
    // ampersand leaves two blanks in "Green  Co".
    TakeExportRow r{"P,1", "Tea, \"Green\" & Co.\r\nNew", 10, 20, 8, 16, -2, -4, variancePercent(10, -2),
                    "G1", "D1", "C1", "B1"};
    EXPECT_EQ(takeExportLine(r), "\"P,1\",Tea Green  CoNew,10.00,20.00,8.00,16.00,-2.00,-4.00,-20.00,G1,D1,C1,B1,");
    // The line prints the stored percentage and does not work it out again, so changing this field
    // alone changes that column alone.
    r.varPercent = variancePercent(0, 3);
    EXPECT_TRUE(takeExportLine(r).endsWith(",-2.00,-4.00,3.00,G1,D1,C1,B1,"));
    r.varPercent = 12.5;
    EXPECT_TRUE(takeExportLine(r).contains(",12.50,"));
    // The name ends in two digits each of year, month and day, so a second export of a store on
    // the same day gets the same name.
    EXPECT_EQ(takeExportFileName("/x", "S01", QDate(2026, 12, 4)), "/x/StockTake-S01 261204.csv");
    EXPECT_EQ(platform::csvField("plain"), "plain");
    // A quote inside a field is doubled and the whole field is then wrapped in quotes.
    EXPECT_EQ(platform::csvField("a\"b"), "\"a\"\"b\"");
}

namespace {

// Adds the variance templates and a stock take in S01 to the shared fixture. The added seed
// consists of UPDATE statements, so it depends on the fixture's rows being inserted first. Flag K
// marks an item as keyed and Y as prepared but not yet keyed.
AppEnvironment::Builder takeFixture(const QString &supplierLogin = {})
{
    AppEnvironment::Builder b = fixture(0, supplierLogin);
    const QDir source(testing_support::sourceDir() + "/templates/analysis");
    for (const QString &name : source.entryList({"Stock Take Variance*.rtm"}, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        b.file("Analysis/" + name, file.readAll());
    }
    b.seed([](testing_support::Seed &seed) {
        // Green Tea counted 8 of 10 at 2; Rice Bag counted 3 of none; Oolong prepared, not keyed.
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_BALANCE_PREV = 10, S_STKTAKE = 8, S_STKTAKE_FLAG = 'K' "
                           "WHERE S_STORE = 'S01' AND S_PLULINKID = 'L1'");
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_BALANCE_PREV = 0, S_STKTAKE = 3, S_STKTAKE_FLAG = 'K' "
                           "WHERE S_STORE = 'S01' AND S_PLULINKID = 'L2'");
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_BALANCE_PREV = 4, S_STKTAKE = 0, S_STKTAKE_FLAG = 'Y' "
                           "WHERE S_STORE = 'S01' AND S_PLULINKID = 'L5'");
        // The comma gives the CSV test a description that would split into two columns if it were
        // written as it stands.
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_DESC = 'Rice, Bag' WHERE M_PLULINKID = 'L2'");
    });
    return b;
}

}  // namespace

TEST(StkTakeFilter, DefaultStoreByBrandInThePdf)
{
    AppEnvironment env(takeFixture());
    const QString pdf = env.dir.file("take.pdf");
    // The catalogue entries must be registered before the report can be opened by its title.
    RegisterCatalogueEntries();
    ASSERT_TRUE(testing_support::catalogueToPdf(
        env.messages, "Stock Take Variance Report", pdf, testing_support::asFilter<TdlgStkTakeFilter>([](TdlgStkTakeFilter &f) {
            // Extract comes first, then OK, which carries on to the report with the extracted
            // rows.
            f.BitBtn3->click();
            f.BitBtn1->click();
        })));
    // The list fixes the order of the windows as well: filter, report by brand, preview, print.
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkTakeFilter", "dlgStkTakeB", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    const QString text = testing_support::pdfText(pdf);
    // Subtotals work out the percentage from summed quantities and do not add up the line
    // percentages. For B1 the book is 10 + 4 = 14 and the variance -2 - 4 = -6, so -42.86. B2 has
    // no book quantity and shows its variance, 3.00. The total is -3 of 14, so -21.43.
    EXPECT_TRUE(inOrder(text, {"Stock Take Variance Report By Brand", "S01 (Harbour)", "Before Month End processing",
                               "All Prepared Stock, All Variance", "B1", "Teas", "P1", "Green Tea", "10.000", "20.00",
                               "8.000", "16.00", "-2.000", "-4.00", "-20.00", "P5", "Oolong", "SUBTOTAL :",
                               "-42.86", "B2", "Grains", "P2", "0.000", "3.000", "3.00", "SUBTOTAL :", "3.00",
                               "TOTAL :", "14.000", "-21.43"}))
        << text.toStdString();
}

TEST(StkTakeFilter, PackagesAndNonInventoryItemsCountOnlyBySupplier)
{
    // Counted besides the fixture's three: the non-inventory Gift Set and
    // Oolong made a package, both supplied by SUP1.
    AppEnvironment::Builder b = takeFixture();
    // Seeds add up, so this one runs over the stock take that takeFixture has already entered.
    b.seed([](testing_support::Seed &seed) {
        seed.sql("POSSTK", "UPDATE STK_MOVEMENT SET S_BALANCE_PREV = 2, S_STKTAKE = 1, S_STKTAKE_FLAG = 'K' "
                           "WHERE S_STORE = 'S01' AND S_PLULINKID = 'L3'");
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_TYPE = 'HM' WHERE M_PLULINKID = 'L5'");
        seed.rows("POSAPP", "MAS_STOCK_SUPP", {"M_PLULINKID", "M_SUPPLIER"}, {{"L3", "SUP1"}});
    });
    AppEnvironment env(b);
    TdlgStkTakeFilter f;
    // Under brand and department the SI and HM items are left out. By supplier they stay, and rows
    // come per supplier: SUP1 has L1, L3 and L5, then SUP2 has L1 and L2, so L1 appears twice.
    const struct {
        TakeGroup grouping;
        QStringList links;
    } cases[] = {{TakeGroup::Brand, {"L1", "L2"}},
                 {TakeGroup::Department, {"L1", "L2"}},
                 {TakeGroup::Supplier, {"L1", "L3", "L5", "L1", "L2"}}};
    for (const auto &c : cases) {
        // The enum value serves as the combo box index, so the entries of the box must keep the
        // order of TakeGroup.
        f.groupBy->setCurrentIndex(int(c.grouping));
        f.BitBtn3->click();
        // An assertion, because the rows are dereferenced just below.
        ASSERT_NE(f.extracted(), nullptr) << env.messages.texts().join(" | ").toStdString();
        f.ApplyFilterCriteria();
        EXPECT_EQ(testing_support::column(*f.extracted(), "M_PLULINKID"), c.links) << int(c.grouping);
        f.BitBtn4->click();
    }
}

// The presence check reads one row at most, however many the store has counted.
TEST(StkTakeFilter, PresenceCheckReadsOneRowAtMost)
{
    AppEnvironment env(takeFixture());
    // The dataset finds this connection by the name "tStk", so it has to stay alive for the whole
    // loop.
    data::Connection stk("tStk", "POSSTK", true, true);
    // S01 has three flagged items, so a count of 1 shows that the limit works; S03 has no
    // movements at all and gives 0.
    for (const auto &[store, rows] : {std::pair{"S01", 1}, std::pair{"S03", 0}}) {
        data::Dataset check;
        check.setDatabaseName("tStk");
        check.setSql(takeCheckSql(TakePeriod::BeforeMonthEnd, store));
        check.open();
        EXPECT_EQ(check.recordCount(), rows) << check.sqlText().toStdString();
    }
}

TEST(StkTakeFilter, ExportWritesEachStoreAndSkipsAStoreWithoutRows)
{
    AppEnvironment env(takeFixture());
    TdlgStkTakeFilter f;
    f.Edit1->setText(env.dir.file(""));
    // The store without data stands in the middle, to show that the export carries on after it.
    const QStringList files = f.ExportStores({"S01", "S03", "S02"});
    // S02 gets a file although none of the seeded counts are there. S03 has no movement rows and
    // gets a message in place of a file, so the second file belongs to S02.
    ASSERT_EQ(files.size(), 2);
    ASSERT_EQ(env.messages.texts().size(), 1);
    EXPECT_TRUE(env.messages.lastText().contains("S03 : Stock Inventory : No Data Found !"))
        << env.messages.lastText().toStdString();
    QFile file(files.at(0));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
    EXPECT_EQ(lines.at(0), ",STOCK TAKE VARIANCE REPORT,");
    EXPECT_EQ(lines.at(1), ",S01 Harbour,");
    // Values are quantity times average cost: 10 at 2 is 20.00 and 8 at 2 is 16.00. The three
    // empty columns are group, department and category, which the fixture does not set.
    EXPECT_TRUE(lines.contains("P1,Green Tea,10.00,20.00,8.00,16.00,-2.00,-4.00,-20.00,,,,B1,"))
        << lines.join(" | ").toStdString();
    // 3 at 1.5 is 4.50, and with no book quantity the percentage column shows the difference,
    // 3.00. The comma of "Rice, Bag" is gone.
    EXPECT_TRUE(lines.contains("P2,Rice Bag,0.00,0.00,3.00,4.50,3.00,4.50,3.00,,,,B2,")) << lines.join(" | ").toStdString();
    EXPECT_TRUE(files.at(1).contains("StockTake-S02 "));
    // The export button must be usable again after a run in which one store was skipped.
    EXPECT_TRUE(f.BbtnExcelOut->isEnabled());
}

TEST(StkTakeFilter, ASupplierLoginExportsItsOwnItemsOnly)
{
    // SUP1 supplies Green Tea (with SUP2) and Oolong; Rice Bag is SUP2's alone.
    AppEnvironment env(takeFixture("SUP1"));
    TdlgStkTakeFilter f;
    f.Edit1->setText(env.dir.file(""));
    const QStringList files = f.ExportStores({"S01"});
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    ASSERT_EQ(files.size(), 1);
    QFile file(files.at(0));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList codes;
    // The first six lines are headings. The text before the first comma is the item code, which
    // works because the seeded codes contain no comma.
    for (const QString &line : QString::fromUtf8(file.readAll()).split("\r\n").mid(6))
        if (!line.isEmpty())
            codes << line.section(',', 0, 0);
    // Green Tea is listed once although it has two suppliers, so the restriction must not multiply
    // rows.
    EXPECT_EQ(codes, (QStringList{"P1", "P5"}));
}

// The export folder is kept in Report.ini: Save writes it, and opening the
// filter over a damaged Report.ini names the file (its folder still read),
// after which Save writes nothing into it.
TEST(StkTakeFilter, SavesTheExportFolderAndNamesADamagedReportIni)
{
    AppEnvironment env(takeFixture());
    const QString path = env.dir.file("Report.ini");
    {
        // The inner block ends this filter before the file is damaged, so the second filter reads
        // the settings afresh.
        TdlgStkTakeFilter f;
        EXPECT_EQ(f.Edit1->text(), env.dir.path()) << "no Report.ini: the program folder";
        // The blanks around the path are there to show that Save trims them.
        f.Edit1->setText(" /exports ");
        f.BtnSaveDir->click();
        EXPECT_EQ(env.messages.texts(), QStringList{"Save Done."});
        EXPECT_EQ(env.dir.read("Report.ini"), "[STOCK_TAKE_VARIANCE_REPORT]\r\nFILE_DIRECTORY=/exports\r\n");
    }
    QByteArray garbage(2000, '\0');
    // A fixed formula keeps the damage the same on each run. As 37 is odd, any 256 bytes in a row
    // hold each byte value once, zero and line breaks included.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 37 + 11) % 256);
    const QByteArray damaged = "[STOCK_TAKE_VARIANCE_REPORT]\nFILE_DIRECTORY=/exports\n" + garbage;
    env.dir.write("Report.ini", damaged);
    // Clearing the earlier "Save Done." lets the count below cover just what opening the filter
    // reports.
    env.messages.clear();
    TdlgStkTakeFilter f;
    ASSERT_EQ(env.messages.texts().size(), 1);
    EXPECT_TRUE(env.messages.lastText().startsWith("Cannot read the file \"" + path + "\": line 3 is not a setting"))
        << env.messages.lastText().toStdString();
    EXPECT_EQ(f.Edit1->text(), "/exports");
    f.BtnSaveDir->click();
    // Save repeats the read error as a second message and does not report success.
    EXPECT_EQ(env.messages.texts().size(), 2);
    EXPECT_TRUE(env.messages.lastText().startsWith("Cannot read the file \"" + path + "\""));
    EXPECT_FALSE(env.messages.texts().contains("Save Done."));
    // The file is compared byte for byte, so even a partial rewrite that kept the folder setting
    // would fail.
    EXPECT_EQ(env.dir.read("Report.ini"), damaged);
}
