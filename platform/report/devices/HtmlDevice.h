#pragma once

// The HTML and XHTML file devices.

#include "platform/report/FileDevice.h"

namespace report {

// HTML and XHTML pages: one file per page (the first under the chosen name,
// the others numbered, see pageFileName), content absolutely positioned in CSS
// pixels, lines, shapes and check boxes as inline SVG, images as 8-bit PNG
// files beside the page ("<page name>-img<n>.png"), and navigation links
// "<<" / ">>" to the previous and next page.
class HtmlDevice : public FileDevice {
public:
    enum class Flavour { Html, Xhtml };
    explicit HtmlDevice(Flavour flavour) : m_flavour(flavour) {}
    QString name() const override;
    QString defaultExtension() const override;
    void write(const PageList &pages, const QString &fileName, const FileDeviceOptions &options, int pageFrom = 0,
               int pageTo = 0) const override;

private:
    Flavour m_flavour;
};

}  // namespace report
