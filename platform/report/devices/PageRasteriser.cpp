#include "platform/report/devices/PageRasteriser.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace report {

namespace {

struct Scale {
    double perMil;
    double operator()(Mils v) const { return v * perMil; }
    QRectF rect(const QRect &r) const { return {r.x() * perMil, r.y() * perMil, r.width() * perMil, r.height() * perMil}; }
    QPointF point(const QPoint &p) const { return {p.x() * perMil, p.y() * perMil}; }
};

Qt::Alignment alignment(HAlign h, VAlign v)
{
    Qt::Alignment a;
    switch (h) {
    case HAlign::Left: a = Qt::AlignLeft; break;
    case HAlign::Center: a = Qt::AlignHCenter; break;
    case HAlign::Right: a = Qt::AlignRight; break;
    case HAlign::Justify: a = Qt::AlignJustify; break;
    }
    switch (v) {
    case VAlign::Top: a |= Qt::AlignTop; break;
    case VAlign::Center: a |= Qt::AlignVCenter; break;
    case VAlign::Bottom: a |= Qt::AlignBottom; break;
    }
    return a;
}

QPen pen(const QColor &color, double width, LineStyle style = LineStyle::Single)
{
    QPen p(color, std::max(1.0, width));
    p.setCapStyle(Qt::FlatCap);
    if (style == LineStyle::Dash)
        p.setStyle(Qt::DashLine);
    else if (style == LineStyle::Dot)
        p.setStyle(Qt::DotLine);
    return p;
}

// The square or circle kinds keep equal sides, centred in their box.
QRectF shapeBox(const ShapeItem &shape, const QRectF &box)
{
    if (shape.kind != ShapeKind::Square && shape.kind != ShapeKind::Circle && shape.kind != ShapeKind::RoundSquare)
        return box;
    const double side = std::min(box.width(), box.height());
    return {box.center().x() - side / 2, box.center().y() - side / 2, side, side};
}

void paintText(QPainter &painter, const TextItem &text, const Scale &s, int pixelsPerInch)
{
    const QRectF box = s.rect(text.rect);
    if (!text.transparent)
        painter.fillRect(box, text.background);
    QFont font(text.font.family);
    font.setPixelSize(std::max(1, int(std::lround(text.font.pointSize * pixelsPerInch / 72.0))));
    font.setBold(text.font.bold);
    font.setItalic(text.font.italic);
    font.setUnderline(text.font.underline);
    font.setStrikeOut(text.font.strikeOut);
    painter.setFont(font);
    painter.setPen(text.font.color);
    int flags = int(alignment(text.hAlign, text.vAlign));
    if (text.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(box, flags, text.text);
}

void paintLine(QPainter &painter, const LineItem &line, const Scale &s)
{
    const double width = s(line.weight);
    painter.setPen(pen(line.color, width, line.style));
    const QLineF l(s.point(line.from), s.point(line.to));
    if (line.style != LineStyle::Double) {
        painter.drawLine(l);
        return;
    }
    // Two strokes either side of the line's axis.
    QLineF normal = l.normalVector().unitVector();
    const QPointF offset = (normal.p2() - normal.p1()) * std::max(1.0, width);
    painter.drawLine(l.translated(offset));
    painter.drawLine(l.translated(-offset));
}

void paintShape(QPainter &painter, const ShapeItem &shape, const Scale &s)
{
    const QRectF box = shapeBox(shape, s.rect(shape.rect));
    painter.setPen(shape.penWidth > 0 ? pen(shape.penColor, s(shape.penWidth)) : QPen(Qt::NoPen));
    painter.setBrush(shape.filled ? QBrush(shape.brushColor) : QBrush(Qt::NoBrush));
    switch (shape.kind) {
    case ShapeKind::Rectangle:
    case ShapeKind::Square: painter.drawRect(box); break;
    case ShapeKind::RoundRect:
    case ShapeKind::RoundSquare: painter.drawRoundedRect(box, 25, 25, Qt::RelativeSize); break;
    case ShapeKind::Ellipse:
    case ShapeKind::Circle: painter.drawEllipse(box); break;
    }
    painter.setBrush(Qt::NoBrush);
}

void paintImage(QPainter &painter, const ImageItem &image, const Scale &s)
{
    if (image.image.isNull())
        return;
    painter.save();
    painter.setClipRect(s.rect(image.rect));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(s.rect(imageBox(image)), image.image);
    painter.restore();
}

void paintCheckBox(QPainter &painter, const CheckBoxItem &box, const Scale &s)
{
    const QRectF outer = s.rect(box.rect);
    const double side = std::min(outer.width(), outer.height());
    const QRectF square(outer.center().x() - side / 2, outer.center().y() - side / 2, side, side);
    painter.setPen(pen(box.color, side / 12));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square);
    if (box.checked) {
        const QRectF inner = square.adjusted(side / 5, side / 5, -side / 5, -side / 5);
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
    }
}

}  // namespace

QRect imageBox(const ImageItem &item)
{
    if (!item.stretch)
        return {item.rect.topLeft(),
                QSize(item.image.width() * kMilsPerInch / 96, item.image.height() * kMilsPerInch / 96)};
    if (!item.keepAspect)
        return item.rect;
    return {item.rect.topLeft(), item.image.size().scaled(item.rect.size(), Qt::KeepAspectRatio)};
}

void paintPage(QPainter &painter, const Page &page, int pixelsPerInch)
{
    const Scale s{double(pixelsPerInch) / kMilsPerInch};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PageItem &item : page.items) {
        std::visit(
            [&](const auto &it) {
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, TextItem>)
                    paintText(painter, it, s, pixelsPerInch);
                else if constexpr (std::is_same_v<T, LineItem>)
                    paintLine(painter, it, s);
                else if constexpr (std::is_same_v<T, ShapeItem>)
                    paintShape(painter, it, s);
                else if constexpr (std::is_same_v<T, ImageItem>)
                    paintImage(painter, it, s);
                else
                    paintCheckBox(painter, it, s);
            },
            item);
    }
}

QImage rasterisePage(const Page &page, int pixelsPerInch)
{
    const double perMil = double(pixelsPerInch) / kMilsPerInch;
    const QSize size(std::max(1, int(std::lround(page.size.width() * perMil))),
                     std::max(1, int(std::lround(page.size.height() * perMil))));
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(pixelsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, pixelsPerInch);
    painter.end();
    return image;
}

}  // namespace report
