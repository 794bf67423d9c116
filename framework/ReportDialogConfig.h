#pragma once

// What a report dialog family gives the report-dialog base: its document and
// template names, its reports with their pipelines, the display formats,
// captions and calculated values it sets by component name, and the few
// family rules that are code. A named report dialog builds one of these from
// its filter's state and hands it to TdlgReport.

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace data {
class Dataset;
}
namespace report {
class Report;
}

namespace framework {

// The template folders of the settings (Register.ini [REPORT]).
enum class TemplateFolder { Journal, Analysis, Misc, Listing };

// The display pictures of the settings (Setup.ini *_PICTURE).
enum class Picture { Cos, Qty, Amt, Rat, Var };

// The folder's path; a relative setting is taken from the application folder.
QString templateFolderPath(TemplateFolder folder);
QString pictureFormat(Picture picture);

// A data pipeline of a report: the name its template reads it by, over a
// dataset of the filter or data module (which outlives the dialog).
struct PipelineBinding {
    QString name;
    data::Dataset *dataset = nullptr;
};

// A component whose display format comes from a picture of the settings.
struct FormatBinding {
    QString component;
    Picture picture;
};

// A label set by name, or a calculation handler by name, with its text taken
// when the report is previewed or printed.
struct TextBinding {
    QString name;
    std::function<QString()> text;
    bool fixed = false;  // the text stays the same while a report prints: asked once
};

// One report of the dialog (journals hold a normal and an outstanding one).
struct ReportComponentConfig {
    QString name;                      // "ppRQuotationML"
    QList<PipelineBinding> pipelines;  // every pipeline its template names
    QList<FormatBinding> formats;      // its number fields and totals
    // OnPreviewFormCreate handler the template names; it maximises the
    // preview at page width. Empty: the template's own preview settings.
    QString previewHandler;
};

struct ReportDialogConfig {
    QString caption = QStringLiteral("Listing");  // with any mode prefix ("Outstanding Journal")
    QString docName;                              // Report.ini section and the rgDocument item
    QString documentPrefix;                       // before the document in rgDocument ("Sales/")
    QString templateBaseName;                     // "<folder>/<base>.rtm", saved n: "<folder>/<base> n.rtm"
    TemplateFolder templateFolder = TemplateFolder::Listing;
    // Base name of the saved layouts ("<folder>/<base> n.rtm") where a
    // document's differs from its template's; empty: templateBaseName.
    QString layoutBaseName;

    std::vector<ReportComponentConfig> reports;
    // The report that Preview and Print use; empty: the first. Read at every
    // press, so a family may choose by its filter's mode.
    std::function<QString()> chosenReport;

    QList<TextBinding> captions;      // further labels of the chosen report
    QList<TextBinding> calcHandlers;  // report variables' OnCalc, on every report
    // Text of the criteria memo; unset leaves the memo as the template has it.
    std::function<QString()> filterCriteria;

    QString headingLabel = QStringLiteral("ppLblName");  // company heading
    QString userLabel = QStringLiteral("ppLblUser");
    QString criteriaMemo = QStringLiteral("ppMemo1");

    // Further settings of the chosen report after the common ones (a column
    // hidden by an option of the filter and the like).
    std::function<void(report::Report &)> customise;
};

}  // namespace framework
