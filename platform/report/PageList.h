#pragma once

// The rendered form of a report: a list of pages of drawing commands in
// device-independent units (thousandths of an inch, origin at the page's
// top-left corner). Every output device (screen, printer, PDF and the
// print-to-file devices) draws from this list only.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>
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

struct PageList {
    QString documentName;
    QList<Page> pages;
};

}  // namespace report
