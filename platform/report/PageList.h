#pragma once

// The rendered form of a report: a list of pages of drawing commands in
// device-independent units (thousandths of an inch, origin at the page's
// top-left corner). Every output device (screen, printer, PDF and the
// print-to-file devices) draws from this list only.

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <variant>

namespace report {

// Thousandths of an inch.
using Mils = int;
constexpr int kMilsPerInch = 1000;

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;
};

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

// One text box. `value` keeps the typed value behind a data text or a
// calculation (a number, a date) so that spreadsheet devices can write cells
// of the right type; it is null for labels and other plain texts.
struct TextItem {
    QRect rect;  // mils
    QString text;
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    bool transparent = true;
    QColor background = Qt::white;
    QVariant value;
    QString componentName;  // the template component that produced it
};

enum class LineStyle { Single, Double, Dash, Dot };

struct LineItem {
    QPoint from;  // mils
    QPoint to;    // mils
    Mils weight = 10;  // pen width
    LineStyle style = LineStyle::Single;
    QColor color = Qt::black;
};

enum class ShapeKind { Rectangle, RoundRect, Ellipse, Circle, Square, RoundSquare };

struct ShapeItem {
    QRect rect;  // mils
    ShapeKind kind = ShapeKind::Rectangle;
    Mils penWidth = 10;
    QColor penColor = Qt::black;
    bool filled = false;
    QColor brushColor = Qt::white;
};

struct ImageItem {
    QRect rect;  // mils
    QImage image;
    bool stretch = true;
    bool keepAspect = true;
};

struct CheckBoxItem {
    QRect rect;  // mils
    bool checked = false;
    QColor color = Qt::black;
};

using PageItem = std::variant<TextItem, LineItem, ShapeItem, ImageItem, CheckBoxItem>;

struct Page {
    QSize size;  // mils (after orientation)
    QList<PageItem> items;  // in drawing order
};

// Packs a page as pagecodec::PageWriter wrote it into `packed`.
using PagePacker = std::function<void(const QByteArray &raw, QByteArray &packed)>;

// The pages of a rendered report, kept compactly: every page but the last is
// held serialised and compressed, in memory or, past a threshold, in a
// temporary file, so memory stays flat however many pages a report has.
// Reading a page decodes it, and makes its texts of the page count from the
// sequence's count; the last page stays decoded so that it can be filled in
// place. Reads return copies.
class PageSequence {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Page;
        using difference_type = qsizetype;
        using pointer = const Page *;
        using reference = Page;
        const_iterator(const PageSequence *seq, qsizetype index) : m_seq(seq), m_index(index) {}
        Page operator*() const { return m_seq->at(m_index); }
        const_iterator &operator++() { ++m_index; return *this; }
        const_iterator operator++(int) { auto copy = *this; ++m_index; return copy; }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }

    private:
        const PageSequence *m_seq;
        qsizetype m_index;
    };

    PageSequence();
    PageSequence(std::initializer_list<Page> pages);
    PageSequence(const QList<Page> &pages);  // NOLINT: converts like a QList
    PageSequence(const PageSequence &other);
    PageSequence(PageSequence &&other) noexcept;
    PageSequence &operator=(const PageSequence &other);
    PageSequence &operator=(PageSequence &&other) noexcept;
    ~PageSequence();

    qsizetype size() const;
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    Page at(qsizetype index) const;  // 0-based
    Page operator[](qsizetype index) const { return at(index); }
    Page first() const { return at(0); }
    Page &last();  // the page being filled
    const Page &last() const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void append(const Page &page);
    void append(Page &&page);
    // A page as pagecodec::PageWriter wrote it into `raw`, which gets back a
    // buffer to write the next page in.
    void appendEncoded(QByteArray &raw);
    // Pages packed on the threads that wrote them: each such thread makes a
    // packer with the function returned (asked for on this sequence's
    // thread, before any page is packed), and its packed pages are appended
    // here in their order. A page kept in memory is placed by its packer.
    std::function<PagePacker()> packers();
    void appendPacked(QByteArrayView packed);
    void push_back(const Page &page) { append(page); }
    PageSequence &operator<<(const Page &page) { append(page); return *this; }
    void clear();

    // Whether pages may go to a temporary file past the in-memory threshold
    // (on by default). A report with page caching keeps them in memory.
    void setSpillToDisk(bool spill);
    // Bytes the encoded pages take (memory and file), for the benchmark.
    qint64 encodedBytes() const;

private:
    struct Storage;
    std::unique_ptr<Storage> d;
};

struct PageList {
    QString documentName;
    PageSequence pages;
};

}  // namespace report
