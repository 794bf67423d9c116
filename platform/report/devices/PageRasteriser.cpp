// Rendered pages as pictures, refused when too large to allocate.

#include "platform/report/devices/PageRasteriser.h"

#include "platform/report/PagePainter.h"

#include <QPainter>
#include <cmath>

namespace report {

namespace {

// 1 GiB of 32-bit pixels: an A4 page at 1200 pixels an inch still fits.
constexpr double kMaxPixels = 268435456.0;

}  // namespace

QImage rasterisePage(const Page &page, int pixelsPerInch)
{
    const double perMil = double(pixelsPerInch) / kMilsPerInch;
    const double width = std::max(1.0, std::round(page.size.width() * perMil));
    const double height = std::max(1.0, std::round(page.size.height() * perMil));
    // Refused before allocating: a failed allocation is not always seen (an
    // overcommitting system hands the memory out and ends the program later).
    if (width * height > kMaxPixels)
        return QImage();
    QImage image(QSize(int(width), int(height)), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const int dotsPerMetre = int(std::lround(pixelsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, pixelsPerInch);
    painter.end();
    return image;
}

QRect imageBox(const ImageItem &item)
{
    if (!item.stretch)
        return {item.rect.topLeft(),
                QSize(item.image.width() * kMilsPerInch / 96, item.image.height() * kMilsPerInch / 96)};
    if (!item.keepAspect)
        return item.rect;
    return {item.rect.topLeft(), item.image.size().scaled(item.rect.size(), Qt::KeepAspectRatio)};
}

}  // namespace report
