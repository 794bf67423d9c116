#pragma once

// The Rich Text Format file device.

#include "platform/report/FileDevice.h"

namespace report {

// Rich Text Format: each page's items as shapes positioned on the page (texts
// and check boxes in text boxes, lines, rectangles, ellipses and pictures), a
// page break between pages. Every text box carries a positioned-frame copy of
// its text as the result older readers show in its place.
class RtfDevice : public FileDevice {
public:
    QString name() const override { return QStringLiteral("RTF File"); }
    QString defaultExtension() const override { return QStringLiteral("rtf"); }
    void write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options, int pageFrom = 0,
               int pageTo = 0) const override;
};

// Text in RTF notation: control characters escaped, non-ASCII as \uN? and line
// breaks as \line.
QByteArray rtfText(const QString &text);

}  // namespace report
