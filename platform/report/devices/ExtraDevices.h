#pragma once

// The registration of the print-to-file devices beyond PDF.

#include "platform/report/FileDevice.h"

namespace report {

// Adds the print-to-file devices of this folder to `registry`, in the order the
// print dialog offers them: HTML, XHTML, RTF, Excel, Lotus, Quattro, Graphic,
// Dot matrix.
void registerExtraDevices(FileDeviceRegistry &registry);

}  // namespace report
