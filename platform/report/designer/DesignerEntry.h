#pragma once

// How a report dialog reaches the designer: opening it over a template file,
// previewing a layout through the dialog's report, and the designer's
// component name and settings file.

#include <QString>
#include <functional>

namespace report {
class Report;
class Layout;
}  // namespace report

namespace report::designer {

// The designer's component name for a report ("ppRSales" -> "ppDSales",
// "ppReport1" -> "ppDesigner1").
QString designerName(const QString &reportName);

// Designer.ini in the application folder.
QString designerIniPath();

// Previews the report with the layout it holds now, as the window that
// opened the designer previews it (its heading, user label, formats and
// document name applied).
using LayoutPreview = std::function<void(Report &report)>;

// Opens the designer on `templateFile` for `report` (whose pipelines it
// offers) and returns when it closes; its Preview runs `preview`, or without
// one previews the report as it is. A template that cannot be read shows the
// loader's message.
void openDesigner(Report &report, const QString &templateFile, const LayoutPreview &preview = {});

// Previews `layout` through `report` (its pipelines, handlers and printer)
// by `preview`, leaving the report's own layout and device as they were.
void previewLayout(Report &report, const Layout &layout, const LayoutPreview &preview = {});

}  // namespace report::designer
