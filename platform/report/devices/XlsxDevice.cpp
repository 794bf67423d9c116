#include "platform/report/devices/XlsxDevice.h"

#include "platform/core/AtomicFile.h"
#include "platform/report/devices/DeviceFiles.h"
#include "platform/report/devices/SheetCells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <xlsxwriter.h>
#include <cerrno>
#include <cstdio>

namespace report {

namespace {

[[noreturn]] void fail(const QString &fileName, const QString &reason)
{
    throw DeviceError(QStringLiteral("Cannot write the Excel file \"%1\": %2").arg(fileName, reason).toStdString());
}

// Owns the workbook so that an error path still frees it.
struct Workbook {
    lxw_workbook *book = nullptr;
    ~Workbook()
    {
        if (book)
            workbook_close(book);
    }
};

}  // namespace

void XlsxDevice::write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options,
                       int pageFrom, int pageTo) const
{
    requireFileName(fileName);
    const SheetCells sheet = layoutSheetCells(pages, selectPages(pages, pageFrom, pageTo), options.columnSpacing);
    if (sheet.rowCount > int(LXW_ROW_MAX) || sheet.columnCount > int(LXW_COL_MAX))
        fail(fileName, QStringLiteral("the report needs %1 rows and %2 columns, more than a worksheet holds.")
                           .arg(sheet.rowCount)
                           .arg(sheet.columnCount));

    // The workbook is assembled under a temporary name beside the target and
    // renamed at the end, so a failure never leaves half a file behind.
    const QFileInfo target(fileName);
    QString tempName;
    {
        QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".xlsx-XXXXXX")));
        if (!temp.open())
            fail(fileName, temp.errorString());
        tempName = temp.fileName();
    }  // removed again: the library creates the file itself, with the usual permissions
    auto removeTemp = qScopeGuard([&] { QFile::remove(tempName); });

    lxw_workbook_options bookOptions{};
    bookOptions.constant_memory = LXW_TRUE;  // rows are written in order
    Workbook workbook;
    const QByteArray tempPath = QFile::encodeName(tempName);
    workbook.book = workbook_new_opt(tempPath.constData(), &bookOptions);
    if (!workbook.book)
        fail(fileName, QStringLiteral("the workbook could not be created."));
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook.book, nullptr);
    if (!worksheet)
        fail(fileName, QStringLiteral("the worksheet could not be created."));

    for (const SheetCell &cell : sheet.cells) {
        lxw_error error = LXW_NO_ERROR;
        if (cell.number)
            error = worksheet_write_number(worksheet, lxw_row_t(cell.row), lxw_col_t(cell.column), *cell.number,
                                           nullptr);
        else
            error = worksheet_write_string(worksheet, lxw_row_t(cell.row), lxw_col_t(cell.column),
                                           cell.text.toUtf8().constData(), nullptr);
        if (error != LXW_NO_ERROR)
            fail(fileName, QString::fromUtf8(lxw_strerror(error)));
    }

    errno = 0;
    const lxw_error closed = workbook_close(workbook.book);
    const int closeErrno = errno;
    workbook.book = nullptr;
    if (closed != LXW_NO_ERROR)
        fail(fileName, closeErrno != 0 ? platform::systemErrorText(closeErrno) : QString::fromUtf8(lxw_strerror(closed)));
    if (std::rename(tempPath.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        fail(fileName, QStringLiteral("the finished file could not be moved into place: ") +
                           platform::systemErrorText(errno));
    removeTemp.dismiss();
}

}  // namespace report
