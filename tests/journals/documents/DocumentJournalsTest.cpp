// The sales order, delivery, receiving and return journals end to end: from
// the catalogue through the filter and the report dialog to a previewed PDF
// printed from the shipped default templates; the serial numbers under their
// lines; the balance figures; the locks of restricted users.

#include "CatalogueToPdf.h"
#include "JournalFixture.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "journals/JournalCatalogue.h"
#include "journals/delivery/dlg_DeliveryFilter.h"
#include "journals/dlg_JournalFilter.h"
#include "journals/dm_StockJournal.h"
#include "journals/receive/dlg_ReceiveFilter.h"
#include "journals/return/dlg_ReturnFilter.h"
#include "journals/salesorder/dlg_SalesOrderFilter.h"
#include "platform/data/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using journal_fixture::inOrder;
using journal_fixture::journalToPdf;
using testing_support::pdfText;

namespace {

// Two sales orders (one settled), a supply and a return delivery, a receipt
// with a free-of-charge line, a posted and a held return; serials on the
// supply's first line. The program's default journal templates.
class DocumentsEnv : public journal_fixture::JournalEnv {
public:
    // The defaults describe an unrestricted user without serial numbers; a test names only the
    // argument it needs. family() is called while the base class is still to be constructed, so it
    // has to be static and cannot use the fixture's members.
    explicit DocumentsEnv(int linkType = 0, bool supplierGroup = false, bool serials = false)
        : JournalEnv(family(), linkType, supplierGroup, serials)
    {
    }

private:
    static journal_fixture::JournalFamily family();
};

journal_fixture::JournalFamily DocumentsEnv::family()
{
    // Collects what JournalEnv needs to set itself up: the user group and its rights, a callback
    // that fills the tables and one that adjusts the settings.
    journal_fixture::JournalFamily family;
    family.group = QStringLiteral("SALES");
    family.groupName = QStringLiteral("Sales");
    family.rights = {"SALJOU", "OSSJOU", "DELJOU", "RECJOU", "RETJOU"};
    family.rows = [](testing_support::Seed &seed) {
        seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}, {"S2", "Hill"}});
        seed.users({{"ANN", "Ann Lee", "SALES"}});
        seed.codes("MAS_CUSTOMER", {{"C1", "Acme Trading"}, {"C2", "Best Foods"}});
        // The supplier code ANN equals the code of the user ANN. The test of restricted users
        // expects that code in the supplier ranges of a user whose group is a supplier.
        seed.codes("MAS_SUPPLIER", {{"V1", "Vale Supplies"}, {"ANN", "Ann Goods"}});
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC"}, {{"L1", "P1", "Green Tea"}, {"L2", "P2", "Rice Bag"}});
        // The headers supply the expected totals. SO1 has 100 with a deposit of 30, so its balance
        // is 70; SO2 has 50 without deposit; together that makes 150, 30 and 120. SO2 is settled
        // and so drops out of the outstanding journal, and RT2 has status 'H' and so drops out of
        // the return journal with its default status.
        seed.rows("POSSTK", "STK_MLEDGER", {"S_ID", "S_STORE_FROM", "S_DOCUMENT", "S_SUB_DOCUMENT", "S_REFNO",
                                            "S_DATE", "S_STATUS", "S_SETTLE", "S_CUSTOMER", "S_SUPPLIER",
                                            "S_SALESPERSON", "S_DISCOUNT", "S_TOTAL", "S_NETTOTAL", "S_DEPOSIT",
                                            "S_COSTTOTAL", "S_COSTNETTTL"},
                  {{"SO1", "S1", "S", "", "0000000011", "03/05/2026", "P", "N", "C1", "", "ANN", 0, 100, 100, 30, 0, 0},
                   {"SO2", "S2", "S", "", "0000000012", "03/06/2026", "P", "Y", "C2", "", "ANN", 0, 50, 50, 0, 0, 0},
                   {"DO1", "S1", "D", "", "0000000021", "03/05/2026", "P", "N", "C1", "", "ANN", 0, 80, 80, 0, 0, 0},
                   {"DO2", "S1", "D", "DR", "0000000022", "03/06/2026", "P", "N", "C2", "", "ANN", 0, 20, 20, 0, 0, 0},
                   {"RC1", "S1", "R", "", "0000000031", "03/05/2026", "P", "N", "", "V1", "ANN", 0, 0, 0, 0, 200, 200},
                   {"RT1", "S2", "E", "", "0000000041", "03/05/2026", "P", "N", "", "V1", "ANN", 0, 0, 0, 0, 40, 40},
                   {"RT2", "S2", "E", "", "0000000042", "03/06/2026", "H", "N", "", "V1", "ANN", 0, 0, 0, 0, 9, 9}});
        // Line totals add up to their header: 60 and 20 make the 80 of DO1, and 10 at a cost of 20
        // make the 200 of RC1. The second line of RC1 has no cost and an S_FOC of 1, which the
        // free-of-charge test relies on. Change a figure here and the matching header and expected
        // texts have to follow.
        seed.ledger({"S_ID", "S_SEQNO", "S_PLUCODE", "S_PLULINKID", "S_QTY", "S_PRICE", "S_TOTAL", "S_COST",
                     "S_COSTTOTAL", "S_FOC"},
                    {{"SO1", 1, "P1", "L1", 4, 25, 100, 0, 0, 0},
                     {"SO2", 1, "P2", "L2", 2, 25, 50, 0, 0, 0},
                     {"DO1", 1, "P1", "L1", 3, 20, 60, 0, 0, 0},
                     {"DO1", 2, "P2", "L2", 1, 20, 20, 0, 0, 0},
                     {"DO2", 1, "P1", "L1", 1, 20, 20, 0, 0, 0},
                     {"RC1", 1, "P1", "L1", 10, 0, 0, 20, 200, 0},
                     {"RC1", 2, "P2", "L2", 1, 0, 0, 0, 0, 1},
                     {"RT1", 1, "P2", "L2", 2, 0, 0, 20, 40, 0}});
        // A serial belongs to a line by document, item and sequence number together. DO2 also has
        // item L1 at sequence 1 but no serials, so a lookup that ignored the document would print
        // these three twice.
        for (const char *sn : {"SNA1", "SNA2", "SNA3"})
            seed.sql("POSSTK", QStringLiteral("INSERT INTO STK_SLEDGER_SN (S_ID, S_PLULINKID, S_SEQNO, S_SN) "
                                              "VALUES ('DO1', 'L1', 1, '%1')").arg(QLatin1String(sn)));
    };
    // The sales order filter test expects its ship date range to end this many days after today.
    family.settings = [](session::AppSettings &settings) { settings.CustShipDays = QStringLiteral("7"); };
    return family;
}

// The position picks the report: 0 without item details, 1 with them and 2 with serial numbers
// where the filter offers it.
void chooseType(journals::TdlgJournalFilter &f, int type)
{
    f.ComboBox1->setCurrentIndex(type);
}

}  // namespace

TEST(DocumentJournals, EveryCatalogueEntryPreviewsItsDocumentsAndTotalsFromTheDefaultTemplates)
{
    DocumentsEnv env;
    // Has to come before the journals are opened, since journalToPdf finds them by their catalogue
    // title.
    journals::RegisterCatalogueEntries();
    // An outstanding of -1 leaves the second combo box alone, for entries where no kind of
    // outstanding order is chosen. The pieces are expected in the given order, while the absent
    // texts may not appear anywhere in the PDF.
    struct Case {
        const char *title;
        int type;
        int outstanding;
        QStringList dialogs;
        QStringList pieces;
        QStringList absent;
    };
    // Repeated figures are deliberate: a document's amount comes first and the total after it. For
    // outstanding orders with details, 70.00 is found once as the balance of SO1 and again as the
    // grand balance, because SO2 is missing. Dates print day first, so the seeded 03/05/2026 is
    // looked for as 05/03/2026.
    const Case cases[] = {
        {"Sales Order Journal", 0, -1, {"dlgSalesOrderFilter", "dlgSalesOrderRpt"},
         {"Sales Order Journal Without PLU Details", "0000000011", "05/03/2026", "Acme Trading", "100.00", "30.00",
          "70.00", "0000000012", "Best Foods", "50.00", "0.00", "50.00", "TOTAL :", "150.00", "30.00", "120.00"},
         {}},
        {"Sales Order Journal", 1, -1, {"dlgSalesOrderFilter", "dlgSalesOrderDRpt"},
         {"0000000011", "P1", "Green Tea", "4.000", "100.00", "GRAND TOTAL :", "100.00", "DEPOSIT :", "30.00",
          "BALANCE :", "70.00", "0000000012", "Rice Bag", "2.000", "BALANCE :", "50.00", "DEPOSIT :", "30.00",
          "BALANCE :", "120.00"},
         {}},
        {"Outstanding Sales Order Journal", 0, 0, {"dlgSalesOrderFilter", "dlgSalesOrderRpt"},
         {"Outstanding Sales Order Journal", "0000000011", "100.00", "30.00", "70.00", "TOTAL :", "100.00", "30.00",
          "70.00"},
         {"0000000012"}},
        {"Outstanding Sales Order Journal", 1, 0, {"dlgSalesOrderFilter", "dlgSalesOrderDRpt"},
         {"0000000011", "Green Tea", "4.000", "BALANCE :", "70.00", "BALANCE :", "70.00"}, {"0000000012"}},
        {"Delivery Order Journal", 0, -1, {"dlgDeliveryFilter", "dlgDeliveryRpt"},
         {"Delivery Order Journal Without PLU Details", "0000000021", "Acme Trading", "80.00", "0000000022", "Best Foods",
          "DR", "20.00", "TOTAL :", "100.00"},
         {}},
        {"Delivery Order Journal", 1, -1, {"dlgDeliveryFilter", "dlgDeliveryDRpt"},
         {"0000000021", "P1", "Green Tea", "3.000", "60.00", "P2", "Rice Bag", "20.00", "GRAND TOTAL :", "80.00",
          "0000000022", "GRAND TOTAL :", "100.00"},
         {}},
        {"Stock Receive Journal", 0, -1, {"dlgReceiveFilter", "dlgReceiveRpt"},
         {"Stock Receiving Journal Without PLU Details", "0000000031", "Vale Supplies", "200.00", "TOTAL :", "200.00"},
         {}},
        {"Stock Receive Journal", 1, -1, {"dlgReceiveFilter", "dlgReceiveDRpt"},
         {"0000000031", "Vale Supplies", "P1", "Green Tea", "10.000", "20.00", "200.00", "P2", "Rice Bag",
          "GRAND TOTAL :", "200.00"},
         {}},
        {"Stock Return Journal", 0, -1, {"dlgReturnFilter", "dlgReturnRpt"},
         {"Return Outwards Journal Without PLU Details", "0000000041", "Vale Supplies", "40.00", "TOTAL :", "40.00"},
         {"0000000042"}},
        {"Stock Return Journal", 1, -1, {"dlgReturnFilter", "dlgReturnDRpt"},
         {"0000000041", "RETURN BY :", "P2", "Rice Bag", "2.000", "40.00", "SUB TOTAL DEPRECIATE :", "GRAND TOTAL :",
          "40.00"},
         {"0000000042"}},
    };
    for (const Case &c : cases) {
        // The environment is shared by all the cases. Without clearing, the dialog names and
        // messages of earlier cases would still be there and the checks below would look at the
        // wrong ones.
        env.messages.clear();
        const QString text = journalToPdf(env, c.title, [&c](journals::TdlgJournalFilter &f) {
            chooseType(f, c.type);
            // The second combo box is touched only for cases that name a position, so the others
            // run with whatever the filter opens with.
            if (c.outstanding >= 0)
                f.ComboBox2->setCurrentIndex(c.outstanding);
        });
        const std::string what = std::string(c.title) + " type " + std::to_string(c.type) + ": ";
        // Only the first two dialogs are compared, the filter and then the report; dialogs opened
        // after them are left out of the comparison.
        EXPECT_EQ(env.messages.modalNames().mid(0, 2), c.dialogs) << what;
        EXPECT_TRUE(inOrder(text, c.pieces)) << what << text.toStdString();
        for (const QString &absent : c.absent)
            EXPECT_FALSE(text.contains(absent)) << what << absent.toStdString();
        // Message texts are collected rather than shown, so an unexpected warning turns up here as
        // a failure with its wording.
        EXPECT_TRUE(env.messages.texts().isEmpty()) << what << env.messages.texts().join(" | ").toStdString();
    }
    EXPECT_EQ(journals::dmStockJournal(), nullptr) << "the data module ends with its filter";
}

TEST(DocumentJournals, SerialNumbersPrintUnderTheirLinesReadOncePerDocument)
{
    // The third argument switches serial numbers on. The user stays unrestricted, so any
    // difference from the plain delivery journal comes from the serials.
    DocumentsEnv env(0, false, /*serials*/ true);
    journals::RegisterCatalogueEntries();
    const QString text = journalToPdf(env, "Delivery Order Journal", [](journals::TdlgJournalFilter &f) {
        // With serials on, the filter lists a third report type. It is checked before being
        // chosen, so a missing entry shows up here and not just as a wrong report.
        EXPECT_EQ(f.ComboBox1->count(), 3);
        EXPECT_EQ(f.ComboBox1->itemText(2), "3. Delivery Order Journal With Serial Number");
        chooseType(f, 2);
    });
    // value(1) gives an empty string if no second dialog was opened, so the test fails with a
    // message instead of stopping on a bad index.
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgDeliverySRpt");
    // SN_LENGTH 6, SN_COLUMN 2: two serials to a memo line.
    EXPECT_TRUE(inOrder(text, {"Delivery Order Journal With Serial Number", "0000000021", "P1", "Green Tea", "3.000",
                               "60.00", "SNA1 SNA2", "SNA3", "P2", "Rice Bag", "0000000022", "P1", "GRAND TOTAL :"}))
        << text.toStdString();
    // DO1 has three serials on its first line, while its second line and DO2 have none; a larger
    // count would mean they were repeated under another line.
    EXPECT_EQ(text.count("SNA"), 3) << "the serials print under their own line only";
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
}

TEST(DocumentJournals, FocLinesOnlyNarrowTheLinesNotTheDocuments)
{
    DocumentsEnv env;
    journals::RegisterCatalogueEntries();
    const QString text = journalToPdf(env, "Stock Receive Journal", [](journals::TdlgJournalFilter &f) {
        // The check box is looked up by object name, as it belongs to the controls this journal
        // builds for itself. The type is then set to the report with item details, since only that
        // one prints lines.
        f.findChild<QCheckBox *>("cbFOC")->setChecked(true);
        chooseType(f, 1);
    });
    // RC1 prints with its second line only, which costs nothing, yet the total stays 200.00. The
    // figure therefore comes from the document and not from the sum of the printed lines.
    EXPECT_TRUE(inOrder(text, {"0000000031", "P2", "Rice Bag", "GRAND TOTAL :", "200.00"})) << text.toStdString();
    EXPECT_FALSE(text.contains("Green Tea")) << "the line without a free-of-charge quantity is left out";
}

TEST(DocumentJournals, RestrictedUsersFindTheirRangesLocked)
{
    {
        // The block ends this environment and its filter before the next environment is built. The
        // linked user finds the sales person range already set to the own code, ANN.
        DocumentsEnv env(/*linkType*/ 2);
        journals::TdlgJournalFilter f(journals::salesOrderJournal());
        EXPECT_FALSE(f.cbFilter->isEnabled());
        EXPECT_EQ(f.findChild<QLineEdit *>("wwDBLookupCombo3")->text(), "ANN");
        EXPECT_FALSE(f.findChild<QLineEdit *>("wwDBLookupCombo4")->isEnabled());
    }
    DocumentsEnv env(0, /*supplierGroup*/ true);
    // The list holds the functions rather than their results, so each definition is fetched in its
    // own turn. The filter is created inside the loop and gone before the next one opens, which
    // keeps to one journal data module at a time.
    for (auto definition : {journals::receiveJournal, journals::returnJournal}) {
        journals::TdlgJournalFilter f(definition());
        // Checked and disabled together: the range is in force and the user cannot switch it off.
        EXPECT_TRUE(f.cbFilter->isChecked());
        EXPECT_FALSE(f.cbFilter->isEnabled());
        // Both ends of the supplier range hold the same code, which narrows the journal to that
        // single supplier; locking just one end would leave the other open to change.
        for (const char *name : {"wwDBLookupCombo7", "wwDBLookupCombo8"}) {
            EXPECT_EQ(f.findChild<QLineEdit *>(name)->text(), "ANN") << f.objectName().toStdString();
            EXPECT_FALSE(f.findChild<QLineEdit *>(name)->isEnabled()) << name;
        }
    }
    journals::TdlgJournalFilter delivery(journals::deliveryJournal());
    EXPECT_TRUE(delivery.cbFilter->isEnabled()) << "the delivery journal has no supplier range";
}

TEST(DocumentJournals, SalesOrderFilterOpensWithTheShipDaysAndItsBalancesAreCurrency)
{
    DocumentsEnv env;  // CUST_SHIP_DAYS 7
    journals::TdlgJournalFilter f(journals::salesOrderJournal());
    // The expected dates follow the clock, as the filter opens on the current month. Run on 20
    // March 2026, the ship date would go from 1 March to 27 March.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(f.findChild<QDateEdit *>("wwDBDateTimePicker5")->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(f.findChild<QDateEdit *>("wwDBDateTimePicker6")->date(), today.addDays(7));
    // The two orders are in different stores, S1 and S2, so a filter on a single store would find
    // just one of them.
    journal_fixture::allStores(f);
    f.ComboBox1->setCurrentIndex(-1);  // no report type: OK runs the query only
    f.cxButton1->click();
    // The headers are read from the filter's own module, so the filter has to stay alive for as
    // long as this reference is used.
    data::Dataset &headers = *f.module().tblMLedger;
    // Stops the test on a wrong count, because the balances below need the rows to be there.
    ASSERT_EQ(headers.recordCount(), 2);
    // Rows come in store order, so the first one is SO1: 100 less a deposit of 30 is 70. The grand
    // balance takes in both orders, 150 less 30.
    headers.first();
    EXPECT_DOUBLE_EQ(journals::documentBalance(headers).toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(journals::grandBalance(headers).toDouble(), 120.0);
}

TEST(DocumentJournals, ReportDialogNamesAndSavedLayoutPrefixes)
{
    DocumentsEnv env;
    // Held by pointer so that it can be ended before the delivery filter opens. The report dialogs
    // work on its module and must be gone by then, hence the inner blocks.
    auto filter = std::make_unique<journals::TdlgJournalFilter>(journals::salesOrderJournal());
    journals::JournalChoices choices;
    {
        journals::TdlgJournalReport rpt(journals::salesOrderReport(), filter->module(), choices, {},
                                        "dlgSalesOrderRpt");
        // Document name, template and layout prefix are separate texts with their own wording:
        // "Sku" in the name, "PLU" in the files. The prefix check is case sensitive and includes
        // the closing space, so neither may be tidied up on one side alone.
        EXPECT_EQ(rpt.DocName(), "Sales Order Journal Without Sku Details");
        EXPECT_TRUE(rpt.DefaultTemplate().endsWith("/Sales Order Journal Without PLU Details.rtm"));
        EXPECT_TRUE(rpt.LayoutPrefix().endsWith("/Sales ORder Journal Without PLU Details "))
            << rpt.LayoutPrefix().toStdString();
    }
    // The report mode changes the window title and the layout prefix. A new dialog is built for
    // it, since the choices are passed to the constructor.
    choices.reportMode = "OUT_PARTIAL";
    {
        journals::TdlgJournalReport rpt(journals::salesOrderReport(), filter->module(), choices, {},
                                        "dlgSalesOrderRpt");
        EXPECT_EQ(rpt.windowTitle(), "Partial Outstanding Journal");
        EXPECT_TRUE(rpt.LayoutPrefix().endsWith("/Partial OS Sales Order Journal Without PLU Details "));
    }
    filter.reset();  // one journal data module at a time
    journals::TdlgJournalFilter delivery(journals::deliveryJournal());
    // This definition is put together on the spot, and the kind of item details supplies the
    // ending "With Serial Number" in name, template and prefix. With default choices the window
    // title is just "Journal".
    const journals::JournalReportDefinition serials = journals::documentJournalReport(
        "Delivery Order Journal", "Delivery", journals::ItemDetails::Serials, journals::Figures::Price);
    journals::TdlgJournalReport srpt(serials, delivery.module(), {}, {}, "dlgDeliverySRpt");
    EXPECT_EQ(srpt.windowTitle(), "Journal");
    EXPECT_EQ(srpt.DocName(), "Delivery Order Journal With Serial Number");
    EXPECT_TRUE(srpt.DefaultTemplate().endsWith("/Delivery Order Journal With Serial Number.rtm"));
    EXPECT_TRUE(srpt.LayoutPrefix().endsWith("/Delivery Order Journal With Serial Number "));
}
