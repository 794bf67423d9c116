// Dot matrix printing: pages as text on a character grid, sent to a port.

#include "platform/report/devices/DotMatrixDevice.h"

#include "platform/report/devices/DeviceFiles.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace report {

namespace {

// Turns report pages into plain text and sends them out as one run of bytes. Positions in mils are
// rounded to character cells, and a Grid holds one page while lines, outlines, texts and check
// boxes are put on it. A later character replaces an earlier one in the same cell, so the order of
// drawing decides what stays readable. The device gathers the text of the whole page range in
// memory before it looks at the target and chooses how to write.
constexpr double kMilsPerColumn = double(kMilsPerInch) / kDotMatrixCharsPerInch;
constexpr double kMilsPerRow = double(kMilsPerInch) / kDotMatrixLinesPerInch;
constexpr int kMaxGridSide = 10000;  // guards against absurd page sizes

// Rounds to the nearest cell: at 100 mils a column, 149 gives column 1 and 150 gives column 2.
// Positions off the page give cells outside the grid, which Grid::put drops.
int column(Mils x) { return int(std::lround(x / kMilsPerColumn)); }
int row(Mils y) { return int(std::lround(y / kMilsPerRow)); }

class Grid {
public:
    // Every row starts at full width, because put() replaces characters in place and never
    // lengthens a row.
    Grid(int columns, int rows) : m_columns(columns), m_lines(rows, QString(columns, QLatin1Char(' '))) {}

    void put(int r, int c, QChar ch)
    {
        if (r >= 0 && r < m_lines.size() && c >= 0 && c < m_columns)
            m_lines[r][c] = ch;
    }
    void put(int r, int c, const QString &text)
    {
        for (int i = 0; i < text.size(); ++i)
            put(r, c + i, text.at(i));
    }
    void horizontal(int r, int c1, int c2, QChar ch)
    {
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
            put(r, c, ch);
    }
    void vertical(int c, int r1, int r2, QChar ch)
    {
        for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
            put(r, c, ch);
    }
    // Blank lines above and between texts stay, as they hold the texts at their height on the
    // page. A page with nothing on it gives an empty list.
    QStringList lines() const
    {
        QStringList out;
        for (const QString &line : m_lines) {
            qsizetype end = line.size();
            while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
                --end;
            out.append(line.left(end));
        }
        while (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }

private:
    int m_columns;
    QStringList m_lines;
};

// Greedy word wrap to `width` characters; words longer than a line are cut.
QStringList wrapped(const QString &paragraph, int width)
{
    QStringList lines;
    QString current;
    for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString rest = word;
        // The extra 1 is the joining blank: at width 10, "hello world" needs 5 + 1 + 5 = 11 and
        // breaks.
        if (!current.isEmpty() && current.size() + 1 + rest.size() > width) {
            lines.append(current);
            current.clear();
        }
        // `current` is empty whenever this loop runs, since the check above has flushed it. At
        // width 3, "abcdefgh" gives "abc" and "def", and "gh" stays open for the next word. A
        // width below 1 would never end the loop; placeText passes at least 1.
        while (rest.size() > width) {
            lines.append(rest.left(width));
            rest = rest.mid(width);
        }
        current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + rest;
    }
    // A paragraph without words still yields one empty line, so blank lines in the text keep their
    // height.
    if (!current.isEmpty() || lines.isEmpty())
        lines.append(current);
    return lines;
}

void placeText(Grid &grid, const TextItem &t)
{
    const int left = column(t.rect.left());
    // The width is the distance between the rounded edges, so texts and outlines of the same box
    // agree. A box from 140 to 360 mils spans columns 1 to 4 and is 3 wide, though 220 mils alone
    // would round to 2.
    const int width = std::max(1, column(t.rect.left() + t.rect.width()) - left);
    QStringList lines;
    for (const QString &paragraph : QString(t.text).remove(QLatin1Char('\r')).split(QLatin1Char('\n')))
        lines += t.wordWrap ? wrapped(paragraph, width) : QStringList{paragraph};
    int top = row(t.rect.top());
    const int height = std::max(1, row(t.rect.top() + t.rect.height()) - top);
    // With 2 lines in a box 5 rows high, Bottom moves down 3 rows and Center 1. Text taller than
    // its box starts at the top and runs on below.
    if (t.vAlign == VAlign::Bottom)
        top += std::max(0, height - int(lines.size()));
    else if (t.vAlign == VAlign::Center)
        top += std::max(0, (height - int(lines.size())) / 2);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        int c = left;  // text longer than its box runs on to the right, never lost to the left
        if (t.hAlign == HAlign::Right)
            c = std::max(left, left + width - int(line.size()));
        else if (t.hAlign == HAlign::Center)
            c = std::max(left, left + (width - int(line.size())) / 2);
        grid.put(top + i, c, line);
    }
}

void drawOutline(Grid &grid, const QRect &r)
{
    const int c1 = column(r.left()), c2 = column(r.left() + r.width());
    const int r1 = row(r.top()), r2 = row(r.top() + r.height());
    grid.horizontal(r1, c1, c2, QLatin1Char('-'));
    grid.horizontal(r2, c1, c2, QLatin1Char('-'));
    grid.vertical(c1, r1, r2, QLatin1Char('|'));
    grid.vertical(c2, r1, r2, QLatin1Char('|'));
    // The corners come last because both pairs of edges have already written to these cells.
    for (int rr : {r1, r2})
        for (int cc : {c1, c2})
            grid.put(rr, cc, QLatin1Char('+'));
}

}  // namespace

QStringList dotMatrixLines(const Page &page)
{
    // Rounded up so that a partly covered last column or row has cells too: a width of 8270 mils
    // gives 83 columns.
    const int columns = std::clamp(int(std::ceil(page.size.width() / kMilsPerColumn)), 1, kMaxGridSide);
    const int rows = std::clamp(int(std::ceil(page.size.height() / kMilsPerRow)), 1, kMaxGridSide);
    Grid grid(columns, rows);
    // Rules and boxes first, so that texts drawn over them stay whole.
    for (const PageItem &item : page.items) {
        if (const auto *l = std::get_if<LineItem>(&item)) {
            const QChar ch = l->style == LineStyle::Double ? QLatin1Char('=') : QLatin1Char('-');
            // Cells are compared, not mils, so a slightly slanted line whose ends share a row is
            // drawn as horizontal. A line that spans several rows and several columns is left out.
            if (row(l->from.y()) == row(l->to.y()))
                grid.horizontal(row(l->from.y()), column(l->from.x()), column(l->to.x()), ch);
            else if (column(l->from.x()) == column(l->to.x()))
                grid.vertical(column(l->from.x()), row(l->from.y()), row(l->to.y()), QLatin1Char('|'));
        } else if (const auto *s = std::get_if<ShapeItem>(&item); s && s->penWidth > 0) {
            drawOutline(grid, s->rect);
        }
    }
    for (const PageItem &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item))
            placeText(grid, *t);
        else if (const auto *c = std::get_if<CheckBoxItem>(&item))
            grid.put(row(c->rect.top()), column(c->rect.left()),
                     c->checked ? QStringLiteral("[X]") : QStringLiteral("[ ]"));
    }
    return grid.lines();
}

void DotMatrixDevice::write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options,
                            int pageFrom, int pageTo) const
{
    const QString target = options.dotMatrixTarget.isEmpty() ? fileName : options.dotMatrixTarget;
    if (target.trimmed().isEmpty())
        throw DeviceError(QStringLiteral("No file or device was given for the port %1.")
                              .arg(options.dotMatrixPort)
                              .toStdString());
    QByteArray data;
    const PageRange range = selectPages(pages, pageFrom, pageTo);
    for (qsizetype i = range.first; i <= range.last; ++i) {
        // Each character becomes one byte, which keeps the columns aligned; characters outside
        // Latin-1 are not preserved.
        for (const QString &line : dotMatrixLines(pages.pages.at(i)))
            data += line.toLatin1() + "\r\n";
        data += '\f';
    }

    // Only a new or ordinary file can be written whole or not at all. Anything else that exists
    // under this name is opened in place.
    const QFileInfo info(target);
    if (!info.exists() || info.isFile()) {
        writeWholeFile(target, data);
        return;
    }
    // A printer device: written straight through.
    QFile device(target);
    // The write is buffered, so some errors show up only in the flush. Part of the data may
    // already have reached the device when this fails.
    if (!device.open(QIODevice::WriteOnly) || device.write(data) != data.size() || !device.flush())
        throw DeviceError(QStringLiteral("Cannot print to the port %1 (\"%2\"): %3")
                              .arg(options.dotMatrixPort, target, device.errorString())
                              .toStdString());
}

}  // namespace report
