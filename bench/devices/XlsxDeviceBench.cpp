// Writes a 10,000-row report (50 rows a page, a code, a description and two
// amounts a row) to .xlsx and prints the time and peak memory, set against
// writing the same cells as plain CSV text in the same run.

#include "platform/report/devices/DeviceFiles.h"
#include "platform/report/devices/SheetCells.h"
#include "platform/report/devices/XlsxDevice.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <limits>
#include <sys/resource.h>

using namespace report;

namespace {

// 10,000 rows at 50 a page give exactly 200 full pages, and four cells a row make 40,000 cells.
constexpr int kRows = 10000;
constexpr int kRowsPerPage = 50;

// On Linux ru_maxrss is in KiB and is the process's high-water mark, which does not fall when
// memory is freed. The difference between two readings is therefore growth past the earlier peak,
// not memory in use.
long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TextItem cell(int x, int y, const QString &text)
{
    TextItem t;
    t.rect = QRect(x, y, 1200, 180);
    t.text = text;
    return t;
}

PageList bigReport()
{
    PageList report;
    Page page;
    for (int row = 0; row < kRows; ++row) {
        if (row % kRowsPerPage == 0) {
            // Row 0 starts the first page, so there is no finished page to store yet. Row 50
            // stores rows 0 to 49 and starts afresh.
            if (row > 0)
                report.pages.append(page);
            page = Page{};
            page.size = QSize(8500, 11000);
        }
        // The row's place on its page sets the height: row 0 is at 500 and row 49 at 10,300. With
        // cells 180 high, the last one ends at 10,480, inside the page height of 11,000.
        const int y = 500 + (row % kRowsPerPage) * 200;
        // Padded to six digits, so row 42 gives "000042".
        page.items.append(cell(500, y, QStringLiteral("%1").arg(row, 6, 10, QLatin1Char('0'))));
        page.items.append(cell(1500, y, QStringLiteral("Item description %1").arg(row)));
        page.items.append(cell(4100, y, QString::number(row * 1.25, 'f', 2)));
        // The C locale keeps the text independent of the machine's settings; row 2 gives
        // "2001.00".
        page.items.append(cell(5500, y, QLocale::c().toString(row * 1000.5, 'f', 2)));
    }
    // The loop stores a page only when the next one begins, so the last page is added here.
    report.pages.append(page);
    return report;
}

// The baseline: the same cells as CSV text, no spreadsheet container.
void writeCsv(const PageList &report, const QString &fileName)
{
    const SheetCells sheet = layoutSheetCells(report, selectPages(report, 0, 0), FileDeviceOptions{}.columnSpacing);
    QByteArray out;
    int row = 0;
    for (const SheetCell &c : sheet.cells) {
        // A change of row number starts a new line, so this relies on the cells arriving row by
        // row.
        out += c.row != row ? "\n" : ",";
        row = c.row;
        out += c.number ? QByteArray::number(*c.number) : c.text.toUtf8();
    }
    writeWholeFile(fileName, out);
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const long startKiB = peakKiB();
    const PageList report = bigReport();
    const long builtKiB = peakKiB();

    // Best of three runs each, interleaved, so neither side pays the warm-up.
    qint64 csvMs = std::numeric_limits<qint64>::max(), xlsxMs = csvMs;
    long csvKiB = 0, xlsxKiB = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        writeCsv(report, dir.filePath(QStringLiteral("report.csv")));
        // Raised to at least 1 ms because this time is the divisor of the ratio printed at the
        // end.
        csvMs = std::min(csvMs, std::max<qint64>(1, timer.elapsed()));
        csvKiB = std::max(csvKiB, peakKiB());

        timer.restart();
        XlsxDevice().write(report, dir.filePath(QStringLiteral("report.xlsx")), {});
        xlsxMs = std::min(xlsxMs, timer.elapsed());
        xlsxKiB = std::max(xlsxKiB, peakKiB());
    }

    std::printf("rows: %d on %lld pages (%d cells)\n", kRows, qlonglong(report.pages.size()), kRows * 4);
    std::printf("page list built: peak RSS %ld KiB (+%ld KiB)\n", builtKiB, builtKiB - startKiB);
    std::printf("csv baseline:    %lld ms, peak RSS %ld KiB\n", qlonglong(csvMs), csvKiB);
    std::printf("xlsx device:     %lld ms, peak RSS %ld KiB (+%ld KiB over the baseline)\n", qlonglong(xlsxMs),
                xlsxKiB, xlsxKiB - csvKiB);
    std::printf("time ratio xlsx / csv: %.1f\n", double(xlsxMs) / double(csvMs));
    return 0;
}
