// Every reorder and alert dialog's default template is shipped and keeps the
// names its dialog sets.

#include "TempAppDir.h"

#include "platform/report/TemplateFile.h"
#include "stockanalysis/StkOrdReport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace stockanalysis;
using namespace framework::analysis;

// Checks the report table against the template files by walking stkOrdReports, opening the file
// each row leads to, parsing it and searching its text for the names that the row implies.
// Renaming a report, field or handler on one side alone makes it fail. It needs the source folder
// but no database or window.
TEST(StkOrdTemplates, EveryDialogsTemplateHoldsItsNames)
{
    // Two modes times five groupings. Stopping here also protects first() and last() below from an
    // empty list.
    ASSERT_EQ(stkOrdReports().size(), 10);
    QStringList docs;
    for (const StkOrdReportRow &r : stkOrdReports()) {
        docs << r.dialog.docName;
        const QString path = testing_support::sourceDir() + "/templates/analysis/" + reportTemplateBase(r.dialog) + ".rtm";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_NO_THROW(report::parseTemplate(text.toUtf8(), path)) << path.toStdString();
        // The names that end in a line feed must close their line, so a longer name with the same
        // beginning does not match.
        for (const QString &name :
             {"report " + reportName(r.dialog) + "\n", "pipeline = " + reportPipelineName(r.dialog) + "\n",
              "onPreviewFormCreate = " + reportName(r.dialog) + "PreviewFormCreate", QString("label ppLblName\n"),
              QString("label ppLblUser\n"), QString("memo ppMemo1\n"), QString("onCalc = ppVStoreFromCalc"),
              QString("onCalc = ppVariable2Calc"), "field = " + r.groupField + "\n", "field = " + r.groupDesc + "\n",
              "field = " + r.levelField + "\n", QString("field = SuggOrdVal\n"), "\"" + r.title + "\""})
            EXPECT_TRUE(text.contains(name)) << path.toStdString() << ": " << name.toStdString();
    }
    EXPECT_EQ(stkOrdReportOf(StkOrdMode::Alert, StkOrdGrouping::Supplier).dialog.shortName, "StkAlertS");
    // The row order counts too: reorder by brand comes first and alert by supplier last.
    EXPECT_EQ(docs.first(), "Stock Reorder By Brand");
    EXPECT_EQ(docs.last(), "Stock Alert By Supplier");
}
