#include "platform/report/devices/PageRasteriser.h"

#include "platform/report/PagePainter.h"

#include <QPainter>
#include <cmath>

namespace report {

QImage rasterisePage(const Page &page, int pixelsPerInch)
{
    const double perMil = double(pixelsPerInch) / kMilsPerInch;
    const QSize size(std::max(1, int(std::lround(page.size.width() * perMil))),
                     std::max(1, int(std::lround(page.size.height() * perMil))));
    QImage image(size, QImage::Format_RGB32);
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
