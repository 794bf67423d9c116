#pragma once

// The graphic file device: PNG, JPEG or BMP pictures of the pages.

#include "platform/report/FileDevice.h"

namespace report {

// Graphic files: one picture per page at the options' pixels per inch, in 8-bit
// colour. PNG by default; JPEG (.jpg, .jpeg) and BMP (.bmp) by the extension
// of the chosen name. The first page takes the chosen name, the others are
// numbered (pageFileName).
class GraphicDevice : public FileDevice {
public:
    QString name() const override { return QStringLiteral("Graphic File"); }
    QString defaultExtension() const override { return QStringLiteral("png"); }
    void write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options, int pageFrom = 0,
               int pageTo = 0) const override;
};

}  // namespace report
