// The sales person report over the sales fixture: the month's figures in
// the PDF, the work table of the user's own folder, a database error that
// leaves the table empty, and a supplier login's narrowed sales.

#include "SalesFixture.h"

#include "PdfText.h"
#include "sales/salesperson/dlg_SpSaleSchemaFilter.h"
#include "sales/salesperson/dm_SpSaleSchema.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace sales::salesperson;
using sales_fixture::inOrder;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

QString stamp(const QDateTime &at) { return "'" + at.toString("MM/dd/yyyy hh:mm:ss") + "'"; }

// This month's sales of four promoters (one unknown), a line without a sales
// person and a void line (counted like any other) in two stores, a line of
// last month and one at the first moment of next month; one schema with
// overlapping brackets and names holding an apostrophe.
AppEnvironment::Builder schemaFixture(const QString &supplierLogin = {})
{
    AppEnvironment::Builder b = sales_fixture::fixture(supplierLogin);
    sales_fixture::addTemplates(b, "misc", "Misc", {"Sp Sales Schema.rtm"});
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) {
        s.MiscFolder = dir.file("Misc");
        s.CompanyName = "Kivo Retail";
        s.DefaultStore = "S01";
        s.ReportWithFilterCriteria = "F";  // the criteria print all the same
    });
    b.seed([](testing_support::Seed &seed) {
        // These lines alone: the fixture's point-of-sale lines lie in a fixed
        // month, which would be this month on some run.
        seed.sql("POSSTK", "DELETE FROM POS_SALESDTL");
        seed.userGroups({"M_CODE", "M_DESC"}, {{"FLOOR", "Floor's Staff"}});
        seed.rows("POSAPP", "MAS_USER", {"M_CODE", "M_DESC", "M_USERGROUP", "M_SCHEMA_CODE"},
                  {{"SP1", "Pat O'Neil", "FLOOR", "S'1"},
                   {"SP2", "Al Lim", "FLOOR", "S'1"},
                   {"SP3", "Cy Ong", "MGR", "NONE"}});
        seed.rows("POSAPP", "MAS_SP_SCHEMA_LINK", {"M_SCHEMA_CODE", "M_ID", "M_SALES_FROM", "M_SALES_TO",
                                                   "M_COMMISSION"},
                  {{"S'1", 1, 0, 1000, 1},
                   {"S'1", 2, 1000, 5000, 2.5},
                   {"S'1", 3, 900, 2000, 9}});
        const QDate first = QDate::currentDate().addDays(1 - QDate::currentDate().day());
        const QDateTime lastEvening(first.addMonths(1).addDays(-1), QTime(23, 30));
        const struct {
            const char *promoter, *store, *supplier;
            QDateTime at;
            double net;
            const char *status = "NS";
        } lines[] = {
            {"SP1", "S01", "SUP1", first.startOfDay(), 600},  // SP1: 1000 in the month, its last evening included
            {"SP1", "S02", "SUP2", lastEvening, 400},
            {"SP2", "S02", "SUP2", first.startOfDay().addSecs(3600), 2000},
            {"SP2", "S02", "SUP2", first.startOfDay().addSecs(3600), 100, "VD"},  // SP2: 2100
            {"SP3", "S01", "SUP1", first.startOfDay().addSecs(7200), 50},
            {"GHOST", "S01", "SUP2", first.startOfDay().addSecs(7200), 10},
            {"", "S01", "SUP1", first.startOfDay().addSecs(7200), 25},
            {"SP1", "S01", "SUP1", first.addDays(-1).startOfDay(), 700},  // last month
            {"SP2", "S01", "SUP1", first.addMonths(1).startOfDay(), 800},  // next month
        };
        int seq = 0;
        for (const auto &l : lines)
            seed.sql("POSSTK", QString("INSERT INTO POS_SALESDTL (SDTL_DTLLINK, SDTL_SEQNO, SDTL_STORE, "
                                       "SDTL_CLOSEDATE, SDTL_NETPRICE, SDTL_PROMOTERID, SDTL_STK_SUPPLIER, "
                                       "SDTL_STATUS) VALUES ('R1', %1, '%2', %3, %4, '%5', '%6', '%7')")
                                   .arg(++seq).arg(l.store, stamp(l.at)).arg(l.net)
                                   .arg(l.promoter, l.supplier, l.status));
    });
    return b;
}

QStringList tableRows(data::Dataset &d)
{
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << d.fieldByName("S_SP_CODE").asString() + " " + d.fieldByName("S_TOTAL_SALES").asString() + " " +
                   d.fieldByName("S_COMMISSION_PCT").asString() + " " + d.fieldByName("S_COMMISSION").asString();
    return out;
}

}  // namespace

TEST(SpSaleSchemaReport, MonthFiguresGroupedInThePdf)
{
    AppEnvironment env(schemaFixture());
    const QString text = sales_fixture::printToPdf<TdlgSpSaleSchemaFilter>(
        env, SpSaleSchemaTitle, "schema.pdf", [](TdlgSpSaleSchemaFilter &f) {
            f.storeBox()->radio(StoreOption::All)->setChecked(true);
            f.rgSort->button(1)->setChecked(true);
        });
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    const QString month = QDate::currentDate().toString("MMM").toUpper();
    // Ungrouped first: the sales without a sales person, then GHOST. SP1's 1000
    // lies in brackets 1 and 3: the lowest id, 1 %; SP2's 2100 in 2: 2.5 %;
    // SP3's schema has no bracket. Every line of the month is in the totals.
    EXPECT_TRUE(inOrder(text, {"Sales Person Sales Report by Schema", "Store : All Store",
                               "Date Range : " + month + ", " + QString::number(QDate::currentDate().year()),
                               "Sort Order by : Description", "0.00 %", "25.00", "0.00", "GHOST", "0.00 %",
                               "10.00", "0.00", "Group Total", "35.00", "0.00", "FLOOR", "Floor's Staff", "SP2",
                               "Al Lim", "S'1", "2.50 %", "2100.00", "52.50", "SP1", "Pat O'Neil", "S'1", "1.00 %",
                               "1000.00", "10.00", "Group Total", "3100.00", "62.50", "MGR", "Managers", "SP3",
                               "Cy Ong", "NONE", "0.00 %", "50.00", "0.00", "Grand Total", "3185.00", "62.50"}))
        << text.toStdString();
}

TEST(SpSaleSchemaReport, OwnWorkTableRangesAndADatabaseErrorLeavingItEmpty)
{
    AppEnvironment env(schemaFixture());
    const QString root = env.dir.file("Db/Pdoxtbl/SpSchema");
    QDir().mkpath(root);
    QFile other(root + "/keep.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    TdlgSpSaleSchemaFilter f;
    EXPECT_EQ(f.workTable().filePath(), root + "/ANN/PDoxTbl.db");
    EXPECT_TRUE(QFile::exists(root + "/keep.txt"));
    EXPECT_EQ(f.storeBox()->combo(StoreOption::Store)->text(), "S01");
    f.storeBox()->radio(StoreOption::Store)->setChecked(true);
    f.BitBtn3->click();
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    EXPECT_EQ(f.inputs().stores.caption, "Store : S01");
    EXPECT_EQ(tableRows(*f.module().QueryPdoxtblR),
              (QStringList{" 25 0 0", "GHOST 10 0 0", "SP1 600 1 6", "SP3 50 0 0"}));

    // OK narrows to FLOOR and prints the criteria whatever the setting says.
    f.cbFilter->click();
    framework::filter::setRangeControlText(f.ranges()->from(0), "FLOOR");
    framework::filter::setRangeControlText(f.ranges()->to(0), "FLOOR");
    f.ApplyFilterCriteria();
    EXPECT_EQ(tableRows(*f.module().QueryPdoxtblR), (QStringList{"SP1 600 1 6"}));
    EXPECT_TRUE(f.inputs().criteria.startsWith("Filter Criteria:-\r\nSp Group From FLOOR to FLOOR\r\n"));

    // A year the server cannot read: the error is told, the table emptied, OK off.
    f.BitBtn4->click();
    f.cbYear->addItem("0");
    f.cbYear->setCurrentIndex(f.cbYear->count() - 1);
    f.BitBtn3->click();
    ASSERT_EQ(env.messages.texts().size(), 1);
    EXPECT_TRUE(env.messages.texts().first().startsWith("The sales could not be read; the work table is empty."));
    EXPECT_EQ(f.workTable().rowCount(), 0);
    EXPECT_EQ(f.module().QueryPdoxtblR->recordCount(), 0);
    EXPECT_FALSE(f.BitBtn1->isEnabled());
}

TEST(SpSaleSchemaReport, SupplierLoginSeesTheSalesOfItsItemsOnly)
{
    AppEnvironment env(schemaFixture("SUP1"));
    TdlgSpSaleSchemaFilter f;
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    EXPECT_EQ(tableRows(*f.module().QueryPdoxtblR), (QStringList{" 25 0 0", "SP1 600 1 6", "SP3 50 0 0"}));
}
