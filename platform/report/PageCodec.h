#pragma once

// The bytes of one stored page (the page list's own format, read back only
// by this process): its items, then the fonts, colours and component names
// they refer to by number.

#include "platform/report/PageList.h"

#include <QByteArray>

namespace report::pagecodec {

// Writes the page into `out` (its previous content dropped, its capacity kept).
void encode(const Page &page, QByteArray &out);
// The page back; a damaged blob gives the items read before the damage.
Page decode(const QByteArray &raw);

}  // namespace report::pagecodec
