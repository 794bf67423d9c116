// The PDF file device: pages painted to PDF, then the author added.

#include "platform/report/PdfDevice.h"

#include "platform/core/AtomicFile.h"
#include "platform/report/PagePainter.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace report {

namespace {

// Paints a range of pages through a QPainter into a PDF held in memory, appends the author to the
// finished bytes, and writes the result to disk in one atomic step. write() drives it all: it
// sizes each sheet with pageSizeOf(), draws it with paintPage(), and hands the closed buffer to
// withPdfAuthor(). The order matters, because withPdfAuthor() searches for the trailer that exists
// only once painting has ended. Where it cannot find what it needs, it returns the bytes
// unchanged.
constexpr int kPdfResolution = 1200;

QPageSize pageSizeOf(const Page &page)
{
    // ExactMatch keeps an unusual size from being snapped to a nearby standard paper, and the cast
    // to double keeps the fraction of an inch.
    return QPageSize(QSizeF(page.size.width() / double(kMilsPerInch), page.size.height() / double(kMilsPerInch)),
                     QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

QByteArray pdfText(const QString &text)
{
    // A literal string in PDFDocEncoding (Latin-1 covers the names we write).
    QByteArray out = "(";
    for (char c : text.toLatin1()) {
        // Parentheses delimit a PDF literal string and the backslash escapes, so each gets a
        // backslash before it: a(b) is written as (a\(b\)).
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ")";
}

}  // namespace

QByteArray withPdfAuthor(const QByteArray &pdf, const QString &author)
{
    // The last occurrences count, since a file that was already updated holds an older trailer and
    // startxref further up.
    const qsizetype startXrefAt = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (startXrefAt < 0 || trailerAt < 0)
        return pdf;
    const QByteArray trailer = pdf.mid(trailerAt, startXrefAt - trailerAt);
    // Skips the nine characters of "startxref"; the first line left is the offset of the existing
    // cross-reference table, which becomes /Prev below.
    const QByteArray tail = pdf.mid(startXrefAt + 9).trimmed();
    const qint64 previousXref = tail.left(tail.indexOf('\n') < 0 ? tail.size() : tail.indexOf('\n')).trimmed().toLongLong();
    // Reads an object number from the trailer: "/Info 7 0 R" gives 7. A key that is missing gives
    // 0, because an empty capture converts to 0.
    auto ref = [&trailer](const char *key) {
        const QRegularExpression re(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(QLatin1String(key)));
        return re.match(QString::fromLatin1(trailer)).captured(1).toLongLong();
    };
    const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    // /Size is one more than the highest object number, so it is also the first free number and is
    // used for the new dictionary.
    const qint64 size = sizeRe.match(QString::fromLatin1(trailer)).captured(1).toLongLong();
    const qint64 root = ref("Root");
    const qint64 info = ref("Info");
    if (size <= 0 || root <= 0 || previousXref <= 0)
        return pdf;

    // Copy the entries of the old information dictionary and add /Author.
    QByteArray entries;
    if (info > 0) {
        const QByteArray head = QByteArray::number(info) + " 0 obj";
        // The leading newline keeps a search for "5 0 obj" from stopping inside "15 0 obj".
        qsizetype at = pdf.startsWith(head) ? 0 : pdf.indexOf("\n" + head);
        if (at >= 0) {
            const qsizetype end = pdf.indexOf("endobj", at);
            const qsizetype open = pdf.indexOf("<<", at);
            // Searching backwards from endobj finds the outermost closing brackets, so a nested
            // dictionary is copied whole.
            const qsizetype close = end > 0 ? pdf.lastIndexOf(">>", end) : -1;
            if (open > at && close > open)
                entries = pdf.mid(open + 2, close - open - 2).trimmed();
        }
    }
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    // Offsets count from the start of the file, so each is taken from the buffer's length just
    // before its section is appended.
    const qint64 objectAt = out.size();
    out += QByteArray::number(size) + " 0 obj\n<<\n" + entries + "\n/Author " + pdfText(author) + "\n>>\nendobj\n";
    const qint64 xrefAt = out.size();
    // One subsection with one entry. Each entry must be exactly 20 bytes: ten digits of offset,
    // then the ten characters that follow here.
    out += "xref\n" + QByteArray::number(size) + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
           " 00000 n \n";
    // With an old /Size of 12 the new object is 12 and /Size becomes 13. /Prev leads readers to
    // the older table for all other objects.
    out += "trailer\n<< /Size " + QByteArray::number(size + 1) + " /Root " + QByteArray::number(root) +
           " 0 R /Info " + QByteArray::number(size) + " 0 R /Prev " + QByteArray::number(previousXref) + " >>\n";
    out += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

void PdfDevice::write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options, int pageFrom,
                      int pageTo) const
{
    const int count = int(pages.pages.size());
    const int from = pageFrom > 0 ? pageFrom : 1;
    // With 5 pages, 0 and 0 give 1 to 5, and 3 and 9 give 3 to 5; 7 and 0 leave from above to, so
    // the loop reads no page.
    const int to = pageTo > 0 ? qMin(pageTo, count) : count;

    // Qt writes the document into memory and the author goes in by a small
    // update after it; the file is written whole or not at all.
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&document);
        writer.setCreator(options.creator);
        writer.setTitle(pages.documentName);
        writer.setResolution(kPdfResolution);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Beginning to paint opens the first sheet, so its size must be set before that.
        if (from <= to)
            writer.setPageSize(pageSizeOf(pages.pages.at(from - 1)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw DeviceError(QStringLiteral("Cannot write the PDF file \"%1\".").arg(fileName).toStdString());
        QSize previousSize;
        for (int i = from; i <= to; ++i) {
            const Page page = pages.pages.at(i - 1);
            if (i > from) {
                // A new size applies to the sheet that newPage() opens, so it has to come first.
                if (page.size != previousSize)
                    writer.setPageSize(pageSizeOf(page));
                writer.newPage();
            }
            previousSize = page.size;
            paintPage(painter, page, kPdfResolution);
        }
        // Ending the painter completes the document, trailer included, before the buffer is closed
        // and read.
        painter.end();
    }
    document.close();
    try {
        platform::writeFileAtomically(fileName, withPdfAuthor(document.data(), options.author));
    } catch (const platform::FileWriteError &e) {
        throw DeviceError(e.what());
    }
}

}  // namespace report
