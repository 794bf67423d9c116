// The shipped templates of the line journals hold the names their dialogs
// bind: report, pipeline, group field, labels and the variables' handlers.

#include "TempAppDir.h"
#include "platform/report/Model.h"
#include "platform/report/TemplateFile.h"

#include <gtest/gtest.h>

using namespace report;

// The names are looked up as text at run time, so renaming a component in a template would still
// compile; this test is where such a change shows.
TEST(LineTemplates, HoldTheNamesTheDialogsBind)
{
    // An empty groupField skips the group checks; it does not claim that the template has no
    // groups.
    struct Case {
        const char *file, *report, *pipeline, *groupField;
        QStringList labels;
        QList<QPair<QString, QString>> variables;  // component, handler
        bool criteriaMemo;
    };
    const Case cases[] = {
        {"Stock Return by Supplier.rtm", "ppReport1", "ppDBPipeline1", "S_SUPPLIER",
         {"ppLabelStore", "ppLabelDate", "ppLabel3", "ppLabel4"}, {}, false},
        {"Stock Adjustment Journal by Reason2.rtm", "ppRAdjustSL", "ppDBAdjustML", "",
         {},
         {{"ppStoreMemo", "ppStoreMemoCalc"}, {"ppSortMemo", "ppSortMemoCalc"}, {"ppDocMemo", "ppDocMemoCalc"},
          {"ppStatusMemo", "ppStatusMemoCalc"}},
         true},
        {"WRPOS Stock Transfer Journal - Matching.rtm", "ppReport1", "ppDBPipeline1", "S_STORE_FROM", {},
         {{"ppStore", "ppStoreCalc"}, {"ppDate", "ppDateCalc"}}, false},
        {"Stock Receiving Report by Group.rtm", "ppRReceiveSL", "ppDBPipeline1", "S_SUBGROUP", {},
         {{"ppVStoreFrom", "ppVStoreFromCalc"}, {"ppVPeriod", "ppVPeriodCalc"}, {"ppMemoGroupby", "ppMemoGroupbyCalc"},
          {"ppMemoStatus", "ppMemoStatusCalc"}},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QStringList warnings;
        const Layout layout =
            loadTemplate(testing_support::sourceDir() + "/templates/journal/" + QLatin1String(c.file), &warnings);
        // The loader reports problems through this list, so a template that loads with warnings
        // fails too, and the warnings are printed.
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
        EXPECT_EQ(layout.name, c.report);
        EXPECT_EQ(layout.body->pipeline, c.pipeline);
        if (*c.groupField) {
            // ASSERT stops the test here, because front() below needs at least one group.
            ASSERT_EQ(layout.body->groups.size(), 1u);
            EXPECT_EQ(layout.body->groups.front()->field, c.groupField);
            EXPECT_TRUE(layout.body->groups.front()->keepTogether);
        }
        // These two labels are expected in every template, in addition to the case's own list.
        for (const QString &name : QStringList{"ppLblName", "ppLblUser"} + c.labels)
            EXPECT_TRUE(dynamic_cast<Label *>(layout.find(name))) << name.toStdString();
        for (const auto &[name, handler] : c.variables) {
            auto *variable = dynamic_cast<Variable *>(layout.find(name));
            // A missing name or a component of another type gives null, which must not reach the
            // onCalc check.
            ASSERT_TRUE(variable) << name.toStdString();
            EXPECT_EQ(variable->onCalc, handler);
        }
        // Checked in both directions: the memo must exist where it is expected and be absent
        // elsewhere.
        EXPECT_EQ(dynamic_cast<Memo *>(layout.find("ppMemo1")) != nullptr, c.criteriaMemo);
    }
}
