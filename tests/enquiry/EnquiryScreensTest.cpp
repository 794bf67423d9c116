// The movement and receive-history windows over a small fixture: figures of
// an item in a store, the find box, the search list of a restricted user,
// navigation and the receiving lines of one store in their order.

#include "AppEnvironment.h"
#include "CloseWindow.h"

#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "enquiry/EnquiryCatalogue.h"
#include "enquiry/frame/FieldEdit.h"
#include "enquiry/movement/dm_StockMoveEnq.h"
#include "enquiry/movement/frm_StockMoveEnq.h"
#include "enquiry/receive/dm_StockPurcEnq.h"
#include "enquiry/receive/frm_StockPurcEnq.h"
#include "framework/LookDlg.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/ui/StripedGrid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace enquiry;
using testing_support::AppEnvironment;
using testing_support::closeWindow;

namespace {

// The two parameters reach the windows as settings: costMethod decides whether Label12 reads
// "Latest Cost" or "Average Cost", and an attributeSize of "F" hides edtM_COLOR and Label17. The
// builder is returned unfinished so that the supplier test can add its own user.
AppEnvironment::Builder fixture(const QString &costMethod = "AVERAGE", const QString &attributeSize = "T")
{
    AppEnvironment::Builder b;
    // Makes the costing box of the receive-history window start unticked.
    b.file("Register.ini", "[REPORT]\r\nENQ_VIEW_COSTING=F\r\n");
    b.seed([](testing_support::Seed &seed) {
        seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}, {"S2", "Hill"}});
        seed.codes("MAS_SUPPLIER", {{"SUP1", "Leaf Co"}});
        // Code, barcode, ALU, type, brand, matrix row.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_BARCODE", "M_ALU", "M_TYPE", "M_BRAND", "M_CS_ROW"},
                   {{"L1", "P1", "Green Tea", "123", "ALU1", "NM", "B1", 0},
                    {"L2", "P2", "Tea Pack", "222", "", "HM", "B2", 0},
                    {"L3", "P3", "Matrix Header", "333", "", "CS", "B1", -1},
                    {"L4", "R5", "Rice Bag", "444", "", "NM", "B2", 0}});
        // "R5" is Rice Bag's code, but Green Tea's extra barcode wins.
        seed.rows("POSAPP", "MAS_STOCK_BARCODE", {"M_BARCODE", "M_PLULINKID"}, {{"R5", "L1"}});
        seed.rows("POSAPP", "MAS_STOCK_SUPP", {"M_PLULINKID", "M_SUPPLIER", "M_PLUCODE"}, {{"L4", "SUP1", "R5"}});

        // Green Tea in S1: stock take 100 counted 97, average 1.23456, balance 14 with transits;
        // the year: opening 10, received 50, in 5, adjusted -2, outbound 1, delivered 20,
        // returned 3, out 4, sold 20: stock lost 1.
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_AVGCOST", "S_BALANCE_PREV", "S_STKTAKE",
                        "S_TRANSIT_IN", "S_TRANSIT_OUT", "S_SALE", "S_SALE_AMT", "S_YOPENBAL", "S_YRECEIVE",
                        "S_YTRFIN", "S_YADJUST", "S_YOUTBOUND", "S_YDELIVERY", "S_YRETURN", "S_YTRFOUT", "S_YSALE",
                        "S_YSALE_AMT", "S_COMMIT_IN"},
                       {{"S1", "L1", 14, 1.23456, 100, 97, 4, 3, 6, 60, 10, 50, 5, -2, 1, 20, 3, 4, 20, 200, 2}});
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_AVGCOST"}, {{"S2", "L1", 7, 2}});
        // Last month 10 before the count and 8 counted make 2 lost; in the last-year row below, 15
        // - 4 - 10 = 1. S2 has no row in either table, so its columns for these periods stay
        // empty.
        seed.rows("POSSTK", "STK_MOVEMENT_LMTH", {"S_STORE", "S_PLULINKID", "S_BALANCE", "S_AVGCOST",
                                                  "S_BALANCE_PREV", "S_STKTAKE", "S_SALE"},
                  {{"S1", "L1", 20, 1.5, 10, 8, 9}});
        seed.rows("POSSTK", "STK_MOVEMENT_LYR", {"S_STORE", "S_PLULINKID", "S_BALANCE", "S_AVGCOST", "S_YOPENBAL",
                                                 "S_YSALE"},
                  {{"S1", "L1", 10, 1, 15, 4}});
        // The HM item: stock take variance that must not count.
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_AVGCOST", "S_BALANCE_PREV", "S_STKTAKE",
                        "S_YOPENBAL"},
                       {{"S1", "L2", 3, 2, 100, 90, 50}});

        // Receivings: two in S1 within December (entered newest first), one in S2, one in S1
        // last year, an adjustment in S1.
        seed.rows("POSSTK", "STK_MLEDGER", {"S_ID", "S_STORE_FROM", "S_DOCUMENT", "S_REFNO", "S_STORE_KEY",
                                            "S_STATUS", "S_SUPPLIER", "S_DATE"},
                  {{"R1", "S1", "R", "0000000001", "S1", "P", "SUP1", "12/03/2025"},
                   {"R2", "S1", "R", "0000000002", "S1", "H", "SUP1", "12/10/2025"},
                   {"R3", "S2", "R", "0000000003", "S2", "P", "SUP1", "12/05/2025"},
                   {"R4", "S1", "R", "0000000004", "S1", "P", "SUP1", "11/05/2024"},
                   {"A1", "S1", "A", "0000000005", "S1", "P", "", "12/04/2025"}});
        // R2 is inserted before R1, so lines listed in insertion order would fail the test. R3
        // differs from the wanted lines by its store, R4 by its date and A1 by its document
        // letter. The second line of R1 belongs to Rice Bag.
        seed.ledger({"S_ID", "S_SEQNO", "S_PLULINKID", "S_STORE", "S_DOCUMENT", "S_DATE", "S_QTY", "S_COST"},
                    {{"R2", 1, "L1", "S1", "R", "12/10/2025", 7, 1.5},
                     {"R1", 1, "L1", "S1", "R", "12/03/2025", 5, 1.25},
                     {"R3", 1, "L1", "S2", "R", "12/05/2025", 9, 1},
                     {"R4", 1, "L1", "S1", "R", "11/05/2024", 4, 1},
                     {"A1", 1, "L1", "S1", "A", "12/04/2025", 2, 1},
                     {"R1", 2, "L4", "S1", "R", "12/03/2025", 3, 2}});
    });
    b.settings([costMethod, attributeSize](session::AppSettings &s, const testing_support::TempAppDir &) {
        s.DefaultStore = "S1";
        s.CostMethod = costMethod;
        s.AttributeSize = attributeSize;
        s.Pictures.QtyPicture = "0.000";
        s.Pictures.CosPicture = "0.0000";
    });
    b.user("ANN", "Ann Lee", "MGR");
    return b;
}

QString shown(QWidget *w, const QString &name)
{
    auto *e = w->findChild<QLineEdit *>(name);
    return e ? e->text() : QStringLiteral("<no %1>").arg(name);
}

// The movement table cell of a row (0 = "Opening Balance") and period (0 = month to date).
QString cell(QWidget *w, int row, int period, bool amount)
{
    // The edits are named by position: row 11 in period 0 is "edt11_0Q" for the quantity and
    // "edt11_0A" for the amount. Periods 1, 2 and 3 are last month, the year and last year. The
    // tests read row 7 for sales, 11 for stock lost and 14 for the closing balance.
    return shown(w, QStringLiteral("edt%1_%2%3").arg(row).arg(period).arg(amount ? 'A' : 'Q'));
}

}  // namespace

TEST(StockMovementEnquiry, ShowsTheFiguresOfTheItemInTheStore)
{
    AppEnvironment env(fixture("LATEST"));
    QPointer<TfrmStockMoveEnq> w = new TfrmStockMoveEnq;
    // isVisible is false for a child of a window that is not shown, so the visibility checks below
    // depend on this call.
    w->show();
    EXPECT_EQ(w->CurrentStore, "S1");
    EXPECT_EQ(shown(w, "edtM_PLUCODE"), "P1");
    EXPECT_EQ(shown(w, "wwDBEdit22"), "Harbour");
    EXPECT_EQ(w->findChild<QLabel *>("Label12")->text(), "Latest Cost");
    EXPECT_TRUE(w->PanelEnt->isVisible());
    EXPECT_EQ(cell(w, 11, 0, false), "3.000") << "stock lost: 100 - 97";
    // The average of 1.23456 is rounded before it is multiplied; the unrounded product would show
    // as 3.7037.
    EXPECT_EQ(cell(w, 11, 0, true), "3.7038") << "3 at 1.2346";
    EXPECT_EQ(cell(w, 11, 2, false), "1.000") << "the year's stock lost";
    EXPECT_EQ(cell(w, 11, 1, false), "2.000") << "last month's stock take";
    EXPECT_EQ(cell(w, 11, 3, false), "1.000") << "last year: 15 opening, 4 sold, 10 left";
    EXPECT_EQ(cell(w, 14, 0, true), "17.2844") << "14 at 1.2346";
    EXPECT_EQ(cell(w, 14, 2, false), "14.000") << "the year column shows the current balance";
    EXPECT_EQ(cell(w, 14, 1, false), "20.000");
    EXPECT_EQ(cell(w, 7, 0, false), "6.000");
    EXPECT_EQ(cell(w, 7, 0, true), "60.00");
    EXPECT_EQ(cell(w, 7, 2, false), "20.000");
    EXPECT_EQ(cell(w, 7, 1, false), "9.000");
    EXPECT_EQ(shown(w, "edtS_BALANCE_REAL"), "15.000") << "14 + 4 in - 3 out";
    EXPECT_EQ(shown(w, "edtS_BALANCE_WH"), "11.000");

    // The HM item: no stock lost, but its closing value.
    w->fcImageBtn3->click();
    EXPECT_EQ(shown(w, "edtM_PLUCODE"), "P2");
    // If type HM counted, the month would lose 100 - 90 = 10 and the year 50 - 3 = 47. The closing
    // value does not depend on the type: 3 x 2 = 6.
    EXPECT_EQ(cell(w, 11, 0, false), "0.000");
    EXPECT_EQ(cell(w, 11, 2, false), "0.000");
    EXPECT_EQ(cell(w, 14, 0, true), "6.0000");

    // The other store: its own row; an item without a row there shows empty columns.
    w->fcImageBtn1->click();
    w->chooseStore("S2");
    EXPECT_EQ(shown(w, "wwDBEdit22"), "Hill");
    EXPECT_EQ(cell(w, 14, 0, false), "7.000");
    EXPECT_EQ(cell(w, 1, 1, false), "");
    // "Costing" unticked: the three cost fields go with their labels.
    w->CheckBoxCost->click();
    for (const char *name : {"Label10", "Label11", "Label12", "edtM_UNITCOST", "edtM_ORDERCOST", "edtS_AVGCOST"})
        EXPECT_FALSE(w->findChild<QWidget *>(name)->isVisible()) << name;
    EXPECT_TRUE(w->findChild<QWidget *>("edtS_BALANCE")->isVisible());
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    closeWindow(w);
    EXPECT_TRUE(w.isNull());
    // Connections are looked up by name, so null here shows that the module went together with its
    // window.
    EXPECT_EQ(data::Connection::find("CoStockMoveEnqApp"), nullptr) << "the module's connections end with the window";
}

TEST(StockMovementEnquiry, NavigationSaveRestoreAndTheHiddenMatrixItem)
{
    AppEnvironment env(fixture("AVERAGE", "F"));
    QPointer<TfrmStockMoveEnq> w = new TfrmStockMoveEnq;
    w->show();
    EXPECT_FALSE(w->findChild<QWidget *>("edtM_COLOR")->isVisible()) << "ATTRIBUTE_SIZE F";
    EXPECT_FALSE(w->findChild<QWidget *>("Label17")->isVisible());
    EXPECT_EQ(w->findChild<QLabel *>("Label12")->text(), "Average Cost");
    const auto code = [&] { return shown(w, "edtM_PLUCODE"); };
    w->fcImageBtn2->click();
    EXPECT_EQ(code(), "P1") << "Prior on the first item";
    // Restore is pressed once before a position exists and must leave the item alone. Save then
    // happens on P2, and the cursor is taken to the last item first, so that the second Restore
    // has somewhere to come back from.
    w->fcImageBtn6->click();
    EXPECT_EQ(code(), "P1") << "Restore without a saved position";
    w->fcImageBtn3->click();
    w->fcImageBtn5->click();  // Save on P2
    w->fcImageBtn4->click();
    EXPECT_EQ(code(), "R5") << "P3 has a negative matrix row";
    w->fcImageBtn3->click();
    EXPECT_EQ(code(), "R5") << "Next on the last item";
    w->fcImageBtn6->click();
    EXPECT_EQ(code(), "P2");
    EXPECT_TRUE(env.messages.texts().isEmpty());
    closeWindow(w);
}

TEST(StockMovementEnquiry, FindBoxTriesBarcodesFirstAndReportsHiddenItems)
{
    AppEnvironment env(fixture());
    QPointer<TfrmStockMoveEnq> w = new TfrmStockMoveEnq;
    w->show();
    // Returns the item shown after the search. A failed search leaves the item where it was, so
    // the code tells a hit from a miss when the text belongs to an item other than the current
    // one; otherwise the message has to tell.
    const auto find = [&](const QString &text) {
        w->wwDBEditFind->setText(text);
        w->fcImageBtn9->click();
        return shown(w, "edtM_PLUCODE");
    };
    EXPECT_EQ(find("   "), "P1");
    EXPECT_EQ(w->wwDBEditFind->text(), "   ");
    EXPECT_EQ(find("ALU1"), "P1");
    EXPECT_EQ(find("222"), "P2");
    EXPECT_EQ(w->wwDBEditFind->text(), "") << "a found item empties the box";
    EXPECT_EQ(find("R5"), "P1") << "the barcode table wins over the code";
    EXPECT_TRUE(env.messages.texts().isEmpty());
    EXPECT_EQ(find(" 123"), "P1");
    EXPECT_EQ(env.messages.lastText(), "Item Search Not Found !\r 123");
    EXPECT_EQ(w->wwDBEditFind->text(), " 123") << "the box keeps the text";
    // Goes to P2, so that a failed search which jumped to the first item would be noticed below.
    w->fcImageBtn3->click();
    EXPECT_EQ(find("P3"), "P2") << "the matrix header exists but is hidden";
    EXPECT_EQ(env.messages.lastText(), "Item Search Not Found !\rP3");
    // The text is compared as one value with its quotes. Taken as a condition it would be true for
    // each row and would find an item.
    EXPECT_EQ(find("x' or '1'='1"), "P2");
    EXPECT_EQ(env.messages.lastText(), "Item Search Not Found !\rx' or '1'='1");
    closeWindow(w);
}

TEST(StockMovementEnquiry, SupplierSeesAndSearchesOnlyItsItems)
{
    AppEnvironment::Builder b = fixture();
    // The flag and the item list work together: a supplier without items would see nothing at all.
    // This user is added after ANN and is the one the window runs for.
    b.user("SUP1", "Leaf Co", "SUPPLY", [](session::CurrentUser &u) { u.GroupIsSupplier = "T"; }).supplierItems({"R5"});
    AppEnvironment env(b);
    QPointer<TfrmStockMoveEnq> w = new TfrmStockMoveEnq;
    w->show();
    EXPECT_EQ(shown(w, "edtM_PLUCODE"), "R5");
    EXPECT_EQ(w->module().tblStock->recordCount(), 1);

    // The search list holds only the supplier's item.
    QStringList listed;
    // Must be queued before the click, because fcImageBtn7 opens the search list modally and this
    // lambda runs inside that click. It walks the list's dataset while the dialog is open and then
    // rejects it, so no item is chosen.
    env.messages.onNextModal([&](QDialog *) {
        data::Dataset *list = w->module().qqryStock;
        for (list->first(); !list->eof(); list->next())
            listed << list->fieldByName("M_PLUCODE").asString();
        return int(QDialog::Rejected);
    });
    w->fcImageBtn7->click();
    EXPECT_EQ(listed, QStringList{"R5"});
    EXPECT_EQ(w->module().qqryStock->objectName(), "qryStock");

    // 123 is the barcode of Green Tea, which exists but lies outside the supplier's filter. The
    // answer is the same message as for a text that matches nothing.
    EXPECT_EQ([&] {
        w->wwDBEditFind->setText("123");
        w->fcImageBtn9->click();
        return shown(w, "edtM_PLUCODE");
    }(), "R5");
    EXPECT_EQ(env.messages.lastText(), "Item Search Not Found !\r123") << "another supplier's item is not found";
    closeWindow(w);
}

TEST(StockReceiveHistoryEnquiry, ListsTheStoresReceivingLinesInTheRange)
{
    AppEnvironment env(fixture());
    QPointer<TfrmStockPurcEnq> w = new TfrmStockPurcEnq;
    w->show();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(w->DateTimePicker1->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(w->DateTimePicker2->date(), today);
    EXPECT_FALSE(w->CheckBoxCost->isChecked()) << "ENQ_VIEW_COSTING F";
    EXPECT_TRUE(w->findChild<QWidget *>("edtM_UNITCOST")->isVisible()) << "the costs stay visible";
    EXPECT_EQ(w->focusWidget(), w->wwDBGrid1);

    // The range starts out as the current month up to today, so it is set to the month of the
    // seeded receivings; BitBtn1 then reads the lines for it.
    w->DateTimePicker1->setDate(QDate(2025, 12, 1));
    w->DateTimePicker2->setDate(QDate(2025, 12, 31));
    w->BitBtn1->click();
    // Fetched once and still used after the store and the item have changed: the grid keeps this
    // model and refills it.
    QAbstractItemModel *m = w->wwDBGrid1->model();
    ASSERT_EQ(m->rowCount(), 2);
    const auto row = [&](int r) {
        QStringList values;
        for (int c = 0; c < m->columnCount(); ++c)
            values << m->index(r, c).data().toString();
        return values;
    };
    EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), "      Quantity");
    // R1 comes before R2 by date. The status letters P and H are spelled out, and the supplier
    // code SUP1 is replaced by its name.
    EXPECT_EQ(row(0).mid(0, 9), (QStringList{"03/12/2025", "S1", "0000000001", "Post", "Leaf Co", "5.000", "0", "",
                                            "1.2500"}));
    EXPECT_EQ(row(1).mid(0, 6), (QStringList{"10/12/2025", "S1", "0000000002", "Hold", "Leaf Co", "7.000"}));
    EXPECT_EQ(shown(w, "edtS_BALANCE"), "14.000");

    // The lines are read again at once, without BitBtn1 and with the dates kept; R3 is the
    // receiving of S2 in December.
    w->chooseStore("S2");
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(row(0).mid(0, 3), (QStringList{"05/12/2025", "S2", "0000000003"}));
    EXPECT_EQ(shown(w, "edtS_BALANCE"), "7.000");

    w->fcImageBtn4->click();  // Rice Bag: none in S2
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    closeWindow(w);
}

TEST(EnquiryCatalogue, BothEntriesOpenTheirWindows)
{
    AppEnvironment env(fixture());
    RegisterCatalogueEntries();
    const auto closeIt = [](QDialog *d) {
        d->close();  // frees the window and its connections
        return int(QDialog::Rejected);
    };
    // One answer for each window, queued before the first opens, since open returns after its
    // modal window has closed.
    env.messages.onNextModal(closeIt);
    env.messages.onNextModal(closeIt);
    for (const QString title : {"Stock Movement Enquiry", "Stock Receive History Enquiry"}) {
        session::CatalogueOpener open = session::catalogueOpener(title);
        ASSERT_TRUE(bool(open)) << title.toStdString();
        open({title, {}});
    }
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"frmStockMoveEnq", "frmStockPurcEnq"}));
    // Carries out deletions still waiting as events before the test ends. The two entries are then
    // removed, because the catalogue outlives the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    session::unregisterCatalogueEntry("Stock Movement Enquiry");
    session::unregisterCatalogueEntry("Stock Receive History Enquiry");
}

TEST(EnquiryFrame, EveryWidgetIsGoneBeforeTheModuleFreesTheDatasets)
{
    AppEnvironment env(fixture());
    const std::vector<std::pair<const char *, std::function<TfrmItemEnquiry *()>>> screens = {
        {"movement", [] { return new TfrmStockMoveEnq; }},
        {"receive history", [] { return new TfrmStockPurcEnq; }},
    };
    for (const auto &[name, make] : screens) {
        QPointer<TfrmItemEnquiry> w = make();
        w->show();
        // Direct children are enough, because deeper widgets are destroyed along with them. A
        // QPointer turns null when its widget goes and does not keep it alive.
        QList<QPointer<QWidget>> children;
        for (QWidget *c : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            children.append(c);
        // With an empty list the count of 0 expected below would prove nothing.
        ASSERT_GT(children.size(), 3) << name;
        // Stays at -1 if the module is not destroyed by closing the window, which fails the check
        // as well.
        int aliveWhenModuleWent = -1;
        // The module owns the datasets that the widgets display, so a widget destroyed after it
        // could still reach for a freed dataset. The count is taken at the moment the module goes,
        // and by then no child may be left.
        QObject::connect(&w->module(), &QObject::destroyed, [&] {
            aliveWhenModuleWent = int(std::count_if(children.begin(), children.end(),
                                                    [](const QPointer<QWidget> &c) { return !c.isNull(); }));
        });
        closeWindow(w);
        EXPECT_TRUE(w.isNull()) << name;
        EXPECT_EQ(aliveWhenModuleWent, 0) << name;
    }
}

TEST(EnquiryFrame, AFindTextLongerThanEveryCodeIsNotFoundWithoutAQuery)
{
    AppEnvironment env(fixture());
    const std::vector<std::pair<const char *, std::function<TfrmItemEnquiry *()>>> screens = {
        {"movement", [] { return new TfrmStockMoveEnq; }},
        {"receive history", [] { return new TfrmStockPurcEnq; }},
    };
    const QString huge(3000, 'A');
    // A text longer than the widest code cannot match, so nothing needs to be sent. The message
    // shows the first 60 characters of a longer text followed by "...", which leaves the 41
    // characters of the last case whole.
    const struct {
        QString typed;
        QString shown;
    } texts[] = {
        {huge, QString(60, 'A') + "..."},
        {QString(40000, 'B'), QString(60, 'B') + "..."},
        {QString(41, 'C'), QString(41, 'C')},  // one past the widest code (barcode and ALU, 40)
    };
    for (const auto &[name, make] : screens) {
        QPointer<TfrmItemEnquiry> w = make();
        w->show();
        // Leaves the first item, so that "the item stays" differs from a return to the start.
        w->fcImageBtn3->click();
        for (const auto &t : texts) {
            env.messages.clear();
            w->wwDBEditFind->setText(t.typed);
            // Read after the text is set, so the comparison covers the click alone.
            const quint64 before = data::Connection::statementsSent();
            w->fcImageBtn9->click();
            EXPECT_EQ(data::Connection::statementsSent(), before) << name << ": no query";
            EXPECT_EQ(env.messages.texts(), QStringList{"Item Search Not Found !\r" + t.shown}) << name;
            EXPECT_EQ(shown(w, "edtM_PLUCODE"), "P2") << name << ": the item stays";
        }
        closeWindow(w);
    }
}
