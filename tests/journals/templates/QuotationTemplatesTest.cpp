// The default templates: every one loads cleanly, and those of the quotation
// journal carry the names their dialogs bind and print their documents.

#include "TempAppDir.h"
#include "PdfText.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateFile.h"

#include <QDate>
#include <QDirIterator>
#include <QSet>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Checks the report templates in two ways: every .rtm file under the templates folder must load
// without warnings, and ten quotation layouts get closer tests. Those two tests walk the same list
// from variants(), so one entry fixes the file, report name, pipelines and title for both. The
// first inspects the parsed Layout. The second binds in-memory pipelines to a Report, renders it
// to a temporary PDF and looks for the texts in order. formattedComponents() ties them together:
// the components whose fields the first checks are those whose display formats the second sets.
QString templatesDir()
{
    return testing_support::sourceDir() + QStringLiteral("/templates");
}

// One quotation template and what its dialog expects of it.
struct Variant {
    QString file;  // under templates/journal
    // Also the stem of the preview handler's name: the tests expect this text followed by
    // "PreviewFormCreate".
    QString report;
    QString headerPipeline;
    QString linePipeline;  // empty: the journal without item details
    // Decides whether the item lines carry the due quantity column, S_DUEQTY.
    bool outstanding;
    QString title;
};

// Two layouts, each once plain and once per outstanding prefix, give ten entries. With details and
// the prefix "OS ", for example, the file is "OS Quotation Journal With PLU Details.rtm" and the
// report "ppROutQuotationSL".
std::vector<Variant> variants()
{
    std::vector<Variant> out;
    const QStringList osPrefixes = {"OS ", "Un-Retrieve OS ", "Partial OS ", "Cancelled OS "};
    for (const bool details : {false, true}) {
        const QString kind = details ? QStringLiteral("With") : QStringLiteral("Without");
        const QString base = QStringLiteral("Quotation Journal %1 PLU Details.rtm").arg(kind);
        // The title of the with-details layout has two blanks before "Details".
        const QString title = details ? QStringLiteral("Quotation Journal With PLU  Details")
                                      : QStringLiteral("Quotation Journal Without PLU Details");
        // This suffix varies the report name only. The header pipeline ends in ML in both layouts,
        // and SL also names the line pipeline.
        const QString ml = details ? QStringLiteral("SL") : QStringLiteral("ML");
        out.push_back({base, "ppRQuotation" + ml, "ppDBQuotationML", details ? "ppDBQuotationSL" : "", false, title});
        // The four outstanding files of a layout differ only in file name; report, pipelines and
        // title are the same for all of them.
        for (const QString &prefix : osPrefixes)
            out.push_back({prefix + base, "ppROutQuotation" + ml, "ppDBOutQuotationML",
                           details ? "ppDBOutQuotationSL" : "", true, "Outstanding " + title});
    }
    return out;
}

QString journalFile(const Variant &v)
{
    return templatesDir() + QStringLiteral("/journal/") + v.file;
}

// Components whose display format the dialog sets, with the field each shows
// and the picture: the amounts and their sums, and the quantities.
struct Formatted {
    QString name;
    QString field;
    // Picks the picture "0.000" when the print test sets formats; the amounts get "#,0.00".
    bool quantity = false;
};

// Eight amounts for a layout without item details, twelve with them, and thirteen when the layout
// is outstanding as well.
std::vector<Formatted> formattedComponents(const Variant &v)
{
    std::vector<Formatted> out = {
        {"ppDBTextDiscount", "S_DISCOUNT"}, {"ppDBTextTotal", "S_TOTAL"},
        {"ppDBTextTotalDisc", "S_TOTALDISC"}, {"ppDBTextNetTotal", "S_NETTOTAL"},
        {"ppDBCalcDiscount", "S_DISCOUNT"}, {"ppDBCalcTotal", "S_TOTAL"},
        {"ppDBCalcTotalDisc", "S_TOTALDISC"}, {"ppDBCalcNetTotal", "S_NETTOTAL"},
    };
    if (!v.linePipeline.isEmpty()) {
        out.push_back({"ppDBTextLinePrice", "S_PRICE"});
        out.push_back({"ppDBTextLineDiscount", "S_DISCOUNT"});
        out.push_back({"ppDBTextLineTotal", "S_TOTAL"});
        out.push_back({"ppDBTextQty", "S_QTY", true});
        if (v.outstanding)
            out.push_back({"ppDBTextDueQty", "S_DUEQTY", true});
    }
    return out;
}

// The pipeline a data component reads: its own, else its band's body's.
QSet<QString> fieldsShown(const Body &body, const QString &pipeline)
{
    // Names are stored in upper case, so callers must look them up that way: a field written
    // CustDesc is found as CUSTDESC.
    QSet<QString> fields;
    auto visit = [&](const Band *band) {
        if (!band)
            return;
        for (const auto &c : band->components) {
            // Only plain data texts count. A field that appears solely in a data component of
            // another kind is not reported as shown.
            if (auto *d = dynamic_cast<const DataComponent *>(c.get()); d && d->kind() == ComponentKind::DataText) {
                if ((d->pipeline.isEmpty() ? body.pipeline : d->pipeline).compare(pipeline, Qt::CaseInsensitive) == 0)
                    fields.insert(d->field.toUpper());
            }
        }
    };
    // Bands may be absent, which visit() tolerates. Sub-reports are not entered, so the item
    // fields need a second call with the sub-report's own body.
    visit(body.title.get());
    visit(body.header.get());
    visit(body.detail.get());
    visit(body.summary.get());
    return fields;
}

// Gives the first sub-report found, or null when there is none. The result points into the layout,
// which must outlive it.
const SubReport *lineSubReport(const Layout &layout)
{
    for (Component *c : layout.allComponents())
        if (c->kind() == ComponentKind::SubReport)
            return static_cast<const SubReport *>(c);
    return nullptr;
}

// The pages printed to a PDF and read back, one line of text a line.
QString printedText(const PageList &pages)
{
    // The folder has to exist until the PDF has been read back, so writing and reading both happen
    // inside this scope.
    testing_support::TempAppDir dir;
    const QString file = dir.file(QStringLiteral("out.pdf"));
    PdfDevice().write(pages, file, FileDeviceOptions());
    return testing_support::pdfLines(file).join(QLatin1Char('\n'));
}

using testing_support::inOrder;

}  // namespace

TEST(DefaultTemplates, EveryTemplateLoadsWithoutWarnings)
{
    int count = 0;
    QDirIterator it(templatesDir(), {QStringLiteral("*.rtm")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        SCOPED_TRACE(file.toStdString());
        QStringList warnings;
        // A failed expectation does not stop the loop, so one run reports every bad template
        // rather than just the first.
        EXPECT_NO_THROW(loadTemplate(file, &warnings));
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
        ++count;
    }
    // Without this floor a wrong folder would find no files and the test would pass having checked
    // nothing.
    EXPECT_GE(count, 10);
}

TEST(QuotationTemplates, HoldTheNamesTheDialogsBind)
{
    // In upper case, to match what fieldsShown() returns.
    const QStringList headerFields = {"S_REFNO", "S_STATUS", "S_DATE", "S_VALIDDATE", "S_STORE_FROM", "CUSTDESC"};
    // The layout without details shows user and salesperson as S_USER and S_SALESPERSON; the one
    // with details uses USERDESC and SPDESC and adds S_REMARK.
    const QStringList rptOnly = {"S_USER", "S_SALESPERSON", "S_DISCOUNT", "S_TOTAL", "S_TOTALDISC", "S_NETTOTAL"};
    const QStringList drptOnly = {"SPDESC", "USERDESC", "S_REMARK", "S_DISCOUNT", "S_TOTAL", "S_TOTALDISC",
                                  "S_NETTOTAL"};
    const QStringList lineFields = {"S_PLUCODE", "DESCRIPTION", "ATTRIBUTE", "SIZE", "S_QTY", "STOCKPACK",
                                    "S_PRICE", "S_DISCOUNT", "S_TOTAL"};
    for (const Variant &v : variants()) {
        SCOPED_TRACE(v.file.toStdString());
        const Layout layout = loadTemplate(journalFile(v));
        EXPECT_EQ(layout.name, v.report);
        EXPECT_EQ(layout.onPreviewFormCreate, v.report + "PreviewFormCreate");
        EXPECT_EQ(layout.body->pipeline, v.headerPipeline);
        EXPECT_EQ(layout.page.orientation, v.linePipeline.isEmpty() ? Orientation::Landscape : Orientation::Portrait);

        // The cast checks the type as well as the name: a component of the right name but another
        // class gives null too.
        for (const char *name : {"ppLblName", "ppLblUser"})
            EXPECT_TRUE(dynamic_cast<Label *>(layout.find(name))) << name;
        EXPECT_TRUE(dynamic_cast<Memo *>(layout.find("ppMemo1")));
        auto *title = dynamic_cast<Label *>(layout.find("ppLblTitle"));
        // The caption is read next, so a missing title must end the test here; the remaining
        // variants are then not checked.
        ASSERT_TRUE(title);
        EXPECT_EQ(title->caption, v.title);
        for (const auto &[variable, handler] : {std::pair{"ppVStoreFrom", "ppVStoreFromCalc"},
                                                std::pair{"ppVPeriod", "ppVPeriodCalc"}}) {
            auto *var = dynamic_cast<Variable *>(layout.find(variable));
            ASSERT_TRUE(var) << variable;
            EXPECT_EQ(var->onCalc, handler);
        }

        const QSet<QString> shown = fieldsShown(*layout.body, v.headerPipeline);
        const QStringList own = v.linePipeline.isEmpty() ? rptOnly : drptOnly;
        for (const QString &f : headerFields + own)
            EXPECT_TRUE(shown.contains(f)) << f.toStdString();

        const SubReport *lines = lineSubReport(layout);
        if (v.linePipeline.isEmpty()) {
            EXPECT_EQ(lines, nullptr);
        } else {
            ASSERT_TRUE(lines);
            EXPECT_EQ(lines->body->pipeline, v.linePipeline);
            const QSet<QString> lineShown = fieldsShown(*lines->body, v.linePipeline);
            for (const QString &f : lineFields)
                EXPECT_TRUE(lineShown.contains(f)) << f.toStdString();
            // Compares both ways: an outstanding layout must show the due quantity, and a plain
            // one must not.
            EXPECT_EQ(lineShown.contains("S_DUEQTY"), v.outstanding);
        }

        for (const Formatted &f : formattedComponents(v)) {
            auto *d = dynamic_cast<DataComponent *>(layout.find(f.name));
            ASSERT_TRUE(d) << f.name.toStdString();
            EXPECT_EQ(d->field, f.field) << f.name.toStdString();
        }
    }
}

// Two quotations, the first with two lines and the second with one, through
// every template as its dialog binds it: the texts print in order, totals
// included, and the report reports no name it cannot match.
TEST(QuotationTemplates, PrintTwoDocumentsWithTheirLinesAndTotals)
{
    // The order is that of the values in each row below, so a name added or moved here needs the
    // same change in every row. One set of columns serves both layouts.
    const QStringList headerFields = {"S_REFNO", "S_STATUS", "S_DATE", "S_VALIDDATE", "S_STORE_FROM",
                                      "S_USER", "S_SALESPERSON", "CustDesc", "S_DISCOUNT", "S_TOTAL",
                                      "S_TOTALDISC", "S_NETTOTAL", "SPDesc", "UserDesc", "S_REMARK"};
    // The amounts agree with each other: 1200 - 20 - 5 = 1175 and 300.5 - 0.5 - 0 = 300. Over both
    // documents they sum to 5.00, 1,500.50, 20.50 and 1,475.00, the totals looked for below.
    const QList<QVariantList> headers = {
        {"QT0001", "P", QDate(2026, 3, 2), QDate(2026, 3, 31), "S01", "ANN", "SP1", "Harbour Cafe", 5.0, 1200.0,
         20.0, 1175.0, "Sam Lee", "Ann Tan", "Urgent"},
        {"QT0002", "C", QDate(2026, 3, 5), QDate(2026, 4, 4), "S02", "BOB", "SP2", "Lake Hotel", 0.0, 300.5, 0.5,
         300.0, "Kim Ong", "Bob Lim", ""},
    };
    const QStringList lineFields = {"S_REFNO", "S_PLUCODE", "Description", "Attribute", "Size", "S_QTY",
                                    "StockPack", "S_PRICE", "S_DISCOUNT", "S_TOTAL", "S_DUEQTY"};
    // The line totals add up to their header: 10 x 100 - 5 = 995 and 2 x 102.5 = 205 make the 1200
    // of QT0001. The last column is the due quantity, where 4.0 occurs just once.
    const QList<QVariantList> lines = {
        {"QT0001", "PLU-A1", "Espresso Cups", "WHT", "S", 10.0, "BOX", 100.0, 5.0, 995.0, 4.0},
        {"QT0001", "PLU-B2", "Saucers", "WHT", "M", 2.0, "PCS", 102.5, 0.0, 205.0, 0.0},
        {"QT0002", "PLU-C3", "Tea Pot", "RED", "L", 1.0, "PCS", 300.5, 0.0, 300.5, 1.0},
    };

    for (const Variant &v : variants()) {
        SCOPED_TRACE(v.file.toStdString());
        // The report is handed the addresses of these pipelines, so they are declared before it
        // and destroyed after it.
        MemoryPipeline header(v.headerPipeline, headerFields, headers);
        MemoryPipeline detail(v.linePipeline, lineFields, lines);
        // Links lines to quotations by reference number, so QT0001 prints two lines and QT0002
        // one.
        detail.setMaster(&header, {"S_REFNO"}, {"S_REFNO"});

        Report r(v.report);
        ASSERT_NO_THROW(r.loadFromFile(journalFile(v)));
        r.registerPipeline(&header);
        // A layout without item details has an empty line pipeline name, so the detail pipeline
        // built above is left unregistered.
        if (!v.linePipeline.isEmpty())
            r.registerPipeline(&detail);
        // Fixed texts stand in for the calculated store range and sort order, so the expected
        // output does not depend on a dialog's choices.
        r.registerCalcHandler("ppVStoreFromCalc", [](Variable &, QVariant &value) { value = "S01 - S02"; });
        r.registerCalcHandler("ppVPeriodCalc", [](Variable &, QVariant &value) { value = "REFERENCE NO."; });
        // Does nothing, but gives the handler name held by the template something to match.
        r.registerPreviewHandler(v.report + "PreviewFormCreate", [](PreviewWindow &) {});
        for (const Formatted &f : formattedComponents(v))
            EXPECT_TRUE(r.setDisplayFormat(f.name, f.quantity ? "0.000" : "#,0.00")) << f.name.toStdString();
        EXPECT_TRUE(r.setCaption("ppLblName", "ACME TRADING 123-X"));
        EXPECT_TRUE(r.setCaption("ppLblUser", "Printed by ANN"));
        EXPECT_TRUE(r.setMemoLines("ppMemo1", {"Store : S01 - S02", "Status : All"}));

        const QString text = printedText(r.render());
        // Read after rendering, so that warnings raised while loading, binding or printing all
        // count.
        EXPECT_TRUE(r.warnings().isEmpty()) << r.warnings().join(QLatin1Char('\n')).toStdString();

        const QString title = v.title.simplified();  // the reader collapses blanks
        if (v.linePipeline.isEmpty()) {
            // The sequence follows the page: heading, both quotations, the totals over both, then
            // the memo.
            EXPECT_TRUE(inOrder(text, {"ACME TRADING 123-X", title, "STORE :", "S01 - S02", "SORT BY :",
                                       "REFERENCE NO.", "QT0001", "02/03/2026", "Harbour Cafe", "1,200.00",
                                       "1,175.00", "QT0002", "Lake Hotel", "300.50", "300.00", "TOTAL :", "5.00",
                                       "1,500.50", "20.50", "1,475.00", "Store : S01 - S02", "Status : All"}));
        } else {
            // Captions such as "GRAND TOTAL :" recur, so their place in the list matters: the
            // first two close the single quotations and the last closes the journal.
            QStringList wanted = {"ACME TRADING 123-X", title, "STORE :", "S01 - S02", "SORT BY :",
                                  "QT0001", "Harbour Cafe", "Urgent", v.outstanding ? "OUT.STD" : "QUANTITY",
                                  "PLU-A1", "Espresso Cups", "10.000", "995.00", "PLU-B2", "205.00",
                                  "SUB TOTAL :", "1,200.00", "GRAND TOTAL :", "1,175.00",
                                  "QT0002", "Lake Hotel", "PLU-C3", "Tea Pot", "GRAND TOTAL :", "300.00",
                                  "SUB TOTAL :", "1,500.50", "SUB TOTAL DISCOUNT :", "20.50", "GRAND TOTAL :",
                                  "1,475.00", "Store : S01 - S02"};
            EXPECT_TRUE(inOrder(text, wanted));
            // No ordered quantity in the data prints as 4.000, only the first line's due quantity
            // does, so this text shows whether the column is there.
            EXPECT_EQ(text.contains("4.000"), v.outstanding) << "outstanding quantity column";
        }
        // Searched separately, so the place of these texts relative to the others is left open.
        // "Page 1 of 1" also requires both quotations to fit on one page.
        EXPECT_TRUE(inOrder(text, {"Printed by ANN", "Page 1 of 1"}));
    }
}
