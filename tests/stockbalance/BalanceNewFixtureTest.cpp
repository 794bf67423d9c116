// The (New) balance, its item-master copy refresh and the attribute & size
// balance by store over a small fixture: two stores of a region and an empty
// region, matrix and plain items, a currency, transit and average costs.

#include "AppEnvironment.h"
#include "CatalogueToPdf.h"
#include "DatasetRows.h"
#include "PdfText.h"
#include "ReportDocument.h"

#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "session/dm_MMGroupAccess.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/IniFile.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockbalance/BalanceCatalogue.h"
#include "stockbalance/balancenew/ItemMasterRefresh.h"
#include "stockbalance/balancenew/dlg_StkBalFilterN.h"
#include "stockbalance/dlg_StkBal2FilterAS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace stockbalance;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

using testing_support::rows;

// Returns a builder, not a finished environment, so a test can still add to it, as the
// link-restricted one does with linkedTo. Passing false for holdsRight leaves the user's group
// without BALANN, and linkType becomes the user's link type.
AppEnvironment::Builder fixture(bool holdsRight = true, int linkType = 0)
{
    AppEnvironment::Builder b;
    b.file("Register.ini", "[REPORT]\r\n");
    // F starts the filter with the stock-only mode off; one test writes T here before opening it.
    b.file("Setup.ini", "[REPORTING]\r\nWO_PARADOX_SETTING=F\r\n");
    const QDir source(testing_support::sourceDir() + "/templates/analysis");
    // The templates are copied into the environment's own Analysis folder, which the settings
    // below point to.
    for (const QString &name : source.entryList({"*.rtm"}, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        b.file("Analysis/" + name, file.readAll());
    }
    // The flag is captured by value because the callback can run after this function has returned.
    b.seed([holdsRight](testing_support::Seed &seed) {
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"MGR", "Managers", "F"}});
        if (holdsRight)
            seed.rights("MGR", {"BALANN"});
        seed.regions({{"NORTH", "Northern"}, {"EMPTY", "No Stores"}});
        seed.stores({"M_CODE", "M_DESC", "M_REGION"}, {{"S1", "Harbour", "NORTH"}, {"S2", "Hill", "NORTH"}});
        seed.users({{"ANN", "Ann Lee", "MGR"}});
        seed.codes("MAS_DEPARTMENT", {{"D1", "Drinks"}, {"D2", "Dry Goods"}});
        // 2 local units equal 3 dollars, so a value is multiplied by 3 and divided by 2: 42
        // becomes 63.
        seed.rows("POSAPP", "MAS_EXCHANGE", {"M_CODE", "M_LOCAL", "M_FOREIGN"}, {{"USD", 2, 3}});
        // Red shirts M and L and a blue shirt M in the matrix; tea outside it; a gift set of type SI.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_COLOR", "M_SIZE", "M_TYPE", "M_CS_ROW", "M_CS_COL",
                    "M_DEPARTMENT", "M_UNITCOST"},
                   {{"L1", "P1", "Shirt", "RED", "M", "CS", 1, 1, "D2", 5.5},
                    {"L2", "P2", "Shirt", "RED", "L", "CS", 1, 2, "D2", 6},
                    {"L3", "P3", "Shirt", "BLUE", "M", "NM", 2, 1, "D2", 4},
                    {"L4", "P4", "Green Tea", "", "", "NM", 0, 0, "D1", 1.5},
                    {"L5", "P5", "Gift Set", "", "", "SI", 0, 0, "D1", 1}});
        // L1 carries most of the arithmetic: 10 and −3 in two stores, average costs 5 and 7, and 3
        // in and 1 out in transit. The average costs differ from the unit costs of L1 and L4, so a
        // report using the wrong cost base shows it.
        seed.movements({"S_STORE", "S_PLULINKID", "S_PLUCODE", "S_BALANCE", "S_AVGCOST", "S_TRANSIT_IN",
                        "S_TRANSIT_OUT"},
                       {{"S1", "L1", "P1", 10, 5, 3, 1},
                        {"S2", "L1", "P1", -3, 7, 0, 0},
                        {"S1", "L2", "P2", 5, 6, 0, 0},
                        {"S1", "L3", "P3", 2, 4, 0, 0},
                        {"S1", "L4", "P4", 8, 1, 0, 0},
                        {"S1", "L5", "P5", 4, 1, 0, 0}});
    });
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) {
        s.AnalysisFolder = dir.file("Analysis");
        s.CompanyName = "Kivo Retail";
        // The filters start on this store, which is why tests that choose none get the figures of
        // S1.
        s.DefaultStore = "S1";
    });
    b.user("ANN", "Ann Lee", "MGR", [linkType](session::CurrentUser &u) { u.UserLinkType = linkType; });
    return b.rights();
}

using testing_support::inOrder;

// The entry from the catalogue to a PDF: its filter (set up by `choose`,
// Extract, `afterExtract`, OK), the report dialog (Preview), the preview
// window and the print dialog.
template <class Filter>
void toPdf(AppEnvironment &env, const QString &title, const QString &pdf, std::function<void(Filter &)> choose,
           std::function<void(Filter &)> afterExtract = {})
{
    // The titles must be registered before the helper can look one up.
    RegisterCatalogueEntries();
    const bool opened = testing_support::catalogueToPdf(
        env.messages, title, pdf, testing_support::asFilter<Filter>([choose, afterExtract](Filter &f) {
            choose(f);
            f.BitBtn3->click();
            // afterExtract may be left out, and calling an empty std::function throws.
            if (afterExtract)
                afterExtract(f);
            f.BitBtn1->click();
        }));
    // EXPECT lets the caller go on, so its own checks of dialogs and messages help to explain a
    // report that did not open.
    EXPECT_TRUE(opened) << title.toStdString();
}

}  // namespace

TEST(AsByStoreFixture, SumsMatrixItemsPerStoreAndAttributeIntoTheReport)
{
    AppEnvironment env(fixture());
    const QString pdf = env.dir.file("as.pdf");
    // The grouping changed after Extract (locked on screen) heads nothing: the report is the extracted one.
    toPdf<TdlgStkBal2FilterAS>(
        env, "Attribute & Size Balance Report", pdf,
        [](TdlgStkBal2FilterAS &f) { f.storeBox()->radio(StoreOption::All)->setChecked(true); },
        [](TdlgStkBal2FilterAS &f) { f.groupBy->setCurrentIndex(1); });
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkBal2FilterAS", "dlgStkBal2_AS", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // The value is balance times unit cost, not average cost. The totals keep the negative store:
    // 17 − 3 = 14 pieces and 93.00 − 16.50 = 76.50. The blue shirt has type NM like the tea and
    // still counts, so type alone does not decide what belongs to the matrix.
    const QString text = testing_support::pdfText(pdf);
    // S1: blue 2 at 4 (8), red 10 + 5 (55 + 30); S2: red −3 (−16.50). Tea and gift set are outside the matrix.
    EXPECT_TRUE(inOrder(text, {"Kivo Retail", "Attribute & Size Balance Report", "Group by : Attribute",
                               "ATTRIBUTE DESCRIPTION", "S1", "Harbour", "BLUE", "2", "8.00", "RED", "15", "85.00", "17",
                               "93.00", "S2", "Hill", "RED", "-3", "-16.50", "14", "76.50", "* [ MGR ] Ann Lee *"}))
        << text.toStdString();
}

TEST(AsByStoreFixture, StatusSizeGroupingEmptyRegionAndAFailedExtract)
{
    AppEnvironment env(fixture());
    TdlgStkBal2FilterAS f;
    f.storeBox()->radio(StoreOption::Region)->setChecked(true);
    f.storeBox()->combo(StoreOption::Region)->setText("NORTH");
    f.groupBy->setCurrentIndex(1);       // size
    f.balanceStatus->setCurrentIndex(1);  // each item's row above zero before the sum
    f.BitBtn3->click();
    // extracted() hands back the dialog's own query after a successful Extract and null after a
    // failed one, which the later steps depend on.
    ASSERT_EQ(f.extracted(), f.QueryAS());
    // S2 disappears because its one matrix row is −3 and is dropped before summing. In S1 size M
    // adds red 10 and blue 2 to 12, and L is the red 5.
    EXPECT_EQ(rows(*f.QueryAS(), {"S_Store", "M_AS_Code", "S_balance", "S_StoreName"}),
              (QList<QStringList>{{"S1", "L", "5", "Harbour"}, {"S1", "M", "12", "Harbour"}}));
    EXPECT_EQ(f.inputs().captions.store, "Region : NORTH");
    EXPECT_EQ(f.inputs().captions.group, "Group by : Size");
    // The heading follows the extracted grouping, with the size taking the place of the attribute.
    EXPECT_EQ(asColumnHeading(f.extractedChoices().grouping, "DESCRIPTION"), "SIZE DESCRIPTION");

    // A region without stores reads nothing and says so; OK stays off.
    f.BitBtn4->click();
    f.storeBox()->combo(StoreOption::Region)->setText("EMPTY");
    // The earlier result must not survive a failed Extract, or OK would print NORTH under a newly
    // chosen region.
    f.BitBtn3->click();
    EXPECT_EQ(f.extracted(), nullptr);
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    EXPECT_EQ(env.messages.texts(), (QStringList{"No Store Specified !\r\nPlease select at least one store."}));

    // A period table the database lacks: the server's message, and no report from it.
    env.messages.clear();
    // The third period reads this table, so dropping it makes the server itself reject the
    // statement.
    env.dbs.exec("POSSTK", "DROP TABLE STK_MOVEMENT_LYR");
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.period->setCurrentIndex(2);
    f.BitBtn3->click();
    EXPECT_EQ(f.extracted(), nullptr);
    // An ASSERT, since first() on an empty list is not allowed.
    ASSERT_EQ(env.messages.texts().size(), 1);
    EXPECT_TRUE(env.messages.texts().first().contains("STK_MOVEMENT_LYR", Qt::CaseInsensitive))
        << env.messages.texts().first().toStdString();
    // Clicking OK with nothing extracted must open no dialog.
    f.BitBtn1->click();
    EXPECT_TRUE(env.messages.modalNames().isEmpty());
}

TEST(BalanceNewFixture, DepartmentReportInDollarsFromTheCatalogue)
{
    AppEnvironment env(fixture());
    const QString pdf = env.dir.file("new.pdf");
    toPdf<TdlgStkBalFilterN>(env, "Stock Balance Report (New)", pdf, [](TdlgStkBalFilterN &f) {
        // This filter offers no selection of all stores; several stores are reached through a
        // region.
        EXPECT_FALSE(f.storeBox()->radio(StoreOption::All)->isEnabled());
        EXPECT_EQ(f.cbGroup->currentIndex(), int(NewGrouping::Department));
        EXPECT_TRUE(f.advance->isVisibleTo(&f)) << "the stock database holds the copy table";
        f.cbTotlCalcOn->setCurrentText("USD");
    });
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkBalFilterN", "dlgStkBalN", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    const QString text = testing_support::pdfText(pdf);
    // 55.00 is P1 in S1, 10 pieces at the unit cost 5.5. The second store's −3 is not in it, as
    // the default store is still selected.
    EXPECT_TRUE(inOrder(text, {"Stock Balance Report (New) By Department", "S1", "Month To Date", "Unit Cost",
                               "D1", "Drinks", "P4", "Green Tea", "SUBTOTAL :", "D2", "Dry Goods", "P1", "Shirt",
                               "55.00", "P2", "P3", "TOTAL :"}))
        << text.toStdString();
    // The gift set has stock in D1 and does come out of Extract, as the link-restricted test shows
    // by listing P5. It is dropped later, when the filter criteria are applied on OK.
    EXPECT_FALSE(text.contains("Gift Set")) << "type SI stays out";
}

TEST(BalanceNewFixture, RowsFiguresRangesAndRegions)
{
    AppEnvironment env(fixture());
    TdlgStkBalFilterN f;
    // The upper end is filled in beforehand, so the test just has to raise the lower end to leave
    // one department.
    EXPECT_EQ(framework::filter::rangeControlValue(f.ranges()->to(4)).toString(), "D2") << "the highest department";
    f.storeBox()->radio(StoreOption::Region)->setChecked(true);
    f.storeBox()->combo(StoreOption::Region)->setText("NORTH");
    f.cbCostCalc->setCurrentIndex(1);  // average cost
    f.cbTotlCalcOn->setCurrentText("USD");
    f.BitBtn3->click();
    ASSERT_EQ(f.extracted(), f.wwQueryStkBal());
    // Both rates come from the seeded exchange row and are shown with two decimals.
    EXPECT_EQ(f.edtLocal->text(), "2.00");
    EXPECT_EQ(f.edtForeign->text(), "3.00");
    f.cbFilter->click();
    framework::filter::setRangeControlText(f.ranges()->from(4), "D2");
    f.BitBtn1->setEnabled(false);  // filter and criteria only: no report dialog
    // This works on rows already extracted, so it has to follow Extract. For P1 the real balance
    // adds the transit, 7 + 3 − 1 = 9, while the value stays on 7: 7 × 6 = 42. The range from D2
    // leaves out the tea and the gift set of D1.
    f.ApplyFilterCriteria();
    // P1 over both stores: balance 7, the plain average of 5 and 7 (6), value 42; in dollars 63.
    EXPECT_EQ(rows(*f.wwQueryStkBal(), {"S_PLUCODE", "S_BALANCE", "S_AVGCOST", "TotalCostCalc", "S_BALANCE_REAL",
                                         "S_TTLCOST_CALC_ON", "S_TTLCOST", "DepartmentDesc"}),
              (QList<QStringList>{{"P1", "7", "6", "42", "9", "63", "USD", "Dry Goods"},
                                  {"P2", "5", "6", "30", "5", "45", "USD", "Dry Goods"},
                                  {"P3", "2", "4", "8", "2", "12", "USD", "Dry Goods"}}));
}

// Controls changed after Extract (locked on screen, set here all the same):
// the report is the extracted grouping's, and the rows it reads keep the
// extracted cost base and currency.
TEST(BalanceNewFixture, TheReportIsMadeFromWhatWasExtracted)
{
    AppEnvironment env(fixture());
    TdlgStkBalFilterN f;  // store S1, by department, unit cost, no currency
    f.BitBtn3->click();
    ASSERT_EQ(f.extracted(), f.wwQueryStkBal());
    f.cbGroup->setCurrentIndex(int(NewGrouping::Brand));
    f.cbCostCalc->setCurrentIndex(1);
    f.cbTotlCalcOn->setCurrentText("USD");
    // Setting the text in code closes no drop-down list, so the handler that would follow the
    // user's choice is called by hand.
    f.cbTotlCalcOnCloseUp();
    // The handler has to be in place before OK opens the report dialog. The string is shared, so
    // it can be filled then and read afterwards.
    const std::shared_ptr<QString> document = nextReportDocument(env.messages);
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.modalNames(), QStringList{"dlgStkBalN"});
    EXPECT_EQ(*document, "(N) Stock Balance By Department");
    // P1 at S1: 10 at the unit cost 5.5, in the local currency.
    const QList<QStringList> figures =
        rows(*f.wwQueryStkBal(), {"S_PLUCODE", "TotalCostCalc", "S_TTLCOST_CALC_ON", "S_TTLCOST"});
    QStringList shown;
    for (const QStringList &row : figures)
        shown << row.join(',');
    // Average cost would give 10 × 5 = 50, and dollars would fill the last column. Just the P1 row
    // is looked for, as the order of the others does not matter here; the joined text serves the
    // failure message.
    EXPECT_TRUE(figures.contains(QStringList{"P1", "55", "55", ""})) << shown.join('|').toStdString();
}

TEST(BalanceNewFixture, StockOnlyModeReadsTheRefreshedCopy)
{
    AppEnvironment env(fixture());
    // The refresh picks items by their change stamp, so they are stamped first; otherwise the copy
    // could stay empty.
    env.dbs.exec("POSAPP", "UPDATE MAS_STOCK SET M_UPDATE = CURRENT_TIMESTAMP");
    TdlgStkBalFilterN f;
    f.advance->click();
    EXPECT_TRUE(f.cbStkOnly->isVisibleTo(&f));
    // Fills the copy from the item master, going back far enough to include everything. It has to
    // come before Extract, which in this mode takes the descriptions from the copy.
    f.Label1Click(QDate(2000, 1, 1));
    EXPECT_TRUE(f.log->toPlainText().endsWith("> End"));
    // Ticking the box is enough to store the choice; no OK is needed.
    f.cbStkOnly->click();
    EXPECT_TRUE(platform::IniFile(session::appSettings().setupIniPath())
                    .readString("REPORTING", "WO_PARADOX_SETTING") == "T");
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    // Both movements and item data are now read through the stock connection.
    EXPECT_EQ(f.wwQueryStkBal()->databaseName(), "NewStkBalStk");
    f.ApplyFilterCriteria();
    // Department order puts the tea of D1 ahead of the shirts of D2. P5 is in stock but of type
    // SI, so applying the criteria has removed it.
    EXPECT_EQ(rows(*f.wwQueryStkBal(), {"S_PLUCODE", "M_DESC", "S_BALANCE"}),
              (QList<QStringList>{{"P4", "Green Tea", "8"}, {"P1", "Shirt", "10"}, {"P2", "Shirt", "5"},
                                  {"P3", "Shirt", "2"}}));
}

TEST(ItemMasterRefreshFixture, InsertsUpdatesQuotesSkipsAFailedRowAndRemovesDeletedItems)
{
    AppEnvironment env(fixture());
    // Pack and order quantity are given values so that the comparison below can see them being
    // copied.
    env.dbs.exec("POSAPP", "UPDATE MAS_STOCK SET M_UPDATE = CURRENT_TIMESTAMP, M_STOCKPACK = 'PCS', M_ORDQTY = 12");
    env.dbs.exec("POSAPP", "UPDATE MAS_STOCK SET M_DESC = 'Jo''s Tea' WHERE M_PLULINKID = 'L4'");
    // The copy refuses one item: that row is logged and skipped, the others stand.
    env.dbs.exec("POSSTK", "ALTER TABLE MAS_STOCK ADD CONSTRAINT MAS_STOCK_NO_P5 CHECK (M_PLUCODE <> 'P5')");
    // L9 is unknown to the item master, so the refresh must delete it from the copy.
    env.dbs.exec("POSSTK", "INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC) VALUES ('L9', 'P9', 'Gone')");
    data::Connection app("TestRefreshApp", "POSAPP", true, true);
    data::Connection stock("TestRefreshStk", "POSSTK", false, true);
    QStringList log;
    QList<int> done;
    ItemRefreshHooks hooks;
    hooks.log = [&log](const QString &line) { log << line; };
    // Called once per row with its running number; returning true lets the refresh go on.
    hooks.progress = [&done](int k, int) { done << k; return true; };
    // Five changed items do not divide evenly by 2, so the last batch is a short one and must
    // still be written.
    hooks.batchSize = 2;
    // Items come from the first connection and go to the second, starting with changes since
    // yesterday. The counts must agree: 4 written and 1 failed make the 5 changed.
    ItemRefreshResult r = refreshItemCopy(app, stock, QDate::currentDate().addDays(-1), hooks);
    EXPECT_EQ(r.changed, 5);
    EXPECT_EQ(r.written, 4);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.removed, 1);
    // The refused row is reported as well, so progress reaches the full count.
    EXPECT_EQ(done, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(log.join('\n').contains("'Jo''s Tea'"));
    EXPECT_TRUE(log.join('\n').contains("MAS_STOCK_NO_P5")) << log.join('\n').toStdString();

    // Opens a new dataset on each call, so it shows the copy as it stands at that moment. Sorting
    // by link id lets the tests rely on row positions.
    auto copy = [&stock] {
        data::Dataset d;
        d.setConnection(&stock);
        d.setSql("SELECT M_PLULINKID, M_DESC, M_STOCKPACK, M_ORDQTY, M_UNITCOST FROM MAS_STOCK ORDER BY M_PLULINKID");
        d.open();
        return rows(d, {"M_PLULINKID", "M_DESC", "M_STOCKPACK", "M_ORDQTY", "M_UNITCOST"});
    };
    // L5 is missing because the constraint refused it, and L9 because it was removed. The
    // apostrophe is back to a single one, so the doubling was confined to the statement.
    EXPECT_EQ(copy(), (QList<QStringList>{{"L1", "Shirt", "PCS", "12", "5.5"},
                                         {"L2", "Shirt", "PCS", "12", "6"},
                                         {"L3", "Shirt", "PCS", "12", "4"},
                                         {"L4", "Jo's Tea", "PCS", "12", "1.5"}}));

    // A re-run updates what changed; nothing older than the date is read again.
    env.dbs.exec("POSAPP", "UPDATE MAS_STOCK SET M_UNITCOST = 7.25 WHERE M_PLULINKID = 'L1'");
    // The other items are moved back to 2001, before the start date, which leaves L1 as the one
    // change to read.
    env.dbs.exec("POSAPP", "UPDATE MAS_STOCK SET M_UPDATE = '01/01/2001' WHERE M_PLULINKID <> 'L1'");
    r = refreshItemCopy(app, stock, QDate::currentDate(), hooks);
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(copy().first(), (QStringList{"L1", "Shirt", "PCS", "12", "7.25"}));

    // Stopped after its first row: that row stands, nothing else is touched.
    env.dbs.exec("POSAPP", "UPDATE MAS_STOCK SET M_UPDATE = CURRENT_TIMESTAMP, M_DESC = 'New'");
    // False asks for a stop. It is given after a row has been handled, so that first row is
    // already written and has to be kept.
    hooks.progress = [](int, int) { return false; };
    r = refreshItemCopy(app, stock, QDate::currentDate(), hooks);
    EXPECT_TRUE(r.interrupted);
    EXPECT_EQ(r.written, 1);
    // All items are now named 'New' in the master, so the number of such rows in the copy shows
    // how far the refresh got.
    int renamed = 0;
    for (const QStringList &row : copy())
        renamed += row.at(1) == "New";
    EXPECT_EQ(renamed, 1);
}

TEST(ItemMasterRefreshFixture, MissingCopyTableAndUsersWithoutTheRight)
{
    {
        AppEnvironment env(fixture());
        env.dbs.exec("POSSTK", "DROP TABLE MAS_STOCK");
        TdlgStkBalFilterN f;
        EXPECT_FALSE(f.advance->isVisibleTo(&f)) << "no copy: no stock-only way";
        // The button is hidden, so the handler is called directly to prove that the refresh itself
        // copes with a missing table: one message, and a log that still ends properly.
        f.Label1Click(QDate::currentDate());
        EXPECT_TRUE(f.log->toPlainText().contains("no table MAS_STOCK")) << f.log->toPlainText().toStdString();
        EXPECT_TRUE(f.log->toPlainText().endsWith("> End"));
        EXPECT_EQ(env.messages.texts().size(), 1);
        // The buttons must be usable again after a failed refresh, or the user could neither
        // extract nor leave.
        EXPECT_TRUE(f.BitBtn3->isEnabled());
        EXPECT_TRUE(f.BitBtn2->isEnabled());
    }
    // Here the copy table exists, but the user's group lacks BALANN.
    AppEnvironment env(fixture(false));
    env.dbs.exec("POSAPP", "UPDATE MAS_STOCK SET M_UPDATE = CURRENT_TIMESTAMP");
    TdlgStkBalFilterN f;
    EXPECT_FALSE(f.advance->isVisibleTo(&f));
    f.Label1Click(QDate::currentDate());
    EXPECT_TRUE(f.log->toPlainText().contains("may not write")) << f.log->toPlainText().toStdString();
    // The count goes through a connection of its own, independent of the dialog. The copy starts
    // empty in the fixture, so zero rows proves that the refusal came before any write.
    data::Connection stock("TestRightsStk", "POSSTK", true, true);
    data::Dataset d;
    d.setConnection(&stock);
    d.setSql("SELECT COUNT(*) FROM MAS_STOCK");
    d.open();
    EXPECT_EQ(d.field(0).asInteger(), 0) << "nothing written";
}

TEST(BalanceNewFixture, OpeningWithTheStockOnlySettingRefreshesSinceYesterday)
{
    AppEnvironment env(fixture());
    // One item is stamped as changed now, which gives the refresh on opening something to write
    // and to log.
    env.dbs.exec("POSAPP", "UPDATE MAS_STOCK SET M_UPDATE = CURRENT_TIMESTAMP WHERE M_PLULINKID = 'L4'");
    // Must be written before the dialog is constructed, since it is the constructor that reads the
    // setting and starts the refresh.
    platform::IniFile(session::appSettings().setupIniPath()).writeString("REPORTING", "WO_PARADOX_SETTING", "T");
    TdlgStkBalFilterN f;
    EXPECT_TRUE(f.cbStkOnly->isChecked());
    const QStringList log = f.log->toPlainText().split('\n');
    // The log opens with the statement for the changed item. Update or insert lets the same
    // statement serve new items and ones already in the copy.
    EXPECT_TRUE(log.first().startsWith("UPDATE OR INSERT INTO MAS_STOCK")) << log.join('\n').toStdString();
    EXPECT_EQ(log.last(), "> End");
    EXPECT_TRUE(f.BitBtn3->isEnabled());
    EXPECT_TRUE(env.messages.texts().isEmpty());
}

TEST(BalanceNewFixture, LinkRestrictedUserExtractsOnlyItsOwnCodes)
{
    // The 4 is given twice: once as the user's link type and once for the linked code D1. The two
    // have to agree for the restriction to apply.
    AppEnvironment env(fixture(true, 4).linkedTo(4, {"D1"}));  // linked by department
    {
        TdlgStkBalFilterN f;
        EXPECT_FALSE(f.advance->isVisibleTo(&f)) << "no stock-only way and no refresh for a restricted user";
        f.BitBtn3->click();
        ASSERT_NE(f.extracted(), nullptr);
        // Both items of D1 appear, the gift set included, because the criteria that drop type SI
        // have not been applied yet.
        EXPECT_EQ(rows(*f.wwQueryStkBal(), {"S_PLUCODE", "M_DEPARTMENT"}), (QList<QStringList>{{"P4", "D1"}, {"P5", "D1"}}));
    }
    {
        TdlgStkBal2FilterAS f;
        f.BitBtn3->click();
        // An extract that finds no rows still counts as done and is not null, unlike one stopped
        // for lack of stores.
        ASSERT_NE(f.extracted(), nullptr);
        EXPECT_TRUE(f.QueryAS()->isEmpty()) << "the matrix items lie in D2";
    }
}
