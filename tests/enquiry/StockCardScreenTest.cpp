// The stock card window over a small fixture: the worked card of store S1
// (balance 20; a receiving of 10 with 2 free, a delivery of 4, a transfer out
// of 3 and a quotation of 5) with its store figures, sum, brought-forward line
// and CSV export; the document filter, the details panels, the billing marks
// from both stores, the portal lines and the drill-down dialog.

#include "AppEnvironment.h"
#include "CloseWindow.h"

#include "session/ReportCatalogue.h"
#include "enquiry/EnquiryCatalogue.h"
#include "enquiry/frame/FieldEdit.h"
#include "enquiry/stockcard/dlg_StkCardPrice.h"
#include "enquiry/stockcard/dm_StockCardEnq.h"
#include "enquiry/stockcard/frm_StockCardEnq.h"
#include "platform/data/Dataset.h"
#include "platform/ui/StripedGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace enquiry;
using testing_support::AppEnvironment;
using testing_support::closeWindow;

namespace {

// Item L1 has four December lines and one in November at S1; item L4 has three December lines and
// no stock figures. The balances, sums and row counts below are worked from these rows, so a new
// line for either item shifts expectations in several tests.
AppEnvironment::Builder fixture()
{
    AppEnvironment::Builder b;
    b.seed([](testing_support::Seed &seed) {
        seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}, {"S2", "Hill"}});
        seed.codes("MAS_SUPPLIER", {{"SUP1", "Leaf Co"}});
        seed.codes("MAS_CUSTOMER", {{"C1", "Cafe"}});
        seed.codes("MAS_PRICELEVEL", {{"RET", "Retail"}});
        // The five-decimal cost shows when rounding happens: the price dialog is expected to give
        // 2.4692 for two pieces, which is 1.2346 x 2, whereas 1.23456 x 2 is 2.46912 and would
        // read 2.4691.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_TYPE", "M_UNITCOST", "M_ORDQTY", "M_NORMLEVEL",
                    "M_MAXLEVEL"},
                   {{"L1", "P1", "Green Tea, loose", "NM", 1.23456, 30, 6, 40}});
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_TYPE"}, {{"L4", "R5", "Rice Bag", "NM"}});
        seed.rows("POSAPP", "MAS_STOCK_PRICE", {"M_PLULINKID", "M_LEVEL", "M_QTY", "M_OFQTY", "M_PRICE"},
                  {{"L1", "RET", 2, 0, 9.9}});
        seed.rows("POSAPP", "MAS_STOCK_SUPP", {"M_PLULINKID", "M_SUPPLIER"}, {{"L1", "SUP1"}});
        // The single row is for L1 in S1, so a card of S2 is worked from a balance of 0. Dates are
        // seeded month first and shown day first: 11/20/2025 appears as 20/11/2025.
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_TRANSIT_IN", "S_TRANSIT_OUT", "S_LPDATE"},
                       {{"S1", "L1", 20, 3, 4, "11/20/2025"}});

        // Headers: id, store, document, sub-document, store to, supplier, customer, date.
        seed.rows("POSSTK", "STK_MLEDGER", {"S_ID", "S_STORE_FROM", "S_DOCUMENT", "S_SUB_DOCUMENT", "S_STORE_TO",
                                            "S_SUPPLIER", "S_CUSTOMER", "S_DATE"},
                  {{"R1", "S1", "R", "", "", "SUP1", "", "12/03/2025"},
                   {"D1", "S1", "D", "", "", "", "C1", "12/05/2025"},
                   {"O1", "S1", "O", "", "S2", "", "", "12/08/2025"},
                   {"Q1", "S1", "Q", "", "", "", "C1", "12/09/2025"},
                   {"A1", "S1", "A", "AC", "", "", "", "12/10/2025"},
                   {"A2", "S1", "A", "AQ", "", "", "", "12/11/2025"},
                   {"B1", "S1", "B", "", "S2", "", "", "12/12/2025"},
                   {"R9", "S1", "R", "", "", "SUP1", "", "11/03/2025"}});
        // Lines: id, sequence, item, store, store to, document, date, quantity, free, status, reference.
        seed.ledger({"S_ID", "S_SEQNO", "S_PLULINKID", "S_STORE", "S_STORE_TO", "S_DOCUMENT", "S_DATE", "S_QTY",
                     "S_FOC", "S_STATUS", "S_REFNO"},
                    {{"R1", 1, "L1", "S1", "", "R", "12/03/2025", 10, 2, "P", "0000000001"},
                     {"D1", 1, "L1", "S1", "", "D", "12/05/2025", 4, 0, "P", "0000000002"},
                     {"O1", 1, "L1", "S1", "S2", "O", "12/08/2025", 3, 0, "P", "0000000003"},
                     {"Q1", 1, "L1", "S1", "", "Q", "12/09/2025", 5, 0, "P", "0000000004"},
                     {"R9", 1, "L1", "S1", "", "R", "11/03/2025", 50, 0, "P", "0000000009"},
                     {"A1", 1, "L4", "S1", "", "A", "12/10/2025", 1, 0, "P", "0000000005"},
                     {"A2", 1, "L4", "S1", "", "A", "12/11/2025", 2, 0, "P", "0000000006"},
                     {"B1", 1, "L4", "S1", "S2", "B", "12/12/2025", 2, 0, "P", "0000000007"}});
        // Portal lines: a receiving of the tea, an adjustment of the rice.
        seed.rows("POSSTK", "AP_SRC_DETAIL", {"S_ID", "S_SEQNO", "S_PLULINKID", "S_STORE", "S_DOCUMENT", "S_DATE",
                                              "S_QTY", "S_STATUS"},
                  {{"X1", 1, "L1", "S1", "R", "12/15/2025", 6, "P"}});
        // The two portal tables hold different items, so a union part that took its item from the
        // wrong place would drop the 7 or let in the 6 when the portal test looks at the rice.
        seed.rows("POSSTK", "STK_ADJ_DETAIL", {"S_ID", "S_SEQNO", "S_PLULINKID", "S_STORE", "S_DOCUMENT", "S_DATE",
                                               "S_QTY", "S_STATUS"},
                  {{"X2", 1, "L4", "S1", "A", "12/15/2025", 7, "P"}});
    });
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &) {
        s.DefaultStore = "S1";
        s.Pictures.QtyPicture = "0.000";
        s.Pictures.CosPicture = "0.0000";
    });
    b.user("ANN", "Ann Lee", "MGR");
    return b;
}

// A missing field comes back as a marker text with its name, so the comparison fails readably
// where a null pointer would crash. The search goes through all descendants of `w`; passing a
// panel confines it to that panel.
QString shown(QWidget *w, const QString &name)
{
    auto *e = w->findChild<QLineEdit *>(name);
    return e ? e->text() : QStringLiteral("<no %1>").arg(name);
}

// The grid's rows as texts of the named columns (by header).
QStringList column(TfrmStockCardEnq *w, int c)
{
    QAbstractItemModel *m = w->wwDBGrid1->model();
    QStringList values;
    for (int r = 0; r < m->rowCount(); ++r)
        values << m->index(r, c).data().toString();
    return values;
}
// Positions in the grid, which differ from the CSV's: quantity is column 7 here but field 6 there,
// counting from 0.
enum Col { Date = 0, Ref = 2, Document = 3, Billing = 4, Quantity = 7 };

// Gives item code, date, caption and quantity of the first line, or an empty list while no
// brought-forward line exists. Callers that take value(3) then get an empty text, so the
// comparison fails without an out-of-range access.
QStringList bfLine(TfrmStockCardEnq *w)
{
    QStringList texts;
    if (QTreeWidgetItem *i = w->ListViewBF->topLevelItem(0))
        for (int c = 0; c < 4; ++c)
            texts << i->text(c);
    return texts;
}

// Opens the card on December 2025.
TfrmStockCardEnq *openCard()
{
    // The window has no parent, so the tests hold it in a QPointer and end with closeWindow. The
    // dates go in before BitBtn1 is clicked, because that click builds the lines for the range
    // then set.
    auto *w = new TfrmStockCardEnq;
    w->show();
    w->DateTimePicker1->setDate(QDate(2025, 12, 1));
    w->DateTimePicker2->setDate(QDate(2025, 12, 31));
    w->BitBtn1->click();
    return w;
}

// Exports through the save dialog to `path`; returns the file's lines.
QStringList exportTo(AppEnvironment &env, TfrmStockCardEnq *w, const QString &path)
{
    // The answer must be in place before the click: the save dialog runs inside click(), and the
    // file is read as soon as that returns.
    env.messages.onNextModal([path](QDialog *d) {
        auto *save = qobject_cast<QFileDialog *>(d);
        save->selectFile(path);
        return int(QDialog::Accepted);
    });
    w->cxButton2->click();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The file is opened without text translation, so the split sees the real CR LF pairs. A
    // closing line break adds one empty element: eleven lines give a list of 12.
    return QString::fromUtf8(f.readAll()).split("\r\n");
}

}  // namespace

TEST(StockCardEnquiry, WorkedCardFiguresSumBroughtForwardAndExport)
{
    AppEnvironment env(fixture());
    QPointer<TfrmStockCardEnq> w = openCard();
    EXPECT_EQ(w->windowTitle(), "Stock Card Information Enquiry");
    EXPECT_EQ(shown(w, "wwDBEdit27"), "Harbour");
    EXPECT_EQ(shown(w, "edtSuggOrd"), "18.000") << "Int((40 - 20) / 6) x 6";
    EXPECT_EQ(shown(w, "edtS_BALANCE_REAL"), "19.000") << "20 + 3 in - 4 out";
    EXPECT_EQ(shown(w, "edtS_BALANCE_WH"), "16.000");
    // The quotation of 9 December stands before the transfer of 8 December because its empty
    // store-to sorts ahead of S2.
    EXPECT_EQ(column(w, Document), (QStringList{"Receiving", "Delivery Order", "Quotation", "Transfer Out"}))
        << "store to, then date; November's receiving is outside the range";
    EXPECT_EQ(column(w, Quantity), (QStringList{"10.000", "4.000", "5.000", "3.000"}));

    w->BitBtnSum->click();
    // A plain total of the quantity column, 10 + 4 + 5 + 3: no signs, no free goods, and the
    // quotation included.
    EXPECT_EQ(w->LabelSum->text(), "P1 | Green Tea, loose\n -> 22.000");
    w->ButtonBF->click();
    // Worked back from the current balance: 20 - 10 - 2 free + 4 delivered + 3 transferred = 15.
    // The quotation moves no stock and is left out. The date is that of the first line, not the
    // start of the range.
    EXPECT_EQ(bfLine(w), (QStringList{"P1", "03/12/2025", "BALANCE B/F", "15"}));

    const QString path = env.dir.path() + "/P1.csv";
    const QStringList csv = exportTo(env, w, path);
    // Four heading lines, the brought-forward line, four documents, the balance, the end line and
    // the empty element after the last break make 12. The check must stop the test here, since the
    // fixed indexes below would run past a shorter list.
    ASSERT_EQ(csv.size(), 12) << csv.join("|").toStdString();
    // Unlike the grid, the file signs its quantities, so 15 + 10 + 2 - 4 - 3 gives the closing 20.
    // The quotation is listed as 5.00 yet adds nothing. The description is quoted because it holds
    // a comma.
    EXPECT_EQ(csv.mid(0, 10), (QStringList{
                                  ",,,STOCK CARD INFORMATION ENQUIRY",
                                  ",,P1,\"Green Tea, loose\",,",
                                  "",
                                  "DATE,STORE,REF.NO,DOCUMENT,BILLING,STATUS,QUANTITY,FOC,TRF.TO,SUPPLIER,CUSTOMER,"
                                  "INVOICE NO,ACCOUNT",
                                  ",,,BALANCE B/F,,,15.00",
                                  "03/12/2025,S1,#0000000001,Receiving,,P,10.00,2.00,,SUP1,,,",
                                  "05/12/2025,S1,#0000000002,Delivery Order,,P,-4.00,0.00,,,C1,,",
                                  "09/12/2025,S1,#0000000004,Quotation,,P,5.00,0.00,,,C1,,",
                                  "08/12/2025,S1,#0000000003,Transfer Out,,P,-3.00,0.00,S2,,,,",
                                  ",,,BALANCE,,,20.00",
                              }));
    EXPECT_TRUE(csv[10].startsWith(",,,End of Report ")) << csv[10].toStdString();
    EXPECT_EQ(csv[11], "") << "the last line ends with a line break";
    EXPECT_EQ(env.messages.lastText(), "Export to Done.\r\n" + path);

    // The figures belong to the lines they came from.
    w->fcImageBtn3->click();
    // Moving to the next item must drop both results, or the tea's 15 and 22 would stand beside
    // the rice.
    EXPECT_EQ(shown(w, "edtM_PLUCODE"), "R5");
    EXPECT_EQ(w->ListViewBF->topLevelItemCount(), 0);
    EXPECT_EQ(w->LabelSum->text(), "<Sum RESULT>\n0");
    w->fcImageBtn1->click();
    // Both results are made again first, so that the change of range has something to clear.
    w->ButtonBF->click();
    w->BitBtnSum->click();
    w->DateTimePicker1->setDate(QDate(2025, 11, 1));
    w->BitBtn1->click();
    EXPECT_EQ(w->ListViewBF->topLevelItemCount(), 0) << "a new range";
    EXPECT_EQ(w->LabelSum->text(), "<Sum RESULT>\n0");
    EXPECT_EQ(column(w, Document).size(), 5);
    closeWindow(w);
    EXPECT_TRUE(w.isNull());
}

TEST(StockCardEnquiry, DocumentFilterCoversSumBroughtForwardAndExport)
{
    AppEnvironment env(fixture());
    QPointer<TfrmStockCardEnq> w = openCard();
    w->ComboBox1->setCurrentIndex(4);  // Receiving
    w->BitBtnFilter->click();
    EXPECT_EQ(column(w, Document).size(), 4) << "the filter acts only while its box is ticked";
    w->CheckBoxFilter->click();
    EXPECT_EQ(column(w, Document), QStringList{"Receiving"});
    w->BitBtnSum->click();
    // The sum leaves out the 2 free, while the brought-forward figure below takes them off with
    // the 10.
    EXPECT_EQ(w->LabelSum->text(), "P1 | Green Tea, loose\n -> 10.000");
    w->ButtonBF->click();
    EXPECT_EQ(bfLine(w).value(3), "8") << "20 less 10 received and 2 free";
    const QStringList csv = exportTo(env, w, env.dir.path() + "/receiving.csv");
    ASSERT_EQ(csv.size(), 9);
    EXPECT_EQ(csv[4], ",,,BALANCE B/F,,,8.00");
    EXPECT_TRUE(csv[5].contains(",Receiving,"));

    w->BitBtn1->click();
    EXPECT_EQ(column(w, Document), QStringList{"Receiving"}) << "the filter stays across a rebuild";
    w->ComboBox1->setCurrentIndex(3);  // Purchase Order
    w->BitBtnFilter->click();
    EXPECT_TRUE(column(w, Document).isEmpty());
    // The earlier export left a dialog name and a message behind; without clearing them the two
    // emptiness checks below would fail.
    env.messages.clear();
    w->cxButton2->click();
    EXPECT_TRUE(env.messages.modalNames().isEmpty()) << "no lines: no file, no message";
    EXPECT_TRUE(env.messages.texts().isEmpty());
    w->CheckBoxFilter->click();
    EXPECT_EQ(column(w, Document).size(), 4);
    closeWindow(w);
}

TEST(StockCardEnquiry, DetailsPanelsAndBillingMarksFromBothStores)
{
    AppEnvironment env(fixture());
    QPointer<TfrmStockCardEnq> w = openCard();
    EXPECT_FALSE(w->Panel5->isVisible());
    w->CheckBox1->click();
    EXPECT_TRUE(w->Panel5->isVisible());
    const auto select = [&](int row) { w->wwDBGrid1->setCurrentIndex(w->wwDBGrid1->model()->index(row, 0)); };
    // Lists the visible panels in a fixed order, so each comparison also proves that the other
    // panels are hidden.
    const auto shownPanels = [&] {
        QStringList names;
        for (QWidget *p : {w->pnlQuoSalDel, w->pnlPurRec, w->pnlTrf, w->pnlAdj})
            if (p->isVisible())
                names << p->objectName();
        return names;
    };
    EXPECT_EQ(shownPanels(), QStringList{"pnlPurRec"}) << "the first line, a receiving";
    EXPECT_EQ(w->Label28->text(), "Discount");
    EXPECT_EQ(shown(w->pnlPurRec, "edtSuppDesc"), "Leaf Co");
    select(1);
    EXPECT_EQ(shownPanels(), QStringList{"pnlQuoSalDel"});
    EXPECT_EQ(shown(w->pnlQuoSalDel, "edtCustDesc"), "Cafe");
    select(3);
    EXPECT_EQ(shownPanels(), QStringList{"pnlTrf"});
    EXPECT_EQ(shown(w->pnlTrf, "edtStoreTo"), "Hill");

    w->fcImageBtn3->click();  // the rice: AC and AQ adjustments, a billing to S2
    EXPECT_EQ(column(w, Document), (QStringList{"Adjustment", "Adjustment", "Internal Billing"}));
    EXPECT_EQ(column(w, Billing), (QStringList{"", "", "(-)Outbound"}));
    EXPECT_EQ(shownPanels(), QStringList{"pnlAdj"});
    // The kind comes from the header's sub-document: A1 carries AC, A2 carries AQ, and for the
    // latter both labels are hidden.
    EXPECT_TRUE(w->Label32->isVisible()) << "an average-cost adjustment";
    select(1);
    EXPECT_FALSE(w->Label32->isVisible());
    EXPECT_FALSE(w->Label33->isVisible());
    select(2);
    EXPECT_TRUE(shownPanels().isEmpty());
    EXPECT_EQ(exportTo(env, w, env.dir.path() + "/s1.csv").value(7), "12/12/2025,S1,#0000000007,Internal Billing,(-)Outbound,P,-2.00,0.00,S2,,,,");

    // The billing line is stored under S1 with S2 as its store-to. Seen from S2 it turns inbound,
    // and the two adjustments, which name no second store, drop out.
    w->chooseStore("S2");
    EXPECT_EQ(column(w, Billing), QStringList{"(+)Inbound"});
    w->ButtonBF->click();
    EXPECT_EQ(bfLine(w).value(3), "-2") << "no figures in S2: 0 less the 2 that came in";
    const QStringList csv = exportTo(env, w, env.dir.path() + "/s2.csv");
    // The line keeps S1 as its store; only the mark and the sign change. With -2 brought forward
    // and 2 in, the closing balance is 0.
    EXPECT_EQ(csv.value(5), "12/12/2025,S1,#0000000007,Internal Billing,(+)Inbound,P,2.00,0.00,S2,,,,");
    EXPECT_EQ(csv.value(6), ",,,BALANCE,,,0.00");
    closeWindow(w);
}

TEST(StockCardEnquiry, PortalLinesOfTheCurrentItemAndSortByDate)
{
    AppEnvironment env(fixture());
    QPointer<TfrmStockCardEnq> w = openCard();
    w->CheckBox2->click();
    // The tick disables sorting by date at once; the test rebuilds with BitBtn1 before it looks
    // for the portal lines.
    EXPECT_FALSE(w->cbSortDate->isEnabled());
    w->BitBtn1->click();
    EXPECT_EQ(column(w, Ref).size(), 5) << "the tea's portal receiving joins its four lines";
    EXPECT_EQ(column(w, Billing).count("ERP_portal"), 1);
    w->fcImageBtn3->click();
    QStringList quantities = column(w, Quantity);
    quantities.sort();
    // 1 and 2 are the adjustments, the other 2 is the billing and 7 the portal adjustment. The
    // texts are sorted first because the order of the union's lines is not under test.
    EXPECT_EQ(quantities, (QStringList{"1.000", "2.000", "2.000", "7.000"})) << "each part of the union reads the current item";
    EXPECT_EQ(column(w, Billing).count("ERP_portal"), 1);

    w->fcImageBtn1->click();
    w->CheckBox2->click();
    EXPECT_TRUE(w->cbSortDate->isEnabled());
    w->BitBtn1->click();
    // Without the sort the quotation of the 9th would come before the transfer of the 8th. The new
    // order needs no further rebuild.
    w->cbSortDate->click();
    EXPECT_EQ(column(w, Date), (QStringList{"03/12/2025", "05/12/2025", "08/12/2025", "09/12/2025"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    closeWindow(w);
}

TEST(StockCardEnquiry, FailedExportSaysSoAndKeepsTheEarlierFile)
{
    AppEnvironment env(fixture());
    QPointer<TfrmStockCardEnq> w = openCard();
    const QString missing = env.dir.path() + "/no-such-folder/P1.csv";
    exportTo(env, w, missing);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(env.messages.lastText().startsWith("Cannot write the file")) << env.messages.lastText().toStdString();
    EXPECT_FALSE(env.messages.texts().join("|").contains("Export to Done"));

    // Over a good file whose name is now a folder's: the folder stays, nothing half written beside it.
    const QString good = env.dir.path() + "/good.csv";
    ASSERT_EQ(exportTo(env, w, good).size(), 12);
    QFile::remove(good);
    QDir(env.dir.path()).mkdir("good.csv");
    env.messages.clear();
    exportTo(env, w, good);
    EXPECT_TRUE(QFileInfo(good).isDir());
    EXPECT_TRUE(env.messages.lastText().startsWith("Cannot write the file"));
    // The wildcard also catches a temporary file named after the target, and the Files flag leaves
    // the folder itself out of the count.
    EXPECT_EQ(QDir(env.dir.path()).entryList({"good.csv*"}, QDir::Files).size(), 0);
    closeWindow(w);
}

TEST(StockCardEnquiry, DrillDownShowsPricesSuppliersAndLastDates)
{
    AppEnvironment env(fixture());
    QPointer<TfrmStockCardEnq> w = openCard();
    // The dialogs are over when the clicks return, so the answers collect their texts here and one
    // comparison at the end checks contents and order.
    QStringList seen;
    const auto rows = [](ui::StripedGrid *g, int c) {
        QStringList values;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            values << g->model()->index(r, c).data().toString();
        return values.join(",");
    };
    // The three answers are queued up front and used in order, one for each click below; swapping
    // the buttons would pair a dialog with the wrong answer.
    env.messages.onNextModal([&](QDialog *d) {
        auto *dlg = static_cast<TdlgStkCardPrice *>(d);
        // isVisibleTo asks whether the grid would show once the dialog does, so the result does
        // not depend on the dialog being on screen. It is recorded as 1 or 0.
        seen << dlg->windowTitle() << QString::number(dlg->wwDBGrid1->isVisibleTo(dlg)) << rows(dlg->wwDBGrid1, 1)
             << rows(dlg->wwDBGrid1, 2) << rows(dlg->wwDBGrid1, 5);
        return int(QDialog::Accepted);
    });
    env.messages.onNextModal([&](QDialog *d) {
        auto *dlg = static_cast<TdlgStkCardPrice *>(d);
        seen << dlg->windowTitle() << rows(dlg->wwDBGrid2, 0) << rows(dlg->wwDBGrid2, 1);
        return int(QDialog::Accepted);
    });
    env.messages.onNextModal([&](QDialog *d) {
        auto *dlg = static_cast<TdlgStkCardPrice *>(d);
        seen << dlg->windowTitle() << QString::number(dlg->Panel1->isVisibleTo(dlg))
             << QString::number(dlg->wwDBGrid1->isVisibleTo(dlg)) << shown(dlg->Panel1, "edtS_LPDATE");
        return int(QDialog::Accepted);
    });
    w->BitBtn2->click();
    w->BitBtn3->click();
    w->BitBtn4->click();
    EXPECT_EQ(seen, (QStringList{"Price Linkage", "1", "Retail", "2.4692", "9.90", "Supplier Linkage", "SUP1",
                                 "Leaf Co", "Last Information", "1", "0", "20/11/2025"}));
    EXPECT_FALSE(w->module().qryPrice->isOpen()) << "read anew by the next drill-down";
    EXPECT_FALSE(w->module().qryStockSupp->isOpen());
    closeWindow(w);
}

TEST(StockCardEnquiry, CatalogueEntryOpensTheCard)
{
    AppEnvironment env(fixture());
    RegisterCatalogueEntries();
    // Closes the window as soon as it opens, since the opener runs it modally and would not return
    // otherwise.
    env.messages.onNextModal([](QDialog *d) {
        d->close();
        return int(QDialog::Rejected);
    });
    session::CatalogueOpener open = session::catalogueOpener("Stock Card Information Enquiry");
    ASSERT_TRUE(bool(open));
    open({"Stock Card Information Enquiry", {}});
    EXPECT_EQ(env.messages.modalNames(), QStringList{"frmStockCardEnq"});
    // Deferred deletes wait for an event loop or a call like this one, so a closed window is
    // destroyed here, before the environment goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const char *title : {"Stock Movement Enquiry", "Stock Receive History Enquiry", "Stock Card Information Enquiry"})
        session::unregisterCatalogueEntry(title);
}
