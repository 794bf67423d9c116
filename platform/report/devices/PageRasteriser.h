#pragma once

// Pictures of rendered pages, for the devices that write images. The drawing
// itself is the engine's page painter (platform/report/PagePainter.h).

#include "platform/report/PageList.h"

#include <QImage>

namespace report {

// The page as a white image of page size x `pixelsPerInch`, with the
// resolution recorded in the image; a null image when it is too large.
QImage rasterisePage(const Page &page, int pixelsPerInch);

// Where an image item's picture goes on the page (mils), as the page painter
// places it: at its own size at 96 pixels an inch when not stretched, else
// filling the box, or fitted into it from the top-left corner when it keeps
// its aspect. The painter clips the picture to the item's box.
QRect imageBox(const ImageItem &item);

}  // namespace report
