// Renders a grouped report with "Page n of m" and group and report sums
// over generated records and writes it as PDF. Without arguments it runs
// itself once for 100 and once for 1,000 pages and prints pages per second
// and peak memory of each run, and their ratio.
//
//   report_bench            both sizes, summary
//   report_bench <pages>    one size: "pages seconds renderSeconds peakKiB"

#include "bench/support/ProcessMemory.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Group changes come from integer division of the record number by this, so records arrive already
// ordered by group: 0 to 39 are group 0, 40 to 79 group 1.
constexpr int kRowsPerGroup = 40;
// In the template's units, 48 records take 9.6 of detail height and about 0.66 of group bands, and
// the page header and footer add 0.7. A change to the band heights calls for a new figure here. It
// only sizes the data; the page count printed is the one rendered.
constexpr int kRowsPerPage = 48;  // about, with the layout below

// Records computed from their number, so that the data itself takes no
// memory and only the report's own use is measured.
class GeneratedPipeline : public report::Pipeline {
public:
    // The name passed on is the one the template gives in its "pipeline" line, so change both
    // together.
    explicit GeneratedPipeline(int rows) : Pipeline(QStringLiteral("ppDBBench")), m_rows(rows) {}
    QStringList fieldNames() const override { return {"GRP", "CODE", "DESCR", "QTY", "AMOUNT"}; }
    void first() override { m_pos = 0; }
    void next() override { ++m_pos; }
    bool eof() const override { return m_pos >= m_rows; }
    // Upper-cases the name first, so case doesn't matter. An unknown field gives -1, which valueAt
    // answers with an invalid QVariant.
    int fieldIndex(const QString &field) const override
    {
        return int(fieldNames().indexOf(field.toUpper()));
    }
    QVariant valueAt(int index) const override
    {
        // The case numbers follow the order of fieldNames. Record 41 gives "Group 00001",
        // "ITM0000041", "Item description 41", quantity 41 % 17 + 1 = 8 and amount 41 * 1.25 =
        // 51.25.
        switch (index) {
        case 0: return QStringLiteral("Group %1").arg(m_pos / kRowsPerGroup, 5, 10, QLatin1Char('0'));
        case 1: return QStringLiteral("ITM%1").arg(m_pos, 7, 10, QLatin1Char('0'));
        case 2: return QStringLiteral("Item description %1").arg(m_pos % 997);
        case 3: return m_pos % 17 + 1;
        case 4: return (m_pos % 1000) * 1.25;
        default: return {};
        }
    }
    // The position is the whole state, so going back to a bookmark yields the same values again
    // without any stored records.
    Bookmark bookmark() const override { return m_pos; }
    void gotoBookmark(Bookmark b) override { m_pos = b; }

private:
    qint64 m_rows;
    qint64 m_pos = 0;
};

// Both group sums name grp in resetGroup and start afresh with each group, while totalAmount names
// none and runs over the whole report.
const char *kTemplate = R"(report-template 1
report ppRBench
  pipeline = ppDBBench
  band header
    height = 0.4
    label title
      width = 4
      height = 0.25
      fontSize = 12
      bold = true
      caption = "Benchmark Trading - Sales by Group"
    sysvar printed
      left = 5
      width = 2.7
      height = 0.2
      alignment = right
      show = printDateTime
  group grp
    field = GRP
    band header
      height = 0.25
      dbtext groupName
        width = 3
        height = 0.2
        bold = true
        field = GRP
    band footer
      height = 0.3
      label groupLabel
        left = 3
        width = 1.5
        height = 0.2
        caption = "Group Total"
      calc groupQty
        left = 4.5
        width = 1
        height = 0.2
        alignment = right
        format = "#,0"
        field = QTY
        resetGroup = grp
      calc groupAmount
        left = 5.7
        width = 2
        height = 0.2
        alignment = right
        format = "#,0.00"
        field = AMOUNT
        resetGroup = grp
  band detail
    height = 0.2
    dbtext code
      width = 1
      height = 0.2
      field = CODE
    dbtext descr
      left = 1.1
      width = 3.3
      height = 0.2
      field = DESCR
    dbtext qty
      left = 4.5
      width = 1
      height = 0.2
      alignment = right
      format = "#,0"
      field = QTY
    dbtext amount
      left = 5.7
      width = 2
      height = 0.2
      alignment = right
      format = "#,0.00"
      field = AMOUNT
  band summary
    height = 0.3
    label totalLabel
      left = 3
      width = 1.5
      height = 0.2
      caption = "Grand Total"
    calc totalAmount
      left = 5.7
      width = 2
      height = 0.2
      alignment = right
      format = "#,0.00"
      field = AMOUNT
  band footer
    height = 0.3
    line rule
      width = 7.7
      height = 0.02
    sysvar pageNofM
      left = 5
      top = 0.05
      width = 2.7
      height = 0.2
      alignment = right
)";

// Prints one line of seven values parted by spaces, which main reads by position: pages, total
// seconds, render seconds, peak KiB, encoded bytes, PDF bytes and the peak after rendering alone.
int runOne(int pages)
{
    GeneratedPipeline data(pages * kRowsPerPage);
    report::Report report(QStringLiteral("Benchmark"));
    report.setLayout(std::make_unique<report::Layout>(report::parseTemplate(kTemplate, QStringLiteral("bench"))));
    // The report is handed the address of data, which is declared first and so outlives it.
    report.registerPipeline(&data);
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    const report::PageList list = report.render();
    const double renderSeconds = timer.nsecsElapsed() / 1e9;
    // Read before the PDF is written, because VmHWM is a high-water mark that doesn't fall: the
    // later reading covers both steps.
    const long renderPeak = bench::statusKiB("VmHWM:");
    report::PdfDevice().write(list, dir.filePath(QStringLiteral("bench.pdf")), report::FileDeviceOptions());
    // The timer was not restarted, so this includes the rendering time.
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%lld %.3f %.3f %ld %lld %lld %ld\n", static_cast<long long>(list.pages.size()), seconds, renderSeconds,
                bench::statusKiB("VmHWM:"), static_cast<long long>(list.pages.encodedBytes()),
                static_cast<long long>(QFile(dir.filePath(QStringLiteral("bench.pdf"))).size()), renderPeak);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin when constructed. A
    // value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // An argument marks the single-size run, which is also how the children started below avoid
    // starting children of their own.
    if (argc > 1)
        return runOne(std::atoi(argv[1]));

    std::printf("%8s %8s %10s %12s %10s %14s %12s\n", "target", "pages", "seconds", "pages/sec", "peak MiB",
                "encoded KiB", "pdf KiB");
    long peaks[2] = {0, 0};
    int i = 0;
    for (int pages : {100, 1000}) {
        // Each size gets its own process, since the peak of a shared one would carry over from one
        // size to the next.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::number(pages)});
        // -1 lifts QProcess's default limit of 30 seconds, which a long run could exceed.
        child.waitForFinished(-1);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        // Index 5 is the highest read below. A child that could not start leaves empty output and
        // ends up here too.
        if (f.size() < 6) {
            std::fprintf(stderr, "run for %d pages failed\n", pages);
            return 1;
        }
        const double seconds = f[1].toDouble();
        peaks[i++] = f[3].toLong();
        std::printf("%8d %8s %10.2f %12.1f %10.1f %14.0f %12.0f\n", pages, f[0].constData(), seconds,
                    f[0].toDouble() / seconds, f[3].toLong() / 1024.0, f[4].toDouble() / 1024, f[5].toDouble() / 1024);
    }
    // Near 1 means the peak hardly depends on the page count; near 10 means it grows in step with
    // it.
    std::printf("peak memory 1000 / 100 pages: %.2f\n", double(peaks[1]) / double(peaks[0]));
    return 0;
}
