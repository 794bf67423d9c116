// The report side of TdlgReport: its reports and pipelines, the template of
// the chosen layout, the settings made by component name, and Preview,
// Print and the designer.

#include "framework/dlg_Report.h"

#include "session/ActivityLog.h"
#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "session/dm_MMGroupAccess.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <stdexcept>

namespace framework {

namespace {

// Stands in until a designer is installed. It ignores its three arguments, so the report stays as
// it was loaded and the preview callback is never run.
void defaultDesigner(report::Report &, const QString &, const ReportPreview &)
{
    platform::Messages::information(QStringLiteral("The report designer is not available yet."));
}

// The current designer lives in a function-local static, built on the first call, so it is ready
// even for code that runs during static initialisation. The reference returned lets
// setReportDesigner replace the value in place.
ReportDesigner &designer()
{
    static ReportDesigner current = defaultDesigner;
    return current;
}

}  // namespace

ReportDesigner setReportDesigner(ReportDesigner next)
{
    // Copied before the assignment below, which overwrites the shared value. A caller can hand
    // this copy back later to restore the earlier designer.
    ReportDesigner previous = designer();
    // An empty function is swapped for the default here, so the stored designer can be called
    // without testing it first.
    designer() = next ? std::move(next) : ReportDesigner(defaultDesigner);
    return previous;
}

void openReportDesigner(report::Report &report, const QString &templateFile, const ReportPreview &preview)
{
    designer()(report, templateFile, preview);
}

QString templateFolderPath(TemplateFolder folder)
{
    const session::AppSettings &s = session::appSettings();
    QString setting;
    switch (folder) {
    case TemplateFolder::Journal: setting = s.JournalFolder; break;
    case TemplateFolder::Analysis: setting = s.AnalysisFolder; break;
    case TemplateFolder::Misc: setting = s.MiscFolder; break;
    case TemplateFolder::Listing: setting = s.ListingFolder; break;
    }
    // An empty setting comes back as empty text. Joined to the program folder it would give that
    // folder itself, and callers could no longer tell that nothing is configured.
    if (setting.isEmpty())
        return setting;
    // A relative setting is taken from the program folder, while QDir::filePath returns an
    // absolute one unchanged. With a program folder /app, "Reports" gives /app/Reports and
    // /data/Reports stays as it is.
    return QDir(platform::AppDir()).filePath(platform::toLocalPath(setting));
}

QString pictureFormat(Picture picture)
{
    const session::NumberPictures &p = session::appSettings().Pictures;
    switch (picture) {
    case Picture::Cos: return p.CosPicture;
    case Picture::Qty: return p.QtyPicture;
    case Picture::Amt: return p.AmtPicture;
    case Picture::Rat: return p.RatPicture;
    case Picture::Var: return p.VarPicture;
    }
    // Reached only by a value outside the listed pictures, which gives an empty format.
    return {};
}

void TdlgReport::buildReports()
{
    for (const ReportComponentConfig &rc : m_config.reports) {
        auto r = std::make_unique<report::Report>(rc.name);
        for (const PipelineBinding &p : rc.pipelines) {
            // Reports are handed raw pointers to these pipelines. Each pipeline sits in its own
            // heap object, so growing the vector does not move it, and m_pipelines is declared
            // before m_reports so that the reports are destroyed first.
            m_pipelines.push_back(std::make_unique<report::DatasetPipeline>(p.name, p.dataset));
            r->registerPipeline(m_pipelines.back().get());
        }
        // Every report gets the same calc handlers, whichever template it loads later. The lambda
        // keeps its own copy of the text function and calls it each time the handler runs; an
        // unset function gives empty text.
        for (const TextBinding &calc : m_config.calcHandlers) {
            r->registerCalcHandler(
                calc.name, [text = calc.text](report::Variable &, QVariant &value) { value = text ? text() : QString(); },
                calc.fixed);
        }
        if (!rc.previewHandler.isEmpty())
            r->registerPreviewHandler(rc.previewHandler,
                                      [](report::PreviewWindow &window) { window.maximiseAtPageWidth(); });
        m_reports.push_back(std::move(r));
    }
}

report::Report *TdlgReport::reportComponent(const QString &name) const
{
    // The first report whose name matches without regard to case wins, and null means there is
    // none. chosenReport turns that null into an error.
    for (const auto &r : m_reports)
        if (r->name().compare(name, Qt::CaseInsensitive) == 0)
            return r.get();
    return nullptr;
}

report::Report &TdlgReport::chosenReport() const
{
    if (m_reports.empty())
        throw std::runtime_error("The report dialog has no report.");
    // The family's choice is asked for on each call, so it can change between two previews. No
    // function, or an empty name, means the first configured report; an unknown name throws
    // instead of falling back to another report.
    const QString name = m_config.chosenReport ? m_config.chosenReport() : QString();
    if (name.isEmpty())
        return *m_reports.front();
    report::Report *r = reportComponent(name);
    if (!r)
        throw std::runtime_error(QStringLiteral("The report dialog has no report \"%1\".").arg(name).toStdString());
    return *r;
}

QString TdlgReport::templateFileOf(int index) const
{
    if (index == 0)
        return m_defaultTemplate;
    return m_layoutPrefix + QString::number(index) + QStringLiteral(".rtm");
}

void TdlgReport::prepare(report::Report &r, const QString &templateFile)
{
    // Loading comes first because the settings are made on the components by name, and those come
    // from the template just read.
    r.loadFromFile(platform::findCaseInsensitive(templateFile));
    applySettings(r);
}

void TdlgReport::applySettings(report::Report &r)
{
    const session::AppSettings &settings = session::appSettings();
    r.setPrinterName(settings.DefaultPrinter);
    // Only the formats configured for this report are applied, matched by name without regard to
    // case.
    for (const ReportComponentConfig &rc : m_config.reports) {
        if (rc.name.compare(r.name(), Qt::CaseInsensitive) != 0)
            continue;
        for (const FormatBinding &f : rc.formats)
            r.setDisplayFormat(f.component, pictureFormat(f.picture));
    }
    r.setCaption(m_config.headingLabel, settings.CompanyName + u' ' + settings.CompanyRegNo);
    r.setCaption(m_config.userLabel, session::currentUser().UserLabel);
    if (m_config.filterCriteria) {
        // The pair \r\n stands first in the pattern so that it counts as one break. "A\r\nB" gives
        // the lines A and B; with \r tried first an empty line would appear between them.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        const QString criteria = m_config.filterCriteria();
        // Empty criteria are handled apart because splitting an empty string gives one empty line,
        // not an empty list.
        r.setMemoLines(m_config.criteriaMemo, criteria.isEmpty() ? QStringList() : criteria.split(lineBreak));
    }
    // Captions come after the heading and user label, so a family can replace either by naming the
    // same component. The customise call below runs last and has the final say.
    for (const TextBinding &caption : m_config.captions)
        r.setCaption(caption.name, caption.text ? caption.text() : QString());
    if (m_config.customise)
        m_config.customise(r);
}

void TdlgReport::BitBtn1Click(QObject *sender)
{
    // Any sender other than the Print button, null included, means Preview.
    const bool toPrinter = sender == BitBtn3;
    // Logged before the report is chosen and its template loaded, so the attempt is recorded even
    // if one of those steps throws.
    logAction(toPrinter ? QStringLiteral("Print") : QStringLiteral("Preview"));

    report::Report &chosen = chosenReport();
    const QString templateFile = templateFileOf(CBoxReport->currentIndex());
    prepare(chosen, templateFile);
    // Only the exact text "T" turns page caching on; any other value leaves the reports as they
    // are.
    if (session::appSettings().CachePage == u"T") {
        for (const auto &r : m_reports)
            r->setCachePages(true);
    }
    // With no document selected the handler stops here: the template has been loaded, but nothing
    // is shown or printed.
    if (selectedDocument().isEmpty())
        return;

    // The ticked box takes precedence over the button: Print opens the designer too.
    if (cbDesign->isChecked()) {
        // Looked up again: the box may have been ticked before a change of rights.
        if (session::UserHasAccess(DesignRight))
            designer()(chosen, platform::findCaseInsensitive(templateFile), [this](report::Report &edited) {
                // The edited report gets the settings again but is not reloaded through prepare,
                // which would replace the edits with the file on disk. The callback captures this
                // dialog, so it may be run only while the dialog exists.
                applySettings(edited);
                output(edited, false);
            });
        else
            platform::Messages::information(
                QStringLiteral("Access Denied !\r\nUser was not allow to entry this section (LEVEL)."));
        // Leaves after a refusal as well, so a user without the right gets no preview or printout
        // while the box is ticked.
        return;
    }
    output(chosen, toPrinter);
}

void TdlgReport::output(report::Report &chosen, bool toPrinter)
{
    // Name, device and print-to-file are set on every report of the dialog, not just the chosen
    // one, and before rendering.
    for (const auto &r : m_reports) {
        // The preview and the print job bear the document the dialog shows.
        r->setDocumentName(selectedDocument());
        r->setDevice(toPrinter ? report::Device::Printer : report::Device::Screen);
        r->setAllowPrintToFile(true);
    }
    // The report's reads (its rows, their details and lookup lists) share
    // one read transaction per database, rolled back when the pages are
    // made: nothing commits while it reads, and the preview holds none.
    QList<data::Dataset *> datasets;
    // Datasets of all configured reports are gathered, so the read scope also covers those that
    // the chosen report does not bind itself.
    for (const ReportComponentConfig &rc : m_config.reports)
        for (const PipelineBinding &p : rc.pipelines)
            datasets.append(p.dataset);
    report::PageList pages;
    {
        // The inner block sets how long the scope lives: it ends before print is called, and also
        // when render throws.
        const data::ReadScope reading(data::Dataset::readOnlyConnectionsOf(datasets));
        pages = chosen.render();
    }
    chosen.print(pages);
}

void TdlgReport::BitBtn3Click()
{
    // Passing the button as sender is what selects the printer. The call is virtual, so a family's
    // override of BitBtn1Click handles Print too.
    BitBtn1Click(BitBtn3);
}

// --- activity log -------------------------------------------------------

namespace {

// The BackEnd log line of the current user in the program's folder.
void backEndLog(const QString &kind, const QString &title, const QString &action, const QString &extra)
{
    session::AppendBackEndLog(kind, session::currentUser().UserCode, title, action, platform::AppDir(), extra);
}

}  // namespace

void TdlgReport::logAction(const QString &action, const QString &extra) const
{
    // Actions are logged under the selected document, whereas logForm uses the window title.
    backEndLog(session::LogKindAction, selectedDocument(), action, extra);
}

void TdlgReport::logForm(const QString &action) const
{
    backEndLog(session::LogKindEntry, windowTitle(), action, {});
}

}  // namespace framework
