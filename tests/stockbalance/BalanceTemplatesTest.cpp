// The default templates against the dialogs' table: every document's template
// exists and keeps the report, pipeline, labels, memos, band handler and
// variable handlers its dialog binds by name.

#include "TempAppDir.h"

#include "platform/report/Model.h"
#include "platform/report/TemplateFile.h"
#include "stockbalance/StkBalReport.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace stockbalance;

namespace {

// Reads from the source tree, so the templates under test are the ones in the repository. A
// missing file throws with its path, which the caller's ASSERT_NO_THROW reports.
report::Layout load(const QString &base)
{
    const QString path = testing_support::sourceDir() + "/templates/analysis/" + base + ".rtm";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw report::TemplateError((path + ": missing").toStdString());
    return report::parseTemplate(file.readAll(), path);
}

}  // namespace

// Goes from the table to the templates: each document picks its report by mode and price, and the
// template is then compared with the names of that report.
TEST(BalanceTemplates, EveryDocumentsTemplateKeepsTheNamesItsDialogSets)
{
    // A set, because documents may share a template; the final 32 counts distinct files, while the
    // reports are added up per dialog.
    QSet<QString> files;
    int reports = 0;
    for (const BalanceDialogSpec &dialog : balanceDialogs()) {
        reports += int(dialog.reports.size());
        for (const BalanceDocument &doc : dialog.documents) {
            SCOPED_TRACE((dialog.formName + ": " + doc.docName).toStdString());
            files << doc.baseName;
            const BalanceReportSpec *r = chooseReport(dialog, doc.mode, doc.price);
            // Has to stop the test, as r is dereferenced from here on.
            ASSERT_NE(r, nullptr);
            QSet<QString> handlers;  // what the dialog registers for this report, by variable
            for (const BalanceCalc &c : dialog.calcs)
                if (c.report == r->kind)
                    handlers << c.variable + "=" + c.handler;
            report::Layout layout;
            ASSERT_NO_THROW(layout = load(doc.baseName));
            EXPECT_EQ(layout.name, r->name);
            EXPECT_EQ(layout.body->pipeline, r->pipeline);
            EXPECT_EQ(layout.onPreviewFormCreate, r->name + "PreviewFormCreate");
            for (const QString &name : {r->headingLabel, r->userLabel, r->criteriaMemo})
                EXPECT_NE(layout.find(name), nullptr) << name.toStdString();
            // The serial flag counts in Balance mode only. The next check works both ways: the
            // memo must exist in a serial-number template and must be absent from the others.
            const bool serials = doc.mode == BalanceMode::Balance && doc.serials;
            EXPECT_EQ(layout.find(r->serialMemo) != nullptr, serials && !r->serialMemo.isEmpty());
            if (serials) {
                EXPECT_EQ(layout.body->detail->beforePrint, r->detailHandler);
            }
            if (r->kind == BalanceReportKind::StockTake) {
                EXPECT_NE(layout.find("ppLabel49"), nullptr);
                EXPECT_NE(layout.find("ppDBText30"), nullptr);
            }
            for (report::Component *c : layout.allComponents()) {
                if (auto *v = dynamic_cast<report::Variable *>(c)) {
                    // remove() returns false for a pair that is unknown or already taken, so this
                    // catches a wrong handler as well as a variable placed twice. What is left in
                    // the set afterwards is missing from the template.
                    EXPECT_TRUE(handlers.remove(v->name + "=" + v->onCalc)) << v->name.toStdString();
                }
            }
            EXPECT_TRUE(handlers.isEmpty()) << "every variable of the table is in the template";
        }
    }
    // Fixed totals keep the loops from passing on a shortened table. They change whenever a
    // template or report is added or removed.
    EXPECT_EQ(files.size(), 32);
    EXPECT_EQ(reports, 20);
}

// Checks the lookups by themselves, without reading a template.
TEST(BalanceTemplates, DialogsByGroupingAndMode)
{
    EXPECT_EQ(balanceDialogOf(Grouping::Brand, BalanceMode::Balance).formName, "dlgStkBalB");
    EXPECT_EQ(balanceDialogOf(Grouping::Shelf, BalanceMode::Balance).formName, "dlgStkBalShelf");
    EXPECT_EQ(balanceDialogOf(Grouping::Shelf, BalanceMode::StockTake).formName, "dlgStkBalH");
    EXPECT_EQ(balanceDialogOf(Grouping::DefaultSupplier, BalanceMode::Balance).formName, "dlgStkBalDS");
    const BalanceDialogSpec &g = balanceDialogOf(Grouping::Group, BalanceMode::Balance);
    // The last two arguments are price and serial number, in that order.
    const BalanceDocument *d = chooseDocument(g, BalanceMode::Balance, false, true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->docName, "Stock Balance By Group With Serial Number");
    EXPECT_EQ(d->baseName, "Stock Balance By Group SN");
    // Stock take ignores both flags: asking for price and serial numbers still gives the plain
    // listing.
    EXPECT_EQ(chooseDocument(g, BalanceMode::StockTake, true, true)->docName, "Stock Take Listing By Group");
    EXPECT_EQ(chooseReport(g, BalanceMode::Balance, true)->name, "ppRStkBalGP");
    const BalanceDialogSpec &ds = balanceDialogOf(Grouping::DefaultSupplier, BalanceMode::Balance);
    EXPECT_EQ(chooseDocument(ds, BalanceMode::Balance, true, false)->baseName, "Stock Balance By DSupplier With Price");
    // A combination without a document gives null instead of a near match, so callers must test
    // the pointer before using it.
    EXPECT_EQ(chooseDocument(ds, BalanceMode::Balance, false, true), nullptr) << "no serial-number document";
    EXPECT_EQ(chooseReport(ds, BalanceMode::StockTake, false), nullptr);
}
