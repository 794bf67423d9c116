#pragma once

// Texts printed or shown about an item by more than one family: the memo of
// its serial numbers and the name of its mix-and-match kind.

#include <QString>
#include <QStringList>

namespace framework {

struct SerialMemo {
    QStringList lines;          // empty: the memo is cleared
    double heightInches = 0.0;  // 0.15 inch per memo line; 0 when empty
};

// Each serial trimmed and padded (or cut) to `width`; `perLine` serials to a
// memo line (0 or less: all on one line). When a serial fills the width, the
// serials of a line are parted by a blank.
SerialMemo serialMemo(const QStringList &serials, int width, int perLine);

// "None", "Every Required Qty", "Once Only", "Continuously" for the codes
// N, R, O, C; empty for any other code.
QString mixMatchText(const QString &code);

}  // namespace framework
