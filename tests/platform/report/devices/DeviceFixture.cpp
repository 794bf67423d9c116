// A two-page report with every page item kind, and readers of device output.

#include "DeviceFixture.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace devices_test {

using namespace report;

namespace {

// Builds a fixed sales report in memory and reads device output back through Python scripts.
// Positions are in thousandths of an inch, so an 8500 by 11000 page is 8.5 by 11 inches, and text
// items are 180 high. Tests hand twoPageReport to a device, then pass the written file to
// runReader, or to readSheet, which turns the script's tab-separated lines into cells. The
// coordinates, texts and item counts are tied to literal expectations in the device tests, so
// change both together.
TextItem text(int x, int y, int w, const QString &s, QVariant value = {}, HAlign align = HAlign::Left)
{
    TextItem t;
    t.rect = QRect(x, y, w, 180);
    t.text = s;
    t.value = value;
    t.hAlign = align;
    return t;
}

}  // namespace

PageList twoPageReport()
{
    PageList list;
    list.documentName = QStringLiteral("Sales Journal");

    Page one;
    one.size = QSize(8500, 11000);
    one.items.append(text(500, 500, 4000, QStringLiteral("Sales Journal")));
    // Column heads and rows at x 500 / 1500 / 4100 mils: columns 0, 2 and 6 of
    // the 16934 spacing (666.7 mils a column).
    one.items.append(text(500, 1000, 900, QStringLiteral("Code")));
    // Columns are counted from the page's left edge and rounded down: 500 / 666.7 = 0.75 gives 0,
    // 1500 gives 2.25 and so 2, 4100 gives 6.15 and so 6.
    one.items.append(text(1500, 1000, 2000, QStringLiteral("Description")));
    one.items.append(text(4100, 1000, 1200, QStringLiteral("Amount"), {}, HAlign::Right));
    one.items.append(LineItem{QPoint(500, 1200), QPoint(5200, 1200), 10, LineStyle::Single, Qt::black});
    one.items.append(text(500, 1300, 900, QStringLiteral("00123")));
    one.items.append(text(1500, 1300, 2000, QStringLiteral("Blue widget")));
    one.items.append(text(4100, 1310, 1200, QStringLiteral("1,234.50"), {}, HAlign::Right));  // 10 mils lower: same row
    one.items.append(text(500, 1500, 900, QStringLiteral("00456")));
    one.items.append(text(1500, 1500, 2000, QStringLiteral("Red widget")));
    one.items.append(text(4100, 1500, 1200, QStringLiteral("-12.00"), {}, HAlign::Right));
    ShapeItem box;
    // The box ends at y = 1800, about 173 pixels down at 96 per inch; the image test expects blank
    // paper from pixel 250.
    box.rect = QRect(400, 400, 5000, 1400);
    one.items.append(box);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ImageItem image;
    image.rect = QRect(6000, 400, 1000, 500);
    image.image = picture;
    one.items.append(image);
    one.items.append(CheckBoxItem{QRect(6000, 1300, 150, 150), true, Qt::black});
    list.pages.append(one);

    Page two;
    two.size = QSize(8500, 11000);
    two.items.append(text(500, 500, 900, QStringLiteral("00789")));
    two.items.append(text(1500, 500, 2000, QStringLiteral("Green widget")));
    // Here the number also travels as a typed value; the other amounts leave it empty, so a sheet
    // device has to read them from their text.
    two.items.append(text(4100, 500, 1200, QStringLiteral("7.25"), 7.25, HAlign::Right));
    two.items.append(text(1500, 800, 2000, QStringLiteral("Total")));
    // The total agrees with the three lines: 1,234.50 - 12.00 + 7.25 = 1,229.75.
    two.items.append(text(4100, 800, 1200, QStringLiteral("1,229.75"), {}, HAlign::Right));
    list.pages.append(two);
    return list;
}

QStringList fixtureTexts()
{
    // Texts from both pages are listed, so a device that loses a page fails the check.
    return {QStringLiteral("Sales Journal"), QStringLiteral("Description"), QStringLiteral("00123"),
            QStringLiteral("Blue widget"),   QStringLiteral("1,234.50"),    QStringLiteral("-12.00"),
            QStringLiteral("Green widget"),  QStringLiteral("7.25"),        QStringLiteral("1,229.75")};
}

QString runReader(const QString &script, const QStringList &arguments)
{
    // Debian's interpreter: the readers use its packaged libraries.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    QProcess process;
    process.start(python, QStringList{QStringLiteral(DEVICES_TEST_DIR "/readers/") + script} + arguments);
    process.waitForFinished(60000);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // EXPECT records the failure and carries on, so callers still get a string back, an empty one
    // after a non-zero exit.
    EXPECT_EQ(process.exitCode(), 0) << script.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return process.exitCode() == 0 ? out : QString();
}

ReadSheet readSheet(const QString &fileName, QString *bofLine)
{
    ReadSheet sheet;
    for (const QString &line : runReader(QStringLiteral("read_sheet.py"), {fileName}).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // The caller's string is left untouched when the script prints no such line.
        if (f.value(0) == QLatin1String("bof") && bofLine)
            *bofLine = f.value(1);
        // A cell line has row, column, kind and value. The bof line and the empty piece after the
        // last line break have fewer fields and are dropped here.
        if (f.size() != 4)
            continue;
        ReadCell cell;
        cell.isNumber = f[2] == QLatin1String("n");
        // The conversion runs for text cells too: "00123" gives 123 and "Blue widget" gives 0, so
        // check isNumber before using number.
        cell.number = f[3].toDouble();
        cell.text = f[3];
        sheet.insert({f[0].toInt(), f[1].toInt()}, cell);
    }
    return sheet;
}

}  // namespace devices_test
