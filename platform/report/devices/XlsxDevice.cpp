// Excel workbooks: the worksheet cells written through the workbook writer.

#include "platform/report/devices/XlsxDevice.h"

#include "platform/report/devices/DeviceFiles.h"
#include "platform/report/devices/SheetCells.h"
#include "platform/report/devices/XlsxBook.h"

namespace report {

// Writes the selected pages as one Excel sheet by laying the texts out into cells and copying
// these one at a time into an XlsxBook. The size check comes before the book is opened, so a
// report that is too large creates no file. An exception during the loop destroys the book
// unfinished, which discards its temporary file.
void XlsxDevice::write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options,
                       int pageFrom, int pageTo) const
{
    requireFileName(fileName);
    const SheetCells sheet = layoutSheetCells(pages, selectPages(pages, pageFrom, pageTo), options.columnSpacing);
    if (sheet.rowCount > int(LXW_ROW_MAX) || sheet.columnCount > int(LXW_COL_MAX))
        XlsxBook::fail(fileName, QStringLiteral("the report needs %1 rows and %2 columns, more than a worksheet holds.")
                                     .arg(sheet.rowCount)
                                     .arg(sheet.columnCount));
    XlsxBook book(fileName);
    // The cells arrive ordered by row, as the book's constant-memory mode requires.
    for (const SheetCell &cell : sheet.cells) {
        if (cell.number)
            book.check(worksheet_write_number(book.sheet(), lxw_row_t(cell.row), lxw_col_t(cell.column), *cell.number,
                                              nullptr));
        else
            book.check(worksheet_write_string(book.sheet(), lxw_row_t(cell.row), lxw_col_t(cell.column),
                                              cell.text.toUtf8().constData(), nullptr));
    }
    book.finish();
}

}  // namespace report
