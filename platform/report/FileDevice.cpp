// The registry of print-to-file devices, in the order the print dialog offers them.

#include "platform/report/FileDevice.h"

#include "platform/report/PdfDevice.h"

#if __has_include("platform/report/devices/ExtraDevices.h")
#include "platform/report/devices/ExtraDevices.h"
// Keeps the print-to-file devices and finds them by name. The first call of instance() builds the
// one shared registry, adding the PDF device before any extra ones, and that order is kept.
#define REPORT_HAS_EXTRA_DEVICES 1
#endif

namespace report {

FileDeviceRegistry &FileDeviceRegistry::instance()
{
    static FileDeviceRegistry registry = [] {
        FileDeviceRegistry r;
        r.add(std::make_unique<PdfDevice>());
#ifdef REPORT_HAS_EXTRA_DEVICES
        registerExtraDevices(r);
#endif
        return r;
    }();
    return registry;
}

void FileDeviceRegistry::add(std::unique_ptr<FileDevice> device)
{
    // A null device is dropped here because find() dereferences every entry.
    if (device)
        m_devices.push_back(std::move(device));
}

const FileDevice *FileDeviceRegistry::find(const QString &name) const
{
    for (const auto &d : m_devices) {
        if (d->name().compare(name, Qt::CaseInsensitive) == 0)
            return d.get();
    }
    return nullptr;
}

}  // namespace report
