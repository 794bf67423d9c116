#pragma once

// The Excel workbook file device.

#include "platform/report/FileDevice.h"

namespace report {

// Excel workbook (.xlsx): the report's texts as cells of one worksheet, placed
// by position (SheetCells.h), numeric texts as numbers, default row heights.
class XlsxDevice : public FileDevice {
public:
    QString name() const override { return QStringLiteral("Excel File"); }
    QString defaultExtension() const override { return QStringLiteral("xlsx"); }
    void write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options, int pageFrom = 0,
               int pageTo = 0) const override;
};

}  // namespace report
