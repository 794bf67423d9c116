#pragma once

// Draws rendered pages with QPainter for the devices that produce pictures.

#include "platform/report/PageList.h"

#include <QImage>

class QPainter;

namespace report {

// Paints one page onto `painter`, whose device has `pixelsPerInch` pixels per
// inch; the page's top-left corner is the painter's origin.
void paintPage(QPainter &painter, const Page &page, int pixelsPerInch);

// The page as a white RGB image of page-size x `pixelsPerInch`, with the
// resolution recorded in the image.
QImage rasterisePage(const Page &page, int pixelsPerInch);

// Rescales `image` to fit `target` pixels as an image item asks (stretched,
// keeping its aspect or not); its natural size when not stretched.
QRect imagePlacement(const ImageItem &item, const QRect &target);

}  // namespace report
