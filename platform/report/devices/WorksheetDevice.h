#pragma once

// The classic DOS worksheet files: Lotus 1-2-3 release 2 (.wk1) and Quattro Pro
// for DOS (.wq1). Both are a sequence of little-endian records
// (opcode, body length, body); the devices write the subset
//   BOF (0x00)  version 0x0406 (1-2-3) or 0x5120 (Quattro Pro)
//   RANGE (0x06)  the used cells: first column, first row, last column, last row
//   LABEL (0x0F)  format byte, column, row, "'" + text + NUL (240 chars with the prefix)
//   NUMBER (0x0E)  format byte, column, row, IEEE double
//   EOF (0x01)
// with cells placed as in SheetCells.h. Texts are written in Latin-1.

#include "platform/report/FileDevice.h"

#include <QByteArray>

namespace report {

struct SheetCells;

enum class WorksheetFormat { Lotus, Quattro };

// The file image of the cells; raises DeviceError when they exceed the format
// (8192 rows, 256 columns).
QByteArray worksheetFile(const SheetCells &sheet, WorksheetFormat format);

class WorksheetDevice : public FileDevice {
public:
    explicit WorksheetDevice(WorksheetFormat format) : m_format(format) {}
    QString name() const override;
    QString defaultExtension() const override;
    void write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options, int pageFrom = 0,
               int pageTo = 0) const override;

private:
    WorksheetFormat m_format;
};

}  // namespace report
