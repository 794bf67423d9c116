// The crosstab templates against the dialogs' table: every document's
// template exists and keeps the report, pipeline, labels, memo and variable
// handlers its dialog binds by name, and a crosstab over the report's pipeline
// with the value columns of its kind.

#include "TempAppDir.h"

#include "platform/report/Model.h"
#include "platform/report/TemplateFile.h"
#include "stockbalance/crosstab/CrosstabReport.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace stockbalance::crosstab;

// Walks each dialog's documents, parses the template each one names and compares it with the
// report spec for that dialog and kind. A name that differs between template and spec fails here,
// long before a user opens the report. The ASSERT lines end the whole test, so later documents go
// unchecked after one of them fails.
TEST(CrosstabTemplates, EveryDocumentsTemplateKeepsTheNamesItsDialogSets)
{
    QSet<QString> files;
    for (const CrossDialogSpec &dialog : crossDialogs()) {
        for (const CrossDocument &doc : dialog.documents) {
            SCOPED_TRACE((dialog.formName + ": " + doc.docName).toStdString());
            files << doc.baseName;
            const CrossReportSpec &r = crossReportOf(dialog, doc.kind);
            const QString path = testing_support::sourceDir() + "/templates/analysis/" + doc.baseName + ".rtm";
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const report::Layout layout = report::parseTemplate(file.readAll(), path);
            EXPECT_EQ(layout.name, r.name);
            EXPECT_EQ(layout.onPreviewFormCreate, r.name + "PreviewFormCreate");
            for (const QString &name : {r.headingLabel, r.userLabel, r.criteriaMemo})
                EXPECT_NE(layout.find(name), nullptr) << name.toStdString();
            QSet<QString> handlers;
            for (const CrossCalc &c : r.calcs)
                handlers << c.handler;
            // The two sets must be equal, which works both ways: a template variable with a
            // handler the spec lacks fails, and so does a spec handler that no variable in the
            // template uses.
            QSet<QString> used;
            const report::Crosstab *crosstab = nullptr;
            for (report::Component *c : layout.allComponents()) {
                if (auto *v = dynamic_cast<report::Variable *>(c))
                    used << v->onCalc;
                if (auto *x = dynamic_cast<report::Crosstab *>(c))
                    crosstab = x;
            }
            EXPECT_EQ(used, handlers);
            ASSERT_NE(crosstab, nullptr);
            EXPECT_EQ(crosstab->pipeline, r.pipeline);
            ASSERT_FALSE(crosstab->columns.empty());
            // Only the first column field is compared, since it decides whether the crosstab
            // spreads over stores or sizes.
            EXPECT_EQ(crosstab->columns.front().field, dialog.shape == Shape::MultiStore ? "S_Store" : "M_Size");
            QStringList values;
            for (const report::CrosstabValue &v : crosstab->values)
                values << v.field;
            EXPECT_TRUE(values.contains("TotalBal"));
        }
    }
    // The set counts a template shared by several documents once. A new document with its own
    // template raises this number.
    EXPECT_EQ(files.size(), 44);
}
