// The transfer journal's lines and per-document sums against those of the
// statements it sent before (each document's lines by its id, narrowed by
// the average cost, and the grouped line count and sums): the same for every
// listed document, whether every transfer is listed (read by the document
// code) or a store's or a range's (read with the headers' statement).

#include "DatasetRows.h"
#include "JournalFixture.h"

#include "framework/filter/FilterControls.h"
#include "journals/dlg_JournalFilter.h"
#include "journals/dm_StockJournal.h"
#include "journals/transfer/dlg_TransferFilter.h"
#include "platform/data/Dataset.h"
#include "platform/data/StatementCount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Transfers of three stores in three statuses, in and out of March, one
// without lines; lines numbered against their order of writing, one without
// an item code, with sums whose decimals a double does not add exactly; a
// receiving's lines and a transfer line whose document is gone; and 260
// more transfers, so that every transfer's lines need more than one key list.
journal_fixture::JournalFamily transfers()
{
    journal_fixture::JournalFamily family;
    family.group = QStringLiteral("STOCK");
    family.groupName = QStringLiteral("Stock");
    family.rights = {"TRFJOU"};
    family.rows = [](testing_support::Seed &seed) {
        seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}, {"S2", "Hill"}, {"S3", "Quay"}});
        seed.users({{"ANN", "Ann Lee", "STOCK"}, {"BOB", "Bob Tan", "STOCK"}});
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC"}, {{"L1", "P1", "Green Tea"}, {"L2", "P2", "Rice Bag"}});
        seed.rows("POSSTK", "STK_MLEDGER",
                  {"S_ID", "S_STORE_FROM", "S_DOCUMENT", "S_REFNO", "S_DATE", "S_STATUS", "S_USER", "S_STORE_TO",
                   "S_STORE_KEY"},
                  {{"T1", "S1", "O", "0000000001", QDate(2026, 3, 5), "P", "ANN", "S2", "S1"},
                   {"T2", "S1", "O", "0000000002", QDate(2026, 3, 10), "H", "BOB", "S3", "S1"},
                   {"T3", "S2", "O", "0000000003", QDate(2026, 2, 20), "P", "ANN", "S1", "S2"},
                   {"T4", "S2", "O", "0000000004", QDate(2026, 3, 12), "T", "BOB", "S3", "S2"},
                   {"T5", "S3", "O", "0000000005", QDate(2026, 3, 15), "P", "ANN", "S1", "S3"},
                   {"R1", "S1", "R", "0000000006", QDate(2026, 3, 5), "P", "ANN", "", "S1"}});
        seed.ledger({"S_ID", "S_SEQNO", "S_PLUCODE", "S_PLULINKID", "S_QTY", "S_AVGCOST", "S_QTY_PER_BOX",
                     "S_CBM_PER_CARTON", "S_CARTONTOTAL", "S_CBMTOTAL"},
                    {{"T1", 3, "P1", "L1", 6, 1.2, 0.1, 0.7, 1, 0.1},
                     {"T1", 1, "P2", "L2", 4, 40, 0.2, 0.1, 2, 0.2},
                     {"T1", 2, QVariant(), "L2", 1.5, 12.5, 0.7, 0.2, 0, 0.7},
                     {"T2", 2, "P1", "L1", 2, 10, 0, 0, 0, 0},
                     {"T2", 1, "P1", "L1", 3, QVariant(), QVariant(), 0, 0, 0},
                     {"T3", 1, "P2", "L2", 5, 25, 0.3, 0.3, 3, 0.3},
                     {"T4", 1, "P1", "L1", 7, 9.99, 0.6, 0.6, 6, 0.6},
                     {"R1", 1, "P1", "L1", 20, 50, 1, 1, 1, 1},
                     {"GONE", 1, "P2", "L2", 9, 50, 1, 1, 1, 1}});
        // A line carries its document's code, as the program that writes them keeps it.
        seed.sql("POSSTK", "UPDATE STK_SLEDGER SET S_DOCUMENT = IIF(S_ID = 'R1', 'R', 'O')");
        seed.sql("POSSTK",
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 260) DO BEGIN"
                 " INSERT INTO STK_MLEDGER (S_ID, S_STORE_FROM, S_DOCUMENT, S_REFNO, S_DATE, S_STATUS, S_USER,"
                 " S_STORE_TO, S_STORE_KEY) VALUES ('G' || :I, 'S3', 'O', LPAD(100 + :I, 10, '0'), '03/20/2026',"
                 " 'P', 'ANN', 'S1', 'S3');"
                 " INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLUCODE, S_PLULINKID, S_QTY, S_AVGCOST, S_CBMTOTAL,"
                 " S_DOCUMENT) VALUES ('G' || :I, 2, 'P1', 'L1', :I, MOD(:I, 20), 0.1, 'O');"
                 " IF (MOD(:I, 3) = 0) THEN INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLUCODE, S_PLULINKID, S_QTY,"
                 " S_AVGCOST, S_CBMTOTAL, S_DOCUMENT) VALUES ('G' || :I, 1, 'P2', 'L2', 1, 15, 0.2, 'O');"
                 " I = I + 1; END END");
    };
    return family;
}

// The statements the journal sent before, following its headers.
std::unique_ptr<data::Dataset> followingHeaders(journals::TdmStockJournal &dm, const QString &sql)
{
    auto d = std::make_unique<data::Dataset>();
    d->setObjectName(QStringLiteral("former"));
    d->setDatabaseName(QStringLiteral("CoStkJournalStkDB"));
    d->setSql(sql);
    d->setParam(QStringLiteral("S_ID"), QString());
    d->setMasterSource(dm.tblMLedger);
    d->open();
    return d;
}

struct Choice {
    const char *what;
    std::function<void(journals::TdlgJournalFilter &)> choose;
    QString averageCost;  // the term the former line statement had
    int documents;
    int statements;  // sent by OK: the headers, then the lines; none for the sums
};

}  // namespace

TEST(TransferLines, LinesAndSumsAreThoseOfTheFormerStatements)
{
    journal_fixture::JournalEnv env(transfers(), 0, false, false);
    const Choice choices[] = {
        {"every transfer",
         [](auto &f) { f.storeBox().radio(framework::filter::StoreOption::All)->setChecked(true); },
         {},
         265,
         2},
        // The default store; the lines joined with the headers' statement,
        // whose keys are checked first.
        {"one store", [](auto &) {}, {}, 2, 3},
        {"March, lines from an average cost of 10",
         [](auto &f) {
             f.storeBox().radio(framework::filter::StoreOption::All)->setChecked(true);
             f.cbFilter->click();
             f.template findChild<QDateEdit *>("wwDBDateTimePicker1")->setDate(QDate(2026, 3, 1));
             f.template findChild<QDateEdit *>("wwDBDateTimePicker2")->setDate(QDate(2026, 3, 31));
             f.template findChild<QDoubleSpinBox *>("CurrencyEdit1")->setValue(10);
         },
         "AND (S_AvgCost >= 10.00) and (S_AvgCost <= 99999999.99)", 264, 3},
    };
    for (const Choice &c : choices) {
        journals::TdlgJournalFilter f(journals::transferJournal());
        c.choose(f);
        f.ComboBox1->setCurrentIndex(-1);  // no report: OK opens the data only
        const quint64 before = data::statementsSent();
        f.cxButton1->click();
        EXPECT_EQ(data::statementsSent() - before, quint64(c.statements)) << c.what;
        journals::TdmStockJournal &dm = f.module();
        data::Dataset &headers = *dm.tblMLedger;
        data::Dataset &lines = *dm.tmpPluLinkID;
        ASSERT_EQ(headers.recordCount(), c.documents) << c.what;
        const auto formerLines = followingHeaders(
            dm, "Select * From Stk_SLedger Where S_ID=:S_ID " + c.averageCost + " Order By S_SeqNo");
        const auto formerSums = followingHeaders(
            dm, "Select S_ID, Count(S_PluCode) S_Count, Sum(S_Qty) S_Qty, Sum(S_QTY_PER_BOX) S_QTY_PER_BOX, "
                "Sum(S_CBM_PER_CARTON) S_CBM_PER_CARTON, Sum(S_CARTONTOTAL) S_CARTONTOTAL, Sum(S_CBMTOTAL) S_CBMTOTAL "
                "From Stk_SLedger WHERE S_ID=:S_ID Group by S_ID");
        const QStringList lineFields = formerLines->fieldNames();
        const QStringList sumFields = formerSums->fieldNames();
        int withLines = 0;
        for (headers.first(); !headers.eof(); headers.next()) {
            const QString id = headers.fieldByName("S_ID").asString();
            const std::string where = std::string(c.what) + ", " + id.toStdString();
            EXPECT_EQ(testing_support::rows(lines, lineFields), testing_support::rows(*formerLines, lineFields)) << where;
            withLines += lines.recordCount() > 0;
            const bool summed = dm.tblLedgerSum->locate("S_ID", id);
            ASSERT_EQ(summed, !formerSums->isEmpty()) << where;
            if (!summed) {
                EXPECT_TRUE(headers.fieldByName("ItemCount").isNull()) << where;
                continue;
            }
            EXPECT_EQ(headers.fieldByName("ItemCount").value(), formerSums->fieldByName("S_COUNT").value())
                << where << ": " << headers.fieldByName("ItemCount").asString().toStdString();
            for (const QString &field : sumFields) {
                const QVariant ours = dm.tblLedgerSum->fieldByName(field).value();
                const QVariant former = formerSums->fieldByName(field).value();
                EXPECT_EQ(ours, former) << where << ", " << field.toStdString() << ": " << ours.toString().toStdString()
                                        << " against " << former.toString().toStdString();
                EXPECT_EQ(ours.typeId(), former.typeId()) << where << ", " << field.toStdString();
            }
        }
        EXPECT_GT(withLines, 0) << c.what;
        if (c.statements == 2) {  // by the document code: no other document's lines are read
            EXPECT_EQ(lines.storedValues().rowCount(), 354u) << c.what;
        }
    }
}
