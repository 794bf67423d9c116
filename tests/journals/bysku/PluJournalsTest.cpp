// The journals by SKU: the extraction's SQL, the work table after an
// extraction (columns, rows, order, valuation), two users' tables, a supplier
// login, and each journal from the catalogue to a PDF through its default template.

#include "CatalogueToPdf.h"
#include "JournalFixture.h"

#include "session/ReportCatalogue.h"
#include "journals/JournalCatalogue.h"
#include "framework/bysku/PluSummary.h"
#include "framework/bysku/dlg_PluFilter.h"
#include "framework/bysku/dm_PluFilter.h"
#include "journals/bysku/PluJournals.h"
#include "framework/LookCboDlg2.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace framework::bysku;
using namespace journals::bysku;
using journal_fixture::inOrder;
using testing_support::pdfText;

namespace {

// The one date all seeded ledger lines carry. It must match the '03/05/2026' in the insert below,
// written month first, or the extractions would find nothing.
const QDate kDay(2026, 3, 5);

// The journals by SKU all read STK_SLEDGER, so this fixture seeds lines and no document headers.
// Lines are told apart by S_DOCUMENT: A for adjustments, R for receivings, E for returns and O for
// transfers. The expected sums in the tests are worked out from these few rows, so a changed row
// changes several tests.
class SkuEnv : public testing_support::AppEnvironment {
public:
    // The user code is a parameter because a supplier login is matched by it: with "V1" and the
    // supplier flag, the user is the same as the seeded supplier V1.
    explicit SkuEnv(const QString &user = QStringLiteral("ANN"), bool supplierGroup = false)
        : AppEnvironment(environment(user, supplierGroup))
    {
        const QDir source(testing_support::sourceDir() + QStringLiteral("/templates/journal"));
        // The pattern picks only the layouts by SKU, whose names end in the grouping, such as
        // "Stock Receive By Sku - Brand". It reads the folder, so an added grouping is copied
        // without a change here.
        for (const QString &name : source.entryList({QStringLiteral("* By Sku - *.rtm")}, QDir::Files)) {
            QFile file(source.filePath(name));
            file.open(QIODevice::ReadOnly);
            dir.write(QStringLiteral("Journal/") + name, file.readAll());
        }
    }

private:
    // It is static since it is called to build the base class, before any member of this object
    // may be used.
    static Builder environment(const QString &user, bool supplierGroup)
    {
        Builder b;
        b.file("Register.ini", "[REPORT]\r\n");
        b.seed([user, supplierGroup](testing_support::Seed &seed) {
            seed.sql("POSSYS", QStringLiteral("INSERT INTO MAS_USERGROUP (M_CODE, M_DESC, M_SUPPLIER) VALUES "
                                              "('STOCK', 'Stock', '%1')").arg(supplierGroup ? "T" : "F"));
            seed.rights("STOCK", {"ADJJOU", "RECJOU", "RETJOU", "TRFJOU"});
            seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}, {"S2", "Hill"}, {"S3", "Lake"}});
            seed.sql("POSAPP", QStringLiteral("INSERT INTO MAS_USER (M_CODE, M_DESC, M_USERGROUP) VALUES ('%1', 'Ann Lee', "
                                              "'STOCK')").arg(user));
            seed.codes("MAS_SUPPLIER", {{"V1", "Vale Supplies"}, {"V2", "Wold Goods"}});
            seed.codes("MAS_BRAND", {{"B1", "Bright"}, {"B2", "Bold"}});
            seed.codes("MAS_PRICELEVEL", {{"LV1", "Retail"}});
            // Only L1 has a price at level LV1. This gives both ways of valuing an item: P1 is
            // valued at 7.50 a piece, while the others fall back on the totals of their lines.
            seed.rows("POSAPP", "MAS_STOCK_PRICE", {"M_PLULINKID", "M_LEVEL", "M_QTY", "M_OFQTY", "M_PRICE"},
                      {{"L1", "LV1", 1, 0, 7.5}});
            // There is no item L9, although line A3 refers to it. That line stands for a SKU
            // missing from the item master.
            seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_BARCODE", "M_ALU", "M_BRAND", "M_DEFAULT_SUPPLIER"},
                       {{"L1", "P1", "Green Tea", "BC1", "ALU-1", "B1", "V1"},
                        {"L2", "P2", "Rice Bag", "BC2", "ALU-2", "B2", "V2"},
                        {"L3", "P3", "Oat Milk", "BC3", "ALU-3", "B1", "V1"}});
            // id, seq, doc, store, store to, supplier, sku, link, qty, cost, cost total, price, total, ref no
            const char *lines[] = {
                "('A1', 1, 'A', 'S1', '', '', 'P1', 'L1', 4, 2, 8, 5, 20, '0000000001')",
                "('A1', 2, 'A', 'S1', '', '', 'P1', 'L1', 0, 2, 3, 5, 0, '0000000001')",
                "('A2', 1, 'A', 'S1', '', '', 'P2', 'L2', -2, 3, -6, 6, -12, '0000000002')",
                "('A2', 2, 'A', 'S1', '', '', 'P3', 'L3', 1, 1, 1, 2, 2, '0000000002')",
                "('A2', 3, 'A', 'S1', '', '', 'P3X', 'L3', 2, 1, 2, 2, 4, '0000000002')",
                "('A3', 1, 'A', 'S1', '', '', 'P9', 'L9', 1, 1, 1, 1, 1, '0000000003')",
                "('R1', 1, 'R', 'S1', '', 'V1', 'P1', 'L1', 10, 2, 20, 5, 50, '0000000011')",
                "('R2', 1, 'R', 'S1', '', 'V2', 'P2', 'L2', 5, 3, 15, 6, 30, '0000000012')",
                "('E1', 1, 'E', 'S1', '', 'V1', 'P2', 'L2', 2, 3, 6, 6, 12, '0000000021')",
                "('O1', 1, 'O', 'S1', 'S2', '', 'P1', 'L1', 3, 2, 6, 5, 15, '0000000031')",
                "('O2', 1, 'O', 'S1', 'S3', '', 'P2', 'L2', 1, 3, 3, 6, 6, '0000000032')",
            };
            // The rows leave out date and status, which are the same for all. The closing bracket
            // is cut off and both are added, so "'0000000001')" becomes "'0000000001',
            // '03/05/2026', 'P')". A row must therefore end in its bracket, with nothing after it.
            for (const char *l : lines)
                seed.sql("POSSTK", QStringLiteral("INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_DOCUMENT, S_STORE, S_STORE_TO, "
                                                  "S_SUPPLIER, S_PLUCODE, S_PLULINKID, S_QTY, S_COST, S_COSTTOTAL, S_PRICE, "
                                                  "S_TOTAL, S_REFNO, S_DATE, S_STATUS) VALUES ") +
                                       QString::fromLatin1(l).chopped(1) + QStringLiteral(", '03/05/2026', 'P')"));
        });
        b.settings([](session::AppSettings &settings, const testing_support::TempAppDir &dir) {
            settings.JournalFolder = dir.file("Journal");
            settings.CompanyName = QStringLiteral("Kivo Retail");
            settings.DefaultStore = QStringLiteral("S1");
        });
        // The session user gets the same code as the MAS_USER row above and the same supplier flag
        // as its group.
        b.user(user, QStringLiteral("Ann Lee"), QStringLiteral("STOCK"), [supplierGroup](session::CurrentUser &u) {
            u.GroupIsSupplier = supplierGroup ? QStringLiteral("T") : QStringLiteral("F");
        });
        return b.rights();
    }
};

// The period runs from 1 to 5 March, and the last day is the day of the lines, so the tests also
// depend on the end date being included.
void setPeriod(TdlgPluFilter &f)
{
    f.dateFrom->setDate(kDay.addDays(-4));
    f.dateTo->setDate(kDay);
}

// Extract with the starting choices over the fixture's period; the work table's rows as "PLUCODE QTY".
QStringList extract(TdlgPluFilter &f)
{
    // The period has to be set before the extraction button is pressed, as the query takes the
    // dates the controls hold at that moment.
    setPeriod(f);
    f.BitBtn3->click();
    QStringList rows;
    data::Dataset &t = *f.module().wwTablePdoxtbl;
    // The loop leaves the dataset at its end, so a test that reads fields afterwards must first
    // move to a row with locate. The rows are listed in the table's own order, and whole
    // quantities print without decimals, as in "P1 10".
    for (t.first(); !t.eof(); t.next())
        rows << t.fieldByName("PLUCODE").asString() + ' ' + QString::number(t.fieldByName("QTYSUM").asFloat());
    return rows;
}

}  // namespace

// The item master as the copy reads it: a link id's first row wins, an
// unknown link id gives empty texts.
TEST(PluJournalSql, ItemsByLinkIdKeepTheFirstRow)
{
    // The master is built in memory, so the test needs no environment and no database.
    data::ResultSet master;
    for (const char *name : {"M_PLULINKID", "M_DESC", "M_ODESC", "M_COLOR", "M_SIZE", "M_BARCODE", "M_ALU", "M_BRAND",
                             "M_CATEGORY", "M_GROUP", "M_DEPARTMENT", "M_DEFAULT_SUPPLIER"})
        master.columns << data::Column{QLatin1String(name)};
    // The nine empty texts fill the columns from M_ODESC to M_DEPARTMENT. Their number must match
    // the list above, or the supplier would land under another column.
    const auto row = [](const char *link, const char *desc, const char *supplier) {
        return QVariantList{link, desc, "", "", "", "", "", "", "", "", "", supplier};
    };
    // L1 comes twice, with another description and supplier the second time. If later rows
    // replaced earlier ones, "Later Tea" and V9 would be found.
    master.rows = {row("L1", "Green Tea", "V1"), row("L2", "Rice Bag", "V2"), row("L1", "Later Tea", "V9")};
    data::Dataset list(master);
    const PluItems items(list);
    EXPECT_TRUE(items.contains("L1"));
    // An unknown link id can be asked for without harm, but its empty texts look like those of a
    // blank item; contains() is what tells the two apart.
    EXPECT_FALSE(items.contains("L9"));
    EXPECT_EQ(items.item("L1").desc, "Green Tea");
    EXPECT_EQ(items.item("L1").supplier, "V1");
    EXPECT_EQ(items.item("L2").desc, "Rice Bag");
    EXPECT_TRUE(items.item("L9").desc.isEmpty());
}

// Only text is compared, so no database is needed. The cases cover the untouched choices, a store
// and a supplier range with quotes in them, a held status with a store range, and a supplier
// login.
TEST(PluJournalSql, ConditionTermsAreQuotedAndFollowTheChoices)
{
    PluChoices c;
    c.from = QDate(2026, 3, 1);
    c.to = QDate(2026, 3, 31);
    const struct {
        PluJournal journal;
        std::function<void(PluChoices &)> edit;
        QString expected;
    } cases[] = {
        {adjustPluJournal(), [](PluChoices &) {},
         " S_DOCUMENT='A' AND S_DATE>='03/01/2026' AND S_DATE<='03/31/2026' AND S_STATUS='P'"},
        {receivePluJournal(),
         [](PluChoices &x) {
             // With 'I' the expected condition has no S_STATUS term at all, while the untouched
             // choices give S_STATUS='P'. The quotes inside S'1 and V'9 must come out doubled, or
             // they would end the SQL text early.
             x.status = u'I';
             x.store = {framework::filter::StoreScope::Store, "S'1", {}};
             x.extraRange = true;
             x.extraFrom = "V1";
             x.extraTo = "V'9";
         },
         " S_DOCUMENT='R' AND S_DATE>='03/01/2026' AND S_DATE<='03/31/2026' AND (S_STORE = 'S''1') AND "
         "S_SUPPLIER>='V1' AND S_SUPPLIER<='V''9'"},
        {transferPluJournal(),
         [](PluChoices &x) {
             // 'H' is passed on as it is. The extra range belongs to the journal's own column:
             // here it becomes S_STORE_TO, where a receiving uses S_SUPPLIER for the same fields.
             x.status = u'H';
             x.extraRange = true;
             x.extraFrom = "S2";
             x.extraTo = "S3";
             x.supplierLogin = "V1";  // no supplier column in a transfer
         },
         " S_DOCUMENT='O' AND S_DATE>='03/01/2026' AND S_DATE<='03/31/2026' AND S_STATUS='H' AND "
         "S_STORE_TO>='S2' AND S_STORE_TO<='S3'"},
        {returnPluJournal(), [](PluChoices &x) { x.supplierLogin = "V'1"; },
         " S_DOCUMENT='E' AND S_DATE>='03/01/2026' AND S_DATE<='03/31/2026' AND S_STATUS='P' AND S_SUPPLIER='V''1'"},
    };
    for (const auto &k : cases) {
        // Each case edits its own copy, so the ranges and the status of one do not carry over into
        // the next.
        PluChoices x = c;
        k.edit(x);
        EXPECT_EQ(pluCondition(k.journal, x), k.expected) << k.journal.title.toStdString();
    }
    // The condition starts with a space, which is why two of them follow WHERE. Grouping by SKU
    // code and link id together is what later gives P3 and P3X rows of their own.
    EXPECT_EQ(pluAggregateSql(adjustPluJournal(), c),
              "SELECT S_PLUCODE, S_PLULINKID, SUM(S_QTY) S_QUANTITY, SUM(S_COSTTOTAL) S_COSTTOTAL, SUM(S_TOTAL) "
              "S_PRICETOTAL FROM STK_SLEDGER WHERE  S_DOCUMENT='A' AND S_DATE>='03/01/2026' AND S_DATE<='03/31/2026' "
              "AND S_STATUS='P' GROUP BY S_PLUCODE, S_PLULINKID");
    // Only the adjustment's line query leaves out zero quantities. Its sums, compared in full
    // above, have no such term, so a line that changes nothing but the cost still counts in them
    // without being listed.
    EXPECT_TRUE(pluLinesSql(adjustPluJournal(), c).contains("AND S_QTY<>0)"));
    EXPECT_FALSE(pluLinesSql(receivePluJournal(), c).contains("S_QTY<>0"));
}

// The six adjustment lines are followed through the whole extraction: button states, counts,
// order, sums, lookups, the lines under an item and the narrowing by OK. The steps build on each
// other, since the same work table and its current row are used to the end.
TEST(PluJournals, AdjustmentWorkTableAfterExtraction)
{
    SkuEnv env;
    TdlgPluFilter f(adjustPluJournal());
    EXPECT_EQ(f.cbPriceLevel->currentText(), "LV1");
    // OK is closed until there is something to report on; after a successful extraction it opens.
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    const QStringList rows = extract(f);
    ASSERT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(f.BitBtn1->isEnabled());
    // Six lines give five rows, because both lines of A1 have the same SKU and link id: P1, P2,
    // P3, P3X and P9.
    EXPECT_EQ(f.Edit2->text(), "5");
    EXPECT_EQ(f.Edit1->text(), "5");

    // Brand order (empty brand first), rows of one brand in insertion order.
    data::Dataset &t = *f.module().wwTablePdoxtbl;
    EXPECT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.first(), "P9 1") << "an item missing from the master keeps its row";
    QStringList brandOrder;
    for (t.first(); !t.eof(); t.next())
        brandOrder << t.fieldByName("BRANDCODE").asString();
    // The empty brand is P9, which has no master row to take one from. The three B1 rows are P1,
    // P3 and P3X, and B2 is P2.
    EXPECT_EQ(brandOrder, QStringList({"", "B1", "B1", "B1", "B2"}));
    // Names and order of the leading 18 columns are fixed here; columns after them are not
    // compared.
    EXPECT_EQ(t.fieldNames().mid(0, 18),
              QStringList({"ID", "PLUCODE", "PLULINKID", "DESCR", "ODESC", "SHORTDESC", "COLOR", "SIZEA", "BARCODE", "ALU",
                           "BRANDCODE", "CATEGORYCODE", "GROUPCODE", "DEPARTMENTCODE", "SUPPLIERCODE", "QTYSUM",
                           "COSTSUM", "PRICESUM"}));

    ASSERT_TRUE(t.locate("PLUCODE", "P1"));
    EXPECT_EQ(t.fieldByName("QTYSUM").asFloat(), 4.0);
    // The two lines of P1 cost 8 and 3, so the sum is 11. Leaving out the line of quantity 0 would
    // give 8.
    EXPECT_EQ(t.fieldByName("COSTSUM").asFloat(), 11.0) << "the zero-quantity line counts in the sums";
    // The lines themselves carry a total of 20 + 0, so 30 can come only from the price level.
    EXPECT_EQ(t.fieldByName("PRICESUM").asFloat(), 30.0) << "4 x the level's price 7.50";
    EXPECT_EQ(t.fieldByName("ALU").asString(), "ALU-1");
    EXPECT_EQ(t.fieldByName("BARCODE").asString(), "BC1");
    EXPECT_EQ(t.fieldByName("BrandDesc").asString(), "Bright");
    // The zero-quantity line is not listed under its item.
    data::Dataset &lines = *f.module().wwTableSLedger;
    // The line dataset follows the current row of the work table, so it is opened only once P1 has
    // been located.
    lines.open();
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.fieldByName("S_QTY").asFloat(), 4.0);
    // The single line is valued like its item, 4 x 7.50, not at the 20 it was recorded with, so
    // the line and the item sum agree.
    EXPECT_EQ(lines.fieldByName("PriceTotal").asFloat(), 30.0);

    ASSERT_TRUE(t.locate("PLUCODE", "P2"));
    // L2 has no row at LV1, so the recorded total of -12 is kept. Its sign follows the quantity of
    // -2.
    EXPECT_EQ(t.fieldByName("PRICESUM").asFloat(), -12.0) << "no price at the level: the lines' totals";
    // One link id under two SKU codes: a row for each.
    ASSERT_TRUE(t.locate("PLUCODE", "P3"));
    EXPECT_EQ(t.fieldByName("QTYSUM").asFloat(), 1.0);
    ASSERT_TRUE(t.locate("PLUCODE", "P3X"));
    EXPECT_EQ(t.fieldByName("QTYSUM").asFloat(), 2.0);
    EXPECT_EQ(t.fieldByName("PLULINKID").asString(), "L3");
    // The lines are closed and opened again after the move to P3X, so that they are read for the
    // new current row.
    lines.close();
    lines.open();
    EXPECT_EQ(lines.recordCount(), 1) << "the lines recorded under this SKU code only";
    // The quantity of 2 belongs to P3X. The line of P3 has the same link id and a quantity of 1,
    // so matching by link id alone would bring in both.
    EXPECT_EQ(lines.fieldByName("S_QTY").asFloat(), 2.0);

    // OK narrows the work table by the ranges without a new extraction.
    env.messages.onNextModal([](QDialog *) { return int(QDialog::Rejected); });
    f.cbFilter->click();
    f.skuOnly->click();
    // The range is compared as text and includes both ends: P3 and P3X lie inside it, while P1, P2
    // and P9 fall outside.
    framework::filter::setRangeControlText(f.ranges()->from(SkuRange), "P3");
    framework::filter::setRangeControlText(f.ranges()->to(SkuRange), "P3X");
    // OK also opens the report dialog. The answer queued above closes it at once, so that control
    // returns here and the narrowed table can be counted.
    f.BitBtn1->click();
    EXPECT_EQ(t.recordCount(), 2);
}

// The Group By changed after Extract (locked on screen, set here all the
// same) changes nothing of the report OK makes: it is grouped as extracted.
TEST(PluJournals, TheReportIsMadeFromWhatWasExtracted)
{
    SkuEnv env;
    TdlgPluFilter f(receivePluJournal());
    // The extraction must have worked before the grouping is changed, hence the ASSERT; the two
    // rows are P1 and P2 of the two receivings.
    ASSERT_EQ(extract(f).size(), 2);
    f.grouping->setCurrentIndex(1);
    QString document;
    env.messages.onNextModal([&document](QDialog *report) {
        // The document name is read while the report dialog is open, because after the rejection
        // the dialog may no longer exist.
        document = qobject_cast<framework::TdlgReport *>(report)->DocName();
        return int(QDialog::Rejected);
    });
    f.BitBtn1->click();
    // The list holds exactly one name, so the changed grouping has not led to any other dialog on
    // the way.
    EXPECT_EQ(env.messages.modalNames(), QStringList{"dlgReceivePlu"});
    EXPECT_EQ(document, "Stock Receive By Sku - Brand");
}

// Ann extracts two rows, then Bob runs the same journal and gets none. If the two shared one file,
// his empty extraction would wipe out her rows, so her count at the end is the real check.
TEST(PluJournals, TwoUsersExtractIntoTablesOfTheirOwn)
{
    SkuEnv env;
    TdlgPluFilter ann(receivePluJournal());
    EXPECT_EQ(extract(ann), QStringList({"P1 10", "P2 5"}));
    ann.reject();  // one lookup data module at a time; Ann's work table stays open
    // The current user is copied and only the code changed, so rights and group stay as they were.
    // It has to be set before Bob's filter is created, so that this filter works under his login
    // from the start.
    session::CurrentUser other = session::currentUser();
    other.UserCode = "BOB";
    session::setCurrentUser(other);
    {
        TdlgPluFilter bob(receivePluJournal());
        // The period is 6 to 7 March, just after the day of all lines.
        bob.dateFrom->setDate(kDay.addDays(1));  // a period without lines
        bob.dateTo->setDate(kDay.addDays(2));
        bob.BitBtn3->click();
        EXPECT_EQ(bob.module().wwTablePdoxtbl->recordCount(), 0);
        EXPECT_NE(bob.workTable().filePath(), ann.workTable().filePath());
    }
    EXPECT_EQ(ann.workTable().rowCount(), 2);
    // The path holds both the user code and a name for the journal, which is what keeps users
    // apart.
    EXPECT_TRUE(ann.workTable().filePath().endsWith("/Log/Pdoxtbl/ANN/receiveplu.db"));
}

TEST(PluJournals, ASupplierLoginSeesOnlyItsOwnLines)
{
    SkuEnv env(QStringLiteral("V1"), /*supplierGroup*/ true);
    // The two journals that have a supplier are run in turn, each with a filter of its own that is
    // gone before the next one is made.
    for (const PluJournal &j : {receivePluJournal(), returnPluJournal()}) {
        TdlgPluFilter f(j);
        EXPECT_TRUE(f.extraTick->isChecked());
        EXPECT_FALSE(f.extraTick->isEnabled());
        EXPECT_EQ(f.extraFrom->text(), "V1");
        // Even a range widened behind the locked controls stays on the login's supplier.
        f.extraTo->setText("V9");
        const QStringList rows = extract(f);
        // The range V1 to V9 would take in V2 as well and add "P2 5" to the receivings. The result
        // stays at V1 because the condition has a separate term for the login's supplier, beside
        // the range.
        EXPECT_EQ(rows, j.document == "R" ? QStringList({"P1 10"}) : QStringList({"P2 2"})) << j.title.toStdString();
    }
}

TEST(PluJournals, ADatabaseErrorLeavesTheWorkTableEmptyAndSaysSo)
{
    SkuEnv env;
    TdlgPluFilter f(receivePluJournal());
    // A first extraction that succeeds fills the table. The zero counts at the end therefore show
    // that old rows were removed, not that there never were any.
    EXPECT_EQ(extract(f).size(), 2);
    env.dbs.exec("POSSTK", "ALTER TABLE STK_SLEDGER DROP S_SUPPLIER");
    f.BitBtn4->click();  // back to the choices
    // The supplier range is what puts S_SUPPLIER into the condition, so ticking it makes the next
    // query name the dropped column.
    f.extraTick->setChecked(true);
    env.messages.clear();
    f.BitBtn3->click();
    EXPECT_FALSE(env.messages.texts().isEmpty());
    // Both the work table itself and the dataset opened on it are checked, as one could be emptied
    // while the other still shows the old rows.
    EXPECT_EQ(f.workTable().rowCount(), 0);
    EXPECT_EQ(f.module().wwTablePdoxtbl->recordCount(), 0);
    // OK is closed again, so no report can be made from a failed extraction.
    EXPECT_FALSE(f.BitBtn1->isEnabled());
}

TEST(PluJournals, EachCatalogueEntryPreviewsItsWorkTableFromTheDefaultTemplate)
{
    SkuEnv env;
    journals::RegisterCatalogueEntries();
    // The grand totals are sums over all lines. Adjustments: 4 + 0 - 2 + 1 + 2 + 1 = 6.000 pieces
    // and 8 + 3 - 6 + 1 + 2 + 1 = 9.00 in cost, where the 3 is from the zero-quantity line that is
    // not listed. Receivings: 10 + 5 = 15.000 and 20 + 15 = 35.00.
    const struct {
        const char *title;
        QStringList dialogs;
        QStringList pieces;
        QStringList absent;
    } cases[] = {
        {"Stock Adjustment Journal By Sku", {"dlgAdjustPluFilter", "dlgChangePlu"},
         {"Stock Change Journal By Sku - Brand", "Store: S1", "Date Range: 01/03/2026 to 05/03/2026", "Status: Post",
          "P9", "B1", "Bright", "P1", "Green Tea", "0000000001", "4.000", "8.00", "TOTAL", "B2", "Bold", "P2",
          "-2.000", "GRAND TOTAL", "6.000", "9.00"},
         {}},
        {"Stock Receive Journal By Sku", {"dlgReceivePluFilter", "dlgReceivePlu"},
         {"Stock Receive Journal By Sku - Brand", "B1", "P1", "Green Tea", "0000000011", "V1", "10.000", "20.00",
          "P2", "0000000012", "V2", "5.000", "GRAND TOTAL", "15.000", "35.00"},
         {}},
        {"Stock Return Journal By Sku", {"dlgReturnPluFilter", "dlgReturnPlu"},
         {"Stock Return Journal By Sku - Brand", "P2", "Rice Bag", "0000000021", "2.000", "6.00", "GRAND TOTAL"},
         {}},
        {"Stock Transfer Journal By Sku", {"dlgTransferPLUFilter", "dlgTransferPLU"},
         {"Stock Transfer Journal By Sku - Brand", "FROM", "TO", "P1", "0000000031", "S1", "S2", "3.000", "6.00",
          "GRAND TOTAL"},
         {"0000000032"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Names and texts from the case before would otherwise be compared with this one's.
        env.messages.clear();
        // The number gives each case its own file, so a text can only be that of its own print.
        const QString pdf = env.dir.file(QStringLiteral("sku%1.pdf").arg(++n));
        ASSERT_TRUE(testing_support::catalogueToPdf(env.messages, c.title, pdf,
                                                    testing_support::asFilter<TdlgPluFilter>([](TdlgPluFilter &f) {
                                                        // The order matters: the period feeds the
                                                        // extraction, and OK stays disabled until the
                                                        // extraction has run.
                                                        setPeriod(f);
                                                        f.BitBtn3->click();
                                                        f.BitBtn1->click();
                                                    })))
            << c.title;
        const QString text = pdfText(pdf);
        // The first two dialogs are the filter and the report; the comparison stops there.
        EXPECT_EQ(env.messages.modalNames().mid(0, 2), c.dialogs) << c.title;
        EXPECT_TRUE(inOrder(text, c.pieces)) << c.title << ": " << text.toStdString();
        for (const QString &a : c.absent)
            EXPECT_FALSE(text.contains(a)) << c.title << ' ' << a.toStdString();
        EXPECT_TRUE(env.messages.texts().isEmpty()) << c.title << env.messages.texts().join(" | ").toStdString();
    }
}
