// Whole-or-nothing .xlsx files over libxlsxwriter.

#include "platform/report/devices/XlsxBook.h"

#include "platform/core/AtomicFile.h"
#include "platform/report/FileDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

namespace report {

// Ties one libxlsxwriter workbook to the life of an object. m_book is non-null while the library
// still has to be closed, and m_finished turns true only after the rename, so the destructor can
// tell from the two what is left to clean up. Errors end in fail, which throws.
void XlsxBook::fail(const QString &fileName, const QString &reason)
{
    throw DeviceError(QStringLiteral("Cannot write the Excel file \"%1\": %2").arg(fileName, reason).toStdString());
}

XlsxBook::XlsxBook(const QString &fileName) : m_fileName(fileName)
{
    if (fileName.trimmed().isEmpty())
        fail(fileName, QStringLiteral("no file name was given."));
    {
        // The target's own directory is used because rename() cannot move a file across file
        // systems.
        QTemporaryFile temp(QFileInfo(fileName).absoluteDir().filePath(QStringLiteral(".xlsx-XXXXXX")));
        if (!temp.open())
            fail(fileName, temp.errorString());
        m_tempName = temp.fileName();
    }  // removed again: the library creates the file itself, with the usual permissions
    m_tempPath = QFile::encodeName(m_tempName);
    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one is begun, so callers must not go back to an
    // earlier row.
    options.constant_memory = LXW_TRUE;  // rows are written in order
    m_book = workbook_new_opt(m_tempPath.constData(), &options);
    if (!m_book) {
        // The destructor does not run when a constructor throws, so each failure from here on
        // cleans up by hand.
        QFile::remove(m_tempName);
        fail(fileName, QStringLiteral("the workbook could not be created."));
    }
    m_sheet = workbook_add_worksheet(m_book, nullptr);
    if (!m_sheet) {
        workbook_close(m_book);
        QFile::remove(m_tempName);
        fail(fileName, QStringLiteral("the worksheet could not be created."));
    }
}

XlsxBook::~XlsxBook()
{
    // Closing also writes the file, so the removal has to come after it.
    if (m_book)
        workbook_close(m_book);
    if (!m_finished)
        QFile::remove(m_tempName);
}

void XlsxBook::check(lxw_error error) const
{
    if (error != LXW_NO_ERROR)
        fail(m_fileName, QString::fromUtf8(lxw_strerror(error)));
}

void XlsxBook::finish()
{
    errno = 0;
    const lxw_error closed = workbook_close(m_book);
    const int closeErrno = errno;
    // workbook_close frees the workbook even when it fails; clearing the pointer before fail can
    // throw keeps the destructor from closing it twice.
    m_book = nullptr;
    if (closed != LXW_NO_ERROR)
        fail(m_fileName,
             closeErrno != 0 ? platform::systemErrorText(closeErrno) : QString::fromUtf8(lxw_strerror(closed)));
    // rename() replaces an existing file in one step.
    if (std::rename(m_tempPath.constData(), QFile::encodeName(QFileInfo(m_fileName).absoluteFilePath()).constData()) !=
        0)
        fail(m_fileName,
             QStringLiteral("the finished file could not be moved into place: ") + platform::systemErrorText(errno));
    // Set last, so that a failed rename still leaves the temporary file to the destructor.
    m_finished = true;
}

}  // namespace report
