// The renderer: groups, look-ahead totals, subreports, crosstabs, variables and keep-together.

#include "ReportTestSupport.h"
#include "platform/report/CrosstabGrid.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateFile.h"
#include "platform/report/TextMeasure.h"

#include <gtest/gtest.h>

using namespace report;
using report_test::inOrder;
using report_test::layoutFrom;

namespace {

// The top edge of every text item that shows `text`, in drawing order.
QList<int> topsOf(const PageList &pages, const QString &text)
{
    // Tops are in thousandths of an inch, so a band 0.2 inch high takes 200. The text must match
    // exactly.
    QList<int> tops;
    for (const Page &page : pages.pages) {
        for (const PageItem &item : page.items) {
            if (const auto *t = std::get_if<TextItem>(&item); t && t->text == text)
                tops.append(t->rect.top());
        }
    }
    return tops;
}

// A crosstab of ITEM by STORE summing QTY in the summary, a label below it.
const char *const kItemsByStore = R"(report r
  band summary
    height = 0.3
    crosstab ct
      width = 5
      height = 0.1
      pipeline = ppDBBal
      row ITEM
        caption = "Item"
      column STORE
      value QTY
        caption = "Qty"
    label below
      top = 0.2
      width = 1
      height = 0.1
      caption = "criteria"
)";

}  // namespace

TEST(Render, GroupedReportPrintsGroupsSumsAndPageNofMInOrder)
{
    auto sales = report_test::salesPipeline();
    Report report(QStringLiteral("Store Sales"));
    report.loadFromFile(report_test::fixture(QStringLiteral("Store Sales.rtm")));
    report.registerPipeline(sales.get());
    report.registerCalcHandler(QStringLiteral("ppVPeriodCalc"),
                               [](Variable &, QVariant &value) { value = QStringLiteral("01/2026 - 03/2026"); });
    // The setters return whether they succeeded, so a component renamed in the fixture fails here
    // and not later in the comparison of lines.
    ASSERT_TRUE(report.setCaption(QStringLiteral("ppLblName"), QStringLiteral("Demo Trading ")));
    ASSERT_TRUE(report.setMemoLines(QStringLiteral("ppMemo1"), {QStringLiteral("Store : All")}));

    const PageList pages = report.render();
    ASSERT_EQ(pages.pages.size(), 2);  // a new page per store
    const QStringList lines = report_test::pdfLines(pages);
    // North adds up to 10.50 + 20.00 + 1,000.25 = 1,030.75 and South to 5.00 + 7.50 = 12.50,
    // together 1,043.25. The first page already says "of 2", though the second is laid out after
    // it.
    EXPECT_TRUE(inOrder(lines, {"STORE SALES", "Demo Trading", "01/2026 - 03/2026", "Store: North", "Apples 10.50",
                                "Pears 20.00", "Plums 1,000.25", "Store Total 1,030.75", "Page 1 of 2", "STORE SALES",
                                "Store: South", "Apples 5.00", "Figs 7.50", "Store Total 12.50", "Grand Total 1,043.25",
                                "Store : All", "Page 2 of 2"}));
    EXPECT_TRUE(report.warnings().isEmpty()) << report.warnings().join('\n').toStdString();
}

TEST(Render, APageCountIsMadeWhenThePagesAreReadAfterOneWalkOverTheRecords)
{
    // Eight lines of 0.2 inch on pages of 1.5 inch of body: two pages. Only a
    // look-ahead total walks the records a second time.
    for (const bool lookAhead : {false, true}) {
        // Header and footer take 0.4 of the 1.5 inches, which leaves 1.1 for lines of 0.2: five on
        // the first page and three on the second.
        MemoryPipeline rows(QStringLiteral("p"), {"N"}, {});
        for (int i = 0; i < 8; ++i)
            rows.addRow({i});
        Report report;
        // The first piece is wrapped in a QByteArray so that + joins the strings; two bare
        // literals can't be added. The look-ahead calc goes into the header band, between the page
        // count and the detail band.
        report.setLayout(layoutFrom(QByteArray(R"(report r
  paperHeight = 2
  pipeline = p
  band header
    height = 0.2
    sysvar count
      width = 1
      height = 0.2
      show = pageCount
)") + (lookAhead ? "    calc total\n      left = 1\n      width = 1\n      height = 0.2\n      field = N\n"
                           "      lookAhead = true\n"
                         : "") +
                                    R"(  band detail
    height = 0.2
    beforePrint = countLine
    dbtext n
      width = 1
      height = 0.2
      field = N
  band footer
    height = 0.2
    sysvar nOfM
      width = 1.5
      height = 0.2
)"));
        report.registerPipeline(&rows);
        int printed = 0;
        report.registerBandHandler(QStringLiteral("countLine"), [&printed] { ++printed; });
        const PageList pages = report.render();
        ASSERT_EQ(pages.pages.size(), 2) << lookAhead;
        // The handler runs once for each line in each walk: 8 for one walk, 16 when the look-ahead
        // total needs a second.
        EXPECT_EQ(printed, lookAhead ? 16 : 8);
        for (int page = 0; page < 2; ++page) {
            const QStringList texts = report_test::pageTexts(pages.pages.at(page));
            // The count is the first text of the header and "Page n of 2" the last of the footer.
            // The first page's header is laid out before the number of pages is known, so this
            // covers filling it in later.
            EXPECT_EQ(texts.first(), QStringLiteral("2")) << lookAhead;
            EXPECT_EQ(texts.last(), QStringLiteral("Page %1 of 2").arg(page + 1)) << lookAhead;
        }
        EXPECT_TRUE(report.warnings().isEmpty()) << report.warnings().join('\n').toStdString();
    }
}

TEST(Render, LookAheadTotalInGroupHeaderShowsTheGroupsFinalSum)
{
    auto layout = layoutFrom(R"(report r
  pipeline = ppDBSales
  group g
    field = STORE
    band header
      height = 0.2
      calc head
        width = 2
        height = 0.2
        field = AMOUNT
        resetGroup = g
        lookAhead = true
  band detail
    height = 0.2
    calc running
      width = 2
      height = 0.2
      function = count
      resetGroup = g
)");
    auto sales = report_test::salesPipeline();
    Report report;
    report.setLayout(std::move(layout));
    report.registerPipeline(sales.get());
    // The sum heads each group although its records come after it. The count starts again with
    // each group: 1, 2, 3 for North and 1, 2 for South.
    EXPECT_EQ(report_test::allTexts(report.render()), (QStringList{"1030.75", "1", "2", "3", "12.5", "1", "2"}));
}

TEST(Render, SubreportPrintsEachMastersOwnLinesAndTotals)
{
    MemoryPipeline docs(QStringLiteral("ppDBDocs"), {"DOC"}, {{"D1"}, {"D2"}, {"D3"}});
    // The lines are deliberately not in the order of the documents. Each subreport must pick out
    // its own by DOC and keep their order, and D3, which has none, still prints its total of 0.
    MemoryPipeline lines(QStringLiteral("ppDBLines"), {"DOC", "ITEM", "QTY"},
                         {{"D2", "Bolt", 4}, {"D1", "Nut", 1}, {"D1", "Screw", 2}, {"D2", "Washer", 6}});
    // Links DOC of the lines to DOC of the documents, so that moving to another document changes
    // which lines the subreport sees.
    lines.setMaster(&docs, {"DOC"}, {"DOC"});
    Report report;
    report.setLayout(layoutFrom(R"(report r
  pipeline = ppDBDocs
  band detail
    height = 0.5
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
          left = 0.5
          width = 1
          height = 0.2
          field = ITEM
      band summary
        height = 0.2
        calc total
          left = 0.5
          width = 1
          height = 0.2
          field = QTY
    label after
      top = 0.4
      width = 1
      height = 0.1
      caption = "end"
)"));
    report.registerPipeline(&docs);
    report.registerPipeline(&lines);
    const PageList pages = report.render();
    EXPECT_EQ(report_test::allTexts(pages),
              (QStringList{"D1", "Nut", "Screw", "3", "end", "D2", "Bolt", "Washer", "10", "end", "D3", "0", "end"}));
    // What follows the subreport in the band moves down with it.
    const QList<int> ends = topsOf(pages, QStringLiteral("end"));
    const QList<int> d2 = topsOf(pages, QStringLiteral("D2"));
    ASSERT_EQ(ends.size(), 3);
    // The subreport is designed 0.2 inch high but prints 0.6, so the label designed at 0.4 moves
    // down to 0.8 inch. With the margin of 250 its top is 1050.
    EXPECT_EQ(ends[0] - 250, 200 + 3 * 200);  // margin, doc row, two lines, total
    // The label is 0.1 inch high and ends the stretched band, so the next document starts 100
    // below the label's top.
    EXPECT_EQ(d2[0], ends[0] + 100);
}

TEST(Render, CrosstabSumsWithSubtotalsAndGrandTotals)
{
    Crosstab ct;
    // LINK, whose last field is true, gets a Total line after its items. ITEM is the innermost row
    // and gets none.
    ct.rows = {{"LINK", "Link", "", true}, {"ITEM", "Item", "", false}};
    ct.columns = {{"STORE", "Store", "", true}};
    ct.values = {{"QTY", "Qty", "#,0"}};
    // The records are out of order, and a1 in S1 occurs twice: 1 + 1000 gives "1,001". The table
    // comes out sorted, and a pair with no record, such as a2 in S1, stays blank instead of
    // showing 0.
    MemoryPipeline bal(QStringLiteral("ppDBBal"), {"LINK", "ITEM", "STORE", "QTY"},
                       {{"B", "b1", "S2", 5}, {"A", "a1", "S1", 1}, {"A", "a2", "S2", 2}, {"A", "a1", "S2", 3},
                        {"A", "a1", "S1", 1000}});
    const CrosstabGrid grid = buildCrosstab(ct, bal);
    const QList<QStringList> table = report_test::crosstabTexts(grid);
    const QList<QStringList> expected = {
        {"", "", "S1", "S2", "Grand Total"},
        {"Link", "Item", "Qty", "Qty", "Qty"},
        {"A", "a1", "1,001", "3", "1,004"},
        {"A", "a2", "", "2", "2"},
        {"A", "Total", "1,001", "5", "1,006"},
        {"B", "b1", "", "5", "5"},
        {"B", "Total", "", "5", "5"},
        {"Grand Total", "", "1,001", "10", "1,011"},
    };
    EXPECT_EQ(table, expected);
    // One header line names the stores and the other holds the captions of the values.
    EXPECT_EQ(grid.headerRows, 2);
}

// Value cells are held as indexes into their distinct sums: each cell still
// gives its own sum, text and total flag, and an empty cell no value.
TEST(Render, CrosstabCellsGiveTheirSumsAndTotalFlags)
{
    Crosstab ct;
    ct.rows = {{"ITEM", "Item", "", false}};
    ct.columns = {{"STORE", "Store", "", false}};
    ct.values = {{"QTY", "", "#,0.0"}};
    MemoryPipeline bal(QStringLiteral("ppDBBal"), {"ITEM", "STORE", "QTY"},
                       {{"a", "S1", 2}, {"b", "S1", 2}, {"b", "S2", 1.25}, {"a", "S1", 0.5}});
    const CrosstabGrid grid = buildCrosstab(ct, bal);
    // The value has no caption here, so the caption line is left out and a single header line
    // remains.
    ASSERT_EQ(grid.headerRows, 1);
    // The four lines are the header, a, b and the grand total; the four columns are the item, S1,
    // S2 and the grand total.
    ASSERT_EQ(grid.lines(), size_t(4));
    ASSERT_EQ(grid.columns(), size_t(4));
    struct Case {
        size_t line, column;
        const char *text;
        QVariant value;
        bool total;
    };
    // Item a has 2 + 0.5 = 2.5 both in S1 and in its total. The two cells share a sum but must
    // differ in the total flag. Values stay exact while their texts are rounded with halves going
    // up, so 1.25 shows "1.3" and 3.25 shows "3.3".
    const Case cases[] = {
        {1, 0, "a", {}, false},     {1, 1, "2.5", 2.5, false},  {1, 2, "", {}, false},
        {1, 3, "2.5", 2.5, true},   {2, 1, "2.0", 2.0, false},  {2, 2, "1.3", 1.25, false},
        {2, 3, "3.3", 3.25, true},  {3, 0, "Grand Total", {}, true}, {3, 1, "4.5", 4.5, true},
        {3, 3, "5.8", 5.75, true},
    };
    for (const Case &c : cases) {
        const CrosstabCell cell = grid.cell(c.line, c.column);
        SCOPED_TRACE(testing::Message() << "line " << c.line << ", column " << c.column);
        EXPECT_EQ(cell.text, QString::fromLatin1(c.text));
        EXPECT_EQ(cell.value, c.value);
        EXPECT_EQ(cell.total, c.total);
        EXPECT_EQ(cell.number, c.column > 0);
    }
}

TEST(Render, CrosstabInSummaryFlowsAcrossPagesAndRepeatsItsHeader)
{
    MemoryPipeline bal(QStringLiteral("ppDBBal"), {"ITEM", "STORE", "QTY"}, {});
    // Padding to three digits, as in item007, makes the sorted texts follow the numbers, so
    // item000 comes first and item119 last. The quantities 0 to 119 add up to 119 * 120 / 2 =
    // 7140.
    for (int i = 0; i < 120; ++i)
        bal.addRow({QStringLiteral("item%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("S1"), i});
    Report report;
    report.setLayout(layoutFrom(kItemsByStore));
    report.registerPipeline(&bal);
    const PageList pages = report.render();
    ASSERT_GE(pages.pages.size(), 2);
    const QStringList lines = report_test::pdfLines(pages);
    EXPECT_TRUE(inOrder(lines, {"S1", "item000 0", "item119 119", "Grand Total 7140", "criteria"}));
    EXPECT_TRUE(report_test::pageTexts(pages.pages.at(1)).contains("Item"));  // header repeated
}

TEST(Render, CrosstabColumnsHoldTheirCaptionsInTheBoldTheyPrintIn)
{
    // Short values under long captions: the captions alone size the columns.
    MemoryPipeline bal(QStringLiteral("ppDBBal"), {"M_COLOR", "M_SIZE", "STORE", "QTY"},
                       {{"RED", "M", "S1", 1}, {"BLUE", "XL", "S2", 2}});
    Report report;
    report.setLayout(layoutFrom(R"(report r
  band summary
    height = 0.3
    crosstab ct
      width = 5
      height = 0.1
      fontSize = 8
      pipeline = ppDBBal
      row M_COLOR
        caption = "Attribute"
      row M_SIZE
        caption = "Size"
      column STORE
      value QTY
        caption = "Qty"
)"));
    report.registerPipeline(&bal);
    const PageList pages = report.render();
    ASSERT_FALSE(pages.pages.isEmpty());
    int captions = 0;
    for (const PageItem &item : pages.pages.first().items) {
        const auto *t = std::get_if<TextItem>(&item);
        if (!t)
            continue;
        if (t->text == u"Attribute" || t->text == u"Size")
            ++captions;
        // Every cell keeps the column's spacing after its text, captions in bold too.
        EXPECT_LE(textWidth(t->font, t->text) + 40, t->rect.width()) << t->text.toStdString() << " crowds the next column";
    }
    // Makes sure both captions were found on the page; otherwise the width check could pass
    // without having seen them.
    EXPECT_EQ(captions, 2);
}

// A crosstab's many distinct captions are measured on several threads: each
// column is as wide as its widest cell measured alone, bold where it prints bold.
TEST(Render, CrosstabColumnsMeasuredOnThreadsAreAsWideAsTheirWidestCell)
{
    MemoryPipeline bal(QStringLiteral("ppDBBal"), {"ITEM", "STORE", "QTY"}, {});
    // 100003 is prime and greater than 12000, so the multiplication scatters the numbers without
    // repeating one. All 12000 captions are distinct, and each has to be measured.
    for (int i = 0; i < 12000; ++i)
        bal.addRow({QStringLiteral("Item %1 WAVE fi").arg(qint64(i) * 7919 % 100003), QStringLiteral("S1"), i % 97});
    Report report;
    report.setLayout(layoutFrom(kItemsByStore));
    report.registerPipeline(&bal);
    const PageList pages = report.render();
    FontSpec font, bold;
    // 80 is the least width a column can have here, used if every text were narrower.
    int widest = 80;
    QHash<QString, int> cellWidths;  // each text's cell width
    for (const Page &page : pages.pages)
        for (const PageItem &item : page.items)
            if (const auto *t = std::get_if<TextItem>(&item)) {
                // Keeps the font of a text that isn't bold, since that is what the items print in.
                // The captions and totals are bold and are measured with a bold copy below.
                font = t->font.bold ? font : t->font;
                // A cell's rectangle is 40 narrower than its column, so adding 40 gives back the
                // column's width. The column in turn is its widest text plus 80.
                cellWidths.insert(t->text, t->rect.width() + 40);
            }
    bold = font;
    bold.bold = true;
    // Rendering has already walked the pipeline, so the loop begins by going back to the first
    // record.
    for (bal.first(); !bal.eof(); bal.next())
        widest = qMax(widest, textWidth(font, bal.value(QStringLiteral("ITEM")).toString()) + 80);
    widest = std::max({widest, textWidth(bold, QStringLiteral("Item")) + 80, textWidth(bold, QStringLiteral("Grand Total")) + 80});
    // Cells of a column are equally wide, so the cell of one item stands for the whole column.
    EXPECT_EQ(cellWidths.value(QStringLiteral("Item 0 WAVE fi")), widest);
}

TEST(Render, BandHandlerSetsMemoTextAndHeightPerLine)
{
    // The serial-number pattern: a handler fills the memo under each line
    // and sets its height, 0.15 inch per memo line, 0 when empty.
    MemoryPipeline items(QStringLiteral("ppDBLines"), {"ITEM", "SERIALS"},
                         {{"i1", 2}, {"i2", 0}, {"i3", 1}, {"i4", 0}});
    Report report;
    report.setLayout(layoutFrom(R"(report r
  pipeline = ppDBLines
  band detail
    height = 0.2
    stretch = true
    beforePrint = ppDetailBand2BeforePrint
    dbtext item
      width = 1
      height = 0.2
      field = ITEM
    memo ppMemoSN
      left = 1
      top = 0.2
      width = 4
      fontSize = 8
      wordWrap = false
)"));
    report.registerPipeline(&items);
    // Looked up after setLayout, because the memo belongs to the layout. The handler below keeps
    // using the pointer during render().
    auto *memo = report.component<Memo>(QStringLiteral("ppMemoSN"));
    ASSERT_NE(memo, nullptr);
    // Runs before each detail band is printed, while the pipeline is on that band's record. The
    // lines are cleared first, or they would pile up from one record to the next.
    report.registerBandHandler(QStringLiteral("ppDetailBand2BeforePrint"), [&] {
        const int n = items.value(QStringLiteral("SERIALS")).toInt();
        memo->lines.clear();
        for (int i = 0; i < n; ++i)
            memo->lines.append(QStringLiteral("SN%1").arg(i));
        memo->setHeightInches(0.15 * n);
    });
    const PageList pages = report.render();
    const int top = 250;
    EXPECT_EQ(topsOf(pages, "i1"), QList<int>{top});
    EXPECT_EQ(topsOf(pages, "i2"), QList<int>{top + 200 + 300});
    EXPECT_EQ(topsOf(pages, "i3"), QList<int>{top + 200 + 300 + 200});
    // The memo starts 0.2 inch down, so i1 with two lines makes a band of 0.5 inch. i2 has none
    // and takes 0.2, which shows the band shrinking back after a taller one. i3 takes 0.35. The
    // tops are 250, 750, 950 and 1300.
    EXPECT_EQ(topsOf(pages, "i4"), QList<int>{top + 200 + 300 + 200 + 200 + 150});
}

TEST(Render, VariablesFollowTheirCalcAndResetTiming)
{
    auto sales = report_test::salesPipeline();
    Report report;
    report.setLayout(layoutFrom(R"(report r
  pipeline = ppDBSales
  group g
    field = STORE
    band footer
      height = 0.2
      variable perGroup
        width = 1
        height = 0.2
        onCalc = countRows
        resetOn = groupStart
        resetGroup = g
      variable caption
        left = 2
        width = 1
        height = 0.2
        onCalc = caption
        calcOn = reportStart
)"));
    report.registerPipeline(sales.get());
    int captionCalls = 0;
    // The value is invalid at the start and toInt() then gives 0, so the first record counts 1.
    // Without the reset at the start of a group, the second store would show 5 instead of 2.
    report.registerCalcHandler("countRows", [](Variable &, QVariant &v) { v = v.toInt() + 1; });
    report.registerCalcHandler("caption", [&](Variable &, QVariant &v) {
        ++captionCalls;
        v = QStringLiteral("All Store");
    });
    EXPECT_EQ(report_test::allTexts(report.render()), (QStringList{"3", "All Store", "2", "All Store"}));
    // The caption is calculated at the start of the report, so a single call serves both group
    // footers.
    EXPECT_EQ(captionCalls, 1);
}

// A handler registered as fixed runs once per pass however many records the
// variable is calculated at, and every record shows its value; a handler
// that counts still runs at each record, and a new pass asks the fixed one
// again.
TEST(Render, AFixedHandlerRunsOncePerPass)
{
    auto sales = report_test::salesPipeline();
    Report report;
    report.setLayout(layoutFrom(R"(report r
  pipeline = ppDBSales
  band detail
    height = 0.2
    variable store
      width = 1
      height = 0.2
      onCalc = storeCaption
    variable row
      left = 2
      width = 1
      height = 0.2
      onCalc = countRows
)"));
    report.registerPipeline(sales.get());
    int captionCalls = 0;
    report.registerCalcHandler("countRows", [](Variable &, QVariant &v) { v = v.toInt() + 1; });
    // The true at the end registers the handler as fixed. It numbers its own calls, so a second
    // call within a pass would show as "Store 2" in one of the records.
    report.registerCalcHandler(
        "storeCaption",
        [&](Variable &, QVariant &v) { v = QStringLiteral("Store %1").arg(++captionCalls); }, true);
    const QStringList once{"Store 1", "1", "Store 1", "2", "Store 1", "3", "Store 1", "4", "Store 1", "5"};
    EXPECT_EQ(report_test::allTexts(report.render()), once);
    EXPECT_EQ(captionCalls, 1);
    // The second render is a new pass and calls the handler again, which makes the value "Store
    // 2". Keeping the first pass's value would still show "Store 1".
    EXPECT_EQ(report_test::allTexts(report.render()).first(), QStringLiteral("Store 2"));
}

TEST(Render, KeepTogetherMovesAGroupThatWouldSplitToTheNextPage)
{
    for (const bool keep : {false, true}) {
        MemoryPipeline rows(QStringLiteral("p"), {"G", "N"}, {});
        // Rows 0 to 3 are group A and rows 4 to 7 group B. When B may split, its header and row 4
        // stay on the first page and the second begins with "5".
        for (int i = 0; i < 8; ++i)
            rows.addRow({i < 4 ? "A" : "B", i});
        Report report;
        report.setLayout(layoutFrom(QByteArray(R"(report r
  paperHeight = 2
  pipeline = p
  group g
    field = G
)") + (keep ? "    keepTogether = true\n" : "") + R"(    band header
      height = 0.2
      dbtext head
        width = 1
        height = 0.2
        field = G
  band detail
    height = 0.2
    dbtext n
      width = 1
      height = 0.2
      field = N
)"));
        report.registerPipeline(&rows);
        const PageList pages = report.render();
        ASSERT_EQ(pages.pages.size(), 2) << keep;
        // Page one (1.5 inch) holds A (1 inch); B's header and first line fit
        // after it, the rest does not.
        const QStringList second = report_test::pageTexts(pages.pages.at(1));
        EXPECT_EQ(second.first(), keep ? QStringLiteral("B") : QStringLiteral("5")) << keep;
    }
}

// The page holds 1.5 inch of body; headers and lines are 0.2 inch high.
TEST(Render, GroupHeaderKeepsWithItsFirstDetailLine)
{
    // Kept as a separate piece because the last case makes the band 1.2 inches high by replacing
    // text. Its search takes in the start of the dbtext line, so the band's height changes and the
    // text's own stays 0.2.
    const QByteArray detail = R"(  band detail
    height = 0.2
    dbtext n
      width = 1
      height = 0.2
      field = N
)";
    // Builds a group on one field with a header that prints it. Putting two of these together
    // nests the second inside the first.
    const auto group = [](const QByteArray &field) {
        return "  group g" + field + "\n    field = " + field + "\n    band header\n      height = 0.2\n"
               "      dbtext head" + field + "\n        width = 1\n        height = 0.2\n        field = " + field + "\n";
    };
    const QByteArray outer = group("G");
    const QByteArray inner = group("H");
    struct Case {
        const char *name;
        QByteArray layout;
        QList<std::pair<QString, int>> groups;  // (G, lines)
        QString lastOnFirstPage;
        QString firstOnSecondPage;
    };
    // In the first case A takes 0.2 + 5 * 0.2 = 1.2 inches; B's header brings that to 1.4 and its
    // line would make 1.6, over the 1.5 available. In the second, A's two headers and three lines
    // take 1.0, B's two headers 1.4, and a line again 1.6.
    const QList<Case> cases = {
        // B's header fits below A's five lines, its first line does not.
        {"one group", "paperHeight = 2\n" + outer + detail, {{"A", 5}, {"B", 3}}, "4", "B"},
        // B and its inner header fit below A's three lines, B's first line does not.
        {"nested groups", "paperHeight = 2\n" + outer + inner + detail, {{"A", 3}, {"B", 2}}, "2", "B"},
        // A 1.2 inch line never fits below its header (1.3 inch of body): the
        // header stays where it is instead of leaving the title alone.
        {"never together", QByteArray("paperHeight = 1.8\n  band title\n    height = 0.1\n    label t\n      width = 1\n"
                                      "      height = 0.1\n      caption = T\n") +
                               outer + QByteArray(detail).replace("height = 0.2\n    dbtext", "height = 1.2\n    dbtext"),
         {{"A", 1}}, "A", "0"},
    };
    for (const Case &c : cases) {
        MemoryPipeline rows(QStringLiteral("p"), {"G", "H", "N"}, {});
        int n = 0;
        // H is G in lower case, so the inner group breaks together with the outer one. n runs on
        // across the groups, which makes each line's text unique.
        for (const auto &[group, lines] : c.groups) {
            for (int i = 0; i < lines; ++i, ++n)
                rows.addRow({group, group.toLower(), n});
        }
        Report report;
        // The layout strings begin with paperHeight without indentation; the two blanks that put
        // it under the report come from here.
        report.setLayout(layoutFrom("report r\n  pipeline = p\n  " + c.layout));
        report.registerPipeline(&rows);
        const PageList pages = report.render();
        ASSERT_EQ(pages.pages.size(), 2) << c.name;
        EXPECT_EQ(report_test::pageTexts(pages.pages.at(0)).last(), c.lastOnFirstPage) << c.name;
        EXPECT_EQ(report_test::pageTexts(pages.pages.at(1)).first(), c.firstOnSecondPage) << c.name;
        EXPECT_TRUE(report.warnings().isEmpty()) << c.name;
    }
}

// A master line keeps with its subreport's column heads and first line.
TEST(Render, LinesAboveASubreportKeepWithItsFirstLine)
{
    MemoryPipeline items(QStringLiteral("ppDBItems"), {"ITEM"}, {{"I1"}, {"I2"}});
    MemoryPipeline moves(QStringLiteral("ppDBMoves"), {"ITEM", "QTY"}, {});
    // I1 gets the moves 0 to 3 and I2 the moves 4 and 5.
    for (int i = 0; i < 6; ++i)
        moves.addRow({i < 4 ? "I1" : "I2", i});
    moves.setMaster(&items, {"ITEM"}, {"ITEM"});
    Report report;
    report.setLayout(layoutFrom(R"(report r
  paperHeight = 2
  pipeline = ppDBItems
  band detail
    height = 0.4
    dbtext item
      width = 1
      height = 0.2
      field = ITEM
    subreport sub
      top = 0.2
      width = 6
      height = 0.2
      pipeline = ppDBMoves
      band title
        height = 0.2
        label heads
          width = 1
          height = 0.2
          caption = QTY
      band detail
        height = 0.2
        dbtext qty
          width = 1
          height = 0.2
          field = QTY
)"));
    report.registerPipeline(&items);
    report.registerPipeline(&moves);
    const PageList pages = report.render();
    // I1, its heads and four lines take 1.2 inch; I2 would fit, its heads not.
    ASSERT_EQ(pages.pages.size(), 2);
    EXPECT_EQ(report_test::pageTexts(pages.pages.at(0)).last(), QStringLiteral("3"));
    // I2 alone would end at 1.4 inches and its heads at 1.6, over the 1.5 of the page. The item
    // therefore moves along with the heads and the first line.
    EXPECT_EQ(report_test::pageTexts(pages.pages.at(1)),
              (QStringList{"I2", "QTY", "4", "5"}));
}

// A data text writes its figures and dates as values, their texts made when
// the page is read: each record shows what formatting its own value gives,
// whatever the records between (zeros of either sign, one wall time in
// local time and UTC, a null, other types of the same figure, a text, and
// many values that never recur).
TEST(Render, DataTextsShowEachRecordsOwnValueAcrossRepeats)
{
    const QDateTime local(QDate(2024, 3, 5), QTime(9, 30));
    const QDateTime utc(QDate(2024, 3, 5), QTime(9, 30), Qt::UTC);
    // Neighbours are chosen to look alike: 7 as int, qlonglong, double and text, or 9:30 in local
    // time and in UTC. A text kept from an earlier record under too loose a comparison would then
    // show up wrong.
    QList<QVariant> values = {1.5, 2.0, 1.5, -0.0, 0.0, -0.0, QVariant(QMetaType(QMetaType::Double)), 1.5, 7, qlonglong(7),
                              7.0, QDate(2024, 3, 5), QDate(2024, 3, 6), QDate(2024, 3, 5), local, utc, local,
                              QVariant(QMetaType(QMetaType::QDateTime)), QStringLiteral("7"), 7, QVariant(), 2.0};
    // Past the kept texts, and long enough past them that these values,
    // which never recur, are no longer looked up among them.
    for (int i = 0; i < 14000; ++i)
        values.append(i * 0.25);
    // These values occurred before the long run, apart from 13999 * 0.25 = 3499.75, which was its
    // last. They must still be formatted correctly after the change in how values are looked up.
    values << 1.5 << 13999 * 0.25 << -0.0 << utc << QDate(2024, 3, 6);
    QList<QVariantList> rows;
    for (const QVariant &v : values)
        rows.append({v});
    MemoryPipeline data(QStringLiteral("ppData"), {QStringLiteral("V")}, rows);
    Report report;
    report.setLayout(layoutFrom(R"(report r
  pipeline = ppData
  band detail
    height = 0.2
    dbtext plain
      width = 1
      height = 0.2
      field = V
    dbtext pictured
      left = 2
      width = 1
      height = 0.2
      field = V
      format = #,0.00;(#,0.00)
)"));
    report.registerPipeline(&data);
    QStringList plain, pictured;
    // pages is a member of the list render() returns, so the loop keeps the whole temporary list
    // alive while it runs. A function returning a reference would not extend its life in the same
    // way.
    for (const Page &page : report.render().pages) {
        for (const PageItem &item : page.items) {
            if (const auto *t = std::get_if<TextItem>(&item))
                (t->componentName == QLatin1String("plain") ? plain : pictured).append(t->text);
        }
    }
    // Every record must give a text item in both columns, even for a null or missing value. With
    // one left out, the indexes below would compare the wrong records.
    ASSERT_EQ(plain.size(), values.size());
    ASSERT_EQ(pictured.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        // formatValue is called afresh for each value, so the expected text can't come from an
        // earlier record.
        EXPECT_EQ(plain[i], formatValue(values[i], QString()));
        EXPECT_EQ(pictured[i], formatValue(values[i], QStringLiteral("#,0.00;(#,0.00)")));
    }
}
