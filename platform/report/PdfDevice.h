#pragma once

// The PDF file device.

#include "platform/report/FileDevice.h"

namespace report {

// Writes the pages as a PDF file: fonts embedded, streams compressed, the
// creator and author from the options.
class PdfDevice : public FileDevice {
public:
    QString name() const override { return QStringLiteral("PDF File"); }
    QString defaultExtension() const override { return QStringLiteral("pdf"); }
    void write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options, int pageFrom = 0,
               int pageTo = 0) const override;
};

// Adds /Author to a finished PDF file by an incremental update (a new
// information dictionary appended after the original bytes).
QByteArray withPdfAuthor(const QByteArray &pdf, const QString &author);

}  // namespace report
