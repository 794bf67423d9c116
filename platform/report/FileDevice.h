#pragma once

// Print-to-file devices: each writes a rendered page list to a file of its
// format. The print dialog offers every registered device by name.

#include "platform/report/PageList.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

namespace report {

// Settings shared by the print-to-file devices.
struct FileDeviceOptions {
    QString creator = QStringLiteral("TExtraDevices");  // PDF creator and author
    QString author = QStringLiteral("TExtraDevices");
    int pixelsPerInch = 96;          // graphic files, images inside HTML/PDF
    int columnSpacing = 16934;       // spreadsheet devices: column spacing in
                                     // the engine's thousandths of a millimetre
    QString dotMatrixPort = QStringLiteral("LPT1");  // dot matrix: port name
    QString dotMatrixTarget;         // where the port writes (device or file); empty = port's mapping
};

class DeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileDevice {
public:
    virtual ~FileDevice() = default;
    // The name offered in the print-to-file choice ("PDF File", "Excel File", ...).
    virtual QString name() const = 0;
    // The default extension without the dot ("pdf", "xlsx", ...).
    virtual QString defaultExtension() const = 0;
    // Writes the pages; raises DeviceError with a clear message on failure.
    // `pageFrom`/`pageTo` are 1-based and inclusive; 0 means all.
    virtual void write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options,
                       int pageFrom = 0, int pageTo = 0) const = 0;
};

// The devices offered in the print-to-file choice, in the order offered.
class FileDeviceRegistry {
public:
    static FileDeviceRegistry &instance();
    void add(std::unique_ptr<FileDevice> device);
    const std::vector<std::unique_ptr<FileDevice>> &devices() const { return m_devices; }
    const FileDevice *find(const QString &name) const;  // by name, case-insensitive

private:
    std::vector<std::unique_ptr<FileDevice>> m_devices;
};

}  // namespace report
