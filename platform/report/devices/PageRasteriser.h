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

// Where an image item's picture goes on the page (mils), as the page painter
// places it: at its own size at 96 pixels an inch when not stretched, else
// filling the box, or fitted into it from the top-left corner when it keeps
// its aspect. The painter clips the picture to the item's box.
QRect imageBox(const ImageItem &item);

}  // namespace report
