// The page list: pages kept in order across memory and the spill file, and their compression.

#include "platform/report/PageList.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/PageCodec.h"
#include "platform/report/PageCompressor.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace report;

namespace {

// Puts one item of each kind on the page in a fixed order: text at 0, line at 1, shape at 2, image
// at 3, check box at 4. The helpers and tests below index items by these positions, so a new kind
// belongs at the end. Only the text and its value depend on n: samplePage(2) holds "page 2 é" and
// 25.0, and that is how one page is told from another.
Page samplePage(int n)
{
    Page p;
    p.size = QSize(8268, 11693);
    TextItem t;
    t.rect = QRect(1, 2, 3, 4);
    t.text = QStringLiteral("page %1 é").arg(n);
    t.font = FontSpec{QStringLiteral("Courier"), 9.5, true, false, true, false, QColor(1, 2, 3)};
    t.hAlign = HAlign::Right;
    t.vAlign = VAlign::Bottom;
    t.wordWrap = true;
    t.transparent = false;
    t.background = Qt::yellow;
    t.value = 12.5 * n;
    t.componentName = QStringLiteral("ppDBCalc1");
    p.items.append(t);
    p.items.append(LineItem{QPoint(1, 2), QPoint(3, 4), 20, LineStyle::Double, Qt::red});
    p.items.append(ShapeItem{QRect(5, 6, 7, 8), ShapeKind::Circle, 15, Qt::blue, true, Qt::green});
    // QImage leaves its pixels uninitialized, so the fill is needed before two sample images can
    // compare equal.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    p.items.append(ImageItem{QRect(0, 0, 30, 20), image, false, true});
    p.items.append(CheckBoxItem{QRect(9, 9, 9, 9), true, Qt::darkGreen});
    return p;
}

// Both pages must have samplePage's layout, since the items are fetched by position. std::get
// throws std::bad_variant_access if an item comes back as another kind, so the kinds are checked
// along with the fields.
void expectSame(const Page &a, const Page &b)
{
    // A failed ASSERT leaves this helper alone, and the calling test goes on. It stands first so
    // that the indexing below doesn't run past the end of a shorter page.
    ASSERT_EQ(a.items.size(), b.items.size());
    EXPECT_EQ(a.size, b.size);
    const auto &ta = std::get<TextItem>(a.items[0]);
    const auto &tb = std::get<TextItem>(b.items[0]);
    EXPECT_EQ(ta.rect, tb.rect);
    EXPECT_EQ(ta.text, tb.text);
    EXPECT_EQ(ta.font.family, tb.font.family);
    EXPECT_EQ(ta.font.pointSize, tb.font.pointSize);
    EXPECT_EQ(ta.font.underline, tb.font.underline);
    EXPECT_EQ(ta.font.color, tb.font.color);
    EXPECT_EQ(ta.hAlign, tb.hAlign);
    EXPECT_EQ(ta.vAlign, tb.vAlign);
    EXPECT_EQ(ta.background, tb.background);
    EXPECT_EQ(ta.value, tb.value);
    EXPECT_EQ(ta.componentName, tb.componentName);
    const auto &la = std::get<LineItem>(a.items[1]);
    const auto &lb = std::get<LineItem>(b.items[1]);
    EXPECT_EQ(la.to, lb.to);
    EXPECT_EQ(la.style, lb.style);
    EXPECT_EQ(std::get<ShapeItem>(a.items[2]).kind, std::get<ShapeItem>(b.items[2]).kind);
    EXPECT_EQ(std::get<ShapeItem>(a.items[2]).brushColor, std::get<ShapeItem>(b.items[2]).brushColor);
    EXPECT_EQ(std::get<ImageItem>(a.items[3]).image, std::get<ImageItem>(b.items[3]).image);
    EXPECT_EQ(std::get<ImageItem>(a.items[3]).stretch, std::get<ImageItem>(b.items[3]).stretch);
    EXPECT_EQ(std::get<CheckBoxItem>(a.items[4]).checked, std::get<CheckBoxItem>(b.items[4]).checked);
}

// The text alone identifies a page, which is enough where hundreds of pages are read and order is
// the question. Item 0 must be a text.
QString pageTextOf(const Page &page)
{
    return std::get<TextItem>(page.items[0]).text;
}

}  // namespace

TEST(PageSequence, PagesReadBackAsStoredInEveryWay)
{
    PageSequence pages;
    for (int i = 0; i < 5; ++i)
        pages.append(samplePage(i));
    ASSERT_EQ(pages.size(), 5);
    for (int i = 0; i < 5; ++i)
        expectSame(pages.at(i), samplePage(i));
    // n supplies the expected page and counts the iterations at once, so the check after the loop
    // also catches an iteration that stops early, which the comparisons inside would not notice.
    int n = 0;
    for (const Page &page : pages)
        expectSame(page, samplePage(n++));
    EXPECT_EQ(n, 5);

    // The last page stays open for filling in place; copies are independent.
    pages.last().items.clear();
    // The copy is taken while page 4 has a change made through last(). It must carry that change,
    // hence the empty item list expected on the next line.
    PageSequence copy = pages;
    EXPECT_TRUE(copy.at(4).items.isEmpty());
    copy.append(samplePage(9));
    EXPECT_EQ(pages.size(), 5);
    EXPECT_EQ(copy.size(), 6);
    // Page 3 was stored before the copy was made, so this reads it through the copy after the copy
    // has grown by a page of its own.
    expectSame(copy.at(3), samplePage(3));
    // Five pages have the indexes 0 to 4, so 5 is the first index out of range.
    EXPECT_THROW(pages.at(5), std::out_of_range);
}

TEST(PageSequence, ManyPagesSpillToDiskAndStayReadable)
{
    PageSequence pages;
    const int count = 3000;  // well past the in-memory threshold
    for (int i = 0; i < count; ++i) {
        Page p = samplePage(i);
        // Each image is 64 * 64 * 4 = 16384 bytes of pixels, about 47 MiB over the 3000 pages. The
        // colours vary with x, y and i so that the pages stay large once compressed; a plain fill
        // would shrink to almost nothing and might not reach the size checked below.
        QImage noise(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                noise.setPixel(x, y, qRgb((x * 37 + i) % 256, (y * 91 + i * 7) % 256, (x * y + i) % 256));
        std::get<ImageItem>(p.items[3]).image = noise;
        pages.append(std::move(p));
    }
    EXPECT_GT(pages.encodedBytes(), 4 * 1024 * 1024);
    // The four indexes are the first page, one from the middle, the last page already closed by a
    // later append, and the last page, which is still open.
    for (int i : {0, 1500, count - 2, count - 1})
        EXPECT_EQ(pageTextOf(pages.at(i)), QStringLiteral("page %1 é").arg(i));
}

// A page names its fonts and components once; each text keeps its own font,
// name and value (the typed one a spreadsheet device writes), whatever the
// others on the page hold.
TEST(PageSequence, TextsKeepTheirOwnFontNameAndValue)
{
    // The bold and blue fonts each differ from the plain one in a single field. Fonts matched by
    // family and size alone would be merged, and the bold and colour checks below would fail.
    const FontSpec plain{QStringLiteral("Arial"), 8, false, false, false, false, Qt::black};
    const FontSpec bold{QStringLiteral("Arial"), 8, true, false, false, false, Qt::black};
    const FontSpec blue{QStringLiteral("Arial"), 8, false, false, false, false, Qt::blue};
    // Text and value are separate because neither can be made from the other here: "1,250.00"
    // stands for the number 1250.0, and "P2 " has a trailing blank its value lacks.
    struct Case {
        FontSpec font;
        QString name;
        QString text;
        QVariant value;
    };
    // The values cover what is easily lost in storage: nulls that still have a type, a value with
    // no type, an integer of 2^40 that needs 64 bits, a moment before 1970 with milliseconds, and
    // date-times in local time, UTC and a fixed offset of 3600 seconds. Names and fonts recur
    // between the cases, so shared entries have to be matched with the right text.
    const QList<Case> cases = {
        {plain, QStringLiteral("ppCode"), QStringLiteral("P1"), QStringLiteral("P1")},
        {bold, QStringLiteral("ppQty"), QStringLiteral("1,250.00"), 1250.0},
        {plain, QStringLiteral("ppCode"), QStringLiteral("P2 "), QStringLiteral("P2")},
        {blue, QStringLiteral("ppDate"), QString(), QVariant(QMetaType(QMetaType::QDate))},
        {bold, QStringLiteral("ppLabel"), QStringLiteral("TOTAL"), QVariant()},
        {plain, QString(), QString(), QVariant(QMetaType(QMetaType::QString))},
        {plain, QStringLiteral("ppQty"), QStringLiteral("7"), 7},
        {plain, QStringLiteral("ppQty"), QStringLiteral("8"), qlonglong(1) << 40},
        {plain, QStringLiteral("ppDate"), QStringLiteral("05/03/2024"), QDate(2024, 3, 5)},
        {plain, QStringLiteral("ppAt"), QStringLiteral(""), QDateTime(QDate(2024, 3, 5), QTime(9, 30))},
        {plain, QStringLiteral("ppAt"), QString(), QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59, 999), Qt::UTC)},
        {plain, QStringLiteral("ppAt"), QString(), QDateTime(QDate(2024, 3, 5), QTime(9, 30), Qt::OffsetFromUTC, 3600)},
        {plain, QStringLiteral("ppAt"), QString(), QVariant(QMetaType(QMetaType::QDateTime))},
        {plain, QStringLiteral("ppName"), QStringLiteral("Ωμέγα €"), QStringLiteral("Ωμέγα")},
    };
    Page page;
    page.size = QSize(11693, 8268);
    for (const Case &c : cases) {
        TextItem t;
        t.text = c.text;
        t.font = c.font;
        t.componentName = c.name;
        t.value = c.value;
        page.items.append(t);
    }
    PageSequence pages;
    pages.append(page);
    pages.append(Page{});  // the first page is now stored
    const Page back = pages.at(0);
    ASSERT_EQ(back.items.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &t = std::get<TextItem>(back.items[i]);
        EXPECT_EQ(t.text, cases[i].text);
        // QString treats a null and an empty string as equal, so the comparison above can't tell
        // them apart. Case 9 has an empty text and case 10 a null one.
        EXPECT_EQ(t.text.isNull(), cases[i].text.isNull());
        EXPECT_EQ(t.font.bold, cases[i].font.bold);
        EXPECT_EQ(t.font.color, cases[i].font.color);
        EXPECT_EQ(t.componentName, cases[i].name);
        EXPECT_EQ(t.value.isValid(), cases[i].value.isValid());
        EXPECT_EQ(t.value.isNull(), cases[i].value.isNull());
        // QVariant compares numbers across types, so an int 7 equals a qlonglong 7. The type has
        // to be checked on its own.
        EXPECT_EQ(t.value.typeId(), cases[i].value.typeId());
        EXPECT_EQ(t.value, cases[i].value);
        // QDateTime compares moments: 9:30 at an offset of one hour equals 8:30 UTC. The time spec
        // is therefore checked separately.
        if (t.value.typeId() == QMetaType::QDateTime) {
            EXPECT_EQ(t.value.toDateTime().timeSpec(), cases[i].value.toDateTime().timeSpec());
        }
    }
}

// The renderer writes its pages item by item: the bytes are encode()'s, and
// such pages read back among pages appended whole, the last one too, which
// stays open for filling in place. Many components cycling through one page
// (more than the writer remembers by buffer) keep their own fonts and names.
TEST(PageSequence, PagesWrittenItemByItemAreThoseEncodedWhole)
{
    // Every component gets a font of its own, since the red part of the colour is i. Component 7,
    // for example, has Courier, 9 points, not bold, red 7. A font taken from the wrong component
    // shows up in the comparisons below.
    QList<FontSpec> fonts;
    QStringList names;
    for (int i = 0; i < 150; ++i) {
        names.append(QStringLiteral("ppText%1").arg(i));
        fonts.append(FontSpec{i % 2 ? QStringLiteral("Courier") : QStringLiteral("Arial"), 8.0 + i % 3, i % 5 == 0,
                              false, false, false, QColor(i, 0, 0)});
    }
    Page busy;
    busy.size = QSize(11693, 8268);
    // Three rounds over 150 components give 450 texts, and each component returns after 149
    // others. The line added after them makes 451 items.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < names.size(); ++i) {
            TextItem t;
            t.rect = QRect(i, round, 100, 20);
            t.text = QString::number(i * round);
            t.font = fonts[i];
            t.hAlign = HAlign(i % 3);
            t.wordWrap = i % 4 == 0;
            t.background = i % 7 ? QColor(Qt::white) : QColor(Qt::yellow);
            // Odd components hold a number and even ones their own text, so the type of the value
            // changes from one item to the next.
            t.value = i % 2 ? QVariant(i * 1.5) : QVariant(t.text);
            t.componentName = names[i];
            busy.items.append(t);
        }
    busy.items.append(LineItem{QPoint(1, 2), QPoint(3, 4), 20, LineStyle::Dash, Qt::red});

    const auto written = [](const Page &page) {
        QByteArray bytes;
        pagecodec::PageWriter writer(bytes, page.size);
        for (const PageItem &item : page.items) {
            // addText takes no vertical alignment, so only texts aligned to the top may go through
            // it. The sample page's text is aligned to the bottom and goes through add() with the
            // other kinds.
            if (const auto *t = std::get_if<TextItem>(&item); t && t->vAlign == VAlign::Top)
                writer.addText(t->rect, t->text, t->font, t->hAlign, t->wordWrap, t->transparent, t->background,
                               t->value, t->componentName);
            else
                writer.add(item);
        }
        // finish() comes after the last item and before the bytes are used.
        writer.finish();
        return bytes;
    };
    // The two pages take different routes through the writer: the busy page's line and all of the
    // sample page go through add(). Both must give encode()'s bytes exactly.
    for (const Page &page : {busy, samplePage(1)}) {
        QByteArray whole;
        pagecodec::encode(page, whole);
        EXPECT_EQ(written(page), whole);
    }
    const Page back = pagecodec::decode(written(busy));
    ASSERT_EQ(back.items.size(), busy.items.size());
    // The last item is the line, on which std::get<TextItem> would throw, so the loop stops one
    // short.
    for (qsizetype i = 0; i + 1 < busy.items.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &a = std::get<TextItem>(busy.items[i]);
        const auto &b = std::get<TextItem>(back.items[i]);
        EXPECT_EQ(b.componentName, a.componentName);
        EXPECT_EQ(b.font.family, a.font.family);
        EXPECT_EQ(b.font.pointSize, a.font.pointSize);
        EXPECT_EQ(b.font.bold, a.font.bold);
        EXPECT_EQ(b.font.color, a.font.color);
        EXPECT_EQ(b.background, a.background);
        EXPECT_EQ(b.value, a.value);
    }

    PageSequence pages;
    // raw is filled anew before each appendEncoded, and nothing here relies on what it holds after
    // the call.
    QByteArray raw = written(samplePage(0));
    pages.appendEncoded(raw);
    pages.append(samplePage(1));
    for (int i = 2; i < 5; ++i) {
        raw = written(samplePage(i));
        pages.appendEncoded(raw);
    }
    ASSERT_EQ(pages.size(), 5);
    for (int i = 0; i < 5; ++i)
        expectSame(pages.at(i), samplePage(i));
    // Page 4 came in as bytes, yet it can be changed through last() like a page appended whole.
    // Its five items become four.
    pages.last().items.removeLast();
    EXPECT_EQ(pages.at(4).items.size(), samplePage(4).items.size() - 1);
    raw = written(busy);
    pages.appendEncoded(raw);
    // Appending another page closes page 4. It must be stored as changed, with four items, and not
    // as the bytes it arrived in.
    EXPECT_EQ(pages.at(4).items.size(), samplePage(4).items.size() - 1);
    EXPECT_EQ(pages.at(5).items.size(), busy.items.size());
}

// A value written under a display format reads back with the text that
// formatting gives it, and its value; a text stays itself. Many components,
// each with its own copy of a few formats, keep their own format.
TEST(PageSequence, ValuesWrittenUnderAFormatReadBackAsTheirTexts)
{
    const QStringList pictures{QStringLiteral("#,0.00;-#,0.00"), QStringLiteral("0"), QString(),
                               QStringLiteral("dd/mm/yyyy")};
    // The formats repeat every 4 items and the values every 10, so the pairs recur after 20. Item
    // 24 gets the first format with the date, which means numbers, dates and texts also meet
    // formats not meant for them.
    const QList<QVariant> values{1234.5, -0.0, 7, qlonglong(-12), QDate(2024, 2, 29),
                                 QDateTime(QDate(2024, 3, 5), QTime(9, 30), Qt::UTC),
                                 QVariant(QMetaType(QMetaType::Double)), QVariant(QMetaType(QMetaType::QString)),
                                 QStringLiteral("A-1"), QVariant()};
    struct Written {
        QString format;
        QVariant value;
        QString name;
    };
    QList<Written> items;
    for (int i = 0; i < 150; ++i) {
        // A copy of its own, as each component of a template holds one.
        const QString format = QString(pictures[i % pictures.size()].constData(), pictures[i % pictures.size()].size());
        // With 70 names for 150 items a component comes back under another format: items 0 and 70
        // are both ppText0, but the first has a number format and the second an empty one.
        items.append({format, values[i % values.size()], QStringLiteral("ppText%1").arg(i % 70)});
    }
    QByteArray bytes;
    {
        pagecodec::PageWriter writer(bytes, QSize(8268, 11693));
        for (int i = 0; i < items.size(); ++i) {
            const Written &w = items[i];
            writer.addValue(QRect(0, i * 10, 100, 10), w.format, FontSpec{}, HAlign::Right, false, true, Qt::white,
                            w.value, w.name);
        }
        writer.finish();
    }
    PageSequence pages;
    pages.appendEncoded(bytes);
    // The empty page closes the first one, so that at(0) reads it as a stored page.
    pages.append(Page{});
    const Page back = pages.at(0);
    ASSERT_EQ(back.items.size(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &t = std::get<TextItem>(back.items[i]);
        // The writer was given no text, only a value and a format. Calling formatValue with the
        // same pair gives the expected text.
        EXPECT_EQ(t.text, formatValue(items[i].value, items[i].format));
        EXPECT_EQ(t.text.isNull(), formatValue(items[i].value, items[i].format).isNull());
        EXPECT_EQ(t.value, items[i].value);
        EXPECT_EQ(t.value.typeId(), items[i].value.typeId());
        EXPECT_EQ(t.componentName, items[i].name);
    }
}

// Pages kept in memory are placed in their blocks by the workers that
// compress them, in the order they finish: every page reads back across the
// blocks' growth, whichever way it was appended.
TEST(PageSequence, PagesKeptInMemoryReadBackAcrossBlocks)
{
    PageSequence pages;
    // Set before the first append, so that every page of this test is kept in memory.
    pages.setSpillToDisk(false);
    const int count = 400;
    // The picture depends on i modulo 256, so pages 0 and 256 have the same image. Their texts
    // differ, which is why the loop at the end checks both.
    const auto noisy = [](int i) {
        Page p = samplePage(i);
        QImage noise(48, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                noise.setPixel(x, y, qRgb((x * 37 + i) % 256, (y * 91 + i * 7) % 256, (x * y + i) % 256));
        std::get<ImageItem>(p.items[3]).image = noise;
        return p;
    };
    QByteArray raw;
    for (int i = 0; i < count; ++i) {
        // Of every three pages the first is appended whole and the other two as bytes, so both
        // ways are mixed throughout.
        if (i % 3) {
            pagecodec::encode(noisy(i), raw);
            pages.appendEncoded(raw);
        } else {
            pages.append(noisy(i));
        }
    }
    EXPECT_GT(pages.encodedBytes(), 256 * 1024);  // past the first blocks
    ASSERT_EQ(pages.size(), count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const Page page = pages.at(i);
        EXPECT_EQ(pageTextOf(page), QStringLiteral("page %1 é").arg(i));
        EXPECT_EQ(std::get<ImageItem>(page.items[3]).image, std::get<ImageItem>(noisy(i).items[3]).image);
    }
}

// Pages compressed on several threads come back in the order given, however
// their compressions finish; a page that fails raises when taken, alone.
TEST(PageCompressor, PagesComeBackInOrderAndAFailureRaisesForItsPage)
{
    // The pool is given a factory: calling make() returns the function that does the work. Pages
    // 5, 42, 79, 116, 153 and 190 throw.
    const auto make = [] {
        return [](const QByteArray &raw, QByteArray &out) {
            const int n = raw.toInt();
            if (n % 37 == 5)
                throw std::runtime_error("cannot compress");
            // 7919 leaves 4 when divided by 5, so pages 1, 2, 3 and 4 sleep 800, 600, 400 and 200
            // microseconds. Later pages tend to finish first, and a pool that returned them as
            // they finished would fail.
            std::this_thread::sleep_for(std::chrono::microseconds((n * 7919) % 5 * 200));
            out = "z" + raw;
        };
    };
    PageCompressor pool(make, 3, 4);
    QList<QByteArray> back;
    QList<int> failed;
    int taken = 0;
    // taken goes up whether take() returns or throws, so it is the number of the page being taken.
    // That puts the right index in failed.
    const auto takeOne = [&] {
        try {
            back.append(pool.take());
        } catch (const std::runtime_error &) {
            failed.append(taken);
        }
        ++taken;
    };
    const int count = 200;
    for (int i = 0; i < count; ++i) {
        // Room is made before every submit. At every eleventh page the results already done are
        // taken too, so the queue is sometimes drained early and sometimes runs full. pending() is
        // asked before oldestDone(), which thus needs no answer for an empty pool.
        while (pool.full() || (i % 11 == 0 && pool.pending() > 0 && pool.oldestDone()))
            takeOne();
        QByteArray raw = QByteArray::number(i);
        pool.submit(raw);
    }
    while (pool.pending() > 0)
        takeOne();

    QList<QByteArray> expected;
    QList<int> expectedFailed;
    for (int i = 0; i < count; ++i) {
        if (i % 37 == 5)
            expectedFailed.append(i);
        else
            expected.append("z" + QByteArray::number(i));
    }
    EXPECT_EQ(back, expected);
    EXPECT_EQ(failed, expectedFailed);
}

// A report closed while pages are queued and being compressed ends its
// workers without waiting for the queue.
TEST(PageCompressor, ClosingWithPagesInFlightJoinsTheWorkers)
{
    // The workers count in parallel, hence the atomic. It is declared outside the block because it
    // must outlive the pool whose workers refer to it.
    std::atomic<int> compressed{0};
    {
        PageCompressor pool([&compressed] {
            return [&compressed](const QByteArray &raw, QByteArray &out) {
                // Two workers at 50 ms a page would need about 200 ms for eight pages, while
                // submitting them takes far less. Most are still waiting when the block ends.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                out = raw;
                ++compressed;
            };
        }, 2, 8);
        for (int i = 0; i < 8; ++i) {
            QByteArray raw = QByteArray::number(i);
            pool.submit(raw);
        }
        EXPECT_TRUE(pool.full());
    }
    // The pool is gone by now. Had its destructor worked through the queue, the count would be 8.
    EXPECT_LT(compressed.load(), 8);
}

// Reads between appends wait for the pages in flight and move the spill
// file's position; the pages appended after still go, in order, after them,
// those packed by the threads that wrote them too (the second half). The
// last page read to be filled is the last page packed.
TEST(PageSequence, ReadsBetweenAppendsKeepThePagesInOrder)
{
    for (const bool spill : {true, false}) {
        SCOPED_TRACE(spill);
        PageSequence pages;
        pages.setSpillToDisk(spill);
        QImage noise(48, 48, QImage::Format_RGB32);
        const int count = 600;  // past the in-memory threshold when spilling
        QByteArray raw, packed;
        // The packer is made at the first page of the second half and reused for the 300 pages
        // from there on.
        PagePacker pack;
        for (int i = 0; i < count; ++i) {
            Page p = samplePage(i);
            // Seeding with the page number makes each picture different but the same on every run.
            // The pixels come to 48 * 48 * 4 * 600 = 5,529,600 bytes, of which more than 4,194,304
            // must remain after compression for the size check below.
            QRandomGenerator random{quint32(i)};  // does not compress
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    noise.setPixel(x, y, random.generate() | 0xff000000);
            std::get<ImageItem>(p.items[3]).image = noise;
            pagecodec::encode(p, raw);
            if (i < count / 2) {
                pages.appendEncoded(raw);
            } else {
                if (!pack)
                    pack = pages.packers()();
                pack(raw, packed);
                pages.appendPacked(packed);
            }
            // Reads happen at pages 20, 61, 102 and so on. At 307 they fetch page 153, from the
            // first half, and page 306, which was appended packed.
            if (i % 41 == 20) {
                ASSERT_EQ(pages.size(), i + 1);
                EXPECT_EQ(pageTextOf(pages.at(i / 2)), QStringLiteral("page %1 é").arg(i / 2));
                EXPECT_EQ(pageTextOf(pages.at(i - 1)), QStringLiteral("page %1 é").arg(i - 1));
            }
        }
        EXPECT_GT(pages.encodedBytes(), 4 * 1024 * 1024);
        ASSERT_EQ(pages.size(), count);
        EXPECT_EQ(pageTextOf(pages.last()), QStringLiteral("page %1 é").arg(count - 1));
        // Opening the last page through last() must not add or drop a page, so the size is checked
        // again before everything is read in order.
        ASSERT_EQ(pages.size(), count);
        int n = 0;
        for (const Page &page : pages)
            EXPECT_EQ(pageTextOf(page), QStringLiteral("page %1 é").arg(n++));
    }
}
