// The old DOS worksheet files written as little-endian records.

#include "platform/report/devices/WorksheetDevice.h"

#include "platform/report/devices/DeviceFiles.h"
#include "platform/report/devices/SheetCells.h"

#include <QtEndian>
#include <QSysInfo>
#include <algorithm>
#include <cstring>

namespace report {

namespace {

// Builds a complete worksheet file in memory and writes it out in one go. The device lays the
// pages out into cells, worksheetFile turns each cell into a number or label record between the
// opening records and the end record, and RecordWriter puts opcode and length in front of every
// body. Both formats take the same path; only the version word, the name and the extension differ.
constexpr quint16 kBof = 0x00, kEof = 0x01, kRange = 0x06, kNumber = 0x0E, kLabel = 0x0F;
constexpr int kMaxRows = 8192, kMaxColumns = 256, kMaxLabel = 240;
constexpr char kDefaultFormat = char(0xFF);  // protected, default display format

class RecordWriter {
public:
    // The length field has 16 bits, so a body must stay below 65536 bytes. The largest one built
    // here is a label: 5 header bytes, the prefix, 239 characters and the NUL, 246 in all.
    void record(quint16 opcode, const QByteArray &body)
    {
        put16(opcode);
        put16(quint16(body.size()));
        m_out.append(body);
    }
    // Moves the buffer out, so this is the last call on a writer.
    QByteArray take() { return std::move(m_out); }

    static void append16(QByteArray &to, quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        to.append(b, 2);
    }

private:
    void put16(quint16 v) { append16(m_out, v); }
    QByteArray m_out;
};

// The record wants the column before the row, the reverse of the field order in SheetCell.
QByteArray cellHeader(const SheetCell &cell)
{
    QByteArray body(1, kDefaultFormat);
    RecordWriter::append16(body, quint16(cell.column));
    RecordWriter::append16(body, quint16(cell.row));
    return body;
}

}  // namespace

QByteArray worksheetFile(const SheetCells &sheet, WorksheetFormat format)
{
    // Checked before anything is built; it also keeps every row and column index within the 16-bit
    // fields the casts below narrow to.
    if (sheet.rowCount > kMaxRows || sheet.columnCount > kMaxColumns)
        throw DeviceError(QStringLiteral("The report needs %1 rows and %2 columns; this worksheet format holds at "
                                         "most %3 rows and %4 columns.")
                              .arg(sheet.rowCount)
                              .arg(sheet.columnCount)
                              .arg(kMaxRows)
                              .arg(kMaxColumns)
                              .toStdString());
    RecordWriter out;
    QByteArray bof;
    RecordWriter::append16(bof, format == WorksheetFormat::Lotus ? 0x0406 : 0x5120);
    out.record(kBof, bof);

    QByteArray range;
    RecordWriter::append16(range, 0);
    RecordWriter::append16(range, 0);
    // The last column and row are inclusive: 5 columns by 12 rows give 4 and 11. Without the clamp
    // an empty sheet would turn -1 into 65535.
    RecordWriter::append16(range, quint16(std::max(0, sheet.columnCount - 1)));
    RecordWriter::append16(range, quint16(std::max(0, sheet.rowCount - 1)));
    out.record(kRange, range);

    for (const SheetCell &cell : sheet.cells) {
        QByteArray body = cellHeader(cell);
        if (cell.number) {
            const double value = *cell.number;
            char b[8];
            std::memcpy(b, &value, 8);
            // append16 handles only 16-bit values, so the double's bytes are put into
            // little-endian order here.
            if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
                std::reverse(b, b + 8);
            body.append(b, 8);
            out.record(kNumber, body);
        } else {
            // Line breaks become blanks: a label is one line.
            QString text = cell.text;
            // A CR LF pair becomes a single blank, since the CR is dropped rather than replaced.
            text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
            body.append('\'');
            // Latin-1 takes one byte per character, so cutting to 239 characters leaves exactly
            // one of the 240 for the prefix.
            body.append(text.left(kMaxLabel - 1).toLatin1());
            body.append('\0');
            out.record(kLabel, body);
        }
    }
    out.record(kEof, {});
    return out.take();
}

QString WorksheetDevice::name() const
{
    return m_format == WorksheetFormat::Lotus ? QStringLiteral("Lotus File") : QStringLiteral("Quattro File");
}

QString WorksheetDevice::defaultExtension() const
{
    return m_format == WorksheetFormat::Lotus ? QStringLiteral("wk1") : QStringLiteral("wq1");
}

void WorksheetDevice::write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options,
                            int pageFrom, int pageTo) const
{
    requireFileName(fileName);
    // Layout and conversion can both throw, and both are done before the file is written.
    const SheetCells sheet = layoutSheetCells(pages, selectPages(pages, pageFrom, pageTo), options.columnSpacing);
    writeWholeFile(fileName, worksheetFile(sheet, m_format));
}

}  // namespace report
