#pragma once

// File handling shared by the print-to-file devices: choosing the pages of a
// range, naming the files of multi-file formats and writing files safely.

#include "platform/report/PageList.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace report {

// Indexes (0-based, inclusive) of the pages a device writes. Devices fetch
// one page at a time (pages.pages.at(i)): a long report may keep its pages
// out of memory.
struct PageRange {
    qsizetype first = 0;
    qsizetype last = -1;
    qsizetype count() const { return last - first + 1; }
};

// The pages of `pageFrom`..`pageTo` (1-based, inclusive; 0 = open end).
// Raises DeviceError when the report has no pages or the range selects none.
PageRange selectPages(const PageList &pages, int pageFrom, int pageTo);

// The file of the n-th written page (0-based) of a one-file-per-page format:
// the first is the chosen name, the others carry the page number before the
// extension ("report.html", "report2.html", "report3.html", ...).
QString pageFileName(const QString &fileName, int index);

// Raises DeviceError when no file name was given.
void requireFileName(const QString &fileName);

// Writes `data` to `path` whole or not at all (a failed write leaves an
// existing file untouched). Raises DeviceError with the reason on failure,
// naming `shownName` when one is given (see platform::writeFileAtomically).
void writeWholeFile(const QString &path, const QByteArray &data, const QString &shownName = {});

// The files of one multi-file write (pages, their pictures), whole or not
// at all: each is written under a temporary name beside its target, and
// commit() puts them all in place. A write that fails before or during the
// commit leaves the folder as it was: the staged files go and the files they
// were to replace come back.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    // Raises DeviceError naming `path`.
    void write(const QString &path, const QByteArray &data);
    // Raises DeviceError after putting everything back.
    void commit();

private:
    struct Staged {
        QString target, temporary, saved;  // saved: the replaced file, kept until the commit ends
    };
    QList<Staged> m_files;
};

}  // namespace report
