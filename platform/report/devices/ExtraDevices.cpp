// Registers the print-to-file devices of this folder.

#include "platform/report/devices/ExtraDevices.h"

#include "platform/report/devices/DotMatrixDevice.h"
#include "platform/report/devices/GraphicDevice.h"
#include "platform/report/devices/HtmlDevice.h"
#include "platform/report/devices/RtfDevice.h"
#include "platform/report/devices/WorksheetDevice.h"
#include "platform/report/devices/XlsxDevice.h"

namespace report {

// Hands the registry one device object for each format, passing each in a unique_ptr and keeping
// no pointer to it. HtmlDevice and WorksheetDevice each serve two formats, told apart by the
// constructor argument. A new device belongs at its place in the sequence, because the header
// promises this order.
void registerExtraDevices(FileDeviceRegistry &registry)
{
    registry.add(std::make_unique<HtmlDevice>(HtmlDevice::Flavour::Html));
    registry.add(std::make_unique<HtmlDevice>(HtmlDevice::Flavour::Xhtml));
    registry.add(std::make_unique<RtfDevice>());
    registry.add(std::make_unique<XlsxDevice>());
    registry.add(std::make_unique<WorksheetDevice>(WorksheetFormat::Lotus));
    registry.add(std::make_unique<WorksheetDevice>(WorksheetFormat::Quattro));
    registry.add(std::make_unique<GraphicDevice>());
    registry.add(std::make_unique<DotMatrixDevice>());
}

}  // namespace report
