// A small sales pipeline and rendered output read back as text.

#include "ReportTestSupport.h"
#include "PdfText.h"

#include "TempAppDir.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/TemplateFile.h"


namespace report_test {

using namespace report;

// Supplies the report tests with fixed sales rows and turns layouts, pages, crosstabs and PDFs
// into plain string lists that can be compared. The rows of a store stand together, three for
// North adding up to 1030.75 and two for South adding up to 12.5. Pages can be read directly from
// their items or by way of a real PDF written to a temporary folder.
std::unique_ptr<MemoryPipeline> salesPipeline()
{
    return std::make_unique<MemoryPipeline>(
        QStringLiteral("ppDBSales"), QStringList{"STORE", "ITEM", "AMOUNT"},
        QList<QVariantList>{{"North", "Apples", 10.5}, {"North", "Pears", 20.0}, {"North", "Plums", 1000.25},
                            {"South", "Apples", 5.0}, {"South", "Figs", 7.5}});
}

QStringList pdfLines(const QString &pdfFile)
{
    // The qualifier is needed: an unqualified call would pick this same function and recurse
    // without end.
    return testing_support::pdfLines(pdfFile);
}

QStringList pdfLines(const PageList &pages)
{
    testing_support::TempAppDir dir;
    const QString file = dir.file(QStringLiteral("out.pdf"));
    PdfDevice().write(pages, file, FileDeviceOptions());
    return pdfLines(file);
}

QStringList pageTexts(const Page &page)
{
    QStringList out;
    for (const PageItem &item : page.items) {
        // Lines, images and other items that are not text are passed over, so positions in the
        // result are not item indexes.
        if (const auto *t = std::get_if<TextItem>(&item))
            out.append(t->text.simplified());
    }
    return out;
}

QList<QStringList> crosstabTexts(const CrosstabGrid &grid)
{
    QList<QStringList> lines;
    for (size_t r = 0; r < grid.lines(); ++r) {
        QStringList line;
        for (size_t c = 0; c < grid.columns(); ++c)
            line.append(grid.cell(r, c).text);
        lines.append(line);
    }
    return lines;
}

QStringList allTexts(const PageList &pages)
{
    QStringList out;
    for (const Page &page : pages.pages)
        out += pageTexts(page);
    return out;
}

QString fixture(const QString &name)
{
    return testing_support::sourceDir() + QStringLiteral("/tests/platform/report/fixtures/") + name;
}

std::unique_ptr<report::Layout> layoutFrom(const QByteArray &text)
{
    return std::make_unique<report::Layout>(
        report::parseTemplate("report-template 1\n" + text, QStringLiteral("test.rtm")));
}

}  // namespace report_test
