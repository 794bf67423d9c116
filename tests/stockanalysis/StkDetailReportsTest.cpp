// The five stock detail entries over the fixture, opened from the catalogue
// and printed to PDF through the shipped templates, with their messages and
// the user's restriction.

#include "DatasetRows.h"
#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "StkDetailFixture.h"

#include "session/CurrentUser.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"
#include "stockanalysis/detail/StkDetail.h"
#include "stockanalysis/detail/dm_StkDetail.h"
#include "stockanalysis/detail/dlg_SuppHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace stockanalysis::detail;
using namespace stkdetail_fixture;
using framework::analysis::TdlgAnalysisFilter;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

using testing_support::rows;

using testing_support::inOrder;

// Drives the stock detail dialogs over a fresh fixture and checks the rows they extract, the text
// they print and the messages they raise. Printing tests mostly go through printToPdf; the others
// build a filter, press Extract (BitBtn3), call ApplyFilterCriteria and then read the module's
// datasets, whose records follow the current extracted item. BitBtn4 resets an extraction and
// BitBtn1 is OK. The date editors are found by object name because the ledger and the receive
// filter name theirs differently, and the name must exist in the dialog, as the result is used at
// once.
void setDates(QWidget &f, const char *from, const char *to, QDate first, QDate last)
{
    f.findChild<QDateEdit *>(from)->setDate(first);
    f.findChild<QDateEdit *>(to)->setDate(last);
}

using FilterStep = std::function<void(TdlgAnalysisFilter &)>;

// Catalogue entry -> filter set up by `choose`, Extract, `afterExtract`, OK -> report -> PDF text.
QString printToPdf(AppEnvironment &env, const QString &title, FilterStep choose, FilterStep afterExtract = {})
{
    // The file name is fixed, so a second print in the same environment would go to the same path;
    // the tests that loop make a new environment for each case.
    const QString pdf = env.dir.file("report.pdf");
    // The title is looked up among the catalogue entries, so they have to be registered before it
    // is opened.
    stockanalysis::RegisterCatalogueEntries();
    EXPECT_TRUE(testing_support::catalogueToPdf(env.messages, title, pdf, [choose, afterExtract](QDialog *dialog) {
        auto *f = qobject_cast<TdlgAnalysisFilter *>(dialog);
        // A failed ASSERT leaves only this lambda; printToPdf itself carries on and still reads
        // the PDF.
        ASSERT_NE(f, nullptr);
        choose(*f);
        // Extract comes before OK, and afterExtract runs between the two, so a test can change
        // choices once the data is already taken.
        f->BitBtn3->click();
        // An empty std::function throws when called, so the default argument has to be skipped
        // here.
        if (afterExtract)
            afterExtract(*f);
        f->BitBtn1->click();
    }));
    return testing_support::pdfText(pdf);
}

}  // namespace

// No store or status is chosen, so the defaults apply: S01 and all statuses. The list of modal
// names shows the whole path from filter to report dialog, preview and print, and inOrder accepts
// other text between the expected pieces.
TEST(StkDetailReports, LedgerOfAStoreListsItsLinesOfEveryStatusWithDocumentNames)
{
    AppEnvironment env(fixture());
    const QString text = printToPdf(env, "Stock Ledger Report", [](TdlgAnalysisFilter &f) {
        EXPECT_EQ(f.windowTitle(), "Stock Ledger Filter");
        setDates(f, "DateTimePicker1", "DateTimePicker2", March1, March31);
    });
    EXPECT_EQ(env.messages.modalNames(),
              (QStringList{"dlgStkLedgerFilter", "dlgStkLedgerB", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // S01 in March: Green Tea received twice, sent to S02 and received again by the trashed R002
    // (lines of every status by default); Rice Bag's receipt and its internal billing (B);
    // February's R005 is outside the range.
    EXPECT_TRUE(inOrder(text, {"Kivo Retail", "Stock Ledger Report By Brand", "S01 (Harbour)", "SORT BY : Sku Code",
                               "01/03/2026", "31/03/2026", "LEDGER SORT : Date", "All Status", "B1", "Teas", "P1",
                               "Green Tea", "DATE", "TO STORE", "06/03/2026 S01 T001 Transfer Out -3.000 S02",
                               "07/03/2026 S01 R002 Receiving 7.000 SUP2", "B2", "Grains", "P2", "Rice Bag", "R001",
                               "5.000", "08/03/2026", "B001", "Internal Billing", "2.000", "CUST9",
                               "* [ MGR ] Ann Lee *"}))
        << text.toStdString();
    // The two receipts of 5 March come first, in either order.
    EXPECT_TRUE(inOrder(text, {"Green Tea", "05/03/2026 S01 R004 Receiving 6.000 SUP2", "Transfer Out"}));
    // Both receipts have the same date, store and document letter, and the default line order has
    // no further key, so neither may be expected first.
    EXPECT_TRUE(inOrder(text, {"Green Tea", "05/03/2026 S01 R001 Receiving 10.000 SUP1", "Transfer Out"}));
    // R005 is a posted receipt in S01 dated 20 February, so only the date range keeps it out.
    EXPECT_FALSE(text.contains("R005"));
}

// Reads the datasets without printing, and uses one dialog for three extractions: a store that
// receives a transfer, a status choice and a store without data.
TEST(StkDetailReports, LedgerOfADestinationStoreAndTheStatusChoice)
{
    AppEnvironment env(fixture());
    auto f = std::make_unique<TdlgStkLedgerFilter>("Stock Ledger Report");
    setDates(*f, "DateTimePicker1", "DateTimePicker2", March1, March31);
    // The transfer T001 is stored once, with S01 as S_STORE and S02 as S_STORE_TO. It shows up for
    // S02 because the condition matches either column, and it keeps the sender's quantity of -3.
    f->storeBox()->selectDefaultStore("S02");
    f->BitBtn3->click();
    ASSERT_NE(f->extracted(), nullptr);
    // The criteria are applied to the module before the ledger lines are opened, as every test
    // here does that reads a detail dataset directly.
    f->ApplyFilterCriteria();
    data::Dataset *lines = f->module().tblSLedger;
    lines->open();
    // The transfer into S02 and S02's held receipt, by line order "Date".
    ASSERT_EQ(rows(*f->extracted(), {"M_PLUCODE"}), (QList<QStringList>{{"P1"}}));
    // The ledger lines are bound to the link id of the current item, so the extraction is put back
    // on P1 after its rows were read.
    f->extracted()->first();
    EXPECT_EQ(rows(*lines, {"S_STORE", "S_STORE_TO", "MRefNo", "S_QTY"}),
              (QList<QStringList>{{"S02", "", "R003", "4"}, {"S01", "S02", "T001", "-3"}}));
    // Extract locks the choices, so Reset comes before the next status and store are chosen.
    f->BitBtn4->click();
    EXPECT_EQ(f->findChild<QComboBox *>("ComboBox4")->currentText(), "All Status");
    f->findChild<QComboBox *>("ComboBox4")->setCurrentIndex(4);  // Trash
    // With status T, S01 has one line left: H3, which is R002 with 7 Green Tea.
    f->storeBox()->selectDefaultStore("S01");
    f->BitBtn3->click();
    f->ApplyFilterCriteria();
    ASSERT_EQ(rows(*f->extracted(), {"M_PLUCODE"}), (QList<QStringList>{{"P1"}}));
    f->extracted()->first();
    lines->open();
    EXPECT_EQ(rows(*lines, {"MRefNo", "S_QTY"}), (QList<QStringList>{{"R002", "7"}}));

    // A store without documents of its own stops with the message.
    f->BitBtn4->click();
    f->storeBox()->selectDefaultStore("S09");
    // Clearing the messages first makes the next comparison hold for this Extract alone.
    env.messages.clear();
    f->BitBtn3->click();
    EXPECT_EQ(env.messages.texts(), (QStringList{"Stock Inventory : No Data Found !"}));
    // A failed Extract leaves no dataset, not even the one of the extraction before.
    EXPECT_EQ(f->extracted(), nullptr);
}

TEST(StkDetailReports, EachFamilysReportIsMadeFromWhatWasExtracted)
{
    // Every choice changed after Extract (locked on screen, set here all the
    // same): OK's report keeps the extracted grouping's dialog and prints the
    // extracted choices.
    const auto combo = [](TdlgAnalysisFilter &f, const char *name, int index) {
        // Sets the index in code, which works on a locked box too; the name has to be that of a
        // combo box in the dialog.
        f.findChild<QComboBox *>(name)->setCurrentIndex(index);
    };
    const struct {
        const char *title;
        FilterStep choose, afterExtract;
        const char *dialog;
        QStringList printed;  // in order
        QStringList absent;
    } cases[] = {
        {"Stock Ledger Report",
         [](TdlgAnalysisFilter &f) { setDates(f, "DateTimePicker1", "DateTimePicker2", March1, March31); },
         [&](TdlgAnalysisFilter &f) {
             // Index 4 is the supplier grouping and index 0, the default, the brand grouping, so a
             // report that read the box again would open another dialog than dlgStkLedgerB.
             f.groupBy->setCurrentIndex(4);
             combo(f, "ComboBox3", 2);  // Document
             combo(f, "ComboBox4", 4);  // Trash
             setDates(f, "DateTimePicker1", "DateTimePicker2", March5, March5);
         },
         "dlgStkLedgerB",
         {"Stock Ledger Report By Brand", "01/03/2026", "31/03/2026", "LEDGER SORT : Date", "All Status", "B1", "Teas"},
         {"LEDGER SORT : Document", "Trash"}},
        {"Stock Area Status Report", [](TdlgAnalysisFilter &) {},
         [&](TdlgAnalysisFilter &f) {
             f.groupBy->setCurrentIndex(4);
             combo(f, "ComboBox3", 1);  // [+] balances
         },
         "dlgStkTracB", {"Stock Area Status Report By Brand", "All Balance", "B1", "Teas"}, {"Positive Balance"}},
        {"Stock Purchase Latest Information", [](TdlgAnalysisFilter &) {},
         [](TdlgAnalysisFilter &f) { f.groupBy->setCurrentIndex(3); }, "dlgStkPurcB",
         {"Stock Purchase Latest Information By Brand", "B1", "Teas"}, {"By Department"}},
        {"Daily Sales Receive Report",
         [](TdlgAnalysisFilter &f) {
             // The receive case starts from a single day and widens to March after Extract. March
             // has no further posted receipts, so the totals would stay 23 and 11 either way; the
             // printed range and the absent 31/03/2026 are what show that the old dates were kept.
             setDates(f, "Date1", "Date2", March5, March5);
             f.storeBox()->radio(StoreOption::All)->setChecked(true);
         },
         [](TdlgAnalysisFilter &f) {
             f.groupBy->setCurrentIndex(4);
             setDates(f, "Date1", "Date2", March1, March31);
         },
         "dlgStkReceiveB", {"Date Range : 05/03/2026 To 05/03/2026", "BRAND : B1 Teas", "GRAND TOTAL : 23.000 11.000"},
         {"SUPPLIER : SUP1", "31/03/2026"}},
    };
    for (const auto &c : cases) {
        // Names the report title in any failure of the loop, as all cases share the same checks.
        SCOPED_TRACE(c.title);
        // A new environment for each case starts the list of modals empty, so index 1 below is the
        // report dialog after the filter at index 0.
        AppEnvironment env(fixture());
        const QString text = printToPdf(env, c.title, c.choose, c.afterExtract);
        EXPECT_EQ(env.messages.modalNames().value(1), c.dialog);
        EXPECT_TRUE(inOrder(text, c.printed)) << text.toStdString();
        // inOrder only proves that the extracted choices are printed; this loop proves that the
        // later ones are not.
        for (const QString &absent : c.absent)
            EXPECT_FALSE(text.contains(absent)) << absent.toStdString();
    }
}

// Green Tea stands under SUP1 and SUP2, so the subtotals are 4 and 4 + 3 = 7, while the grand
// total is 7 and not the sum of the subtotals.
TEST(StkDetailReports, AreaStatusBySupplierCountsAnItemOnceInTheTotals)
{
    AppEnvironment env(fixture());
    const QString text = printToPdf(env, "Stock Area Status Report", [](TdlgAnalysisFilter &f) {
        // This filter offers no radio button for all stores, so the report always covers a single
        // one.
        EXPECT_EQ(f.storeBox()->radio(StoreOption::All), nullptr) << "one store only";
        f.groupBy->setCurrentIndex(4);
    });
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkTracFilter", "dlgStkTracS", "PreviewWindow", "PrintDialog"}));
    // Green Tea (4, in 2) under both suppliers, Rice Bag (3, out 1) under SUP2; the SI item and
    // the matrix row never. The total holds Green Tea once: 7, in 2, out 1.
    EXPECT_TRUE(inOrder(text, {"Stock Area Status Report By Supplier", "S01 (Harbour)", "All Balance", "SUP1",
                               "Leaf Co", "P1", "Green Tea", "4.000", "2.000", "SUBTOTAL :", "4.000", "2.000", "SUP2",
                               "Hill Farms", "P1", "P2", "Rice Bag", "3.000", "SUBTOTAL :", "7.000", "2.000", "1.000",
                               "TOTAL :", "7.000", "2.000", "1.000"}))
        << text.toStdString();
    // Gift Set has a supplier and a balance row in S01, so the joins alone would let it in; it has
    // to be kept out by a condition on the item.
    EXPECT_FALSE(text.contains("Gift Set"));
    EXPECT_FALSE(text.contains("Tea Matrix"));
    // 11.000 is 4 + 4 + 3, the total that would appear if Green Tea were counted once per
    // supplier.
    EXPECT_FALSE(text.contains("11.000"));
}

// The balance belongs to an item in a store, not to a purchase record, so both S01 records of
// Green Tea show the same 4. Items are ordered by brand and then link id, which puts P3 of brand
// B1 before P2 of B2.
TEST(StkDetailReports, LatestPurchaseListsEachItemsRecordsWithTheStoresBalance)
{
    AppEnvironment env(fixture());
    const QString text = printToPdf(env, "Stock Purchase Latest Information", [](TdlgAnalysisFilter &f) {
        f.storeBox()->radio(StoreOption::All)->setChecked(true);
        // Index 2 sorts the records of each item by cost, then supplier, then date; the order of
        // the items is not affected.
        f.findChild<QComboBox *>("ComboBox3")->setCurrentIndex(2);  // by cost
    });
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkPurcFilter", "dlgStkPurcB", "PreviewWindow", "PrintDialog"}));
    // Green Tea's records from the lowest cost: S02 1.10 (balance 15), S01 1.20 and 1.50 (balance 4).
    EXPECT_TRUE(inOrder(text, {"Stock Purchase Latest Information By Brand", "All Store", "B1", "Teas", "P1",
                               "Green Tea", "SUP1", "Leaf Co", "1.10", "S02", "R000", "4.000", "15.000", "SUP1",
                               "1.20", "S01", "R001", "10.000", "4.000", "SUP2", "Hill Farms", "1.50", "R004", "6.000",
                               "4.000", "P3", "Gift Set", "B2", "Grains", "P2", "Rice Bag", "2.00", "5.000", "3.000"}))
        << text.toStdString();
}

// The supplier's code has to limit the records as well as the items: P1 is extracted for SUP2, but
// its two SUP1 records must not be listed with it.
TEST(StkDetailReports, LatestPurchaseOfASupplierLoginHoldsItsOwnRecordsOnly)
{
    // The login's code and its item list are set separately; the item list is chained onto the
    // builder.
    AppEnvironment env(fixture(0, "SUP2").supplierItems({"P1", "P2"}));
    auto f = std::make_unique<TdlgStkPurcFilter>("Stock Purchase Latest Information");
    f->storeBox()->selectDefaultStore("S02");
    f->BitBtn3->click();
    EXPECT_EQ(env.messages.texts(), (QStringList{"Stock Inventory : No Data Found !"}))
        << "S02 holds no record of SUP2's";
    // No Reset is needed here, because the Extract before it found nothing and so left nothing
    // extracted.
    f->storeBox()->radio(StoreOption::All)->setChecked(true);
    f->BitBtn3->click();
    ASSERT_NE(f->extracted(), nullptr);
    f->ApplyFilterCriteria();
    data::Dataset *records = f->module().tblStkSupp;
    records->open();
    QList<QStringList> all;
    // The records dataset shows those of the current item only, so the list is gathered by
    // stepping through the items.
    for (f->extracted()->first(); !f->extracted()->eof(); f->extracted()->next())
        all << rows(*records, {"S_PLUCODE", "S_SUPPLIER", "S_STORE"});
    EXPECT_EQ(all, (QList<QStringList>{{"P1", "SUP2", "S01"}, {"P2", "SUP2", "S01"}}));
}

// Extracts three times with one dialog and checks that each reading gives the records of the
// latest extraction, and that the reading itself sends no statement to the database.
TEST(StkDetailReports, LatestPurchaseRecordsAreReadWithTheItemsOfTheLastExtraction)
{
    AppEnvironment env(fixture());
    auto f = std::make_unique<TdlgStkPurcFilter>("Stock Purchase Latest Information");
    data::Dataset *records = f->module().tblStkSupp;
    const auto extract = [&](const char *store) {
        // Also pressed before the first extraction, when there is nothing to reset yet.
        f->BitBtn4->click();  // Reset, once extracted
        (store ? f->storeBox()->radio(StoreOption::Store) : f->storeBox()->radio(StoreOption::All))->setChecked(true);
        if (store)
            f->storeBox()->selectDefaultStore(store);
        f->BitBtn3->click();
        // Leaves only the lambda when it fails; the test goes on with the next step.
        ASSERT_NE(f->extracted(), nullptr);
        f->ApplyFilterCriteria();
    };
    quint64 sentByRead = 0;
    const auto read = [&] {
        // The counter is read through a static function and not through this environment, so only
        // the difference between two readings counts.
        const quint64 before = data::Connection::statementsSent();
        records->open();
        QList<QStringList> all;
        for (f->extracted()->first(); !f->extracted()->eof(); f->extracted()->next())
            all << rows(*records, {"S_PLUCODE", "S_STORE", "S_SUPPLIER"});
        sentByRead = data::Connection::statementsSent() - before;
        return all;
    };
    // Skipping the read leaves the S02 extraction unused, which checks that the next one does not
    // pick up its records.
    extract("S02");  // its records never asked for
    extract(nullptr);
    EXPECT_EQ(read(), (QList<QStringList>{{"P1", "S02", "SUP1"}, {"P1", "S01", "SUP1"}, {"P1", "S01", "SUP2"},
                                          {"P3", "S02", "SUP1"}, {"P2", "S01", "SUP2"}}));
    EXPECT_EQ(sentByRead, 0u) << "the records are read with the items";
    // Going from all stores back to one checks the other direction: the S01 records just read must
    // disappear, and P2, which has no record in S02, must go with them.
    extract("S02");
    EXPECT_EQ(read(), (QList<QStringList>{{"P1", "S02", "SUP1"}, {"P3", "S02", "SUP1"}}));
    EXPECT_EQ(sentByRead, 0u);
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
}

// Presses OK twice in one dialog, first with a range that is refused and then with a valid one, so
// the dialog is driven by hand and not through printToPdf.
TEST(StkDetailReports, LatestSupplierStockBySupplierAndItsRangeError)
{
    AppEnvironment env(fixture());
    stockanalysis::RegisterCatalogueEntries();
    const QString pdf = env.dir.file("supp.pdf");
    ASSERT_TRUE(testing_support::catalogueToPdf(env.messages, "Latest Supplier Stock Report", pdf, [](QDialog *d) {
        auto *f = qobject_cast<TdlgSuppHistory *>(d);
        ASSERT_NE(f, nullptr);
        f->cbFilter->click();
        // Switching the filter on has filled the To side with SUP2, the highest supplier code, so
        // a From of SUP3 lies above it.
        EXPECT_EQ(framework::filter::rangeControlValue(f->Panel1->to(0)).toString(), "SUP2");
        framework::filter::setRangeControlText(f->Panel1->from(0), "SUP3");
        f->BitBtn1->click();  // a From above the To: the range error, no report
        framework::filter::setRangeControlText(f->Panel1->from(0), "SUP1");
        // Sort 3 orders by supplier, store and link id. SUP2 then has P1 and P2 together under
        // S01, and the two P1 records of SUP1 come as S01 before S02.
        f->sortButtons[3]->setChecked(true);
        f->BitBtn1->click();
        EXPECT_FALSE(f->module().tblSuppHis->isOpen()) << "closed with its report dialog";
    }));
    EXPECT_EQ(env.messages.texts().value(0),
              "Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\nSupplier : Error !\r\n");
    // One dlgSuppHis is listed although OK was pressed twice: the refused range opened no report
    // dialog.
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgSuppHistory", "dlgSuppHis", "PreviewWindow", "PrintDialog"}));
    const QString text = testing_support::pdfText(pdf);
    // By store within each supplier; L3's record has no movement row in S02 and stays out.
    EXPECT_TRUE(inOrder(text, {"Latest Supplier Stock Report", "Store", "SUP1", "Leaf Co", "P1", "Green Tea", "1.10",
                               "1.25", "05/03/2026", "1.20", "S01", "R001", "4.000", "P1", "S02", "R000", "15.000",
                               "SUP2", "Hill Farms", "P1", "S01", "R004", "P2", "Rice Bag", "1.80", "2.00", "R001",
                               "3.000", "Supplier : SUP1 To SUP2"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Gift Set"));
}

// The filter box is ticked and locked for a supplier login, and choices() carries the login's code
// into the SQL. P3 is among its items too, but its SUP1 record lies in S02, where it has no
// balance row, so the join leaves only the two P1 records.
TEST(StkDetailReports, LatestSupplierStockOfASupplierLoginIsItsOwn)
{
    AppEnvironment env(fixture(0, "SUP1").supplierItems({"P1", "P3"}));
    TdlgSuppHistory f;
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.cbFilter->isEnabled());
    const SuppHistoryChoices c = f.choices();
    EXPECT_EQ(c.supplierLogin, "SUP1");
    data::Dataset *records = f.module().tblSuppHis;
    // The statement is set by hand because no OK is pressed, so the SQL runs here without a report
    // dialog.
    records->setSql(suppHistorySql(c));
    records->open();
    EXPECT_EQ(rows(*records, {"S_SUPPLIER", "S_STORE"}), (QList<QStringList>{{"SUP1", "S01"}, {"SUP1", "S02"}}));
}

// An item received from two suppliers keeps a row for each in both groupings, and its balance is
// repeated and summed with every row. This is why the balance total is 4 + 4 + 0 + 3 = 11.
TEST(StkDetailReports, DailyReceivePrintsARowPerSupplierAndTotalsThatAddUp)
{
    // S01 on 5 March: Green Tea 10 from SUP1 and 6 from SUP2 (balance 4 on each row), Milk Tea 2 from
    // SUP1 without a balance record, Rice Bag 5 from SUP2; the held receipt in S02 stays out.
    const struct {
        int grouping;
        const char *dialog;
        QStringList lines;  // from the store's header to its total
    } cases[] = {
        {0, "dlgStkReceiveB",
         {"STORE : S01 Harbour", "BRAND : B1 Teas", "P1 Green Tea 10.000 4.000", "P1 Green Tea 6.000 4.000",
          "P5 Milk Tea 2.000 0.000", "BRAND TOTAL : 18.000 8.000", "BRAND : B2 Grains", "P2 Rice Bag 5.000 3.000",
          "BRAND TOTAL : 5.000 3.000", "GRAND TOTAL : 23.000 11.000"}},
        {4, "dlgStkReceiveS",
         {"STORE : S01 Harbour", "SUPPLIER : SUP1 Leaf Co", "P1 Green Tea 10.000 4.000", "P5 Milk Tea 2.000 0.000",
          "SUPPLIER TOTAL : 12.000 4.000", "SUPPLIER : SUP2 Hill Farms", "P1 Green Tea 6.000 4.000",
          "P2 Rice Bag 5.000 3.000", "SUPPLIER TOTAL : 11.000 7.000", "GRAND TOTAL : 23.000 11.000"}},
    };
    // By brand, B1 gives 10 + 6 + 2 = 18 and B2 gives 5. By supplier, SUP1 gives 10 + 2 = 12 and
    // SUP2 gives 6 + 5 = 11. Both groupings end at 23, with balances 8 + 3 and 4 + 7 ending at 11.
    for (const auto &c : cases) {
        AppEnvironment env(fixture());
        const QString text = printToPdf(env, "Daily Sales Receive Report", [&c](TdlgAnalysisFilter &f) {
            // The dialog's title says Stock where the catalogue entry says Sales; both texts are
            // matched exactly.
            EXPECT_EQ(f.windowTitle(), "Daily Stock Receive Filter Criteria");
            setDates(f, "Date1", "Date2", March5, March5);
            f.storeBox()->radio(StoreOption::All)->setChecked(true);
            f.groupBy->setCurrentIndex(c.grouping);
        });
        EXPECT_EQ(env.messages.modalNames().value(1), c.dialog);
        // The extracted PDF text separates its lines with a bar.
        const QStringList lines = text.split('|');
        const qsizetype first = lines.indexOf("STORE : S01 Harbour");
        // Compares a run of adjacent lines, which is stricter than inOrder: an extra or missing
        // row between header and total fails.
        EXPECT_EQ(lines.mid(first, c.lines.size()).join('\n').toStdString(), c.lines.join('\n').toStdString());
        // All stores are chosen, but S02's one receipt of that day is held, so the store must not
        // even get a header.
        EXPECT_FALSE(text.contains("S02"));
    }
}

// Checks the rows behind the report without printing them: first a refused range, then an accepted
// OK after which the extracted rows also hold balances.
TEST(StkDetailReports, DailyReceiveChecksItsRangesAndHoldsARowPerStoreItemAndSupplier)
{
    AppEnvironment env(fixture());
    auto f = createDetailFilter("Daily Sales Receive Report");
    setDates(*f, "Date1", "Date2", March1, March31);
    f->BitBtn3->click();
    ASSERT_NE(f->extracted(), nullptr);
    f->cbFilter->click();
    // B9 lies above both seeded brand codes, so the brand range is refused.
    framework::filter::setRangeControlText(f->ranges()->from(framework::analysis::BrandRange), "B9");
    f->BitBtn1->click();
    EXPECT_EQ(env.messages.texts(), (QStringList{"Filter Range Defined Error !\r\nPlease re-define the filter range "
                                                 "again.\r\n\r\nBrand : Error !\r\n"}));
    // The range error stops OK before any report dialog opens.
    EXPECT_TRUE(env.messages.modalNames().isEmpty());
    // Switches the range filter off again, so the B9 left in it no longer stops OK.
    f->cbFilter->click();
    // Rejecting the report dialog ends it without a print, which is enough for the balances to be
    // read.
    env.messages.onNextModal([](QDialog *) { return int(QDialog::Rejected); });
    f->BitBtn1->click();  // the report dialog reads the balances
    // The receive statement selects no balance; it comes from a separate query by link id. P5 has
    // no balance row and must show 0. S_GROUPNAME is the name of the store and S_SUBGROUPNAME that
    // of the brand.
    EXPECT_EQ(rows(*f->extracted(), {"S_GROUPBY", "S_SUBGROUPBY", "S_PLUCODE", "S_SUPPLIER", "S_TOTAL_QTY",
                                     "S_BALANCE", "S_SUBGROUPNAME", "S_GROUPNAME"}),
              (QList<QStringList>{{"S01", "B1", "P1", "SUP1", "10", "4", "Teas", "Harbour"},
                                  {"S01", "B1", "P1", "SUP2", "6", "4", "Teas", "Harbour"},
                                  {"S01", "B1", "P5", "SUP1", "2", "0", "Teas", "Harbour"},
                                  {"S01", "B2", "P2", "SUP2", "5", "3", "Grains", "Harbour"}}));
}

// In March the ledger has lines for P1, P2 and P5, and only P2 belongs to brand B2, so one row
// remains although all stores are chosen.
TEST(StkDetailReports, ABrandLinkedUserSeesOnlyItsItems)
{
    // The link type given to the fixture and the one given to linkedTo() have to be the same
    // number.
    AppEnvironment env(fixture(1).linkedTo(1, {"B2"}));
    auto f = std::make_unique<TdlgStkLedgerFilter>("Stock Ledger Report");
    setDates(*f, "DateTimePicker1", "DateTimePicker2", March1, March31);
    f->storeBox()->radio(StoreOption::All)->setChecked(true);
    f->BitBtn3->click();
    ASSERT_NE(f->extracted(), nullptr);
    // With the range filter off, only the user's restriction can be what leaves out the other
    // items.
    f->cbFilter->setChecked(false);
    f->ApplyFilterCriteria();
    EXPECT_EQ(rows(*f->extracted(), {"M_PLUCODE"}), (QList<QStringList>{{"P2"}}));

    // The latest supplier stock joins the item master for the restriction.
    TdlgSuppHistory history;
    history.BitBtn1->click();
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    const SuppHistoryChoices c = history.choices();
    data::Dataset *records = history.module().tblSuppHis;
    // With a restriction each table in the statement names its own database, so the dataset is
    // left without one.
    records->setDatabaseName(QString());
    records->setSql(suppHistorySql(c));
    records->open();
    EXPECT_EQ(rows(*records, {"S_PLUCODE", "S_SUPPLIER"}), (QList<QStringList>{{"P2", "SUP2"}}));
}
