// Reports over datasets: order, filter, closed datasets and re-opened details.

#include "ReportTestSupport.h"
#include "platform/data/Dataset.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/PageCodec.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateFile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace report;

namespace {

// The rows are in neither store nor item order, and the two South rows lie apart, so a report that
// ignored the dataset's index would show it. West is there to be filtered out.
data::ResultSet salesRows()
{
    data::ResultSet rs;
    rs.columns = {{"STORE", QMetaType::QString, 10, 0}, {"ITEM", QMetaType::QString, 20, 0},
                  {"AMOUNT", QMetaType::Double, 0, 2}};
    rs.rows = {{"South", "Figs", 7.5}, {"North", "Pears", 20.0}, {"North", "Apples", 10.5}, {"South", "Apples", 5.0},
               {"West", "Kiwi", 1.0}};
    return rs;
}

}  // namespace

TEST(DatasetPipeline, ReportWalksTheDatasetInItsOrderThroughItsFilter)
{
    data::Dataset sales(salesRows());
    // The group breaks when STORE changes, so a store's rows must be adjacent. In stored order
    // South would come up twice, as two groups with a footer each.
    sales.setIndexFieldNames(QStringLiteral("STORE;ITEM"));
    sales.setFilter(QStringLiteral("STORE <> 'West'"));
    sales.setFiltered(true);
    // The format belongs to the dataset's field and the layout names none, so "10.500" on the page
    // shows that it came through the pipeline.
    sales.fieldByName(QStringLiteral("AMOUNT")).setDisplayFormat(QStringLiteral("0.000"));
    DatasetPipeline pipeline(QStringLiteral("ppDBSales"), &sales);

    Report report;
    report.setLayout(report_test::layoutFrom(R"(report r
  pipeline = ppDBSales
  group g
    field = STORE
    band footer
      height = 0.2
      calc total
        width = 1
        height = 0.2
        field = AMOUNT
        resetGroup = g
  band detail
    height = 0.2
    dbtext item
      width = 1
      height = 0.2
      field = ITEM
    dbtext amount
      left = 1
      width = 1
      height = 0.2
      field = AMOUNT
)"));
    report.registerPipeline(&pipeline);
    // The footers are 10.5 + 20 = 30.5 for North and 5 + 7.5 = 12.5 for South. Without the reset
    // at the group the second would be 43. They also show that the field's three decimals apply to
    // the dbtext and not to the calc.
    EXPECT_EQ(report_test::allTexts(report.render()),
              (QStringList{"Apples", "10.500", "Pears", "20.000", "30.5", "Apples", "5.000", "Figs", "7.500", "12.5"}));
    // The name is given in lower case on purpose: the lookup must find ITEM and return the size
    // from its column definition.
    EXPECT_EQ(pipeline.fieldSize(QStringLiteral("item")), 20);
}

TEST(DatasetPipeline, ClosedOrGoneDatasetReadsAsEmpty)
{
    // Held by a unique_ptr so that the dataset can be destroyed while the pipeline made from its
    // address lives on.
    auto sales = std::make_unique<data::Dataset>(salesRows());
    DatasetPipeline pipeline(QStringLiteral("p"), sales.get());
    sales->close();
    pipeline.first();
    EXPECT_TRUE(pipeline.eof());
    // From here the pipeline outlives its dataset. It must notice that by itself, since nothing in
    // the test tells it, and answer with eof, a null value and no field names.
    sales.reset();
    pipeline.first();
    EXPECT_TRUE(pipeline.eof());
    EXPECT_TRUE(pipeline.value(QStringLiteral("ITEM")).isNull());
    EXPECT_TRUE(pipeline.fieldNames().isEmpty());
}

// A detail that re-opens with its fields in another order for each master
// record: the renderer resolves each field's index again, so every line
// prints its own values and formats.
TEST(DatasetPipeline, DetailReopenedWithOtherFieldOrderPrintsItsOwnValues)
{
    MemoryPipeline docs(QStringLiteral("ppDBDocs"), {"DOC"}, {{"D1"}, {"D2"}});
    data::Dataset lines;
    auto reopen = [&] {
        data::ResultSet rs;
        // The rows depend on the record docs stands on at the time of the call, so this works as a
        // listener without being told which record was reached.
        const QString doc = docs.value(QStringLiteral("DOC")).toString();
        if (doc == QLatin1String("D1")) {
            rs.columns = {{"ITEM", QMetaType::QString, 10, 0}, {"QTY", QMetaType::Double, 0, 2}};
            rs.rows = {{"Nut", 1.0}, {"Bolt", 2.0}};
        } else {
            // ITEM moves from index 0 to 2 and QTY from 1 to 0. Indexes kept from D1 would print
            // 30 as the item and "n" as the quantity.
            rs.columns = {{"QTY", QMetaType::Double, 0, 2}, {"NOTE", QMetaType::QString, 10, 0},
                          {"ITEM", QMetaType::QString, 10, 0}};
            rs.rows = {{30.0, "n", "Washer"}};
        }
        lines.setRows(rs);
    };
    // Filled once by hand because the next line needs a QTY field to set its format on. The format
    // has to survive the later re-openings: D2's quantity is expected as "30.00".
    reopen();
    lines.fieldByName(QStringLiteral("QTY")).setDisplayFormat(QStringLiteral("0.00"));
    // From here each move of docs refills the lines, so the subreport finds the rows of the
    // document being printed.
    docs.addMovedListener(reopen);
    DatasetPipeline pipeline(QStringLiteral("ppDBLines"), &lines);

    Report report;
    report.setLayout(report_test::layoutFrom(R"(report r
  pipeline = ppDBDocs
  band detail
    height = 0.4
    dbtext doc
      width = 1
      height = 0.2
      field = DOC
    subreport sub
      top = 0.2
      width = 6
      height = 0.2
      pipeline = ppDBLines
      band detail
        height = 0.2
        dbtext item
          width = 1
          height = 0.2
          field = ITEM
        dbtext qty
          left = 1
          width = 1
          height = 0.2
          field = qty
      band summary
        height = 0.2
        calc total
          width = 1
          height = 0.2
          field = QTY
)"));
    report.registerPipeline(&docs);
    report.registerPipeline(&pipeline);
    // The summary starts afresh for each document: 1 + 2 = 3 for D1, then 30 for D2, not 33.
    EXPECT_EQ(report_test::allTexts(report.render()),
              (QStringList{"D1", "Nut", "1.00", "Bolt", "2.00", "3", "D2", "Washer", "30.00", "30"}));
}

// The renderer reads a dataset's plain columns in place: every item it writes
// (its text, and its value with the value's type, a null's too) is the one the
// same values give through QVariants, also past the texts a field keeps
// (4,096), and in the totals.
TEST(DatasetPipeline, ValuesReadInPlacePrintAsTheirVariants)
{
    data::ResultSet rs;
    rs.columns = {{"N", QMetaType::Int, 0, 0}, {"L", QMetaType::LongLong, 0, 0}, {"D", QMetaType::Double, 0, 2},
                  {"DAY", QMetaType::QDate, 0, 0}, {"T", QMetaType::QString, 10, 0}};
    // A null that still carries its column's type, unlike a plain QVariant(), so the comparison
    // also covers the type written for a null.
    const auto null = [](QMetaType::Type t) { return QVariant(QMetaType(t)); };
    // L takes 5,000 different values, which carries that field past the 4,096 texts kept.
    for (int i = 0; i < 5000; ++i) {
        // The last 500 rows alternate between 0.0 on even i and -0.0 on odd i. The two compare
        // equal as numbers, so copysign is needed to make the negative one.
        const double d = i < 4500 ? i * 0.37 : std::copysign(0.0, i % 2 ? -1.0 : 1.0);
        // The nulls follow different divisors, 7, 11, 5 and 13, so they meet in changing
        // combinations; in row 0 every column but L is null. For T, a remainder of 0 gives a null
        // and a remainder of 1 a text that is set but empty.
        rs.rows.append({i % 7 ? QVariant(i % 50 - 25) : null(QMetaType::Int),
                        QVariant(qlonglong(i) * 3000000000LL),
                        i % 11 ? QVariant(d) : null(QMetaType::Double),
                        i % 5 ? QVariant(QDate(2024, 1, 1).addDays(i % 400)) : null(QMetaType::QDate),
                        i % 13 == 0   ? null(QMetaType::QString)
                            : i % 13 == 1 ? QVariant(QString())
                                          : QVariant(QStringLiteral("T%1").arg(i / 3))});
    }
    data::Dataset rows(rs);
    rows.fieldByName(QStringLiteral("D")).setDisplayFormat(QStringLiteral("#,##0.00"));
    DatasetPipeline inPlace(QStringLiteral("p"), &rows);

    // The same values as the dataset's QVariant read gives them.
    MemoryPipeline variants(QStringLiteral("p"), rows.fieldNames());
    // The memory pipeline receives values alone, so the dataset field's format has to be repeated
    // here or column D would print differently.
    variants.setDisplayFormat(QStringLiteral("D"), QStringLiteral("#,##0.00"));
    for (rows.first(); !rows.eof(); rows.next()) {
        QVariantList row;
        for (int f = 0; f < rows.fieldCount(); ++f)
            row.append(rows.field(f).value());
        variants.addRow(row);
    }

    // Both pipelines are named "p", so one layout serves either. Each call builds its own Report,
    // so no styling left by the handler carries over to the other render.
    const auto render = [](Pipeline &pipeline) {
        Report report;
        report.setLayout(report_test::layoutFrom(R"(report r
  pipeline = p
  band detail
    height = 0.2
    beforePrint = restyle
    dbtext n
      width = 1
      height = 0.2
      field = N
    dbtext l
      left = 1
      width = 1
      height = 0.2
      field = L
    dbtext d
      left = 2
      width = 1
      height = 0.2
      field = D
    dbtext day
      left = 3
      width = 1
      height = 0.2
      field = DAY
    dbtext t
      left = 4
      width = 1
      height = 0.2
      field = T
  band summary
    height = 0.2
    calc sumN
      width = 1
      height = 0.2
      field = N
    calc sumD
      left = 2
      width = 1
      height = 0.2
      field = D
)"));
        report.registerPipeline(&pipeline);
        // A handler restyling a component record by record: every text
        // bears the style it had when it was printed.
        auto *d = report.component<DataText>(QStringLiteral("d"));
        // The style follows N: 3 gives bold and right, 4 plain and left. A null N reads as 0, so
        // bold and left, and a negative odd N still counts as odd because its remainder is -1, not
        // 0. The captured pointer belongs to this call's report, which also holds the handler.
        report.registerBandHandler(QStringLiteral("restyle"), [d, &pipeline] {
            const int n = pipeline.value(QStringLiteral("N")).toInt();
            d->font.bold = n % 3 == 0;
            d->alignment = n % 2 ? HAlign::Right : HAlign::Left;
        });
        return report.render();
    };
    const PageList a = render(inPlace), b = render(variants);
    // The page counts must agree before the loop reads both lists by one index. Requiring more
    // than one page makes the comparison cross page breaks.
    ASSERT_EQ(a.pages.size(), b.pages.size());
    ASSERT_GT(a.pages.size(), 1);
    for (qsizetype i = 0; i < a.pages.size(); ++i) {
        QByteArray pa, pb;
        // Comparing the encoded bytes covers what the codec writes for an item, such as its value
        // and style, where comparing texts would miss a wrong type or a lost bold.
        pagecodec::encode(a.pages[i], pa);
        pagecodec::encode(b.pages[i], pb);
        ASSERT_EQ(pa, pb) << "page " << i;
    }
    // The fixture reaches its formats (and zeros of both signs, which the
    // values tell apart).
    const QStringList texts = report_test::allTexts(a);
    // Each text traces to a row: "0.00" to the zeros from row 4500 on, "T5" to row 15, "-25" to
    // row 50, "1,664.26" to row 4498 (4498 * 0.37) and "15000000000" to row 5, a figure too large
    // for 32 bits.
    for (const char *shown : {"0.00", "T5", "-25", "1,664.26", "15000000000"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(shown))) << shown;
}

// Past its first pages a long report's pages are written on drawing threads
// while the walk goes on. They are the pages the walk itself writes,
// whatever each item shows: a stored figure, date or text and their nulls, a
// value not stored plainly, another pipeline's record, a running total, a
// handler's value, the page count.
// A crosstab reads a dataset's texts in place: null, empty and set texts,
// changing within an item's run of stores, make the keys its values make.
TEST(DatasetPipeline, CrosstabOverTheDatasetIsTheOneOverItsValues)
{
    data::ResultSet rs;
    rs.columns = {{"ITEM", QMetaType::QString, 10, 0}, {"COLOR", QMetaType::QString, 10, 0},
                  {"STORE", QMetaType::QString, 10, 0}, {"QTY", QMetaType::Double, 0, 2}};
    // Differs from QVariant(QString()), which holds a text that is empty; the rows below use both.
    const QVariant nullText{QMetaType(QMetaType::QString)};
    for (int i = 0; i < 40; ++i)
        for (int s = 0; s < 3; ++s) {
            // Two values of i share an item, so even items pair a null colour with an empty one,
            // and odd items pair RED with a run that goes RED, null, RED over the three stores.
            // That last run catches a key reused from the row before.
            const QVariant color = i % 4 == 0   ? nullText
                                   : i % 4 == 1 ? QVariant(QString())
                                   : i % 4 == 2 ? QVariant(QStringLiteral("RED"))
                                                : (s == 1 ? nullText : QVariant(QStringLiteral("RED")));
            // No two rows have the same quantity, so one counted under the wrong key changes the
            // texts: i = 3 in store S1 gives 3.25, in S2 3.5.
            rs.rows.append({QStringLiteral("I%1").arg(i / 2), color, QStringLiteral("S%1").arg(s), i + s * 0.25});
        }
    data::Dataset rows(rs);
    DatasetPipeline inPlace(QStringLiteral("p"), &rows);
    MemoryPipeline values(QStringLiteral("p"), rows.fieldNames());
    for (rows.first(); !rows.eof(); rows.next()) {
        QVariantList row;
        for (int f = 0; f < rows.fieldCount(); ++f)
            row.append(rows.field(f).value());
        values.addRow(row);
    }
    Crosstab ct;
    ct.rows = {{"ITEM", "Item", "", true}, {"COLOR", "Color", "", false}};
    ct.columns = {{"STORE", "Store", "", true}};
    ct.values = {{"QTY", "Qty", "#,0.00"}};
    // The crosstab over the copied values sets the expectation; the one over the dataset has to
    // match it line by line.
    const QList<QStringList> expected = report_test::crosstabTexts(buildCrosstab(ct, values));
    EXPECT_EQ(report_test::crosstabTexts(buildCrosstab(ct, inPlace)), expected);
    EXPECT_GT(expected.size(), 40);  // an item of two colours has two lines
}

// Renders one layout with no drawing threads as the reference, then with three, spilling pages to
// disk and not, and requires the same encoded pages each time.
TEST(DatasetPipeline, PagesWrittenOnDrawingThreadsAreThoseWrittenInTheWalk)
{
    data::ResultSet rs;
    rs.columns = {{"STORE", QMetaType::QString, 10, 0}, {"ITEM", QMetaType::QString, 20, 0},
                  {"AMOUNT", QMetaType::Double, 0, 2}, {"SOLD", QMetaType::QDate, 0, 0},
                  {"QTY", QMetaType::Int, 0, 0}, {"STAMP", QMetaType::QDateTime, 0, 0}};
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    // The rows come already in store order, 400 to a store, S0 to S7 with 200 in the last, so the
    // group works without an index. Nulls fall in ITEM at every 53rd row and in AMOUNT at every
    // 41st, and meet in row 0.
    for (int i = 0; i < 3000; ++i) {
        rs.rows.append({QStringLiteral("S%1").arg(i / 400),
                        i % 53 == 0 ? QVariant() : QVariant(QStringLiteral("Item %1").arg(i % 97)),
                        i % 41 == 0 ? QVariant() : QVariant(i * 0.25), QDate(2026, 1, 1).addDays(i % 300), i,
                        start.addSecs(i * 61)});
    }
    data::Dataset sales(rs);
    sales.fieldByName(QStringLiteral("AMOUNT")).setDisplayFormat(QStringLiteral("#,0.00"));
    DatasetPipeline pipeline(QStringLiteral("ppDBSales"), &sales);
    // A single record outside the sales walk, so the header's note must read the same on each
    // page.
    MemoryPipeline notes(QStringLiteral("ppNotes"), {QStringLiteral("NOTE")}, {{QStringLiteral("All stores")}});
    const auto layout = report_test::layoutFrom(R"(report r
  pipeline = ppDBSales
  band header
    height = 0.2
    label title
      width = 1
      height = 0.2
      caption = Sales
    dbtext note
      left = 1
      width = 2
      height = 0.2
      pipeline = ppNotes
      field = NOTE
  group g
    field = STORE
    band header
      height = 0.2
      dbtext store
        width = 1
        height = 0.2
        field = STORE
    band footer
      height = 0.2
      calc total
        width = 1
        height = 0.2
        field = AMOUNT
        resetGroup = g
      variable lines
        left = 1
        width = 1
        height = 0.2
        onCalc = countLines
        resetOn = groupStart
        resetGroup = g
  band detail
    height = 0.2
    dbtext item
      width = 1
      height = 0.2
      field = ITEM
    dbtext amount
      left = 1
      width = 1
      height = 0.2
      field = AMOUNT
    dbtext sold
      left = 2
      width = 1
      height = 0.2
      field = SOLD
    dbtext qty
      left = 3
      width = 0.5
      height = 0.2
      field = QTY
      format = #,0
    dbtext stamp
      left = 4
      width = 2
      height = 0.2
      field = STAMP
    line under
      width = 6
      height = 0.2
      position = bottom
  band footer
    height = 0.2
    sysvar nOfM
      width = 1.5
      height = 0.2
)");
    // Receives the variable's running value and adds one. A value not yet set reads as 0, so the
    // first call gives 1, and the layout starts it again with each store.
    const CalcBinding countLines{[](Variable &, QVariant &v) { v = v.toInt() + 1; }};
    const auto render = [&](int threads, bool spill) {
        Bindings b;
        b.pipeline = [&](const QString &name) -> Pipeline * {
            // The cast gives the branches a common type, since the two pipeline classes do not
            // convert to each other. Other names get a null pointer.
            return name == pipeline.name() ? static_cast<Pipeline *>(&pipeline) : name == notes.name() ? &notes : nullptr;
        };
        // Whatever name is asked for gets this handler, which is enough because the layout has one
        // onCalc. The pointer refers to a local that outlives each render.
        b.calcHandler = [&](const QString &) { return &countLines; };
        // A fixed time keeps the clock out of the comparison between renders.
        b.printTime = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
        PageSequence pages;
        pages.setSpillToDisk(spill);
        Renderer renderer(*layout, std::move(b));
        renderer.setDrawingThreads(threads);
        renderer.render(pages);
        return pages;
    };
    // With 0 threads the walk writes the pages itself, which makes this the reference for both
    // runs below.
    const PageSequence walked = render(0, true);
    // A short report might end before the drawing threads are given anything, and the comparison
    // would then prove nothing.
    ASSERT_GT(walked.size(), 40);
    // The reference was spilled to disk, so the second run also compares pages kept in memory with
    // spilled ones.
    for (const bool spill : {true, false}) {
        SCOPED_TRACE(spill);
        const PageSequence drawn = render(3, spill);
        ASSERT_EQ(drawn.size(), walked.size());
        QByteArray a, b;
        for (qsizetype i = 0; i < walked.size(); ++i) {
            pagecodec::encode(walked.at(i), a);
            pagecodec::encode(drawn.at(i), b);
            ASSERT_EQ(a, b) << "page " << i + 1;
        }
        // The total is known once the walk has ended, so the last page shows whether the count was
        // filled in. Both %1 marks take the same number: 50 pages would give "Page 50 of 50".
        const QStringList last = report_test::pageTexts(drawn.at(drawn.size() - 1));
        EXPECT_EQ(last.last(), QStringLiteral("Page %1 of %1").arg(walked.size()));
    }
}
