#pragma once

// The bytes of one stored page (the page list's own format, read back only
// by this process): its items, then the fonts, colours and component names
// they refer to by number.

#include "platform/data/PlainValue.h"
#include "platform/report/PageList.h"

#include <QByteArray>
#include <memory>

namespace report::pagecodec {

// A text the report's page count makes: the count alone, or "Page 3 of 25".
enum class PageCountText { Count, PageNofM };
// That text on page `page` of `total` ("?" for a count not known).
QString pageCountText(PageCountText kind, int page, int total);

// Writes a page item by item in encode()'s format: the renderer writes its
// items here as it lays them out, reading each text, font and name in place
// instead of copying them into items that are freed once encoded.
class PageWriter {
public:
    // Into `out` (its previous content dropped, its capacity kept).
    PageWriter(QByteArray &out, QSize size);
    ~PageWriter();
    PageWriter(const PageWriter &) = delete;
    PageWriter &operator=(const PageWriter &) = delete;

    void add(const PageItem &item);
    // A text item of these fields (vAlign Top), as add() writes it.
    void addText(const QRect &rect, const QString &text, const FontSpec &font, HAlign hAlign, bool wordWrap,
                 bool transparent, const QColor &background, const QVariant &value, const QString &componentName);
    // A text item showing `value` under the display `format`, as
    // formatValue() shows it; a figure's or date's text is made when the page
    // is read.
    void addValue(const QRect &rect, const QString &format, const FontSpec &font, HAlign hAlign, bool wordWrap,
                  bool transparent, const QColor &background, const QVariant &value, const QString &componentName);
    // A text of the report's page count on page `page`, made when the page
    // is read from the count of pages it is read among: one pass over the
    // records lays out the pages before their count is known.
    void addPageCount(const QRect &rect, PageCountText kind, int page, const FontSpec &font, HAlign hAlign,
                      bool wordWrap, bool transparent, const QColor &background, const QString &componentName);
    // What a component's text items share on this page: their entries in the
    // page's tables, found once instead of at every item. Valid for this
    // writer only.
    struct TextStyle {
        quint16 font = 0;
        quint16 background = 0;
        quint16 name = 0;
        quint16 format = 0;
        HAlign hAlign = HAlign::Left;
        bool wordWrap = false;
        bool transparent = true;
    };
    TextStyle style(const FontSpec &font, HAlign hAlign, bool wordWrap, bool transparent, const QColor &background,
                    const QString &componentName, const QString &format);
    // As addValue() with the style's font, alignment, colour, name and format.
    void addValue(const TextStyle &style, const QRect &rect, const data::PlainValue &value);
    // Writes the page's tables; `out` then holds the page.
    void finish();

private:
    struct State;
    std::unique_ptr<State> d;
};

// Writes the page into `out` (its previous content dropped, its capacity kept).
void encode(const Page &page, QByteArray &out);
// The page back, read among `totalPages` pages; a damaged blob gives the
// items read before the damage.
Page decode(const QByteArray &raw, int totalPages = 0);

}  // namespace report::pagecodec
