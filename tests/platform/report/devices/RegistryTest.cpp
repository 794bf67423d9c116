// The order in which the print-to-file devices are offered.

#include "platform/report/devices/ExtraDevices.h"

#include <gtest/gtest.h>

using namespace report;

// Registers the extra devices in an empty registry and checks their names in order. Looking a
// device up ignores case: "excel file" finds the same object as index 3, the fourth entry.
TEST(ExtraDevices, RegistersTheDevicesInTheirOfferedOrder)
{
    FileDeviceRegistry registry;
    registerExtraDevices(registry);
    QStringList names;
    for (const auto &device : registry.devices())
        names << device->name();
    EXPECT_EQ(names, QStringList({"HTML File", "XHTML File", "RTF File", "Excel File", "Lotus File", "Quattro File",
                                  "Graphic File", "Dot Matrix"}));
    EXPECT_EQ(registry.find("excel file"), registry.devices()[3].get());
}
