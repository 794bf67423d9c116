// Page ranges, page file names and whole-or-nothing file writes of the devices.

#include "platform/report/devices/DeviceFiles.h"

#include "platform/core/AtomicFile.h"
#include "platform/report/FileDevice.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

namespace report {

// Turns requested pages into an index range, derives a file name for each page and writes output
// so that a failure leaves the earlier files in place. Problems found here are thrown as
// DeviceError. A set of files goes through StagedFiles: write puts each file under a temporary
// name beside its target, and commit, called once after the last write, renames them into place.
// Without a commit, the destructor removes what was staged.
PageRange selectPages(const PageList &pages, int pageFrom, int pageTo)
{
    const int count = int(pages.pages.size());
    if (count == 0)
        throw DeviceError("The report has no pages to write.");
    // Zero or less leaves an end open, and a last page beyond the end is cut back. Of 5 pages, 2
    // to 9 becomes 2 to 5, returned as indexes 1 to 4; 6 to 9 and 4 to 2 are refused.
    const int first = pageFrom > 0 ? pageFrom : 1;
    const int last = pageTo > 0 ? std::min(pageTo, count) : count;
    if (first > count || first > last)
        throw DeviceError(QStringLiteral("The pages %1 to %2 are not in the report, which has %3 page(s).")
                              .arg(first)
                              .arg(pageTo > 0 ? pageTo : count)
                              .arg(count)
                              .toStdString());
    return PageRange{first - 1, last - 1};
}

QString pageFileName(const QString &fileName, int index)
{
    if (index == 0)
        return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    const QString number = QString::number(index + 1);
    if (suffix.isEmpty())
        return fileName + number;
    // Index 1 turns "out.html" into "out2.html". Only the last suffix counts: "a.tar.gz" gives
    // "a.tar2.gz".
    return fileName.left(fileName.size() - suffix.size() - 1) + number + QLatin1Char('.') + suffix;
}

void requireFileName(const QString &fileName)
{
    if (fileName.trimmed().isEmpty())
        throw DeviceError("No file name was given.");
}

void writeWholeFile(const QString &path, const QByteArray &data, const QString &shownName)
{
    try {
        platform::writeFileAtomically(path, data, shownName);
    } catch (const platform::FileWriteError &e) {
        throw DeviceError(e.what());
    }
}

namespace {

// A name beside `path`, free now ("out.html.AbC123").
QString freeNameBeside(const QString &path)
{
    // In the target's own folder, so that the later rename stays within one file system.
    QTemporaryFile reserve(path + QStringLiteral(".XXXXXX"));
    if (!reserve.open())
        throw DeviceError(QStringLiteral("Cannot write the file \"%1\": %2").arg(path, reserve.errorString()).toStdString());
    return reserve.fileName();  // removed again with `reserve`
}

bool renameOver(const QString &from, const QString &to)
{
    // QFile::rename refuses an existing target, so the C function is used.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

StagedFiles::~StagedFiles()
{
    for (const Staged &f : std::as_const(m_files))
        QFile::remove(f.temporary);
}

void StagedFiles::write(const QString &path, const QByteArray &data)
{
    // Refused before anything is staged; otherwise the rename in commit would be the first to
    // fail.
    if (QFileInfo(path).isDir())
        throw DeviceError(QStringLiteral("Cannot write the file \"%1\": %2").arg(path, platform::systemErrorText(EISDIR)).toStdString());
    Staged f{path, freeNameBeside(path), {}};
    // Listed before it is written, so that the destructor also removes a file whose writing
    // failed.
    m_files.append(f);
    writeWholeFile(f.temporary, data, path);
}

void StagedFiles::commit()
{
    // Replaced files step aside first, so that a failure can bring them back.
    qsizetype placed = 0;
    QString failure;
    for (Staged &f : m_files) {
        if (QFileInfo(f.target).isFile()) {
            QFile::setPermissions(f.temporary, QFile::permissions(f.target));  // a replaced file keeps its rights
            f.saved = freeNameBeside(f.target);
            if (!renameOver(f.target, f.saved)) {
                failure = QStringLiteral("Cannot replace the file \"%1\": %2").arg(f.target, platform::systemErrorText(errno));
                f.saved.clear();
                break;
            }
        }
        if (!renameOver(f.temporary, f.target)) {
            failure = QStringLiteral("Cannot write the file \"%1\": %2").arg(f.target, platform::systemErrorText(errno));
            // This file is not counted in `placed`, so the rollback below would miss it; its old
            // version is put back here.
            if (!f.saved.isEmpty())
                renameOver(f.saved, f.target);
            f.saved.clear();
            break;
        }
        ++placed;
    }
    if (failure.isEmpty()) {
        // The old versions are deleted only once all new files are in place.
        for (const Staged &f : std::as_const(m_files))
            if (!f.saved.isEmpty())
                QFile::remove(f.saved);
        m_files.clear();
        return;
    }
    // Undone from the last to the first. If one target was staged twice, the second saved copy
    // holds the first new file, so the original must be put back last.
    for (qsizetype i = placed - 1; i >= 0; --i) {
        const Staged &f = m_files.at(i);
        if (f.saved.isEmpty())
            QFile::remove(f.target);
        else
            renameOver(f.saved, f.target);
    }
    m_files = m_files.mid(placed);  // the staged files not placed go with the object
    throw DeviceError(failure.toStdString());
}

}  // namespace report
