// The designer's drawing of a component through the renderer's page items.

#include "platform/report/designer/ComponentDrawing.h"

#include "platform/report/Renderer.h"

namespace report::designer {

// Turns one component into a small page of its own, which the designer can draw like printed
// output. componentDrawing picks the page item by kind: a line, shape, picture or check box gets
// its own item, and the remaining kinds fall to textItem, which puts the string from designText
// into the component's font, colours and alignment. No report data is read, so a component whose
// printed text comes from data shows its field, or its name when no field is set.
QString designText(const Component &c)
{
    switch (c.kind()) {
    case ComponentKind::Label: return static_cast<const Label &>(c).caption;
    case ComponentKind::Memo: {
        const QStringList &lines = static_cast<const Memo &>(c).lines;
        return lines.isEmpty() ? c.name : lines.join(QLatin1Char('\n'));
    }
    // These four kinds must stay derived from DataComponent, because the cast below is unchecked.
    case ComponentKind::DataText:
    case ComponentKind::Calc:
    case ComponentKind::CheckBox:
    case ComponentKind::DataImage: {
        const QString &field = static_cast<const DataComponent &>(c).field;
        return field.isEmpty() ? c.name : field;
    }
    default: return c.name;
    }
}

namespace {

TextItem textItem(const Component &c, const QRect &rect)
{
    TextItem t;
    t.rect = rect;
    t.text = designText(c);
    t.font = c.font;
    t.hAlign = c.alignment;
    t.wordWrap = c.wordWrap;
    t.transparent = c.transparent;
    t.background = c.background;
    t.componentName = c.name;
    return t;
}

}  // namespace

Page componentDrawing(const Component &c)
{
    Page page;
    page.size = QSize(c.width, c.height);
    const QRect rect(QPoint(0, 0), page.size);
    switch (c.kind()) {
    case ComponentKind::Line: page.items.append(lineItem(static_cast<const Line &>(c), rect)); break;
    case ComponentKind::Shape: {
        const auto &s = static_cast<const Shape &>(c);
        page.items.append(ShapeItem{rect, s.shape, s.penWidth, s.penColor, s.filled, s.brushColor});
        break;
    }
    case ComponentKind::Image: {
        const auto &i = static_cast<const Image &>(c);
        // No bytes, or bytes Qt cannot decode, give a null image; the component's name is then
        // drawn in its place, so an empty picture can still be seen.
        const QImage image = QImage::fromData(i.data);
        if (image.isNull())
            page.items.append(textItem(c, rect));
        else
            page.items.append(ImageItem{rect, image, i.stretch, i.keepAspect});
        break;
    }
    case ComponentKind::CheckBox: {
        const auto &b = static_cast<const CheckBox &>(c);
        // The stored state shows only while no field is set; a box bound to a field is drawn
        // unchecked, as its state comes from data.
        page.items.append(CheckBoxItem{rect, b.field.isEmpty() && b.checked, b.color});
        break;
    }
    default: page.items.append(textItem(c, rect)); break;
    }
    return page;
}

}  // namespace report::designer
