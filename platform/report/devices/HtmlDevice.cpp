// HTML and XHTML pages: positioned texts, inline SVG and image files.

#include "platform/report/devices/HtmlDevice.h"

#include "platform/report/devices/DeviceFiles.h"
#include "platform/report/devices/PageRasteriser.h"

#include <QBuffer>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

namespace report {

namespace {

// Writes each selected page as an HTML or XHTML file with its pictures beside it. The helpers turn
// single page items into CSS, SVG or PNG data, and the device's write step joins these into one
// document per page. Texts and pictures become positioned boxes, while lines, shapes and check
// boxes share one SVG drawing underneath them. Pages link to each other by names computed from
// their index, so a link can be written before its target exists. All files are staged and put in
// place together at the end.
constexpr double kPxPerMil = 96.0 / kMilsPerInch;  // CSS pixels are 1/96 inch

// Rounds to whole pixels: 1000 mils give "96". The SVG helpers keep fractions instead, so thin
// lines are not shifted.
QString px(double mils) { return QString::number(std::lround(mils * kPxPerMil)); }

QString boxStyle(const QRect &r)
{
    return QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px")
        .arg(px(r.x()), px(r.y()), px(r.width()), px(r.height()));
}

// Family names go into a style attribute: keep only harmless characters.
QString cssFamily(const QString &family)
{
    QString clean;
    for (QChar c : family)
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            clean.append(c);
    // The quotes allow names with blanks. They are single because the style ends up in an
    // attribute delimited by double quotes.
    return clean.isEmpty() ? QStringLiteral("sans-serif") : QStringLiteral("'%1'").arg(clean);
}

// Returns plain CSS that is not yet escaped for HTML; the caller escapes it when it builds the
// attribute.
QString textStyle(const TextItem &t)
{
    QString s = boxStyle(t.rect);
    s += QStringLiteral(";font-family:%1;font-size:%2pt;color:%3")
             .arg(cssFamily(t.font.family), QString::number(t.font.pointSize), t.font.color.name());
    if (t.font.bold)
        s += QStringLiteral(";font-weight:bold");
    if (t.font.italic)
        s += QStringLiteral(";font-style:italic");
    // Both decorations must share one declaration, because a second text-decoration would replace
    // the first.
    if (t.font.underline || t.font.strikeOut)
        s += QStringLiteral(";text-decoration:%1%2")
                 .arg(t.font.underline ? QStringLiteral("underline ") : QString(),
                      t.font.strikeOut ? QStringLiteral("line-through") : QString());
    // Indexed by the numeric value of HAlign, so the entries must stay in the order of that enum.
    static const char *const aligns[] = {"left", "center", "right", "justify"};
    s += QStringLiteral(";text-align:%1").arg(QLatin1String(aligns[int(t.hAlign)]));
    // Both settings keep runs of blanks as they are; only pre-wrap also breaks lines at the edge
    // of the box.
    s += t.wordWrap ? QStringLiteral(";white-space:pre-wrap") : QStringLiteral(";white-space:pre");
    // A plain block starts its text at the top, so the other alignments use a flex column, whose
    // main axis is vertical.
    if (t.vAlign != VAlign::Top)
        s += QStringLiteral(";display:flex;flex-direction:column;justify-content:%1")
                 .arg(t.vAlign == VAlign::Center ? QStringLiteral("center") : QStringLiteral("flex-end"));
    if (!t.transparent)
        s += QStringLiteral(";background:%1").arg(t.background.name());
    return s;
}

// Escaping comes first, or the inserted break tags would be escaped as well. "\r\n" is folded to
// "\n" before the replacement so that it gives one break.
QString escapedText(const QString &text, const QString &lineBreak)
{
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), lineBreak);
    return html;
}

// A single number makes dashes and gaps equally long, and it grows with the stroke: a width of 2
// gives 6 for Dash and 2 for Dot. The leading blank separates the attribute from the one before
// it.
QString dashes(LineStyle style, double width)
{
    if (style == LineStyle::Dash)
        return QStringLiteral(" stroke-dasharray=\"%1\"").arg(std::max(2.0, width * 3));
    if (style == LineStyle::Dot)
        return QStringLiteral(" stroke-dasharray=\"%1\"").arg(std::max(1.0, width));
    return {};
}

QString svgLine(const LineItem &l)
{
    // At least one pixel, so hairlines stay visible: 5 mils would be only 0.48 pixels.
    const double w = std::max(1.0, l.weight * kPxPerMil);
    // Draws the whole line moved by (dx, dy), which lets a double line use it twice.
    auto one = [&](double dx, double dy) {
        return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"%7/>")
            .arg(l.from.x() * kPxPerMil + dx)
            .arg(l.from.y() * kPxPerMil + dy)
            .arg(l.to.x() * kPxPerMil + dx)
            .arg(l.to.y() * kPxPerMil + dy)
            .arg(l.color.name())
            .arg(w)
            .arg(dashes(l.style, w));
    };
    if (l.style != LineStyle::Double)
        return one(0, 0);
    // (nx, ny) is the line's normal, scaled to the stroke width. A horizontal line of width 1 is
    // drawn one pixel above and one below its position, which leaves a gap of one pixel. The check
    // on `len` avoids dividing by zero when both ends coincide.
    const double len = std::hypot(double(l.to.x() - l.from.x()), double(l.to.y() - l.from.y()));
    const double nx = len > 0 ? -(l.to.y() - l.from.y()) / len * w : 0;
    const double ny = len > 0 ? (l.to.x() - l.from.x()) / len * w : w;
    return one(nx, ny) + one(-nx, -ny);
}

QString svgShape(const ShapeItem &s)
{
    double x = s.rect.x() * kPxPerMil, y = s.rect.y() * kPxPerMil;
    double w = s.rect.width() * kPxPerMil, h = s.rect.height() * kPxPerMil;
    // These kinds take the largest square that fits, centred in the box: 200 x 100 pixels become
    // 100 x 100, moved right by 50.
    if (s.kind == ShapeKind::Square || s.kind == ShapeKind::Circle || s.kind == ShapeKind::RoundSquare) {
        const double side = std::min(w, h);
        // x and y must be moved before w and h are overwritten, since the shift depends on the old
        // size.
        x += (w - side) / 2, y += (h - side) / 2, w = h = side;
    }
    const QString paint = QStringLiteral("fill=\"%1\" stroke=\"%2\" stroke-width=\"%3\"")
                              .arg(s.filled ? s.brushColor.name() : QStringLiteral("none"),
                                   s.penWidth > 0 ? s.penColor.name() : QStringLiteral("none"))
                              .arg(std::max(1.0, s.penWidth * kPxPerMil));
    if (s.kind == ShapeKind::Ellipse || s.kind == ShapeKind::Circle)
        return QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" %5/>")
            .arg(x + w / 2).arg(y + h / 2).arg(w / 2).arg(h / 2).arg(paint);
    // The corner radius is an eighth of the shorter side. Only rx is written, as SVG uses it for
    // ry too; 0 gives square corners.
    const double radius = (s.kind == ShapeKind::RoundRect || s.kind == ShapeKind::RoundSquare) ? std::min(w, h) / 8 : 0;
    return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" %6/>")
        .arg(x).arg(y).arg(w).arg(h).arg(radius).arg(paint);
}

QString svgCheckBox(const CheckBoxItem &c)
{
    // A square in the box's top-left corner with a tick, as the page painter draws it.
    const double side = std::min(c.rect.width(), c.rect.height()) * kPxPerMil;
    const double x = c.rect.x() * kPxPerMil, y = c.rect.y() * kPxPerMil;
    // The stroke grows with the box: 24 pixels give a width of 2, and small boxes keep at least 1.
    const QString stroke = QStringLiteral("stroke=\"%1\" stroke-width=\"%2\"").arg(c.color.name()).arg(std::max(1.0, side / 12));
    QString svg = QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" fill=\"none\" %4/>")
                      .arg(x).arg(y).arg(side).arg(stroke);
    // The tick is placed in fractions of the side. A box of 10 pixels at the origin gets the
    // points (2, 5), (4.2, 7.5) and (8, 2.5).
    if (c.checked)
        svg += QStringLiteral("<path d=\"M%1 %2L%3 %4L%5 %6\" fill=\"none\" %7/>")
                   .arg(x + side * 0.2).arg(y + side * 0.5)
                   .arg(x + side * 0.42).arg(y + side * 0.75)
                   .arg(x + side * 0.8).arg(y + side * 0.25)
                   .arg(stroke);
    return svg;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_Indexed8).save(&buffer, "PNG");  // 8-bit images
    return data;
}

// The folder is dropped because pages and pictures lie side by side. The encoded name is pure
// ASCII, so "my report2.html" becomes "my%20report2.html" and needs no HTML escaping.
QString href(const QString &path) { return QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).fileName())); }

}  // namespace

QString HtmlDevice::name() const
{
    return m_flavour == Flavour::Html ? QStringLiteral("HTML File") : QStringLiteral("XHTML File");
}

QString HtmlDevice::defaultExtension() const
{
    return m_flavour == Flavour::Html ? QStringLiteral("html") : QStringLiteral("xhtml");
}

void HtmlDevice::write(const PageList &pages, const QString &fileName, const FileDeviceOptions &, int pageFrom,
                       int pageTo) const
{
    requireFileName(fileName);
    const PageRange range = selectPages(pages, pageFrom, pageTo);
    const bool xhtml = m_flavour == Flavour::Xhtml;
    const QString lineBreak = xhtml ? QStringLiteral("<br/>") : QStringLiteral("<br>");
    // The link texts are written as the settings give them. XML has no
    // entity reference without its ';', so XHTML spells the same characters
    // in well-formed references.
    const QString previousText = xhtml ? QStringLiteral("&lt;&lt;") : QStringLiteral("&lt&lt");
    const QString nextText = xhtml ? QStringLiteral("&gt;&gt;") : QStringLiteral("&gt&gt");
    const QString title = pages.documentName.toHtmlEscaped();

    StagedFiles files;  // the pages and their pictures, all or none
    for (int i = 0; i < range.count(); ++i) {
        // Kept for the whole round, because the item pointers taken below point into it.
        const Page page = pages.pages.at(range.first + i);
        const QString pageName = pageFileName(fileName, i);
        const QString suffix = QFileInfo(pageName).suffix();
        // The folder stays in the stem, so "out/report2.html" gives "out/report2-img1.png". Every
        // page has its own stem, which is why the picture count can restart on each page.
        const QString stem = suffix.isEmpty() ? pageName : pageName.left(pageName.size() - suffix.size() - 1);
        // In XHTML the XML declaration has to be the very first text of the file, so nothing may
        // be added before it.
        QString html;
        if (xhtml)
            html += QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>\n");
        else
            html += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
        // The page box is positioned itself, so the left and top values of its children count from
        // its corner and not from the window's.
        html += QStringLiteral("<title>%1</title>\n<style type=\"text/css\">\n"
                               ".page{position:relative;border:1px solid #ccc;margin:8px 0}\n"
                               ".page>div,.page>svg{position:absolute;overflow:hidden;margin:0}\n"
                               "</style>\n</head>\n<body>\n<div class=\"nav\">")
                    .arg(title);
        // Both values go into one arg() call. In a chain, a "%20" in the encoded name could be
        // taken for a place marker.
        html += i > 0 ? QStringLiteral("<a href=\"%1\">%2</a>").arg(href(pageFileName(fileName, i - 1)), previousText)
                      : QStringLiteral("<span>%1</span>").arg(previousText);
        html += QLatin1Char(' ');
        html += i + 1 < range.count()
                    ? QStringLiteral("<a href=\"%1\">%2</a>").arg(href(pageFileName(fileName, i + 1)), nextText)
                    : QStringLiteral("<span>%1</span>").arg(nextText);
        html += QStringLiteral("</div>\n<div class=\"page\" style=\"width:%1px;height:%2px\">\n")
                    .arg(px(page.size.width()), px(page.size.height()));

        // Collected separately so that the drawing can be placed before the boxes. Browsers paint
        // later positioned elements on top, so lines and shapes lie under texts and pictures
        // whatever the item order.
        QString svg, content;
        int imageCount = 0;
        for (const PageItem &item : page.items) {
            if (const auto *t = std::get_if<TextItem>(&item)) {
                // The single arg() call also keeps a "%1" inside the report's text from being
                // replaced.
                content += QStringLiteral("<div style=\"%1\">%2</div>\n")
                               .arg(textStyle(*t).toHtmlEscaped(), escapedText(t->text, lineBreak));
            } else if (const auto *l = std::get_if<LineItem>(&item)) {
                svg += svgLine(*l);
            } else if (const auto *s = std::get_if<ShapeItem>(&item)) {
                svg += svgShape(*s);
            } else if (const auto *c = std::get_if<CheckBoxItem>(&item)) {
                svg += svgCheckBox(*c);
            } else if (const auto *im = std::get_if<ImageItem>(&item); im && !im->image.isNull()) {
                const QString imageName = QStringLiteral("%1-img%2.png").arg(stem).arg(++imageCount);
                files.write(imageName, pngOf(im->image));
                // The box clips the picture, which sits in its top-left corner.
                const QRect placed = imageBox(*im);
                // The last argument closes the img tag as XML demands; in HTML it is empty.
                content += QStringLiteral("<div style=\"%1\"><img src=\"%2\" alt=\"\" style=\"display:block;"
                                          "width:%3px;height:%4px\"%5></div>\n")
                               .arg(boxStyle(im->rect), href(imageName), px(placed.width()), px(placed.height()),
                                    xhtml ? QStringLiteral("/") : QString());
            }
        }
        if (!svg.isEmpty())
            html += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" style=\"left:0;top:0\" width=\"%1\" "
                                   "height=\"%2\">%3</svg>\n")
                        .arg(px(page.size.width()), px(page.size.height()), svg);
        html += content;
        html += QStringLiteral("</div>\n</body>\n</html>\n");
        // The encoding must match the charset declared in the head.
        files.write(pageName, html.toUtf8());
    }
    // An exception before this point leaves the staged pages and pictures to the destructor, which
    // removes them.
    files.commit();
}

}  // namespace report
