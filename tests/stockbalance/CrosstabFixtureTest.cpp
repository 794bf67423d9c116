// The multi-store and attribute & size filters over a small fixture: two
// items in three stores (one store code inside another), two sizes of a
// matrix item; the crosstab sums in the rendered PDF, the grid view's
// export read back by an independent reader, OK's refusals and the
// restricted user's locked filter.

#include "AppEnvironment.h"
#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "ReportDocument.h"

#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockbalance/BalanceCatalogue.h"
#include "stockbalance/StkBalSql.h"
#include "stockbalance/crosstab/CrosstabReport.h"
#include "stockbalance/crosstab/dlg_StkBalFilterCrosstab.h"
#include "stockbalance/crosstab/dlg_StkBalGridView_Store.h"
#include "stockbalance/dm_StkBalFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace stockbalance;
using namespace stockbalance::crosstab;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

// Builds the data shared by these tests. A supplier code as argument logs in as that supplier,
// otherwise as the manager ANN. The builder is returned unbuilt, so a test can still add to it, as
// the brand-linked one does.
AppEnvironment::Builder fixture(const QString &supplierLogin = {})
{
    AppEnvironment::Builder b;
    b.file("Register.ini", "[REPORT]\r\n");
    const QDir source(testing_support::sourceDir() + "/templates/analysis");
    // Copies the real templates into the temporary Analysis folder, which the settings below name
    // as AnalysisFolder.
    for (const QString &name : source.entryList({"Stock Balance Multi Store*.rtm", "Stock Balance AS*.rtm"}, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        b.file("Analysis/" + name, file.readAll());
    }
    b.seed([](testing_support::Seed &seed) {
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"MGR", "Managers", "F"}});
        seed.regions({{"NORTH", "Northern"}, {"SOUTH", "Southern"}});
        // The default store S1 lies in the south; its code begins the northern S10.
        seed.stores({"M_CODE", "M_DESC", "M_REGION", "M_DEFAULTPRICE"},
                    {{"S1", "Harbour", "SOUTH", "P1"}, {"S10", "Hill", "NORTH", "P1"}, {"S2", "Quay", "NORTH", "P1"}});
        seed.users({{"ANN", "Ann Lee", "MGR"}});
        seed.codes("MAS_BRAND", {{"B1", "Teas"}, {"B2", "Grains"}, {"B3", "Wear"}});
        seed.codes("MAS_SUPPLIER", {{"SUP1", "Leaf Co"}, {"SUP2", "Hill Farms"}});
        seed.codes("MAS_PRICELEVEL", {{"P1", "Retail"}});
        seed.codes("MAS_COLORSIZE", {{"CS1", "Shirts"}});
        // Tea and rice have 0 as matrix row and column, which keeps them out of the attribute &
        // size report. The two shirts share description, colour and row and differ only in size
        // and column.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_BARCODE", "M_DESC", "M_BRAND", "M_TYPE", "M_UNITCOST", "M_CS",
                    "M_COLOR", "M_SIZE", "M_CS_ROW", "M_CS_COL"},
                   {{"L1", "P1", "G001", "Green Tea", "B1", "NM", 2, "", "", "", 0, 0},
                    {"L2", "P2", "R001", "Rice Bag", "B2", "NM", 3, "", "", "", 0, 0},
                    {"L3", "P3", "T00M", "Shirt", "B3", "CS", 4, "CS1", "RED", "M", 1, 1},
                    {"L4", "P4", "T00L", "Shirt", "B3", "CS", 4, "CS1", "RED", "L", 1, 2}});
        // Only L2 belongs to SUP2, so a supplier login with that code must end up with the rice
        // alone.
        seed.rows("POSAPP", "MAS_STOCK_SUPP", {"M_PLULINKID", "M_SUPPLIER"},
                  {{"L1", "SUP1"},
                   {"L2", "SUP2"},
                   {"L3", "SUP1"},
                   {"L4", "SUP1"}});
        // The replacement inserts the level and the two quantities after the first comma: ('L1',
        // 10) becomes ('L1', 'P1', 1, 1, 10).
        for (const char *p : {"('L1', 10)", "('L2', 5)", "('L3', 20)", "('L4', 20)"})
            seed.sql("POSAPP", QString("INSERT INTO MAS_STOCK_PRICE (M_PLULINKID, M_LEVEL, M_QTY, M_OFQTY, M_PRICE) VALUES ") +
                                   QString(p).replace(", ", ", 'P1', 1, 1, "));
        // The tea has a positive, a negative and a zero balance, so each status treats its stores
        // differently. The shirts have no row for S10, and L3 has none for S2 either: a missing
        // row is not the same as a balance of 0.
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE"}, {{"S1", "L1", 5},
                                                                 {"S10", "L1", -3},
                                                                 {"S2", "L1", 0},
                                                                 {"S1", "L2", 2},
                                                                 {"S10", "L2", 6},
                                                                 {"S2", "L2", 1},
                                                                 {"S1", "L3", 3},
                                                                 {"S1", "L4", 2},
                                                                 {"S2", "L4", 4}});
        // One posted line of 12 for the tea supplies the LpDate and LpQty cells of the grid
        // export; the other items have no ledger line.
        seed.ledger({"S_ID", "S_SEQNO", "S_PLULINKID", "S_STORE", "S_DATE", "S_DOCUMENT", "S_STATUS", "S_QTY"},
                    {{"R0001", 1, "L1", "S1", "2026-11-03", "R", "P", 12}});
    });
    // DefaultStore is what the "Included S1" box offers.
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) {
        s.AnalysisFolder = dir.file("Analysis");
        s.CompanyName = "Kivo Retail";
        s.DefaultStore = "S1";
        s.ReportWithFilterCriteria = "T";
    });
    // The login is a supplier through GroupIsSupplier, and its code is the supplier code itself,
    // so it has to be one of the seeded suppliers.
    if (!supplierLogin.isEmpty())
        b.user(supplierLogin, "Leaf Co", "SUPPLY", [](session::CurrentUser &u) { u.GroupIsSupplier = "T"; });
    else
        b.user("ANN", "Ann Lee", "MGR");
    return b.rights();
}

using testing_support::inOrder;

// The entry from the catalogue to a PDF: its filter (set up by `choose`,
// Extract, OK), the report dialog (Preview), the preview window and the print dialog.
void open(const QString &title, AppEnvironment &env, const QString &pdf,
          std::function<void(TdlgStkBalCrosstabFilter &)> choose)
{
    // Must come first, as the entry is looked up by its title.
    RegisterCatalogueEntries();
    const bool opened = testing_support::catalogueToPdf(
        env.messages, title, pdf,
        testing_support::asFilter<TdlgStkBalCrosstabFilter>([choose](TdlgStkBalCrosstabFilter &f) {
            // choose runs before Extract and OK, so it can set anything on the filter, and may
            // even click Extract itself when it needs the state that follows.
            choose(f);
            f.BitBtn3->click();
            f.BitBtn1->click();
        }));
    EXPECT_TRUE(opened) << title.toStdString();
}

QMap<QString, double> balances(data::Dataset &d, const QString &key)
{
    // Adds up rows with the same code and store, so a test sees totals however many rows the
    // dataset has. A store without rows gives no key, while a balance of 0 gives a key with 0.
    // Codes are trimmed so that padding cannot split or change a key.
    QMap<QString, double> out;
    for (d.first(); !d.eof(); d.next())
        out[d.fieldByName(key).asString().trimmed() + "/" + d.fieldByName("S_STORE").asString().trimmed()] +=
            d.fieldByName("TOTALBAL").asFloat();
    return out;
}

// The cells of the first worksheet, read straight from the file's XML by
// Python's zipfile: one "row<TAB>level<TAB>cell|cell|..." line per row.
QStringList readWorkbook(const QString &file)
{
    // Handles shared strings, inline strings and plain values, and reports level 0 for a row
    // without an outline level. Cells that the sheet omits are not filled in, so a data row can
    // have fewer fields than the caption row and positions do not line up with the captions.
    const char *script = R"py(
import re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
names = z.namelist()
shared = []
if 'xl/sharedStrings.xml' in names:
    shared = [re.sub('<[^>]+>', '', s) for s in re.findall(r'<si>(.*?)</si>', z.read('xl/sharedStrings.xml').decode())]
sheet = z.read('xl/worksheets/sheet1.xml').decode()
for row in re.findall(r'<row ([^>]*)>(.*?)</row>', sheet, re.S):
    level = re.search(r'outlineLevel="(\d+)"', row[0])
    cells = []
    for attrs, body in re.findall(r'<c ([^>]*?)(?:/>|>(.*?)</c>)', row[1], re.S):
        value = re.search(r'<v>(.*?)</v>', body or '')
        text = re.search(r'<t[^>]*>(.*?)</t>', body or '')
        if 't="s"' in attrs:
            cells.append(shared[int(value.group(1))])
        elif text:
            cells.append(text.group(1))
        else:
            cells.append(value.group(1) if value else '')
    print(re.search(r'r="(\d+)"', row[0]).group(1) + '\t' + (level.group(1) if level else '0') + '\t' + '|'.join(cells))
)py";
    QProcess python;
    // Needs python3 on the path. If it cannot start or the script fails, the output is empty or
    // cut short and the caller's comparison fails, with no separate error.
    python.start("python3", {"-c", script, file});
    python.waitForFinished();
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

// Runs the whole way from the catalogue to the PDF, so it covers the choice of template and the
// printed sums as well as the extraction.
TEST(CrosstabFixture, MultiStoreCrosstabSumsCellsSubtotalsAndGrandTotalsInThePdf)
{
    AppEnvironment env(fixture());
    const QString pdf = env.dir.file("multistore.pdf");
    open("Stock Balance Report - Multi Store", env, pdf, [](TdlgStkBalCrosstabFilter &f) {
        EXPECT_TRUE(f.storeBox()->radio(StoreOption::All)->isChecked()) << "All Store by default";
        // radio() returns null for a scope that the shape does not offer, so code serving both
        // shapes has to check before using it.
        EXPECT_EQ(f.storeBox()->radio(StoreOption::Store), nullptr) << "no single store";
        EXPECT_EQ(f.CheckBox6->text(), "Included S1");
        f.cbFilter->setEnabled(true);
        f.BitBtn3->click();
        // click() is used because it sends the clicked signal as a user's click does; setChecked()
        // would send only toggled.
        f.cbFilter->click();
        framework::filter::setRangeControlText(f.ranges()->from(BrandRange), "B1");
        framework::filter::setRangeControlText(f.ranges()->to(BrandRange), "B2");
    });
    // The names are listed in the order of opening, so this also proves that no other dialog came
    // in between.
    EXPECT_EQ(env.messages.modalNames(),
              (QStringList{"dlgStkBalFilterStore", "dlgStkBalBStore", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // Stores are ordered as text, which puts S10 between S1 and S2; the figures of each item
    // follow that order.
    const QString text = testing_support::pdfText(pdf);
    // Green Tea 5, -3, 0 (2); Rice Bag 2, 6, 1 (9); stores 7, 3, 1; all 11.
    EXPECT_TRUE(inOrder(text, {"Kivo Retail", "Stock Balance Report - Multi Store By Brand", "All Store", "Month To Date",
                               "All Balance", "S1", "S10", "S2", "Grand Total", "B1", "G001", "Green Tea", "5", "-3", "0", "2",
                               "B2", "R001", "Rice Bag", "2", "6", "1", "9", "Grand Total", "7", "3", "1", "11",
                               "Brand : B1 To B2", "* [ MGR ] Ann Lee *"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Shirt")) << "the brand range leaves the matrix items out";
}

// Extracts twice with the same dialog, first by region and then after Reset with a status and
// consolidation, and compares the datasets directly without a report.
TEST(CrosstabFixture, PositiveBalancesConsolidatedAndTheIncludedDefaultStore)
{
    AppEnvironment env(fixture());
    TdlgStkBalCrosstabFilter f(Shape::MultiStore);
    f.storeBox()->radio(StoreOption::Region)->setChecked(true);
    f.storeBox()->combo(StoreOption::Region)->setText("NORTH");
    // S1 lies outside the region, so its rows can come only from this box. Looking for S1 as a
    // substring of the region's codes would find it within S10 and wrongly take it as already
    // included.
    f.CheckBox6->setChecked(true);  // S1 besides S10, whose code holds "S1"
    f.BitBtn3->click();
    // The query without price and cost; with both ticked, the extraction ends in qryBalMSCP
    // instead, as the next test shows.
    ASSERT_EQ(f.extracted(), f.module().qryBalMS);
    EXPECT_EQ(f.inputs().stores.caption, "All Store In NORTH (Northern)");
    EXPECT_FALSE(f.groupBy->isEnabled()) << "the choices are locked";
    EXPECT_TRUE(f.codeColumn->isEnabled()) << "the Plu box is not";
    // The keys are the seeded barcodes, such as G001 for item P1, although the field is called
    // M_PLUCODE. The tea's 0 in S2 stays, because no status has been chosen.
    EXPECT_EQ(balances(*f.extracted(), "M_PLUCODE"),
              (QMap<QString, double>{{"G001/S1", 5}, {"G001/S10", -3}, {"G001/S2", 0}, {"R001/S1", 2}, {"R001/S10", 6},
                                     {"R001/S2", 1}, {"T00M/S1", 3}, {"T00L/S1", 2}, {"T00L/S2", 4}}));

    // "Show (+) Balance" tests each store row: consolidated, +5 and -3 give 5.
    f.BitBtn4->click();
    f.balanceStatus->setCurrentIndex(1);
    f.cbConsole->setChecked(true);
    f.BitBtn3->click();
    EXPECT_EQ(f.inputs().captions.balance, "[+] Balance");
    // Consolidated rows have All as their store. Rows are filtered first and summed afterwards:
    // the tea keeps only its 5, where summing first would give 2, and the large shirt gives 2 + 4
    // = 6.
    EXPECT_EQ(balances(*f.extracted(), "M_PLUCODE"),
              (QMap<QString, double>{{"G001/All", 5}, {"R001/All", 9}, {"T00M/All", 3}, {"T00L/All", 6}}));
    EXPECT_FALSE(f.cxButton1->isEnabled()) << "Grid View needs price and cost";
}

// The refusals come from one extraction: only the brand range changes between the clicks, with no
// new Extract.
TEST(CrosstabFixture, OkRefusesOneRowAndNoRowAndARangeErrorLeavesTheGridUsable)
{
    AppEnvironment env(fixture());
    TdlgStkBalCrosstabFilter f(Shape::MultiStore);
    // Consolidation leaves one row per item, which is what makes brand B2 a single record. By
    // store, the rice alone would have three rows and OK would accept it.
    f.cbConsole->setChecked(true);
    f.withPrice->setChecked(true);
    f.withCost->setChecked(true);
    f.BitBtn3->click();
    ASSERT_EQ(f.extracted(), f.module().qryBalMSCP);
    EXPECT_TRUE(f.cxButton1->isEnabled());
    f.cbFilter->click();
    framework::filter::setRangeControlText(f.ranges()->from(BrandRange), "B2");
    framework::filter::setRangeControlText(f.ranges()->to(BrandRange), "B2");
    f.BitBtn1->click();
    // No item has a brand from B4 to B5, so this gives the message for no data instead of the one
    // for a single record.
    framework::filter::setRangeControlText(f.ranges()->from(BrandRange), "B4");
    framework::filter::setRangeControlText(f.ranges()->to(BrandRange), "B5");
    f.BitBtn1->click();
    // Only the start changes, so the range now runs backwards from B9 to B5. This time Grid View
    // is clicked, which shows that it checks the ranges too.
    framework::filter::setRangeControlText(f.ranges()->from(BrandRange), "B9");
    f.cxButton1->click();
    // One text for each of the three clicks, in their order.
    EXPECT_EQ(env.messages.texts(),
              (QStringList{"Report Must Have Two Or More Records To Load", "Stock Inventory : No Data Found !",
                           "Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\n"
                           "Brand : Error !\r\n"}));
    EXPECT_TRUE(env.messages.modalNames().isEmpty()) << "no report dialog, no grid";
    EXPECT_TRUE(f.cxButton1->isEnabled()) << "usable again without a new Extract";
    EXPECT_TRUE(f.Label14->text().isEmpty());
}

// Controls changed after Extract (locked on screen, set here all the same)
// change nothing of what OK and Grid View show: both shapes' report is the
// dialog and document of the extracted grouping and values.
TEST(CrosstabFixture, TheReportAndTheGridAreMadeFromWhatWasExtracted)
{
    AppEnvironment env(fixture());
    const struct {
        Shape shape;
        QString dialog;
        QString document;
    } cases[] = {
        {Shape::MultiStore, "dlgStkBalBStore", "Stock Balance Multi Store By Brand With Price && Cost - Linear"},
        {Shape::AttributeSize, "dlgStkBalBAS", "Stock Balance AS By Brand With Price && Cost - Linear"},
    };
    for (const auto &c : cases) {
        // The environment is shared by both shapes, so the names recorded for the first must go
        // before the second is counted.
        env.messages.clear();
        TdlgStkBalCrosstabFilter f(c.shape);
        // The attribute & size filter has no consolidation box and the pointer is null there,
        // hence the test here and again below.
        if (f.cbConsole)
            f.cbConsole->setChecked(true);
        f.withPrice->setChecked(true);
        f.withCost->setChecked(true);
        f.BitBtn3->click();
        ASSERT_NE(f.extracted(), nullptr) << c.dialog.toStdString();
        // Setters work on disabled widgets too, which is how the lock is passed by here. If OK
        // read the controls again, it would open the category dialog with a document without price
        // and cost.
        f.groupBy->setCurrentIndex(int(CrossGrouping::Category));
        f.withPrice->setChecked(false);
        f.withCost->setChecked(false);
        if (f.cbConsole)
            f.cbConsole->setChecked(false);
        // Has to be set up before OK is clicked, because the dialog opens and closes within that
        // click. The pointer is read only afterwards.
        const std::shared_ptr<QString> document = nextReportDocument(env.messages);
        f.BitBtn1->click();
        EXPECT_EQ(env.messages.modalNames(), QStringList{c.dialog});
        EXPECT_EQ(*document, c.document);
        if (c.shape != Shape::MultiStore)
            continue;
        // Opened twice, since the first run must leave both the extracted data and the button
        // usable.
        f.cxButton1->click();
        f.cxButton1->click();
        EXPECT_EQ(env.messages.modalNames(),
                  (QStringList{c.dialog, "dlgStkBalGridView_Store", "dlgStkBalGridView_Store"}))
            << "Grid View stays usable after a run";
    }
}

// Opens the grid from the filter, works its buttons and exports, then reads the workbook with a
// reader that shares no code with the export.
TEST(CrosstabFixture, GridViewGroupsTotalsAndExportReadBackByAnotherReader)
{
    AppEnvironment env(fixture());
    TdlgStkBalCrosstabFilter f(Shape::MultiStore);
    f.cbConsole->setChecked(true);
    f.withPrice->setChecked(true);
    f.withCost->setChecked(true);
    f.BitBtn3->click();
    // Given without an extension; the export adds .xlsx, and the file is read back under that
    // name.
    const QString file = env.dir.file("grid");
    // Registered before the click that opens the grid, as that click returns only when the dialog
    // closes. Inside the handler a null check with a return stands in for ASSERT, which cannot be
    // used in a function that returns a value.
    env.messages.onNextModal([&](QDialog *dialog) {
        auto *grid = qobject_cast<TdlgStkBalGridView_Store *>(dialog);
        EXPECT_NE(grid, nullptr);
        if (!grid)
            return int(QDialog::Rejected);
        grid->cxButton1->click();
        EXPECT_TRUE(grid->cxGrid1->isExpanded(grid->cxGrid1->model()->index(0, 0)));
        // The grid is collapsed at the moment of export, yet the workbook has the rows of the
        // inner levels: the export does not depend on what is expanded.
        grid->cxButton2->click();
        EXPECT_FALSE(grid->cxGrid1->isExpanded(grid->cxGrid1->model()->index(0, 0)));
        // A nested handler for the save dialog, which opens while the grid is still running. It
        // too has to be in place before the export button is clicked.
        env.messages.onNextModal([&](QDialog *save) {
            static_cast<QFileDialog *>(save)->selectFile(file);
            return int(QDialog::Accepted);
        });
        grid->BitBtn3->click();
        return int(QDialog::Rejected);
    });
    f.cxButton1->click();
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    const QStringList rows = readWorkbook(file + ".xlsx");
    // Levels 0, 1 and 2 are the brand, the item and its detail row. The tea's total is 5 - 3 + 0 =
    // 2. Its detail row has eight fields against eleven captions, because colour, size and
    // currency are blank, and the date appears as the spreadsheet's day number.
    EXPECT_EQ(rows.mid(0, 6),
              (QStringList{"1\t0\tCode|Description|Color|Size|UnitCost|UnitPrice|LpDate|LpQty|Currency|Store|TotalBal",
                           "2\t0\tLink : B1  Total: 2", "3\t1\tPluCode : P1  Total: 2",
                           "4\t2\tG001|Green Tea|2|10|46329|12|All|2", "5\t0\tLink : B2  Total: 9",
                           "6\t1\tPluCode : P2  Total: 9"}))
        << rows.join('\n').toStdString();
    // 1 caption row, 3 rows each for B1 and B2, and 5 for B3: its own row and two for each of the
    // two shirts, which are separate items P3 and P4.
    EXPECT_EQ(rows.size(), 12) << "the captions, then B1 and B2 with one item each, B3 with the shirt in two sizes";
}

// Only the first part goes through the catalogue to a PDF; the document names at the end are read
// straight from the table of dialogs.
TEST(CrosstabFixture, AttributeSizeCrosstabBySizeAndTheDocumentNames)
{
    AppEnvironment env(fixture());
    const QString pdf = env.dir.file("as.pdf");
    open("Stock Balance Report - Attribute & Size", env, pdf, [](TdlgStkBalCrosstabFilter &f) {
        EXPECT_TRUE(f.storeBox()->radio(StoreOption::Store)->isChecked()) << "Select By Store by default";
        f.storeBox()->radio(StoreOption::All)->setChecked(true);
        f.withPrice->setChecked(true);
        f.withCost->setChecked(true);
    });
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkBalFilterAS", "dlgStkBalBAS", "PreviewWindow", "PrintDialog"}));
    // Sizes are ordered as text, so L comes before M and the cells read 6, 3 and then 9 for the
    // row.
    const QString text = testing_support::pdfText(pdf);
    // Only the matrix items: RED in M (3) and L (2 + 4).
    EXPECT_TRUE(inOrder(text, {"Stock Balance Report - Attribute & Size By Brand", "PRICE LEVEL :", "P1 (Retail)",
                               "VALUE :", "With Unit Cost", "L", "M", "B3", "Shirt", "RED", "6", "3", "9"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Green Tea"));
    const CrossDialogSpec &brand = crossDialogOf(Shape::AttributeSize, CrossGrouping::Brand);
    // The document name doubles the ampersand, while the base name checked next has a single one.
    // The two cannot be used in place of each other.
    EXPECT_EQ(crossDocumentOf(brand, ValueKind::PriceCost).docName, "Stock Balance AS By Brand With Price && Cost - Linear");
    EXPECT_EQ(crossDocumentOf(crossDialogOf(Shape::MultiStore, CrossGrouping::Supplier), ValueKind::PriceCost).baseName,
              "Stock Balance Multi Store By Supplier With Price & Cost - Linear");
    EXPECT_EQ(crossDocumentOf(crossDialogOf(Shape::AttributeSize, CrossGrouping::AttributeSize), ValueKind::Plain).docName,
              "Stock Balance AS By AS - Linear");
}

// Reset returns the filter to its starting state, which for this login includes the restriction.
// Extracting before and after Reset proves that it is not lost on the way.
TEST(CrosstabFixture, SupplierLoginKeepsItsRestrictionAfterResetAndExtract)
{
    AppEnvironment env(fixture("SUP2"));
    TdlgStkBalCrosstabFilter f(Shape::MultiStore);
    EXPECT_EQ(f.groupBy->currentIndex(), int(CrossGrouping::Supplier));
    EXPECT_TRUE(f.cbFilter->isChecked());
    f.BitBtn3->click();
    f.BitBtn4->click();
    f.BitBtn3->click();
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.cbFilter->isEnabled()) << "the restriction cannot be unticked";
    // LINK holds the code of the chosen grouping, here the supplier. The tea and the shirts belong
    // to SUP1 and must be absent altogether, not present with 0.
    EXPECT_EQ(balances(*f.extracted(), "LINK"),
              (QMap<QString, double>{{"SUP2/S1", 2}, {"SUP2/S10", 6}, {"SUP2/S2", 1}}))
        << "only the supplier's own items are extracted";
}

// A brand-linked user: grouping, "Filter" and every code range but the own
// brand fixed; the attribute & size range stays usable beside it.
TEST(CrosstabFixture, ABrandLinkedUserIsFixedToItsBrand)
{
    // Kind 1 links the user to brands, and B2 is the only code, so the brand range can be fixed to
    // a single value.
    AppEnvironment env(fixture().linkedTo(1, {"B2"}));
    TdlgStkBalCrosstabFilter f(Shape::AttributeSize);
    EXPECT_EQ(f.grouping(), CrossGrouping::Brand);
    EXPECT_FALSE(f.groupBy->isEnabled());
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.cbPluOnly->isEnabled());
    // The dialog is never shown here, so isVisible() would be false for each control.
    // isVisibleTo() tells whether it would appear along with the dialog.
    EXPECT_TRUE(f.CheckBox3->isVisibleTo(&f));
    EXPECT_FALSE(f.ranges()->to(BrandRange)->isVisibleTo(&f));
    EXPECT_EQ(framework::filter::rangeControlValue(f.ranges()->from(BrandRange)).toString(), "B2");
    QList<int> open;
    // Walks the ranges by number, so PluRange must stay the first and CsRange the last.
    // isEnabledTo() looks at the state below the ranges widget and disregards whether that widget
    // itself is enabled.
    for (int i = PluRange; i <= CsRange; ++i)
        if (f.ranges()->from(i)->isEnabledTo(f.ranges()))
            open << i;
    EXPECT_EQ(open, (QList<int>{BrandRange, CsRange}));
}

// An extraction sends the same few statements whatever the number of items
// and stores: no statement per item, store or row.
TEST(CrosstabFixture, MultiStoreExtractionSendsAFixedNumberOfStatements)
{
    AppEnvironment env(fixture());
    QList<quint64> sent;
    // The work is done inside the handler, while the dialog is open from the catalogue as a user
    // would have it. Statements sent on opening fall before the first count and are left out.
    env.messages.onNextModal([&sent](QDialog *dialog) {
        auto *f = qobject_cast<TdlgStkBalCrosstabFilter *>(dialog);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(QDialog::Rejected);
        for (QRadioButton *choice :
             {f->storeBox()->radio(StoreOption::All), f->storeBox()->radio(StoreOption::Region)}) {
            choice->click();
            // The counter is a running total for the program, so only the difference around the
            // Extract click is meaningful.
            const quint64 before = data::Connection::statementsSent();
            f->BitBtn3->click();
            sent << data::Connection::statementsSent() - before;
            f->BitBtn4->click();  // Reset, for the next choice
        }
        return int(QDialog::Rejected);
    });
    RegisterCatalogueEntries();
    session::catalogueOpener("Stock Balance Report - Multi Store")({"Stock Balance Report - Multi Store", {}});
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // The stores' check, the item master's and the balances' columns, then
    // the item master and the balances themselves; a region first reads its stores.
    EXPECT_EQ(sent, (QList<quint64>{5, 6}));
}

// A presence check fetches one row at most, however many the stores hold.
TEST(CrosstabFixture, PresenceCheckReadsOneRowAtMost)
{
    AppEnvironment env(fixture());
    // Datasets find this connection by its name tStk, so it has to exist before the first one
    // opens and outlive them all.
    data::Connection stk("tStk", "POSSTK", true, true);
    // The seed holds nine stock rows in all, four for S1 and five for S10 and S2 together, yet one
    // row is expected each time. S9 has no stock and yields none, which is how an empty choice is
    // recognised.
    const struct {
        framework::filter::StoreChoice store;
        int rows;
    } cases[] = {{{}, 1},
                 {{framework::filter::StoreScope::Store, "S1", {}}, 1},
                 {{framework::filter::StoreScope::Region, "NORTH", {"S10", "S2"}}, 1},
                 {{framework::filter::StoreScope::Store, "S9", {}}, 0}};
    for (const auto &c : cases) {
        data::Dataset check;
        check.setDatabaseName("tStk");
        check.setSql(presenceCheckSql(Period::MonthToDate, c.store));
        check.open();
        EXPECT_EQ(check.recordCount(), c.rows) << check.sqlText().toStdString();
    }
}
