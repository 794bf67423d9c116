#pragma once

// An Excel workbook of one worksheet, written whole or not at all.

#include <QByteArray>
#include <QString>
#include <xlsxwriter.h>

namespace report {

// The workbook is assembled under a temporary name beside its target and
// moved into place by finish(), so a failure never leaves half a file behind
// nor spoils an existing one. Every failure raises DeviceError
// "Cannot write the Excel file "<name>": <reason>".
class XlsxBook {
public:
    explicit XlsxBook(const QString &fileName);
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    lxw_workbook *book() const { return m_book; }
    lxw_worksheet *sheet() const { return m_sheet; }
    // Raises DeviceError with the library's text for anything but success.
    void check(lxw_error error) const;
    // Closes the workbook and puts it in place of the target.
    void finish();

    [[noreturn]] static void fail(const QString &fileName, const QString &reason);

private:
    QString m_fileName;
    QString m_tempName;
    QByteArray m_tempPath;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    bool m_finished = false;
};

}  // namespace report
