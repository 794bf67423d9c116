// The serial number enquiry: its names, state filters and query texts, and
// the window over a fixture of serials in two stores.

#include "AppEnvironment.h"
#include "CloseWindow.h"

#include "session/ReportCatalogue.h"
#include "enquiry/EnquiryCatalogue.h"
#include "enquiry/serial/SerialTexts.h"
#include "enquiry/serial/frm_StockSNEnq.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/ui/StripedGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace enquiry;
using testing_support::AppEnvironment;
using testing_support::closeWindow;

namespace {

// Returns the builder, not a finished environment, so a test can still add to it before
// construction, as the search list test does with linkedTo(). Both stores hold the phone L1, while
// the tablet L2 has stock and a serial at S1 alone, which gives the empty case at S2.
AppEnvironment::Builder fixture()
{
    AppEnvironment::Builder b;
    b.seed([](testing_support::Seed &seed) {
        seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}, {"S2", "Hill"}});
        // P0 carries M_SN "F" and so must stay out of the item list. The cost 120.5 is read back
        // from the window as "120.50", which shows the padding to two decimals.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_SN", "M_BRAND", "M_UNITCOST"},
                   {{"L1", "P1", "Phone", "T", "B1", 120.5},
                    {"L2", "P2", "Tablet", "T", "B2", 300},
                    {"L3", "P0", "Cable", "F", "B1", 2}});
        // The average cost 100.125 lies exactly halfway between two cents, so the window's
        // "100.13" pins down the rounding. L2 has no row for S2, which leaves the average cost
        // blank there.
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_AVGCOST"},
                       {{"S1", "L1", 4, 100.125},
                        {"S2", "L1", 1, 99},
                        {"S1", "L2", 1, 280}});
        // Serial, store, state, document that brought it in.
        seed.rows("POSSTK", "STK_MOVEMENT_SN", {"S_PLULINKID", "S_SN", "S_STORE", "S_STATUS", "S_DOCUMENT_IN"},
                  {{"L1", "SN1", "S1", "F", "R"},
                   {"L1", "SN2", "S1", "T", "D"},
                   {"L1", "SN3", "S1", "L", "A"},
                   {"L1", "SN5", "S1", "X", "Z"},
                   {"L1", "SN4", "S2", "F", "O"},
                   {"L2", "TB1", "S1", "F", "R"}});
        // SN1 came in on R1 and went out on D1, which is in the trash.
        seed.rows("POSSTK", "STK_MLEDGER", {"S_ID", "S_STORE_FROM", "S_DOCUMENT", "S_REFNO", "S_STATUS", "S_DATE"},
                  {{"R1", "S1", "R", "0000000001", "P", "12/01/2026"},
                   {"D1", "S1", "D", "0000000002", "T", "12/05/2026"}});
        // These lines share S_ID with the two headers above and with the serial rows below. SN1
        // appears under both R1 and D1, and SN2 under R1 alone, so moving from one serial to the
        // other must change the document list from two rows to one.
        seed.ledger({"S_ID", "S_SEQNO", "S_PLULINKID", "S_STORE", "S_DOCUMENT", "S_REFNO", "S_STATUS", "S_DATE",
                     "S_COST", "S_PRICE"},
                    {{"R1", 1, "L1", "S1", "R", "0000000001", "P", "12/01/2026", 100, 0},
                     {"D1", 1, "L1", "S1", "D", "0000000002", "T", "12/05/2026", 0, 150}});
        seed.rows("POSSTK", "STK_SLEDGER_SN", {"S_ID", "S_PLULINKID", "S_SEQNO", "S_SN"},
                  {{"R1", "L1", 1, "SN1"},
                   {"D1", "L1", 1, "SN1"},
                   {"R1", "L1", 1, "SN2"}});
        // Sales lines of the phone: one with a serial in each store, one without.
        seed.rows("POSSTK", "POS_SUBDTL", {"SD_DTLLINK", "SD_DTLSEQNO", "SD_SEQNO", "SD_PLULINKID", "SD_STORE",
                                           "SD_SN", "SD_RCPTNO", "SD_SELLPRICE"},
                  {{"T1", 1, 1, "L1", "S1", "SN2", 11, 199.9},
                   {"T1", 2, 1, "L1", "S1", "", 12, 5},
                   {"T2", 1, 1, "L1", "S2", "SN4", 13, 189}});
    });
    // The window takes its first store from this setting; the tests never call setStore() before
    // reading the S1 data.
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &) { s.DefaultStore = "S1"; });
    b.user("ANN", "Ann Lee", "MGR");
    return b;
}

// Collects one field from all the records in the dataset's present order and filter, addressing
// rows by number instead of stepping with next(). Values are trimmed, so padded character columns
// compare equal to short literals. The field must exist, because an unknown name makes indexOf()
// give -1 as the column.
QStringList column(data::Dataset *d, const char *field)
{
    QStringList out;
    for (int row = 0; row < d->recordCount(); ++row)
        out << d->valueAtRecord(row, int(d->fieldNames().indexOf(QLatin1String(field)))).toString().trimmed();
    return out;
}

}  // namespace

TEST(SerialTexts, NamesStatesAndQueryTexts)
{
    using namespace enquiry::serial;
    // One letter can mean different things to the three lookups: T is a document (Stock Take), a
    // serial state (Not Available) and a document status (Trash). A code without a meaning in a
    // lookup gives empty text, as do the unknown Z and the empty code.
    const struct {
        const char *code, *document, *serial, *status;
    } names[] = {{"R", "Receiving", "", ""},      {"O", "Transfer", "", ""},
                 {"D", "Delivery", "", ""},       {"E", "Return Out", "", ""},
                 {"A", "Adjustment", "", ""},     {"T", "Stock Take", "Not Available", "Trash"},
                 {"F", "", "Available", ""},      {"L", "", "Write Off", ""},
                 {"P", "", "", "Post"},           {"H", "", "", "Hold"},
                 {"Z", "", "", ""},               {"", "", "", ""}};
    for (const auto &n : names) {
        SCOPED_TRACE(n.code);
        EXPECT_EQ(documentName(n.code), n.document);
        EXPECT_EQ(serialStatusName(n.code), n.serial);
        EXPECT_EQ(documentStatusName(n.code), n.status);
    }
    // The position of a state in this list is the index that serialStateFilter() and
    // ComboBox1Change() take, so the two orders must change together. Index 3, Show All, has an
    // empty filter.
    EXPECT_EQ(serialStates(), (QStringList{"Available", "Not Available", "Write Off", "Show All"}));
    EXPECT_EQ((QStringList{serialStateFilter(0), serialStateFilter(1), serialStateFilter(2), serialStateFilter(3)}),
              (QStringList{"S_STATUS='F'", "S_STATUS='T'", "S_STATUS='L'", ""}));

    // The store is written into the text as a literal, so its quote is doubled (S'1 becomes
    // 'S''1'), while the item stays a parameter to be filled from the current item.
    EXPECT_EQ(movementSql("S'1"), " select s_store, s_plulinkid, s_avgcost, s_balance, s_lpdate, s_lpcost, s_lcdate, "
                                  "s_lsdate from stk_movement  where  s_store='S''1' and s_plulinkid=:m_plulinkid");
    EXPECT_EQ(serialsSql("S1"),
              "Select * From Stk_Movement_SN Where S_PluLinkID = :S_PLULINKID and S_Store = 'S1' Order By S_SN");
    // Here the item and the serial are both literals appended to the base text "D", each condition
    // on a new line. The sales text below takes no serial; it drops lines whose serial is empty.
    EXPECT_EQ(ledgerSql("D", "L'1", "SN 1"), "D\n\rWhere SN.S_PluLinkID='L''1'\n\rAnd   SN.S_SN='SN 1'");
    EXPECT_EQ(salesSql("D", "L1", "S1"), "D\n\rWhere SD_PluLinkID='L1'\n\rAnd SD_Store='S1'\n\rAnd SD_SN <> ''");
}

// The phone at S1: its serials by state, the documents of the selected
// serial (the trashed one red), its sales lines with a serial; then S2.
TEST(SerialNumberEnquiry, SerialsDocumentsAndSalesOfTheItemAtTheStore)
{
    AppEnvironment env(fixture());
    // The environment is declared first, so it outlives the window. QPointer becomes null when the
    // window is destroyed, which is what the last check relies on.
    QPointer<TfrmStockSNEnq> w = new TfrmStockSNEnq;
    w->show();
    EXPECT_EQ(w->windowTitle(), "Stock Serial No. Enquiry Screen | Store at S1");
    EXPECT_EQ(column(w->qryStockR, "M_PLUCODE"), (QStringList{"P1", "P2"})) << "only items tracked by serial";
    EXPECT_EQ(w->findChild<QLineEdit *>("M_UNITCOST")->text(), "120.50");
    EXPECT_EQ(w->findChild<QLineEdit *>("S_AVGCOST")->text(), "100.13");

    // Of the four phone serials at S1, SN1 alone has state F, the filter at index 0. The document
    // list below then follows SN1 as the current serial.
    EXPECT_EQ(column(w->tblMoveSN, "S_SN"), QStringList{"SN1"}) << "Available first";
    EXPECT_EQ(column(w->qryLedgerSN, "S_REFNO"), (QStringList{"0000000001", "0000000002"}));
    EXPECT_EQ(column(w->qryLedgerSN, "StatusStr"), (QStringList{"Post", "Trash"}));
    EXPECT_EQ(column(w->qryLedgerSN, "Document"), (QStringList{"Receiving", "Delivery"}));
    const QAbstractItemModel *documents = w->wwDBGrid2->model();
    // Row 1 is D1 with status T, hence red. The posted row 0 must supply no foreground value at
    // all, so the view keeps its default colour.
    EXPECT_EQ(documents->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(documents->index(0, 0).data(Qt::ForegroundRole).isValid());
    // At S1 the phone has two sales lines, one with SN2 and one with an empty serial. SN4 was sold
    // at S2, so one row remains.
    EXPECT_EQ(column(w->qrySalesSN, "SD_SN"), QStringList{"SN2"}) << "the item's lines with a serial";

    // Calls the handler directly with an index. SN5 now appears with state X and document Z, which
    // have no names, so both of its text columns are empty.
    w->ComboBox1Change(3);  // Show All
    EXPECT_EQ(column(w->tblMoveSN, "S_SN"), (QStringList{"SN1", "SN2", "SN3", "SN5"}));
    EXPECT_EQ(column(w->tblMoveSN, "S_STATUSSTR"), (QStringList{"Available", "Not Available", "Write Off", ""}));
    EXPECT_EQ(column(w->tblMoveSN, "S_DOCUMENTSTR"), (QStringList{"Receiving", "Delivery", "Adjustment", ""}));
    const QAbstractItemModel *serials = w->wwDBGrid1->model();
    // Serial colours go by state: SN2 in row 1 is T and red, SN3 in row 2 is L and blue.
    EXPECT_EQ(serials->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(serials->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    // Record numbers start at 1, so this selects SN2, whose one document is R1. Counted from 0 it
    // would be SN3, which has no ledger row.
    w->tblMoveSN->setRecNo(2);
    EXPECT_EQ(column(w->qryLedgerSN, "S_REFNO"), QStringList{"0000000001"});
    EXPECT_EQ(column(w->qrySalesSN, "SD_SN"), QStringList{"SN2"}) << "the sales follow the item, not the serial";
    w->ComboBox1Change(1);
    EXPECT_EQ(column(w->tblMoveSN, "S_SN"), QStringList{"SN2"});

    w->setStore("S2");
    EXPECT_EQ(w->windowTitle(), "Stock Serial No. Enquiry Screen | Store at S2");
    // SN4 is in state F, so the Not Available filter chosen above would hide it if it still
    // applied. Choosing Show All makes the check independent of that.
    w->ComboBox1Change(3);
    EXPECT_EQ(column(w->tblMoveSN, "S_SN"), QStringList{"SN4"});
    EXPECT_EQ(column(w->qrySalesSN, "SD_SN"), QStringList{"SN4"});

    // Moves the item list from P1 to P2, and the serials, sales and average cost must follow. With
    // no serial to select, the document list empties too, and the cost shows blank instead of
    // 0.00.
    w->qryStockR->next();  // the tablet has no row at S2
    EXPECT_TRUE(w->tblMoveSN->isEmpty());
    EXPECT_TRUE(w->qrySalesSN->isEmpty());
    EXPECT_TRUE(w->qryLedgerSN->isEmpty());
    EXPECT_EQ(w->findChild<QLineEdit *>("S_AVGCOST")->text(), "");
    closeWindow(w);
    EXPECT_TRUE(w.isNull());
}

// The search list joins the two databases; a restricted user sees only the
// serials and items of the linked codes.
TEST(SerialNumberEnquiry, SearchListJoinsBothDatabasesAndFollowsTheRestriction)
{
    // Link type 0 with no codes restricts nothing. Type 1 compares the codes with the item's
    // brand: B2 leaves the tablet P2, and through it the serial TB1.
    const struct {
        const char *name;
        int linkType;
        QStringList linkCodes;
        QStringList items;
        QStringList serials;
    } cases[] = {
        {"everybody", 0, {}, {"P1", "P2"}, {"SN1", "SN2", "SN3", "SN4", "SN5", "TB1"}},
        {"brand B2", 1, {"B2"}, {"P2"}, {"TB1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppEnvironment env(fixture().linkedTo(c.linkType, c.linkCodes));
        QPointer<TfrmStockSNEnq> w = new TfrmStockSNEnq;
        // The item list is read without show(), so the constructor must already have filled it.
        EXPECT_EQ(column(w->qryStockR, "M_PLUCODE"), c.items);
        // The search list has to be opened here before it is read. Sorting by S_SN makes the
        // comparison independent of the order the join delivers. Serials of both stores are
        // expected, SN4 of S2 included, although the window stands at S1.
        w->qryStockSN->open();
        w->qryStockSN->setIndexFieldNames("S_SN");
        EXPECT_EQ(column(w->qryStockSN, "S_SN"), c.serials);
        closeWindow(w);
    }
}

TEST(SerialNumberEnquiry, CatalogueEntryOpensTheWindow)
{
    AppEnvironment env(fixture());
    enquiry::RegisterCatalogueEntries();
    // The answer must be queued before open() runs, because the modal window is shown inside that
    // call.
    env.messages.onNextModal([](QDialog *d) {
        d->close();  // frees the window and its connections
        return int(QDialog::Rejected);
    });
    session::CatalogueOpener open = session::catalogueOpener("Serial Number Enquiry");
    // Stops the test if the name is not registered, since calling an empty opener would fail less
    // clearly.
    ASSERT_TRUE(bool(open));
    open({"Serial Number Enquiry", {}});
    EXPECT_EQ(env.messages.modalNames(), QStringList{"frmStockSNEnq"});
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // Carries out pending deleteLater() calls now, while the environment still exists; without an
    // event loop running they would otherwise wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Takes the entries out by name so that registrations do not carry over into later tests of
    // the same process.
    session::unregisterCatalogueEntry("Stock Movement Enquiry");
    session::unregisterCatalogueEntry("Stock Receive History Enquiry");
    session::unregisterCatalogueEntry("Serial Number Enquiry");
}
