#pragma once

// How a report dialog reaches the designer: opening it over a template file,
// previewing a layout through the dialog's report, and the designer's
// component name and settings file.

#include <QString>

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

// Opens the designer on `templateFile` for `report` (whose pipelines it
// offers and whose preview it uses) and returns when it closes. A template
// that cannot be read shows the loader's message.
void openDesigner(Report &report, const QString &templateFile);

// Previews `layout` through `report` (its pipelines, handlers and printer),
// leaving the report's own layout and device as they were.
void previewLayout(Report &report, const Layout &layout);

}  // namespace report::designer
