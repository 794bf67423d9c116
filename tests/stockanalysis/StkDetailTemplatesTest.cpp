// Every stock detail dialog's default template is shipped, loads and keeps
// the names its dialog binds.

#include "TempAppDir.h"

#include "platform/report/TemplateFile.h"
#include "stockanalysis/detail/StkDetail.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace stockanalysis::detail;
using namespace framework::analysis;

// Walks four dialog families and, for each report row they yield, opens the template in the source
// tree, parses it and searches its raw text for the names the dialog binds. The table gives the
// names a family shares; the row's dialog, letter and title supply the rest. The search is plain
// and case sensitive, so spacing and spelling count. The latest supplier template belongs to none
// of these families and is checked separately at the end.
TEST(StkDetailTemplates, EveryDialogsTemplateHoldsItsNames)
{
    const struct {
        const DetailFamily &family;
        // A trailing newline pins the end of a name: "calc ppDBCalc1\n" is not satisfied by a line
        // reading ppDBCalc10.
        QStringList names;  // besides report, pipeline, ppLblName, ppLblUser and ppMemo1
        // The row's letter is appended to form a second pipeline name; empty means no such name is
        // looked for.
        QString detailPrefix;
    } families[] = {
        {ledgerFamily(),
         {"onCalc = ppVStoreFromCalc", "onCalc = ppVPeriodCalc", "onCalc = ppVariable1Calc", "onCalc = ppVariable2Calc",
          "onCalc = ppVDocCalc", "onCalc = ppVLedgerSortCalc", "onCalc = ppVStatusCalc", "dbtext ppDBText14\n"},
         "ppDBSLedger"},
        {tracFamily(),
         {"onCalc = ppVStoreFromCalc", "onCalc = ppVariable2Calc", "onCalc = ppVariable1Calc", "field = BalOnce\n",
          "calc ppDBCalc1\n", "calc ppDBCalc6\n"},
         {}},
        {purcFamily(), {"onCalc = ppVStoreFromCalc", "onCalc = ppVPeriodCalc", "field = Balance\n"}, "ppDBSPurc"},
        {receiveFamily(),
         {"onCalc = VarDateCalc", "onCalc = VarStoreCalc", "onCalc = VarSubGroupbyCalc", "onCalc = VarSortCalc",
          "field = S_BALANCE\n", "field = S_SUBGROUPNAME\n"},
         {}},
    };
    int count = 0;
    for (const auto &f : families)
        for (const DetailReportRow &r : detailReportRows(f.family)) {
            ++count;
            const QString path =
                testing_support::sourceDir() + "/templates/analysis/" + reportTemplateBase(r.dialog) + ".rtm";
            QFile file(path);
            // A template that cannot be opened ends the whole test here, while a missing name
            // below is reported and the loop goes on.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            EXPECT_NO_THROW(report::parseTemplate(text.toUtf8(), path)) << path.toStdString();
            QStringList names = f.names;
            names << "report " + reportName(r.dialog) + "\n" << "pipeline = " + reportPipelineName(r.dialog) + "\n"
                  << "label ppLblName\n" << "label ppLblUser\n" << "memo ppMemo1\n" << "\"" + r.title + "\"";
            if (!f.detailPrefix.isEmpty())
                names << "pipeline = " + f.detailPrefix + r.letter + "\n";
            for (const QString &name : names)
                EXPECT_TRUE(text.contains(name)) << path.toStdString() << ": " << name.toStdString();
        }
    // Without a fixed total, a family that returned no rows would pass unnoticed; adding a dialog
    // to a family means raising this number.
    EXPECT_EQ(count, 19);
    QFile supp(testing_support::sourceDir() + "/templates/analysis/Latest Supplier Stock.rtm");
    ASSERT_TRUE(supp.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(supp.readAll());
    for (const char *name : {"report ppRSuppHis\n", "pipeline = ppDBSuppHis\n", "onCalc = ppVariable2Calc",
                             "field = S_SUPPLIER\n", "field = StockOrderCost\n", "memo ppMemo1\n"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
}
