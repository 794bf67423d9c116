// The four all-store windows over one small fixture: the store rows and
// totals of an item, the pack contents, the period tabs, footers and store
// exclusion, and the export of the shown grid (its file, its failure, and
// closing the window while it runs).

#include "AppEnvironment.h"
#include "CloseWindow.h"

#include "session/ReportCatalogue.h"
#include "enquiry/EnquiryCatalogue.h"
#include "enquiry/allstore/dm_AllStoreEnq.h"
#include "enquiry/allstore/frm_AllStoreEnq.h"
#include "enquiry/frame/FieldEdit.h"
#include "platform/data/Dataset.h"
#include "platform/ui/StripedGrid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace enquiry;
using testing_support::AppEnvironment;
using testing_support::closeWindow;

namespace {

// Returns the builder, not a finished environment, so that a test can add rows or a user before
// constructing AppEnvironment. The expected figures of the tests are worked out from these rows: a
// quantity changed here must be followed through their totals, footers and CSV lines.
AppEnvironment::Builder fixture(const QString &costMethod = "AVERAGE")
{
    AppEnvironment::Builder b;
    b.seed([](testing_support::Seed &seed) {
        seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}, {"S2", "Hill, North"}, {"S3", "Quay"}});
        seed.codes("MAS_BRAND", {{"B1", "Leafy"}});
        // Green Tea's levels drive the suggested order: the 32 available in S1 lie under 40, so
        // the order fills up towards 100 in whole packs, while the 50 in S2 lie over 40 and order
        // nothing.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_TYPE", "M_BRAND", "M_STOCKPACK", "M_ORDQTY",
                    "M_NORMLEVEL", "M_MAXLEVEL", "M_UNITCOST", "M_ORDERCOST"},
                   {{"L1", "P1", "Green Tea", "NM", "B1", "CTN", 40, 12, 100, 2, 2.5}});
        // Has the same 40, 12 and 100 as Green Tea and a stock of just 3, so its suggestion of 0
        // does not come from missing levels.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_TYPE", "M_ORDQTY", "M_NORMLEVEL", "M_MAXLEVEL"},
                   {{"L2", "P2", "Tea Pack", "HM", 40, 12, 100}});
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_TYPE"}, {{"L3", "P3", "Rice", "NM"}});
        seed.rows("POSAPP", "MAS_MEASUREMENT_LINK", {"M_CODE", "M_QTYCODE", "M_QTY"},
                  {{"CTN", "PCS", 12},
                   {"CTN", "BOX", 2}});

        // Green Tea in three stores. S1: stock take 32 counted 30; received 10, out 4, sold 6 for
        // 150 at cost 100; the year: opening 20, received 40, sold 25 for 300 at 200, out 4 (lost 1).
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_COMMIT_IN", "S_COMMIT_OUT", "S_AVGCOST", "S_LPCOST",
                        "S_LPDATE", "S_TRANSIT_IN", "S_TRANSIT_OUT", "S_BALANCE_PREV", "S_STKTAKE", "S_OPENBAL",
                        "S_RECEIVE", "S_TRFOUT", "S_SALE", "S_SALE_COST", "S_SALE_AMT", "S_YOPENBAL", "S_YRECEIVE",
                        "S_YSALE", "S_YTRFOUT", "S_YSALE_COST", "S_YSALE_AMT"},
                       {{"S1", "L1", 30, 5, 3, 1.5, 1.4, "12/01/2025", 4, 2, 32, 30, 30, 10, 4, 6, 100, 150, 20, 40, 25, 4, 200, 300}});
        // S2: more available than the reorder level; package sales of 2, a sale worth 80 at no cost.
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_AVGCOST", "S_LSDATE", "S_HMSALE", "S_SALE_AMT"},
                       {{"S2", "L1", 50, 2, "12/05/2025", 2, 80}});
        // A row without figures still makes S3 a store of the grids. With nothing available, 100
        // are needed, which gives eight packs of 12, or 96.
        seed.movements({"S_STORE", "S_PLULINKID"}, {{"S3", "L1"}});
        seed.rows("POSSTK", "STK_MOVEMENT_LMTH", {"S_STORE", "S_PLULINKID", "S_BALANCE", "S_SALE"},
                  {{"S1", "L1", 20, 9}});
        seed.rows("POSSTK", "STK_MOVEMENT_LYR", {"S_STORE", "S_PLULINKID", "S_BALANCE", "S_YSALE"},
                  {{"S1", "L1", 10, 4}});
        // The package item: a stock-take variance that does not count.
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_AVGCOST", "S_BALANCE_PREV", "S_STKTAKE"},
                       {{"S1", "L2", 3, 2, 100, 90}});
    });
    // costMethod is captured by value because the lambda can run after this function has returned.
    // The pictures set the decimals in the windows: three for quantities, four for costs, two for
    // rates. The exported lines show two decimals throughout.
    b.settings([costMethod](session::AppSettings &s, const testing_support::TempAppDir &) {
        s.CostMethod = costMethod;
        s.Pictures.QtyPicture = "0.000";
        s.Pictures.CosPicture = "0.0000";
        s.Pictures.RatPicture = "0.00";
    });
    b.user("ANN", "Ann Lee", "MGR");
    return b;
}

// A missing edit gives a text with its name instead of a null dereference, so the failed
// comparison tells which edit was not found.
QString shown(QWidget *w, const QString &name)
{
    auto *e = w->findChild<QLineEdit *>(name);
    return e ? e->text() : QStringLiteral("<no %1>").arg(name);
}

// The cells of a grid row as shown.
QStringList row(QAbstractItemView *grid, int r)
{
    QStringList values;
    const QAbstractItemModel *m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        values << m->index(r, c).data().toString();
    return values;
}

QStringList column(QAbstractItemView *grid, int c)
{
    QStringList values;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        values << grid->model()->index(r, c).data().toString();
    return values;
}

// period counts as in grids and the tabs: 0 month to date, 1 last month, 2 year to date, 3 last
// year. The cells of the footer's single row must hold items, since item() returns null for an
// unset cell.
QStringList footer(TfrmAllStoreEnq *w, int period)
{
    QStringList texts;
    QTableWidget *f = w->footers.at(period);
    for (int c = 0; c < f->columnCount(); ++c)
        texts << f->item(0, c)->text();
    return texts;
}

QStringList fileLines(const QString &path)
{
    QFile f(path);
    // Opened without text mode, so the line ends stay as written and the split needs CR LF; bare
    // line feeds would come back as one line and fail the counts. A file that cannot be opened
    // gives one marker line.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Answers the next save dialog with `path` (after checking the proposed name).
void saveAs(AppEnvironment &env, const QString &path, QString *proposed, std::function<void()> meanwhile = {})
{
    // Just registers the answer, so it must be called before the click that opens the dialog. The
    // lambda holds copies of its arguments, but *proposed is written at that later moment and must
    // still exist then. Another kind of dialog is rejected and leaves *proposed as it was.
    env.messages.onNextModal([=](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        *proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        // Runs while the dialog is open, in the middle of the export, which lets a test close the
        // window at that point.
        if (meanwhile)
            meanwhile();
        dialog->selectFile(path);
        return int(QDialog::Accepted);
    });
}

}  // namespace

TEST(StockAreaTracingEnquiry, StoreRowsSuggestionsTotalsPackContentsAndExport)
{
    AppEnvironment env(fixture("LATEST"));
    QPointer<TfrmAllStoreEnq> w = new TfrmAllStoreEnq(stockAreaScreen());
    w->show();
    EXPECT_EQ(w->objectName(), "frmStockAreaEnq");
    EXPECT_EQ(w->windowTitle(), "Stock Area Tracing / Status Enquiry");
    ui::StripedGrid *grid = w->grids.at(0);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->headerData(7, Qt::Horizontal).toString(), " Latest Cost");
    EXPECT_EQ(row(grid, 0), (QStringList{"S1", "Harbour", "30.000", "5.000", "3.000", "4.000", "2.000", "1.5000",
                                         "1.4000", "01/12/2025", "", "60.000", "150.0000"}))
        << "available 32, need 68: five packs of 12 at 2.5";
    EXPECT_EQ(row(grid, 1).mid(11), (QStringList{"0.000", "0.0000"})) << "50 available, above the reorder level";
    EXPECT_EQ(row(grid, 2).mid(11), (QStringList{"96.000", "240.0000"}));
    // Over the three stores 30 + 50 + 0 = 80 are on hand. The next but one takes off the 2 in
    // transit out, 78, and the last also adds the 4 in transit in, 82.
    EXPECT_EQ(shown(w, "edtTotalBal"), "80.000");
    EXPECT_EQ(shown(w, "edtTotalCmIn"), "5.000");
    EXPECT_EQ(shown(w, "edtTotalBalWHS"), "78.000");
    EXPECT_EQ(shown(w, "edtTotalBalEST"), "82.000");
    EXPECT_EQ(shown(w, "edtBrandDesc"), "Leafy");
    EXPECT_EQ(shown(w, "edtM_NORMLEVEL"), "12.000");

    // The pack contents: the upper grid follows the store row, the lower one the totals.
    EXPECT_FALSE(w->Panel3->isVisible());
    w->CheckBox1->setChecked(true);
    EXPECT_TRUE(w->Panel3->isVisible());
    EXPECT_EQ(shown(w, "edtTypeName"), "Normal Item");
    // The units come in code order, though PCS was seeded first. A quantity is the stock times the
    // units in a carton: for S1 30 x 2 = 60 and 30 x 12 = 360, for the total 80 x 2 = 160 and 80 x
    // 12 = 960.
    EXPECT_EQ(column(w->wwDBGrid3, 2), (QStringList{"BOX", "PCS"}));
    EXPECT_EQ(column(w->wwDBGrid3, 1), (QStringList{"60.000", "360.000"}));
    EXPECT_EQ(column(w->wwDBGrid2, 1), (QStringList{"160.000", "960.000"}));
    grid->selectRow(1);
    EXPECT_EQ(column(w->wwDBGrid3, 1), (QStringList{"100.000", "600.000"}));
    EXPECT_EQ(column(w->wwDBGrid2, 1), (QStringList{"160.000", "960.000"}));

    const QString path = env.dir.path() + "/trace.csv";
    QString proposed;
    saveAs(env, path, &proposed);
    w->fcImageBtn11->click();
    EXPECT_EQ(proposed, "P1-Trac.csv");
    // The export puts the item code and description before the grid's columns and ends a line with
    // a comma. "Hill, North" is quoted because it contains the separator. Dates appear day first,
    // whereas the seed has them month first: 12/01/2025 is 1 December.
    EXPECT_EQ(fileLines(path),
              (QStringList{"Sku Code, Sku Description,Store,Description,      Balance,    Commit In,  Commit Out, "
                           "Latest Cost,     L.P.Cost,L.P.Date,L.S.Date, Sugg.Order,     Estimate,",
                           "P1,Green Tea,S1,Harbour,30.00,5.00,3.00,1.50,1.40,01/12/2025,,60.00,150.00,",
                           "P1,Green Tea,S2,\"Hill, North\",50.00,0.00,0.00,2.00,0.00,,05/12/2025,0.00,0.00,",
                           "P1,Green Tea,S3,Quay,0.00,0.00,0.00,0.00,0.00,,,96.00,240.00,"}));
    EXPECT_EQ(env.messages.lastText(), "P1-Trac ExcelOut done.");

    // The package item orders nothing; an item without store rows shows totals of 0 and exports nothing.
    w->fcImageBtn3->click();
    EXPECT_EQ(column(grid, 11), (QStringList{"0.000"}));
    w->fcImageBtn3->click();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(shown(w, "edtTotalBal"), "0.000");
    EXPECT_EQ(column(w->wwDBGrid3, 0), QStringList{}) << "no pack contents";
    // Drops the message of the first export, so that the checks see what the second one causes: no
    // save dialog and no text.
    env.messages.clear();
    w->fcImageBtn11->click();
    EXPECT_TRUE(env.messages.modalNames().isEmpty());
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    closeWindow(w);
    EXPECT_TRUE(w.isNull());
}

// Month and year are read from different columns of the same movement row, while last month and
// the prior year have seeded tables of their own, with a row for S1 alone.
TEST(StockAreaPerformanceEnquiry, PeriodTabsStockLostAndTotals)
{
    AppEnvironment env(fixture("LATEST"));
    QPointer<TfrmAllStoreEnq> w = new TfrmAllStoreEnq(stockPerfScreen());
    w->show();
    ASSERT_EQ(w->PageControl1->count(), 4);
    EXPECT_EQ(w->PageControl1->tabText(3), "Prior Year");
    EXPECT_EQ(shown(w, "edtTotalBal"), "80.000");
    EXPECT_EQ(shown(w, "edtTotalBalVal"), "145.0000") << "30 at 1.50 and 50 at 2";
    EXPECT_EQ(shown(w, "edtTypeName"), "Normal Item");
    const QStringList month = row(w->grids[0], 0);
    EXPECT_EQ(month.at(2), "30.000") << "opening";
    EXPECT_EQ(month.at(13), "2.000") << "lost: 32 before the count, 30 counted";
    EXPECT_EQ(month.mid(16), (QStringList{"30.000", "1.5000", "45.0000"}));
    const QStringList year = row(w->grids[2], 0);
    EXPECT_EQ(year.at(2), "20.000") << "the year's opening";
    EXPECT_EQ(year.at(9), "25.000") << "the year's direct sales";
    EXPECT_EQ(year.at(13), "1.000") << "20 + 40 - 25 - 4 - 30";
    EXPECT_EQ(row(w->grids[1], 0).at(16), "20.000") << "last month's closing";
    EXPECT_EQ(w->grids[3]->model()->rowCount(), 1);

    // The package item: no stock lost shown, "0.00" exported; LATEST relabels the cost.
    w->fcImageBtn3->click();
    EXPECT_EQ(row(w->grids[0], 0).at(13), "");
    const QString path = env.dir.path() + "/perf.csv";
    QString proposed;
    saveAs(env, path, &proposed);
    w->fcImageBtn11->click();
    EXPECT_EQ(proposed, "P2-MTD.csv");
    const QStringList lines = fileLines(path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("       Closing, Latest Cost,         Value,"));
    EXPECT_EQ(lines[1].split(',').size(), 22) << "21 values, each followed by a comma";
    // Index 13 of the grid becomes 15 in the line, because the item code and description come
    // first.
    EXPECT_EQ(lines[1].split(',').at(15), "0.00");
    EXPECT_EQ(env.messages.lastText(), "Month To-Date ExcelOut done.");
    closeWindow(w);
}

TEST(StockAreaSalesEnquiry, ProfitMarkupMarginAndTheDoubleProfitColumn)
{
    AppEnvironment env(fixture());
    QPointer<TfrmAllStoreEnq> w = new TfrmAllStoreEnq(stockSaleScreen());
    w->show();
    ui::StripedGrid *grid = w->grids[0];
    // The profit is 150 - 100 = 50. The markup sets it against the cost, 50 / 100 = 50 %, the
    // margin against the sales amount, 50 / 150 = 33.33 %.
    EXPECT_EQ(row(grid, 0).mid(2), (QStringList{"1.5000", "30.000", "45.0000", "6.000", "100.0000", "150.00", "0.000",
                                                "50.0000", "50.00", "33.33", ""}));
    // A cost of 0 leaves the markup without a divisor, and it shows 0.00; the margin is 80 / 80 =
    // 100 %.
    EXPECT_EQ(row(grid, 1).mid(9), (QStringList{"80.0000", "0.00", "100.00", "05/12/2025"})) << "sold at no cost";
    EXPECT_EQ(row(grid, 2).mid(9, 3), (QStringList{"0.0000", "0.00", "0.00"}));
    EXPECT_EQ(row(w->grids[2], 0).mid(5, 5), (QStringList{"25.000", "200.0000", "300.00", "0.000", "100.0000"}))
        << "the year's sales";

    const QString path = env.dir.path() + "/sale.csv";
    QString proposed;
    // The tab in front decides which period is exported and with it the YTD in the file name.
    w->PageControl1->setCurrentIndex(2);
    saveAs(env, path, &proposed);
    w->fcImageBtn11->click();
    EXPECT_EQ(proposed, "P1-YTD.csv");
    const QStringList lines = fileLines(path);
    ASSERT_EQ(lines.size(), 4);
    // The profit of 100.00 stands before the markup of 50.00 and again before the margin of 33.33,
    // though the grid has that column once.
    EXPECT_EQ(lines[1], "P1,Green Tea,S1,Harbour,1.50,30.00,45.00,25.00,200.00,300.00,0.00,100.00,50.00,100.00,"
                        "33.33,,");
    EXPECT_EQ(env.messages.lastText(), "Year To-Date ExcelOut done.");
    closeWindow(w);
}

TEST(StockAreaTurnOverEnquiry, RatesFootersAndStoreExclusion)
{
    AppEnvironment env(fixture("LATEST"));
    QPointer<TfrmAllStoreEnq> w = new TfrmAllStoreEnq(stockTurnScreen());
    w->show();
    EXPECT_EQ(w->PageControl1->tabText(3), "Last Year");
    EXPECT_EQ(w->PageControl1->tabText(4), "Filter Criteria");
    EXPECT_EQ(w->grids[0]->model()->headerData(8, Qt::Horizontal).toString(), "Latest Cost");
    ui::StripedGrid *grid = w->grids[0];
    // Both rates are percentages of the 10 received: 6 sold make 60 and 4 transferred out make 40.
    EXPECT_EQ(row(grid, 0).mid(2, 6), (QStringList{"10.000", "6", "60.00", "30.000", "4.000", "40.00"}));
    // S2 received nothing, so there is no divisor; with 2 moved, the rate is then given as 100.00.
    EXPECT_EQ(row(grid, 1).mid(2, 6), (QStringList{"0.000", "2", "100.00", "50.000", "2.000", "100.00"}))
        << "package sales count as out and as sale";
    // The rates come from the footer's own sums and are not averaged over the rows: 6 / 10 = 60.
    // The out quantity is 4 + 2 = 6, package sales included, and the value 45 + 100 = 145.
    EXPECT_EQ(footer(w, 0), (QStringList{"", "Record : 3", "10", "6", "60.00", "80", "6", "60.00", "", "145.00", "", ""}))
        << "the footer's sale leaves the package sales out";
    EXPECT_EQ(footer(w, 1).at(1), "Record : 1");
    EXPECT_EQ(shown(w, "edtTotalBal"), "80.000");
    EXPECT_EQ(shown(w, "edtTotalBalWHS"), "78.000");

    // The totals are worked out once per move, however often the header reads them.
    const int computed = w->module().totalsComputed();
    w->fcImageBtn3->click();
    for (int i = 0; i < 5; ++i)
        w->findChild<FieldEdit *>("edtTotalBal")->refresh();
    EXPECT_EQ(w->module().totalsComputed(), computed + 1);
    w->fcImageBtn1->click();

    // Leaving S2 out: its rows, the footers and the totals at once; kept while browsing.
    w->ListView1->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(grid->model()->rowCount(), 3) << "ticking alone changes nothing";
    w->BitBtnRefresh->click();
    EXPECT_EQ(column(grid, 0), (QStringList{"S1", "S3"}));
    EXPECT_EQ(footer(w, 0).mid(1, 7), (QStringList{"Record : 2", "10", "6", "60.00", "30", "4", "40.00"}));
    EXPECT_EQ(shown(w, "edtTotalBal"), "30.000");
    w->fcImageBtn3->click();
    w->fcImageBtn1->click();
    EXPECT_EQ(column(grid, 0), (QStringList{"S1", "S3"}));
    EXPECT_EQ(shown(w, "edtTotalBal"), "30.000");

    // The export writes the rows shown; not from the exclusion tab.
    const QString path = env.dir.path() + "/turn.csv";
    QString proposed;
    saveAs(env, path, &proposed);
    w->fcImageBtn11->click();
    EXPECT_EQ(fileLines(path).size(), 3);
    EXPECT_EQ(fileLines(path).at(1), "P1,Green Tea,S1,Harbour,10.00,6.00,60.00,30.00,4.00,40.00,1.50,45.00,"
                                     "01/12/2025,,");
    env.messages.clear();
    w->PageControl1->setCurrentIndex(4);
    w->fcImageBtn11->click();
    EXPECT_TRUE(env.messages.modalNames().isEmpty());

    // With all stores left out the rates are 0 / 0 and show 0.00, unlike the 100.00 for a quantity
    // moved with nothing received.
    w->BitBtnTick->click();
    w->BitBtnRefresh->click();
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(w->grids[p]->model()->rowCount(), 0);
    EXPECT_EQ(footer(w, 0).mid(1, 7), (QStringList{"Record : 0", "0", "0", "0.00", "0", "0", "0.00"}));
    EXPECT_EQ(shown(w, "edtTotalBal"), "0.000");
    w->BitBtnUntick->click();
    w->BitBtnRefresh->click();
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(shown(w, "edtTotalBal"), "80.000");
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    closeWindow(w);
}

TEST(AllStoreExport, AFailedWriteSaysSoAndClosingDuringTheExportWaitsForIt)
{
    AppEnvironment env(fixture());
    QPointer<TfrmAllStoreEnq> w = new TfrmAllStoreEnq(stockTurnScreen());
    w->show();
    QString proposed;
    saveAs(env, env.dir.path() + "/missing/turn.csv", &proposed);
    w->fcImageBtn11->click();
    ASSERT_EQ(env.messages.texts().size(), 1);
    EXPECT_TRUE(env.messages.lastText().startsWith("Cannot write the file")) << env.messages.lastText().toStdString();
    EXPECT_FALSE(QFile::exists(env.dir.path() + "/missing/turn.csv"));

    // Cancelled: nothing written, nothing said.
    env.messages.clear();
    w->fcImageBtn11->click();
    EXPECT_TRUE(env.messages.texts().isEmpty());

    const QString path = env.dir.path() + "/turn.csv";
    // close() arrives inside the click handler, while the save dialog is open. The window must
    // survive it, because the export still has to read the grid and write the heading and three
    // stores after the dialog returns.
    saveAs(env, path, &proposed, [&] { w->close(); });
    w->fcImageBtn11->click();
    EXPECT_FALSE(w.isNull()) << "the window stays until the export is done";
    EXPECT_EQ(fileLines(path).size(), 4);
    EXPECT_EQ(env.messages.lastText(), "Month To-Date ExcelOut done.");
    // The deletion is a DeferredDelete event, which processEvents does not deliver outside a
    // running event loop; hence the explicit call after it.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "then it closes";
}

TEST(StockAreaSalesEnquiry, ABrandLinkedUserSeesOnlyTheLinkedBrands)
{
    AppEnvironment::Builder b = fixture();
    // Has to run after the fixture's own seed, since the UPDATE needs the Rice row inserted there.
    // With B2 on Rice, Green Tea (B1) and the package item (no brand) fall outside the user's
    // link.
    b.seed([](testing_support::Seed &seed) {
        seed.codes("MAS_BRAND", {{"B2", "Grainy"}});
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_BRAND = 'B2' WHERE M_PLULINKID = 'L3'");
    });
    b.user("BUY", "Bo Uy", "BUYER").linkedTo(1, {"B2"});
    AppEnvironment env(b);
    QPointer<TfrmAllStoreEnq> w = new TfrmAllStoreEnq(stockSaleScreen());
    w->show();
    EXPECT_EQ(w->module().tblStock->recordCount(), 1);
    EXPECT_EQ(shown(w, "edtM_PLUCODE"), "P3");
    EXPECT_EQ(shown(w, "edtBrandDesc"), "Grainy");
    EXPECT_EQ(w->module().tblBrand->recordCount(), 1) << "the brand list holds the linked brand only";
    closeWindow(w);
}

TEST(AllStoreCatalogue, TheFourEntriesOpenTheirWindows)
{
    AppEnvironment env(fixture());
    RegisterCatalogueEntries();
    const QStringList titles{"Stock Area Tracing/Status Enquiry", "Stock Area Performance Enquiry",
                             "Stock Area Sales Enquiry", "Stock Area Turn Over Enquiry"};
    // Opening an entry runs its window modally and returns after it has closed, so the four
    // answers must be queued before the first one opens.
    for (int i = 0; i < titles.size(); ++i)
        env.messages.onNextModal([](QDialog *d) {
            d->close();
            return int(QDialog::Rejected);
        });
    for (const QString &title : titles) {
        session::CatalogueOpener open = session::catalogueOpener(title);
        ASSERT_TRUE(bool(open)) << title.toStdString();
        open({title, {}});
    }
    EXPECT_EQ(env.messages.modalNames(),
              (QStringList{"frmStockAreaEnq", "frmStockPerfEnq", "frmStockSaleEnq", "frmStockTurnEnq"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The catalogue outlives the test, and RegisterCatalogueEntries also adds the two entries
    // named here; all six are removed so that later tests do not find them.
    for (const QString &title : titles + QStringList{"Stock Movement Enquiry", "Stock Receive History Enquiry"})
        session::unregisterCatalogueEntry(title);
}
