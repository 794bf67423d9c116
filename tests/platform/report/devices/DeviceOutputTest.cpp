// Each device writes the two-page fixture; a reader independent of the
// device finds its texts and numbers.

#include "DeviceFixture.h"
#include "TempAppDir.h"
#include "platform/report/devices/DotMatrixDevice.h"
#include "platform/report/devices/GraphicDevice.h"
#include "platform/report/devices/HtmlDevice.h"
#include "platform/report/devices/RtfDevice.h"
#include "platform/report/devices/WorksheetDevice.h"
#include "platform/report/devices/XlsxDevice.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <gtest/gtest.h>

using namespace report;
using devices_test::fixtureTexts;
using devices_test::runReader;
using devices_test::twoPageReport;

namespace {

// Writes the fixture report with each device into a temporary folder and checks the result from
// outside. Web pages and worksheets go through the Python readers, RTF through the unrtf program,
// images through Qt's own loader, and printer output is compared byte by byte. expectAllTexts and
// expectFixtureCells hold the checks that several devices share, while the tests add what is
// special to a format. Expected positions follow from the fixture's coordinates in thousandths of
// an inch, so moving an item there changes the numbers here.
void expectAllTexts(const QString &read, const QStringList &texts = fixtureTexts())
{
    for (const QString &t : texts)
        EXPECT_TRUE(read.contains(t)) << "missing " << t.toStdString() << " in:\n" << read.toStdString();
}

// Both sheet devices must give the same grid. Rows follow the vertical position of the texts and
// run on over the page break: page 1 fills rows 0 to 3 and page 2 rows 4 and 5.
void expectFixtureCells(const devices_test::ReadSheet &sheet)
{
    auto text = [&](int r, int c) { return sheet.value({r, c}).text; };
    // An empty optional tells a text or absent cell from a cell holding the number 0.
    auto number = [&](int r, int c) -> std::optional<double> {
        const auto cell = sheet.value({r, c});
        return cell.isNumber ? std::optional(cell.number) : std::nullopt;
    };
    EXPECT_EQ(text(0, 0), "Sales Journal");
    EXPECT_EQ(text(1, 2), "Description");
    EXPECT_EQ(text(2, 0), "00123");  // a code stays text
    EXPECT_FALSE(number(2, 0));
    EXPECT_EQ(text(2, 2), "Blue widget");
    // This amount sits 10 mils lower than its code and still has to land in row 2.
    EXPECT_EQ(number(2, 6), 1234.5);
    EXPECT_EQ(number(3, 6), -12.0);
    EXPECT_EQ(text(4, 2), "Green widget");  // page 2 continues below page 1
    EXPECT_EQ(number(4, 6), 7.25);
    EXPECT_EQ(text(5, 2), "Total");
    EXPECT_EQ(number(5, 6), 1229.75);
    // Ten texts on page 1 and five on page 2; the line, box, picture and check box make no cells.
    EXPECT_EQ(sheet.size(), 15);
}

// Gives an empty string when the file can't be opened, so a check that it contains something then
// fails.
QString contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(HtmlDevice, WritesOnePagePerFileWithLinksTextsAndImages)
{
    testing_support::TempAppDir dir;
    const QString first = dir.file("report.html");
    HtmlDevice(HtmlDevice::Flavour::Html).write(twoPageReport(), first, {});

    const QString one = runReader("read_html.py", {first});
    const QString two = runReader("read_html.py", {dir.file("report2.html")});
    // Neither page holds all the texts, for example "Green widget" is on the second, so the two
    // outputs are joined first.
    expectAllTexts(one + two);
    // The link texts appear as "<<" and ">>" and lead from page to page.
    EXPECT_TRUE(one.contains(">>\n")) << one.toStdString();
    EXPECT_TRUE(one.contains("href report2.html"));
    EXPECT_TRUE(two.contains("<<\n"));
    EXPECT_TRUE(two.contains("href report.html"));
    EXPECT_FALSE(QFile::exists(dir.file("report3.html")));
    // The raw file is searched because the reader has already turned the entities into ">>".
    EXPECT_TRUE(contentsOf(first).contains("&gt&gt"));  // written as the settings spell it

    ASSERT_TRUE(one.contains("img report-img1.png"));
    const QImage picture(dir.file("report-img1.png"));
    // The picture keeps its own 40 by 20 pixels in the file, whatever the size of its box on the
    // page.
    EXPECT_EQ(picture.size(), QSize(40, 20));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);  // 8-bit images
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::red));
}

TEST(HtmlDevice, WritesWellFormedXhtml)
{
    testing_support::TempAppDir dir;
    const QString first = dir.file("report.xhtml");
    HtmlDevice(HtmlDevice::Flavour::Xhtml).write(twoPageReport(), first, {});

    const QString one = runReader("read_html.py", {"--xml", first});
    const QString two = runReader("read_html.py", {"--xml", dir.file("report2.xhtml")});
    expectAllTexts(one + two);
    EXPECT_TRUE(one.contains(">>\n")) << one.toStdString();
    EXPECT_TRUE(one.contains("href report2.xhtml"));
    EXPECT_TRUE(two.contains("<<\n"));
}

TEST(HtmlDevice, KeepsMarkupInTextsAsText)
{
    PageList list;
    Page page;
    // A small page of its own, as the fixture has no text with markup characters or a line break.
    page.size = QSize(2000, 1000);
    TextItem t;
    t.rect = QRect(100, 100, 1500, 400);
    t.text = QStringLiteral("R&D <b>Ltd</b>\nline two");
    page.items.append(t);
    list.pages.append(page);
    // The file name is the same in both rounds, so the flavour given to the constructor decides
    // what is written, not the extension.
    for (const auto flavour : {HtmlDevice::Flavour::Html, HtmlDevice::Flavour::Xhtml}) {
        testing_support::TempAppDir dir;
        const QString file = dir.file("page.html");
        HtmlDevice(flavour).write(list, file, {});
        const QStringList args = flavour == HtmlDevice::Flavour::Xhtml ? QStringList{"--xml", file} : QStringList{file};
        const QString read = runReader("read_html.py", args);
        EXPECT_TRUE(read.contains("R&D <b>Ltd</b>\nline two")) << read.toStdString();
    }
}

TEST(RtfDevice, WordProcessorReaderFindsTheTexts)
{
    testing_support::TempAppDir dir;
    const QString file = dir.file("report.rtf");
    RtfDevice().write(twoPageReport(), file, {});

    QProcess unrtf;
    unrtf.start("unrtf", {"--text", file});
    // This also fails when unrtf can't be started, so the program has to be installed for the test
    // to pass.
    ASSERT_TRUE(unrtf.waitForFinished(30000));
    ASSERT_EQ(unrtf.exitCode(), 0) << unrtf.readAllStandardError().toStdString();
    expectAllTexts(QString::fromUtf8(unrtf.readAllStandardOutput()));

    const QString rtf = contentsOf(file);
    // The count is 15 texts plus 1 check box.
    EXPECT_EQ(rtf.count("{\\sv 202}"), 16);      // a text box per text and check box
    EXPECT_TRUE(rtf.contains("\\pngblip"));      // the picture
    EXPECT_EQ(rtf.count("\\sect\\sectd"), 1);    // a break between the two pages
}

TEST(RtfDevice, EscapesControlCharactersAndWritesUnicode)
{
    // Braces and the backslash get a backslash in front, and the line break becomes \line. Other
    // characters are written as decimal code points: U+00E9 is 233 and U+20AC is 8364, each
    // followed by a "?" for readers without Unicode.
    EXPECT_EQ(rtfText(QStringLiteral("a{b}\\c\nd\u00e9\u20ac")), QByteArray("a\\{b\\}\\\\c\\line d\\u233?\\u8364?"));
}

TEST(XlsxDevice, WritesCellsByPositionWithNumbers)
{
    testing_support::TempAppDir dir;
    const QString file = dir.file("report.xlsx");
    XlsxDevice().write(twoPageReport(), file, {});
    expectFixtureCells(devices_test::readSheet(file));
}

TEST(WorksheetDevice, WritesLotusAndQuattroWorksheets)
{
    struct Case {
        WorksheetFormat format;
        const char *file;
        const char *bof;
    };
    // The start-of-file code differs between the formats while the cells must be the same, so one
    // loop serves both.
    for (const Case &c : {Case{WorksheetFormat::Lotus, "report.wk1", "0x0406"},
                         Case{WorksheetFormat::Quattro, "report.wq1", "0x5120"}}) {
        SCOPED_TRACE(c.file);
        testing_support::TempAppDir dir;
        const QString file = dir.file(c.file);
        WorksheetDevice(c.format).write(twoPageReport(), file, {});
        QString bof;
        expectFixtureCells(devices_test::readSheet(file, &bof));
        EXPECT_EQ(bof, c.bof);
    }
}

TEST(GraphicDevice, DrawsEachPageAtNinetySixPixelsPerInch)
{
    struct Case {
        const char *name;
        const char *second;
        QByteArray format;
    };
    // A name without an extension gives PNG files, and an extension in capitals is recognised and
    // kept as typed in the second page's name.
    for (const Case &c : {Case{"report.png", "report2.png", "png"}, Case{"report", "report2.png", "png"},
                         Case{"report.jpg", "report2.jpg", "jpeg"}, Case{"report.BMP", "report2.BMP", "bmp"}}) {
        SCOPED_TRACE(c.name);
        testing_support::TempAppDir dir;
        GraphicDevice().write(twoPageReport(), dir.file(c.name), {});
        // Opening the second file checks both the page naming and that the later page was drawn.
        QImageReader reader(dir.file(c.second));
        EXPECT_EQ(reader.format(), c.format);
        const QImage page = reader.read();
        ASSERT_FALSE(page.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(page.size(), QSize(816, 1056));  // 8.5 x 11 inches
        // Image files store whole dots per metre: 96 per inch is about 3780, which comes back as
        // 96.01, hence the rounding.
        EXPECT_EQ(qRound(page.dotsPerMeterX() * 0.0254), 96);
        // JPEG has no palette, so the 8-bit check is left out for it.
        if (c.format != "jpeg") {
            EXPECT_EQ(page.depth(), 8);
        }
    }

    testing_support::TempAppDir dir;
    GraphicDevice().write(twoPageReport(), dir.file("report.png"), {});
    const QImage page(dir.file("report.png"));
    // Counts the pixels darker than mid grey. QRect's right and bottom are the last pixels inside,
    // so the loops include them.
    auto darkIn = [&](const QRect &r) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    // 500 mils are 48 pixels at 96 per inch, and the text height of 180 mils is about 17.
    EXPECT_GT(darkIn({48, 48, 100, 17}), 20);    // the title's glyphs at (0.5", 0.5")
    EXPECT_EQ(darkIn({48, 250, 300, 200}), 0);   // below the box: nothing drawn
    // The picture's box runs from pixel 576 to 672 across and from about 38 to 86 down, so this
    // point lies well inside it.
    EXPECT_EQ(page.pixelColor(620, 45), QColor(Qt::red));  // the picture, scaled into its box
}

TEST(DotMatrixDevice, PrintsTenCharactersAndSixLinesAnInch)
{
    testing_support::TempAppDir dir;
    const QString file = dir.file("report.prn");
    DotMatrixDevice().write(twoPageReport(), file, {});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    const QList<QByteArray> pages = data.split('\f');
    // Splitting at two form feeds gives three pieces, the last one empty.
    ASSERT_EQ(pages.size(), 3);  // a form feed after each page
    EXPECT_TRUE(pages[2].isEmpty());
    expectAllTexts(QString::fromLatin1(data));

    const QList<QByteArray> lines = pages[1].split('\n');
    // 0.5 inch down and in: line 3, column 5. The amount is right-aligned in
    // its box from column 41 to 53.
    ASSERT_GT(lines.size(), 5);
    // At ten characters an inch x = 1500 gives column 15. The amount's box ends at 4100 + 1200 =
    // 5300, so "7.25" fills columns 49 to 52. Splitting at the line feed leaves the carriage
    // return on the line.
    EXPECT_EQ(lines[3], "     00789     Green widget                      7.25\r");
    EXPECT_EQ(lines[5], "               Total                         1,229.75\r");
    EXPECT_TRUE(pages[0].contains("[X]"));
}

TEST(DotMatrixDevice, SendsThePortToItsConfiguredTarget)
{
    testing_support::TempAppDir dir;
    FileDeviceOptions options;
    options.dotMatrixTarget = dir.file("lpt1.out");
    DotMatrixDevice().write(twoPageReport(), dir.file("report.prn"), options);
    EXPECT_TRUE(contentsOf(dir.file("lpt1.out")).contains("Green widget"));
    // The configured target replaces the chosen file name, so nothing may appear under that name.
    EXPECT_FALSE(QFile::exists(dir.file("report.prn")));

    options.dotMatrixTarget = dir.path();  // a folder is no printer
    try {
        DotMatrixDevice().write(twoPageReport(), {}, options);
        // Reached when no error was thrown; it fails the test and leaves it.
        FAIL() << "a folder was accepted as the port";
    } catch (const DeviceError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("LPT1")) << e.what();
    }
}
