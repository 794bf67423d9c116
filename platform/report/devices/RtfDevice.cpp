// Rich Text Format files: pages as positioned shapes and text boxes.

#include "platform/report/devices/RtfDevice.h"

#include "platform/report/devices/DeviceFiles.h"
#include "platform/report/devices/PageRasteriser.h"

#include <QBuffer>
#include <QHash>
#include <cmath>

namespace report {

namespace {

// Writes the selected pages into one RTF document, with a section of its own for each page. A
// PageWriter turns page items into shapes placed from the page's corner and appends them to the
// shared body, while Tables numbers the fonts and colours as they are met. The header lists those
// tables but stands before the body in the file, so the document is put together only after the
// last page. Texts and check boxes are also written as frames for readers that cannot show shapes.
constexpr double kTwipsPerMil = 1.44;    // 1440 twips an inch
constexpr double kEmuPerMil = 914.4;     // 914400 EMU an inch

int twips(Mils v) { return int(std::lround(v * kTwipsPerMil)); }
int emu(Mils v) { return int(std::lround(v * kEmuPerMil)); }
// Shape properties take a colour as one number with red in the lowest byte: pure red is 255, pure
// blue 16711680. Text colours use an index from Tables instead.
int bgr(const QColor &c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The value goes in unescaped, which lets image() pass a complete picture group as a value.
QByteArray prop(const char *name, const QByteArray &value)
{
    return "{\\sp{\\sn " + QByteArray(name) + "}{\\sv " + value + "}}";
}
QByteArray prop(const char *name, int value) { return prop(name, QByteArray::number(value)); }

// Collects the fonts and colours the document uses.
class Tables {
public:
    // Numbers families in the order of their first use and lists each one once, so the index
    // always matches the position in the font table.
    int font(const QString &family)
    {
        auto it = m_fonts.constFind(family);
        if (it != m_fonts.constEnd())
            return *it;
        const int index = int(m_fonts.size());
        m_fonts.insert(family, index);
        m_fontTable += "{\\f" + QByteArray::number(index) + "\\fnil " + rtfText(family) + ";}";
        return index;
    }
    int colour(const QColor &c)
    {
        // rgb() ignores transparency, so colours that differ only in alpha share one entry.
        const QRgb key = c.rgb();
        auto it = m_colours.constFind(key);
        if (it != m_colours.constEnd())
            return *it;
        const int index = int(m_colours.size()) + 1;  // 0 is the automatic colour
        m_colours.insert(key, index);
        m_colourTable += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                         "\\blue" + QByteArray::number(c.blue()) + ";";
        return index;
    }
    QByteArray header() const
    {
        // The lone semicolon after \colortbl is the empty entry 0, which is why colour() starts at
        // 1. Call this after all pages are written, or fonts and colours met later would be
        // absent.
        return "{\\fonttbl" + m_fontTable + "}\n{\\colortbl;" + m_colourTable + "}\n";
    }

private:
    QHash<QString, int> m_fonts;
    QHash<QRgb, int> m_colours;
    QByteArray m_fontTable, m_colourTable;
};

class PageWriter {
public:
    PageWriter(Tables &tables, QByteArray &out) : m_tables(tables), m_out(out) {}

    void text(const TextItem &t)
    {
        // \plain clears the character format first, so only the switches added below apply. Sizes
        // are in half points: 10.5 points become \fs21.
        QByteArray format = "\\plain\\f" + QByteArray::number(m_tables.font(t.font.family)) + "\\fs" +
                            QByteArray::number(std::max(1, int(std::lround(t.font.pointSize * 2)))) + "\\cf" +
                            QByteArray::number(m_tables.colour(t.font.color));
        if (t.font.bold)
            format += "\\b";
        if (t.font.italic)
            format += "\\i";
        if (t.font.underline)
            format += "\\ul";
        if (t.font.strikeOut)
            format += "\\strike";
        // Indexed by the numeric value of HAlign, like the table of the HTML device, and bound to
        // the same order.
        static const char *const aligns[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
        // The blank ends the last control word. Without it, a text "20" after "\cf1" would be read
        // as colour 120.
        const QByteArray paragraph = QByteArray(aligns[int(t.hAlign)]) + format + " " + rtfText(t.text);
        QByteArray fill = prop("fFilled", t.transparent ? 0 : 1);
        if (!t.transparent)
            fill += prop("fillColor", bgr(t.background));
        textBox(t.rect, paragraph, fill);
    }

    void checkBox(const CheckBoxItem &c)
    {
        const QByteArray mark = c.checked ? "\\u9745?" : "\\u9744?";  // ballot box with / without a tick
        // 0.144 turns mils into half points, as an inch has 72 points: a box of 125 mils gets
        // \fs18, a 9-point mark.
        const int halfPoints = std::max(2, int(std::lround(std::min(c.rect.width(), c.rect.height()) * 0.144)));
        textBox(c.rect, "\\qc\\plain\\cf" + QByteArray::number(m_tables.colour(c.color)) + "\\fs" +
                             QByteArray::number(halfPoints) + " " + mark,
                prop("fFilled", 0));
    }

    void line(const LineItem &l)
    {
        const QRect box = QRect(l.from, l.to).normalized();
        QByteArray props = prop("shapeType", 20) + prop("lineColor", bgr(l.color)) + prop("lineWidth", emu(l.weight));
        // The shape runs from the top left to the bottom right of its box. A negative product
        // means the line rises to the right, as from (0, 100) to (200, 0), so it has to be
        // mirrored.
        if ((l.to.x() - l.from.x()) * (l.to.y() - l.from.y()) < 0)
            props += prop("fFlipH", 1);
        if (l.style == LineStyle::Dash)
            props += prop("lineDashing", 1);
        else if (l.style == LineStyle::Dot)
            props += prop("lineDashing", 2);
        else if (l.style == LineStyle::Double)
            props += prop("lineStyle", 1);
        shape(box, props);
    }

    void shapeItem(const ShapeItem &s)
    {
        QRect box = s.rect;
        // Shrinks the box to a centred square, so 600 x 400 mils become a side of 400.
        if (s.kind == ShapeKind::Square || s.kind == ShapeKind::Circle || s.kind == ShapeKind::RoundSquare) {
            const int side = std::min(box.width(), box.height());
            box = QRect(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        }
        int type = 1;
        if (s.kind == ShapeKind::RoundRect || s.kind == ShapeKind::RoundSquare)
            type = 2;
        else if (s.kind == ShapeKind::Ellipse || s.kind == ShapeKind::Circle)
            type = 3;
        QByteArray props = prop("shapeType", type) + prop("fFilled", s.filled ? 1 : 0);
        if (s.filled)
            props += prop("fillColor", bgr(s.brushColor));
        // Without a pen the outline has to be switched off explicitly.
        props += s.penWidth > 0 ? prop("lineColor", bgr(s.penColor)) + prop("lineWidth", emu(s.penWidth))
                                : prop("fLine", 0);
        shape(box, props);
    }

    void image(const ImageItem &im)
    {
        if (im.image.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        im.image.save(&buffer, "PNG");
        // \picw and \pich count pixels, while the goal sizes are twips: an unstretched picture 96
        // pixels wide covers 1000 mils and gets \picwgoal1440. The PNG data follows as hex digits,
        // which doubles its size.
        const QByteArray pict = "{\\pict\\pngblip\\picw" + QByteArray::number(im.image.width()) + "\\pich" +
                                QByteArray::number(im.image.height()) + "\\picwgoal" +
                                QByteArray::number(twips(imageBox(im).width())) + "\\pichgoal" +
                                QByteArray::number(twips(imageBox(im).height())) + "\n" + png.toHex() + "}";
        // Uses the same box as the goal sizes above, so that shape and picture agree in size.
        shape(imageBox(im), prop("shapeType", 75) + prop("fLine", 0) + prop("pib", pict));
    }

private:
    // Opens the \shpinst group and leaves it open, so the caller must close it after adding its
    // properties. The z value rises with each call, so later items lie above earlier ones. Right
    // and bottom are computed from the size because QRect::right() is one less than left plus
    // width.
    QByteArray instance(const QRect &r)
    {
        const int z = m_z++;
        return "{\\*\\shpinst\\shpleft" + QByteArray::number(twips(r.left())) + "\\shptop" +
               QByteArray::number(twips(r.top())) + "\\shpright" + QByteArray::number(twips(r.left() + r.width())) +
               "\\shpbottom" + QByteArray::number(twips(r.top() + r.height())) +
               "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz" +
               QByteArray::number(z) + "\\shplid" + QByteArray::number(1025 + z);
    }

    // The two closing braces end the group opened by instance() and the \shp group around it.
    void shape(const QRect &r, const QByteArray &props) { m_out += "{\\shp" + instance(r) + props + "}}\n"; }

    // Zero inner margins put the text right at the edge of its box. The paragraph is written
    // twice, so it must be complete in itself and have balanced braces.
    void textBox(const QRect &r, const QByteArray &paragraph, const QByteArray &fill)
    {
        m_out += "{\\shp" + instance(r) + prop("shapeType", 202) + prop("fLine", 0) + fill +
                 prop("dxTextLeft", 0) + prop("dyTextTop", 0) + prop("dxTextRight", 0) + prop("dyTextBottom", 0) +
                 "{\\shptxt \\pard" + paragraph + "\\par}}";
        // What readers without shapes show: the same paragraph in a frame.
        m_out += "{\\shprslt{\\pard\\phpg\\pvpg\\posx" + QByteArray::number(twips(r.left())) + "\\posy" +
                 QByteArray::number(twips(r.top())) + "\\absw" + QByteArray::number(std::max(1, twips(r.width()))) +
                 paragraph + "\\par}}}\n";
    }

    Tables &m_tables;
    QByteArray &m_out;
    int m_z = 0;
};

}  // namespace

QByteArray rtfText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            // The blank belongs to the control word and is not shown as text.
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20 || u == '\r') {
            // Skipping "\r" leaves a single \line for a "\r\n" pair.
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';  // signed 16-bit, per UTF-16 unit
        }
    }
    return out;
}

void RtfDevice::write(const PageList &pages, const QString &fileName, const FileDeviceOptions &, int pageFrom,
                      int pageTo) const
{
    requireFileName(fileName);
    const PageRange range = selectPages(pages, pageFrom, pageTo);
    Tables tables;
    // Registered before any page so that Arial gets index 0, the default font named by \deff0.
    tables.font(QStringLiteral("Arial"));
    QByteArray body;
    QSize firstSize;
    for (qsizetype i = 0; i < range.count(); ++i) {
        const Page page = pages.pages.at(range.first + i);
        if (i == 0)
            firstSize = page.size;
        else
            body += "\\sect\\sectd";
        // Each section carries its own page size, so portrait and landscape pages can be mixed.
        body += "\\pgwsxn" + QByteArray::number(twips(page.size.width())) + "\\pghsxn" +
                QByteArray::number(twips(page.size.height())) + "\n\\pard\\plain ";
        PageWriter writer(tables, body);
        for (const PageItem &item : page.items) {
            if (const auto *t = std::get_if<TextItem>(&item))
                writer.text(*t);
            else if (const auto *l = std::get_if<LineItem>(&item))
                writer.line(*l);
            else if (const auto *s = std::get_if<ShapeItem>(&item))
                writer.shapeItem(*s);
            else if (const auto *im = std::get_if<ImageItem>(&item))
                writer.image(*im);
            else if (const auto *c = std::get_if<CheckBoxItem>(&item))
                writer.checkBox(*c);
        }
        body += "\\par\n";
    }
    // \sectd here opens the first section, which is why the loop starts a new one only from the
    // second page on. The paper size comes from the first page, and zero margins leave the whole
    // sheet to the shapes.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n" + tables.header() + "\\paperw" +
                     QByteArray::number(twips(firstSize.width())) + "\\paperh" +
                     QByteArray::number(twips(firstSize.height())) +
                     "\\margl0\\margr0\\margt0\\margb0\n\\sectd" + body + "}\n";
    writeWholeFile(fileName, rtf);
}

}  // namespace report
