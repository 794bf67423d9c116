#pragma once

// Dot matrix printing: each page as plain text on a grid of 10 characters and
// 6 lines an inch (single sheets: a form feed ends every page), sent to the
// port the options name. The port writes to FileDeviceOptions::dotMatrixTarget
// (a printer device such as /dev/usb/lp0, or a file); when that is empty, to
// the chosen file name.

#include "platform/report/FileDevice.h"

#include <QByteArray>
#include <QStringList>

namespace report {

constexpr int kDotMatrixCharsPerInch = 10;
constexpr int kDotMatrixLinesPerInch = 6;

// The page's text lines (trailing blanks and empty last lines dropped): texts
// at their nearest character cell, aligned in their box, wrapped to its width
// when they wrap; horizontal and vertical lines and box outlines in - | +;
// check boxes as "[X]" / "[ ]". Pictures have no text form and are left out.
QStringList dotMatrixLines(const Page &page);

class DotMatrixDevice : public FileDevice {
public:
    QString name() const override { return QStringLiteral("Dot Matrix"); }
    QString defaultExtension() const override { return QStringLiteral("prn"); }
    void write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options, int pageFrom = 0,
               int pageTo = 0) const override;
};

}  // namespace report
