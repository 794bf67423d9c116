// The purchase order, adjustment, stock-take adjustment, production,
// transfer, stock take and pending journals end to end: from the catalogue
// through the filter and the report dialog to a previewed PDF printed from
// the shipped default templates, with their documents and totals; the
// switched adjustment columns, the price level, the average-cost line query,
// the pending journal's user restriction and captions.

#include "CatalogueToPdf.h"
#include "JournalFixture.h"

#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "journals/JournalCatalogue.h"
#include "journals/JournalSql.h"
#include "journals/adjust/dlg_AdjustFilterStkTake.h"
#include "journals/dlg_JournalFilter.h"
#include "journals/dm_StockJournal.h"
#include "journals/pending/dlg_LockDocFilter.h"
#include "journals/purchase/dlg_PurchaseFilter.h"
#include "journals/transfer/dlg_TransferFilter.h"
#include "platform/data/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using framework::filter::StoreOption;
using journal_fixture::inOrder;
using journal_fixture::journalToPdf;
using testing_support::pdfText;

namespace {

// Two purchase orders (one settled), a quantity, a cost and a stock-take
// adjustment, a production of three lines, a transfer whose lines differ in
// average cost, a stock take, a held and a locked document in each of the
// two stores; price levels 01 and 02. The program's default templates.
class StockEnv : public journal_fixture::JournalEnv {
public:
    // The defaults give a user with no restriction and a journal without the serial number report.
    // Tests switch on one of the three settings at a time, so a changed result can be put down to
    // that setting.
    explicit StockEnv(int linkType = 0, bool supplierGroup = false, bool serials = false)
        : JournalEnv(family(), linkType, supplierGroup, serials)
    {
    }

private:
    // Has to stay static: its result is an argument of the base constructor, so it runs before any
    // part of a StockEnv exists.
    static journal_fixture::JournalFamily family();
};

journal_fixture::JournalFamily StockEnv::family()
{
    journal_fixture::JournalFamily family;
    family.group = QStringLiteral("STOCK");
    family.groupName = QStringLiteral("Stock");
    family.rights = {"PURJOU", "OSPJOU", "ADJJOU", "ASTJOU", "PROJOU", "TRFJOU", "TAKJOU", "HOLJOU", "LOCJOU"};
    // The lambda captures nothing, so it stays valid after family() has returned and the local
    // variable is gone.
    family.rows = [](testing_support::Seed &seed) {
        seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}, {"S2", "Hill"}});
        seed.users({{"ANN", "Ann Lee", "STOCK"}, {"BOB", "Bob Tan", "STOCK"}});
        seed.codes("MAS_SUPPLIER", {{"V1", "Vale Supplies"}, {"V2", "West Goods"}});
        seed.codes("MAS_PRICELEVEL", {{"01", "Retail"}, {"02", "Member"}});
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_STOCKPACK"},
                   {{"L1", "P1", "Green Tea", "BOX"},
                    {"L2", "P2", "Rice Bag", "BAG"}});
        // Only L1 has prices, and they differ by level (3 at 01, 2.5 at 02), so a value worked out
        // at the wrong level shows up in the stock-take test.
        seed.rows("POSAPP", "MAS_STOCK_PRICE", {"M_PLULINKID", "M_LEVEL", "M_QTY", "M_OFQTY", "M_PLUCODE",
                                                "M_LINKCODE", "M_PRICE"},
                  {{"L1", "01", 1, 1, "P1", "K1", 3},
                   {"L1", "02", 1, 1, "P1", "K1", 2.5}});
        // Dates are written month first, while the reports print them day first: 03/05/2026 here
        // is expected as 05/03/2026. A change to a store, status, settle mark, user or supplier
        // moves documents in or out of several tests, because the expected and absent numbers rest
        // on these columns.
        seed.rows("POSSTK", "STK_MLEDGER", {"S_ID", "S_STORE_FROM", "S_DOCUMENT", "S_SUB_DOCUMENT", "S_REFNO",
                                            "S_DATE", "S_STATUS", "S_SETTLE", "S_SUPPLIER", "S_USER",
                                            "S_SALESPERSON", "S_STORE_TO", "S_COSTDISC", "S_COSTTOTAL",
                                            "S_COSTTTLDISC", "S_COSTNETTTL", "S_REMARK"},
                  {{"PO1", "S1", "P", "", "0000000051", "03/05/2026", "P", "N", "V1", "ANN", "ANN", "", 10, 300, 20, 280, ""},
                   {"PO2", "S2", "P", "", "0000000052", "03/06/2026", "P", "Y", "V2", "BOB", "BOB", "", 0, 50, 0, 50, ""},
                   {"AD1", "S1", "A", "AQ", "0000000061", "03/05/2026", "P", "", "", "ANN", "", "", 0, 0, 0, 0, "Count fix"},
                   {"AD2", "S1", "A", "AC", "0000000062", "03/06/2026", "P", "", "", "ANN", "", "", 0, 0, 0, 0, "Recost"},
                   {"AD3", "S2", "A", "AT", "0000000063", "03/07/2026", "P", "", "", "BOB", "", "", 0, 0, 0, 0, "Year end"},
                   {"PR1", "S1", "C", "", "0000000071", "03/05/2026", "P", "", "", "ANN", "", "", 0, 0, 0, 0, "Hampers"},
                   {"TR1", "S1", "O", "", "0000000081", "03/05/2026", "P", "", "", "ANN", "", "S2", 0, 0, 0, 0, "Restock"},
                   {"TK1", "S2", "T", "", "0000000091", "03/05/2026", "P", "", "", "BOB", "", "", 0, 0, 0, 0, "Count"},
                   {"HD1", "S1", "D", "", "0000000101", "03/05/2026", "H", "", "", "ANN", "ANN", "", 0, 0, 0, 0, "Waiting"},
                   {"LK1", "S2", "R", "", "0000000102", "03/06/2026", "L", "", "V1", "BOB", "BOB", "", 0, 0, 0, 0, "Checking"},
                   {"HD2", "S2", "Q", "", "0000000103", "03/06/2026", "H", "", "", "BOB", "BOB", "", 0, 0, 0, 0, "Parked"},
                   {"LK2", "S1", "E", "", "0000000104", "03/07/2026", "L", "", "", "ANN", "", "", 0, 0, 0, 0, "Recount"}});
        // AD3 carries the figures for the stock-take arithmetic: 10 before, 8 counted, so a
        // quantity of -2, at an average cost of 4. TR1 has one line at 1.2 and one at 40, to fall
        // on either side of a lower cost limit of 10.
        const char *lines[] = {
            // item, quantity, cost, cost total, average cost, previous and counted quantity
            "('PO1', 1, 'P1', 'L1', 'K1', 10, 20, 200, 0, 0, 0)", "('PO1', 2, 'P2', 'L2', '', 5, 20, 100, 0, 0, 0)",
            "('PO2', 1, 'P2', 'L2', '', 2, 25, 50, 0, 0, 0)",
            "('AD1', 1, 'P1', 'L1', 'K1', 4, 0, 0, 0, 0, 0)",
            "('AD2', 1, 'P2', 'L2', '', 0, 7.25, 0, 6.5, 0, 0)",
            "('AD3', 1, 'P1', 'L1', 'K1', -2, 0, 0, 4, 10, 8)",
            "('PR1', 1, 'P1', 'L1', 'K1', 2, 0, 0, 0, 0, 0)", "('PR1', 2, 'P2', 'L2', '', 3, 0, 0, 0, 0, 0)",
            "('PR1', 3, 'P1', 'L1', 'K1', 5, 0, 0, 0, 0, 0)",
            "('TR1', 1, 'P1', 'L1', 'K1', 6, 0, 0, 1.2, 0, 0)", "('TR1', 2, 'P2', 'L2', '', 4, 0, 0, 40, 0, 0)",
            "('TK1', 1, 'P2', 'L2', '', 12, 0, 0, 0, 0, 0)",
        };
        // The tuples are pasted into the statement as they stand, so their values must follow the
        // column list by position. The previous and counted quantities of the list above travel in
        // S_SENTQTY and S_FOC.
        for (const char *l : lines)
            seed.sql("POSSTK", QStringLiteral("INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLUCODE, S_PLULINKID, "
                                              "S_LINKCODE, S_QTY, S_COST, S_COSTTOTAL, S_AVGCOST, S_SENTQTY, "
                                              "S_FOC) VALUES ") +
                                   QLatin1String(l));
        for (const char *sn : {"SNT1", "SNT2"})
            seed.sql("POSSTK", QStringLiteral("INSERT INTO STK_SLEDGER_SN (S_ID, S_PLULINKID, S_SEQNO, S_SN) "
                                              "VALUES ('TR1', 'L1', 1, '%1')").arg(QLatin1String(sn)));
    };
    return family;
}

// Picks a button by its zero-based place among the group's radio buttons, not by caption, so
// reordering the buttons in the dialog changes what a test selects. The group must exist and the
// index must be in range.
void checkItem(QGroupBox *group, int item)
{
    group->findChildren<QRadioButton *>().at(item)->setChecked(true);
}

}  // namespace

// Runs a table of cases through one environment. Each case opens a journal by its catalogue title,
// sets the report type, prints to PDF and then compares the dialogs shown, the text that must
// appear and the document numbers that must not.
TEST(StockJournals, EveryCatalogueEntryPreviewsItsDocumentsAndTotalsFromTheDefaultTemplates)
{
    StockEnv env;
    journals::RegisterCatalogueEntries();
    struct Case {
        const char *title;
        // Index in ComboBox1: in this table 0 is the report without item lines and 1 the one with
        // them.
        int type;
        // Index in ComboBox2, or -1 to leave that box as the filter opened it.
        int outstanding;
        QStringList dialogs;
        // Written in the order of printing. A value may stand twice, as 10.00 does for the first
        // purchase order's discount and again for the total.
        QStringList pieces;
        QStringList absent;
    };
    // The figures follow from the seeded rows. Purchase totals are 300 + 50 = 350, 20 + 0 = 20 and
    // 280 + 50 = 330; the outstanding journal drops PO2, which is settled, and so ends at 280.
    // Production adds 2 + 3 + 5 = 10 with P1 on two separate lines, and the transfer 6 + 4 = 10.
    // The stock take shows 8 - 10 = -2, which is -20 percent of 10 and -8.00 at an average cost of
    // 4.
    const Case cases[] = {
        {"Purchase Order Journal", 0, -1, {"dlgPurchaseFilter", "dlgPurchaseRpt"},
         {"Purchase Order Journal Without PLU Details", "0000000051", "05/03/2026", "Vale Supplies", "10.00", "300.00",
          "20.00", "280.00", "0000000052", "West Goods", "50.00", "TOTAL :", "10.00", "350.00", "20.00", "330.00"},
         {}},
        {"Purchase Order Journal", 1, -1, {"dlgPurchaseFilter", "dlgPurchaseDRpt"},
         {"Purchase Order Journal With PLU Details", "0000000051", "SUPPLIER :", "Vale Supplies", "P1", "Green Tea",
          "10.000", "20.00", "200.00", "P2", "Rice Bag", "GRAND TOTAL :", "280.00", "0000000052", "GRAND TOTAL :",
          "50.00", "GRAND TOTAL :", "330.00"},
         {}},
        {"Outstanding Purchase Order Journal", 0, 0, {"dlgPurchaseFilter", "dlgPurchaseRpt"},
         {"Outstanding Purchase Order Journal Without PLU Details", "0000000051", "280.00", "TOTAL :", "280.00"},
         {"0000000052"}},
        {"Outstanding Purchase Order Journal", 1, 0, {"dlgPurchaseFilter", "dlgPurchaseDRpt"},
         {"0000000051", "QTY OUT.STD", "Green Tea", "10.000", "0.000", "GRAND TOTAL :", "280.00"}, {"0000000052"}},
        {"Stock Adjustment Journal", 0, -1, {"dlgAdjustFilter", "dlgAdjustRpt"},
         {"Stock Adjustment Journal Without PLU Details", "NO. OF", "0000000061", "AQ", "Count fix", "1", "0000000062", "AC",
          "0000000063", "AT", "Year end"},
         {}},
        {"Stock Adjustment Journal", 1, -1, {"dlgAdjustFilter", "dlgAdjustDRpt"},
         {"Stock Adjustment Journal With Sku Details", "0000000061", "QUANTITY", "UOM", "P1", "Green Tea", "4.000",
          "BOX", "0000000062", "AVG COST", "ADJ TO", "P2", "Rice Bag", "6.50", "7.25", "0000000063", "P1", "EOF"},
         {}},
        {"Stock Adjustment Journal - Stock Take", 1, -1, {"dlgAdjustFilterStkTake", "dlgAdjustStkTakeDRpt"},
         {"Stock Adjustment Journal - Stock Take With PLU Details", "0000000063", "PREVIOUS", "STK TAKE", "VARIANCE",
          "P1", "Green Tea", "10.000", "8.000", "-2.000", "-20.00", "-8.00", "EOF"},
         {"0000000061", "0000000062"}},
        {"Stock Production Journal", 1, -1, {"dlgProduceFilter", "dlgProduceDRpt"},
         {"Stock Production Journal With PLU Details", "0000000071", "P1", "2.000", "P2", "3.000", "P1", "5.000",
          "SUB TOTAL :", "10.000", "EOF"},
         {}},
        {"Stock Transfer Journal", 0, -1, {"dlgTransferFilter", "dlgTransferRpt"},
         {"Stock Transfer Journal Without PLU Details", "0000000081", "S1", "S2", "ANN", "Restock"}, {}},
        {"Stock Transfer Journal", 1, -1, {"dlgTransferFilter", "dlgTransferDRpt"},
         {"0000000081", "TRANSFER TO :", "S2", "P1", "Green Tea", "6.000", "P2", "Rice Bag", "4.000", "SUB TOTAL :",
          "10.000", "EOF"},
         {}},
        {"Stock Take Journal", 0, -1, {"dlgTakeFilter", "dlgTakeRpt"},
         {"Stock Take Journal Without PLU Details", "0000000091", "BOB", "Count"}, {"0000000081"}},
        {"Stock Take Journal", 1, -1, {"dlgTakeFilter", "dlgTakeDRpt"},
         {"0000000091", "P2", "Rice Bag", "12.000", "SUB TOTAL :", "12.000", "EOF"}, {}},
        {"Hold Journal", 0, -1, {"dlgLockDocFilter", "dlgPendingRpt"},
         {"Pending Document", "- Hold Journal", "S1", "Delivery Order", "05/03/2026", "0000000101", "ANN", "Hold",
          "Waiting"},
         {"0000000102"}},
        {"Lock Journal", 0, -1, {"dlgLockDocFilter", "dlgPendingRpt"},
         {"Pending Document", "- Lock Journal", "S2", "Receiving", "0000000102", "BOB", "Lock", "Checking"},
         {"0000000101"}},
    };
    for (const Case &c : cases) {
        // The recorder is shared by the whole loop. Without clearing it, the first two names below
        // would still be those of the first case, and an old message would fail later ones.
        env.messages.clear();
        // The callback only sets the type boxes. Widening the stores and confirming the dialog are
        // left to journalToPdf, which is why documents of both S1 and S2 can be expected here.
        const QString text = journalToPdf(env, c.title, [&c](journals::TdlgJournalFilter &f) {
            f.ComboBox1->setCurrentIndex(c.type);
            // Passing -1 on to Qt would clear the selection instead of keeping the default, hence
            // the test.
            if (c.outstanding >= 0)
                f.ComboBox2->setCurrentIndex(c.outstanding);
        });
        const std::string what = std::string(c.title) + " type " + std::to_string(c.type) + ": ";
        // Only the first two dialogs are compared, the filter and then the report. If fewer were
        // shown, mid() returns a shorter list and the case fails without reading out of range.
        EXPECT_EQ(env.messages.modalNames().mid(0, 2), c.dialogs) << what;
        EXPECT_TRUE(inOrder(text, c.pieces)) << what << text.toStdString();
        for (const QString &absent : c.absent)
            EXPECT_FALSE(text.contains(absent)) << what << absent.toStdString();
        EXPECT_TRUE(env.messages.texts().isEmpty()) << what << env.messages.texts().join(" | ").toStdString();
    }
    // A pointer or reference taken from a filter's module() must therefore not be used once that
    // filter is destroyed.
    EXPECT_EQ(journals::dmStockJournal(), nullptr) << "the data module ends with its filter";
}

// Prints the detailed adjustment journal twice, once narrowed to one sub-document and once with
// all of them, because the columns are chosen per document and not per report.
TEST(StockJournals, AdjustmentColumnsFollowEachDocumentsSubDocument)
{
    StockEnv env;
    journals::RegisterCatalogueEntries();
    const QString quantity = journalToPdf(env, "Stock Adjustment Journal", [](journals::TdlgJournalFilter &f) {
        // Item 1 is the second button and leaves the AQ documents: AD1 is printed and AD2, an AC
        // document, is not.
        checkItem(f.findChild<QGroupBox *>("rgSubDoc"), 1);
        f.ComboBox1->setCurrentIndex(1);
    });
    EXPECT_TRUE(inOrder(quantity, {"0000000061", "QUANTITY", "UOM", "4.000", "BOX"})) << quantity.toStdString();
    // The average cost heading goes with the AC document, so it has to disappear together with it.
    EXPECT_FALSE(quantity.contains("AVG COST") || quantity.contains("0000000062")) << quantity.toStdString();
    // The sub-document group is left alone this time, so that AD3, the AT document, is printed as
    // well.
    const QString stockTake = journalToPdf(env, "Stock Adjustment Journal", [](journals::TdlgJournalFilter &f) {
        f.ComboBox1->setCurrentIndex(1);
    });
    // The stock-take document prints its line with none of the four switched columns.
    const QString last = stockTake.mid(stockTake.indexOf("0000000063"));
    // AD3 has the highest reference number and is printed last, so the slice holds no other
    // document. If the number were missing, indexOf would give -1 and mid() the whole text, and
    // the check for QUANTITY would then fail on AD1's heading.
    EXPECT_TRUE(inOrder(last, {"Green Tea", "EOF"})) << last.toStdString();
    // BOX and -2.000 are real values of AD3's line, its unit and its quantity, so their absence
    // shows that the values are hidden along with the headings.
    for (const char *hidden : {"QUANTITY", "AVG COST", "BOX", "-2.000"})
        EXPECT_FALSE(last.contains(hidden)) << hidden << " in " << last.toStdString();
}

// Works on the filter and its data module without printing, so the calculated fields can be
// compared as numbers and not as formatted text.
TEST(StockJournals, StockTakeValuesTheCountAtTheChosenPriceLevel)
{
    StockEnv env;
    journals::TdlgJournalFilter f(journals::adjustStockTakeJournal());
    auto *levels = f.findChild<QComboBox *>("cboPrice");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->count(), 2);
    EXPECT_EQ(levels->currentText(), "01");
    // The dialog is never shown here, so isVisible() would be false for every control.
    // isVisibleTo() tells whether the control would appear if the dialog did.
    EXPECT_EQ(f.rgStatus->isVisibleTo(&f), false) << "the journal lists every status";
    // Moves from level 01 to 02, so the item's price must come out as 2.5 and not 3.
    levels->setCurrentIndex(1);
    // AD3 belongs to S2 and the default store is S1, so without this step the document would not
    // be listed.
    journal_fixture::allStores(f);
    f.ComboBox1->setCurrentIndex(-1);  // no report type: OK runs the query only
    f.cxButton1->click();
    data::Dataset &headers = *f.module().tblMLedger;
    // AD3 is the one AT document. An ASSERT is used because the values below are read from the
    // current row.
    ASSERT_EQ(headers.recordCount(), 1);
    data::Dataset &lines = *f.module().tmpPluLinkID;
    lines.open();
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_DOUBLE_EQ(lines.fieldByName("RSP").asFloat(), 2.5);
    // The counted quantity is what gets valued: 8 x 2.5 = 20. At level 01 it would be 24, and the
    // variance of -2 would give -5.
    EXPECT_DOUBLE_EQ(lines.fieldByName("RSPTotal").asFloat(), 20.0);
    // The variance is measured against the previous quantity: (8 - 10) / 10 = -20 percent. The
    // cost below is the same -2 times the average cost of 4.
    EXPECT_DOUBLE_EQ(lines.fieldByName("VariancePcn").asFloat(), -20.0);
    EXPECT_DOUBLE_EQ(lines.fieldByName("VarianceCost").asFloat(), -8.0);
}

// TR1 has lines at average costs of 1.2 and 40. With a lower limit of 10 the document must still
// be printed, but with its second line only; a second run without the limit shows both lines and
// the serials.
TEST(StockJournals, TransferAverageCostNarrowsTheLinesNotTheDocuments)
{
    StockEnv env(0, false, /*serials*/ true);
    journals::RegisterCatalogueEntries();
    const QString text = journalToPdf(env, "Stock Transfer Journal", [](journals::TdlgJournalFilter &f) {
        // With serials switched on the type box has a third entry, index 2, which is the serial
        // number report.
        EXPECT_EQ(f.ComboBox1->count(), 3);
        auto *from = f.findChild<QDoubleSpinBox *>("CurrencyEdit1");
        EXPECT_FALSE(from->isVisibleTo(&f)) << "shown with the item reports only";
        // The cost field appears in response to this change of type, so the hidden check has to
        // come before it and the visible one after.
        f.ComboBox1->setCurrentIndex(2);
        EXPECT_TRUE(from->isVisibleTo(&f));
        // click() toggles the box and emits clicked(), as a user's press would; setChecked() would
        // not emit that signal.
        f.cbFilter->click();
        // TR1 is dated 5 March, so this date keeps it and only the cost limit can remove a line.
        f.findChild<QDateEdit *>("wwDBDateTimePicker1")->setDate(QDate(2026, 3, 1));
        // Only the lower limit is set. The upper one stays at its default, which the report prints
        // as 99999999.99.
        from->setValue(10);
    });
    // The second dialog is the report. value() gives an empty string if there was none, so the
    // comparison fails instead of reading out of range.
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgTransferSRpt");
    EXPECT_TRUE(inOrder(text, {"Stock Transfer Journal With Serial Number", "0000000081", "P2", "Rice Bag", "4.000",
                               "Avg. Cost Range : 10.00 To 99999999.99"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Green Tea")) << "the line below the average cost is left out";

    const QString serials = journalToPdf(env, "Stock Transfer Journal", [](journals::TdlgJournalFilter &f) {
        f.ComboBox1->setCurrentIndex(2);
    });
    EXPECT_TRUE(inOrder(serials, {"P1", "Green Tea", "6.000", "SNT1 SNT2", "P2", "Rice Bag"})) << serials.toStdString();
}

// Covers two kinds of restriction, by user link and by supplier. The inner block ends the first
// environment before the second is built, so the two never exist together.
TEST(StockJournals, PendingJournalShowsOnlyWhatTheUserMaySee)
{
    {
        StockEnv env(/*linkType*/ 2);  // ANN: prepared or sales person
        journals::RegisterCatalogueEntries();
        const QString text = journalToPdf(env, "Hold Journal", [](journals::TdlgJournalFilter &f) {
            EXPECT_EQ(f.windowTitle(), "Pending Journal Filter - HOLD");
            EXPECT_TRUE(f.cbFilter->isEnabled()) << "no range is locked";
            EXPECT_FALSE(f.ComboBox1->isVisibleTo(&f));
        });
        // HD1 has ANN as both user and sales person, so she sees it. LK1 has BOB in both places
        // and must be left out below.
        EXPECT_TRUE(text.contains("0000000101")) << text.toStdString();
        const QString locked = journalToPdf(env, "Lock Journal", [](journals::TdlgJournalFilter &) {});
        EXPECT_FALSE(locked.contains("0000000102")) << "BOB's locked receipt" << locked.toStdString();
    }
    // The user's own code is taken as the supplier code. LK1 is for supplier V1 and not ANN, so it
    // is not listed.
    StockEnv env(0, /*supplierGroup*/ true);  // ANN as a supplier code: no documents of that supplier
    journals::RegisterCatalogueEntries();
    const QString text = journalToPdf(env, "Lock Journal", [](journals::TdlgJournalFilter &) {});
    EXPECT_FALSE(text.contains("0000000102")) << text.toStdString();
}

// Calls catalogueToPdf directly and leaves the store box untouched, so the stores printed are
// those the journal itself opens with.
TEST(StockJournals, PendingJournalsOpenOnEveryStore)
{
    StockEnv env;  // the default store is S1
    journals::RegisterCatalogueEntries();
    const struct {
        const char *title;
        QStringList listed;  // one document of each store
        QStringList absent;
    } cases[] = {
        {"Hold Journal", {"S1", "0000000101", "S2", "0000000103"}, {"0000000102", "0000000104"}},
        {"Lock Journal", {"S1", "0000000104", "S2", "0000000102"}, {"0000000101", "0000000103"}},
    };
    for (const auto &c : cases) {
        // One file per title, so the second case cannot read the PDF of the first.
        const QString pdf = env.dir.file(QStringLiteral("%1.pdf").arg(c.title));
        const bool opened = testing_support::catalogueToPdf(
            env.messages, c.title, pdf,
            testing_support::asFilter<journals::TdlgJournalFilter>([&c](journals::TdlgJournalFilter &f) {
                EXPECT_TRUE(f.storeBox().radio(StoreOption::All)->isChecked()) << c.title;
                EXPECT_FALSE(f.storeBox().combo(StoreOption::Store)->isEnabled()) << c.title;
                EXPECT_FALSE(f.storeBox().combo(StoreOption::Region)->isEnabled()) << c.title;
                // Rebuilds the statement from the filter's current choices. The opening bracket is
                // part of the search, so a bare mention of the column does not count as a store
                // condition.
                const QString sql = journals::journalSql(f.baseSql(), f.definition(), f.choices());
                EXPECT_FALSE(sql.contains("(S_Store_From", Qt::CaseInsensitive)) << c.title << ": " << sql.toStdString();
                // This callback has to confirm the dialog itself, and does so last, so that the
                // checks above see the choices as they were on opening.
                f.cxButton1->click();
            }));
        // Stops here on failure, since there would be no PDF to read.
        ASSERT_TRUE(opened) << c.title;
        const QString text = pdfText(pdf);
        // Documents are expected by store and not by number: in the lock journal 0000000104 of S1
        // comes before 0000000102 of S2.
        EXPECT_TRUE(inOrder(text, QStringList{"All Store"} + c.listed)) << c.title << ": " << text.toStdString();
        for (const QString &absent : c.absent)
            EXPECT_FALSE(text.contains(absent)) << c.title << ": " << absent.toStdString();
    }
}

// A supplier user is tried on the purchase filter and a linked user on the transfer filter. In
// both the range switch must be disabled and the user's own code filled in, so the restriction
// cannot be lifted from the dialog.
TEST(StockJournals, RestrictedUsersFindTheirRangesLocked)
{
    {
        StockEnv env(0, /*supplierGroup*/ true);
        journals::TdlgJournalFilter f(journals::purchaseJournal());
        EXPECT_FALSE(f.cbFilter->isEnabled());
        // With ANN in both boxes and neither open to editing, the range comes down to that one
        // code.
        for (const char *name : {"wwDBLookupCombo7", "wwDBLookupCombo8"}) {
            EXPECT_EQ(f.findChild<QLineEdit *>(name)->text(), "ANN");
            EXPECT_FALSE(f.findChild<QLineEdit *>(name)->isEnabled()) << name;
        }
        EXPECT_TRUE(f.findChild<QLineEdit *>("wwDBLookupCombo3")->isEnabled()) << "order by stays free";
    }
    StockEnv env(/*linkType*/ 1);
    // Declared after the environment and so destroyed before it, which keeps the database and
    // session in place for as long as the filter lives.
    journals::TdlgJournalFilter transfer(journals::transferJournal());
    EXPECT_FALSE(transfer.cbFilter->isEnabled());
    EXPECT_EQ(transfer.findChild<QLineEdit *>("wwDBLookupCombo1")->text(), "ANN");
    EXPECT_FALSE(transfer.findChild<QLineEdit *>("wwDBLookupCombo2")->isEnabled());
    // Control names are only meaningful within one journal: this name held the locked supplier
    // code in the purchase filter above and holds a store here.
    EXPECT_EQ(transfer.findChild<QLineEdit *>("wwDBLookupCombo8")->text(), "S2") << "the last store, from the defaults";
}

// Pins the exact strings for the document name, default template and layout prefix. They are
// spelled differently from one another on purpose of comparison here, so none can be derived from
// another by the test.
TEST(StockJournals, ReportDialogNamesAndSavedLayoutPrefixes)
{
    StockEnv env;
    // Held by pointer so that it can be destroyed partway through. The report dialogs below use
    // its module and are kept in inner blocks so that they end first.
    auto filter = std::make_unique<journals::TdlgJournalFilter>(journals::purchaseJournal());
    journals::JournalChoices choices;
    {
        journals::TdlgJournalReport rpt(journals::purchaseReport(), filter->module(), choices, {}, "dlgPurchaseRpt");
        EXPECT_EQ(rpt.DocName(), "Purchase Order Journal Without Sku Details");
        EXPECT_TRUE(rpt.DefaultTemplate().endsWith("/Purchase Order Journal Without PLU Details.rtm"));
        // The comparison is exact, including the capital R in ORder and the space at the end, so
        // tidying the spelling would give a different prefix.
        EXPECT_TRUE(rpt.LayoutPrefix().endsWith("/Purchase ORder Journal Without PLU Details "));
    }
    // The same report definition is used again; the mode alone changes the window title and
    // document name.
    choices.reportMode = "OUT_CANCELLED";
    {
        journals::TdlgJournalReport rpt(journals::purchaseReport(), filter->module(), choices, {}, "dlgPurchaseRpt");
        EXPECT_EQ(rpt.windowTitle(), "Cancelled Outstanding Journal");
        EXPECT_EQ(rpt.DocName(), "Cancelled OS Purchase Order Journal Without Sku Details");
    }
    // Ends the purchase filter and its data module before the stock-take filter creates its own.
    filter.reset();
    journals::TdlgJournalFilter stockTake(journals::adjustStockTakeJournal());
    journals::TdlgJournalReport srpt(journals::adjustStockTakeReport(journals::AdjustReport::Serials),
                                     stockTake.module(), {}, {}, "dlgAdjustStkTakeSRpt");
    EXPECT_EQ(srpt.DocName(), "Stock Adjustment Journal - Stock Take With Serial Number");
    // The prefix has no hyphen before Stock Take, although the document name does.
    EXPECT_TRUE(srpt.LayoutPrefix().endsWith("/Stock Adjustment Journal Stock Take With Serial Number "));
}
