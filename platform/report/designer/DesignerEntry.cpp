// Opening the designer from a report dialog, and its preview through the
// dialog's report.

#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateFile.h"
#include "platform/report/designer/DesignerEntry.h"
#include "platform/report/designer/DesignerWindow.h"

namespace report::designer {

// Derives designer names from report names, opens the designer window for a template and previews
// a layout through the dialog's own report. openDesigner builds the document from the template
// file and the report's pipelines, then runs the window modally. previewLayout lends the report a
// copy of the layout and puts back its former layout and device on leaving.
QString designerName(const QString &reportName)
{
    if (reportName.startsWith(QLatin1String("ppReport")))
        return QStringLiteral("ppDesigner") + reportName.mid(8);
    // Tested after the longer prefix, which it also matches: "ppReportSales" must give
    // "ppDesignerSales", not "ppDeportSales". Here "ppRSales" gives "ppDSales".
    if (reportName.startsWith(QLatin1String("ppR")))
        return QStringLiteral("ppD") + reportName.mid(3);
    return QStringLiteral("ppDesigner");
}

QString designerIniPath()
{
    return platform::joinPath(platform::AppDir(), QStringLiteral("Designer.ini"));
}

void openDesigner(Report &report, const QString &templateFile, const LayoutPreview &preview)
{
    platform::runHandler([&] {
        DesignDocument doc(templateFile, report.pipelines());
        // Told before the window opens, so the user knows of the loss before any saving.
        if (!doc.loadWarnings().isEmpty())
            platform::Messages::information(
                QStringLiteral("The report template \"%1\" holds settings this designer does not know; "
                               "saving it leaves them out:\r\n%2")
                    .arg(templateFile, doc.loadWarnings().join(QStringLiteral("\r\n"))));
        // The window works on doc by reference, so doc is declared first and destroyed last.
        DesignerWindow window(doc, &report, preview);
        platform::Modal::exec(&window);
    });
}

void previewLayout(Report &report, const Layout &layout, const LayoutPreview &preview)
{
    // The report's layout is the one the dialog prepared; it comes back
    // afterwards, even when the preview fails.
    struct Restore {
        Report &report;
        QByteArray text;
        Device device;
        QString source;
        ~Restore()
        {
            // Empty text records that the report had no layout before the preview.
            if (text.isEmpty())
                report.setLayout(nullptr);
            else
                report.setLayout(std::make_unique<Layout>(parseTemplate(text, source)));
            report.setDevice(device);
        }
    } restore{report, report.hasLayout() ? writeTemplate(report.layout()) : QByteArray(), report.device(),
              report.templateFileName()};
    // Must come after the snapshot above. Writing and parsing again gives the report a Layout of
    // its own, leaving the one passed in untouched.
    report.setLayout(std::make_unique<Layout>(parseTemplate(writeTemplate(layout), report.templateFileName())));
    report.setDevice(Device::Screen);
    if (preview)
        preview(report);
    else
        report.print();
}

}  // namespace report::designer
