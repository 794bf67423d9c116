// Graphic files: one picture per page in the format the file name asks for.

#include "platform/report/devices/GraphicDevice.h"

#include "platform/report/devices/DeviceFiles.h"
#include "platform/report/devices/PageRasteriser.h"

#include <QBuffer>
#include <QFileInfo>

namespace report {

namespace {

// Draws each selected page as an image, encodes it in memory and stages it as a file of its own.
// The chosen name settles the format once for all pages, and the names of the later pages are
// derived from it. Bad options and names are refused before any page is drawn, and nothing takes
// its final name until the last page has been encoded.
constexpr int kMaxPixelsPerInch = 1200;

// The format written for a chosen name; a name without extension gets ".png".
std::pair<QString, const char *> fileAndFormat(const QString &fileName)
{
    // Lower case is used only for the comparison: "Report.PNG" is accepted and keeps its spelling.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix.isEmpty())
        return {fileName + QStringLiteral(".png"), "PNG"};
    if (suffix == QLatin1String("png"))
        return {fileName, "PNG"};
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return {fileName, "JPEG"};
    if (suffix == QLatin1String("bmp"))
        return {fileName, "BMP"};
    throw DeviceError(QStringLiteral("The graphic file \"%1\" must end in .png, .jpg, .jpeg or .bmp.")
                          .arg(fileName)
                          .toStdString());
}

}  // namespace

void GraphicDevice::write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options,
                          int pageFrom, int pageTo) const
{
    requireFileName(fileName);
    if (options.pixelsPerInch < 1 || options.pixelsPerInch > kMaxPixelsPerInch)
        throw DeviceError(QStringLiteral("The pixels per inch must be between 1 and %1 (it is %2).")
                              .arg(kMaxPixelsPerInch)
                              .arg(options.pixelsPerInch)
                              .toStdString());
    // The extension has to be added before the pages are numbered, as the number goes in front of
    // it.
    const auto [baseName, format] = fileAndFormat(fileName);
    const PageRange range = selectPages(pages, pageFrom, pageTo);
    StagedFiles files;  // all pages or none
    for (qsizetype i = 0; i < range.count(); ++i) {
        // The number counts written pages, not report pages: pages 5 to 7 become "r.png", "r2.png"
        // and "r3.png".
        const QString pageName = pageFileName(baseName, int(i));
        QImage image = rasterisePage(pages.pages.at(range.first + i), options.pixelsPerInch);
        // Leaving by an exception here skips commit(), so the pages already staged are discarded.
        if (image.isNull())
            throw DeviceError(QStringLiteral("The page %1 is too large to draw as a picture.").arg(i + 1).toStdString());
        // 8-bit colour: a palette image, except for JPEG, which has none.
        image = qstrcmp(format, "JPEG") == 0 ? image.convertToFormat(QImage::Format_RGB888)
                                             : image.convertToFormat(QImage::Format_Indexed8);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        // Encoding into memory first means that an encoder failure is noticed before this page
        // touches the disk.
        if (!image.save(&buffer, format))
            throw DeviceError(QStringLiteral("Cannot encode the picture \"%1\".").arg(pageName).toStdString());
        files.write(pageName, data);
    }
    files.commit();
}

}  // namespace report
