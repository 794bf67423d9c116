#pragma once

// Draws one rendered page with a QPainter: the one drawing routine of the
// screen preview, the printer and the PDF file.

#include "platform/report/PageList.h"

class QPainter;

namespace report {

// Draws `page` with its top-left corner at the painter's origin, at
// `dotsPerInch` device pixels per inch.
void paintPage(QPainter &painter, const Page &page, double dotsPerInch);

}  // namespace report
