#include "platform/report/devices/DeviceFiles.h"

#include "platform/core/AtomicFile.h"
#include "platform/report/FileDevice.h"

#include <QFileInfo>

namespace report {

PageRange selectPages(const PageList &pages, int pageFrom, int pageTo)
{
    const int count = int(pages.pages.size());
    if (count == 0)
        throw DeviceError("The report has no pages to write.");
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
    return fileName.left(fileName.size() - suffix.size() - 1) + number + QLatin1Char('.') + suffix;
}

void requireFileName(const QString &fileName)
{
    if (fileName.trimmed().isEmpty())
        throw DeviceError("No file name was given.");
}

void writeWholeFile(const QString &path, const QByteArray &data)
{
    try {
        platform::writeFileAtomically(path, data);
    } catch (const platform::FileWriteError &e) {
        throw DeviceError(e.what());
    }
}

}  // namespace report
