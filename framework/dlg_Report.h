#pragma once

// The report-dialog base: the layout list of the dialog's document with its
// saved layouts (Report.ini), the layout buttons, Preview, Print, Cancel and
// the "Report Designer" box. A family hands it a ReportDialogConfig; the
// base loads the chosen layout's template into the chosen report, sets the
// printer, formats, heading, user label and criteria by component name, and
// previews, prints or opens the designer. Every handler is entered through
// platform::runHandler, so an error shows its message and the dialog stays.
//
// Lifetime: the creator shows the dialog modally and owns it; a family that
// frees its dialog on close does so in its own FormClose after the base one.

#include "framework/ReportDialogConfig.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace report {
class DatasetPipeline;
class Report;
}  // namespace report

namespace framework {

// Previews `report` with the layout it holds now (the designer's edited
// copy) as the window's own Preview does: its heading, user label, display
// formats and document name applied.
using ReportPreview = std::function<void(report::Report &report)>;
// Opens the end-user designer on `report`, whose template was just loaded
// from `templateFile` (the file it saves to); the designer's Preview runs
// `preview`. The designer sets it; until then the default tells the user
// that the designer is not available.
using ReportDesigner =
    std::function<void(report::Report &report, const QString &templateFile, const ReportPreview &preview)>;
// Installs a designer; an empty one restores the default. Returns the previous.
ReportDesigner setReportDesigner(ReportDesigner designer);
// Opens the installed designer (windows that print from one fixed template).
void openReportDesigner(report::Report &report, const QString &templateFile, const ReportPreview &preview);

inline const QString DefaultFormatItem = QStringLiteral("Default Format");
inline const QString DesignRight = QStringLiteral("SDESIG");

class TdlgReport : public QDialog {
    Q_OBJECT
public:
    // Builds the controls and the reports, then runs FormCreate; an error
    // there is shown and the dialog then never opens (see created()).
    explicit TdlgReport(ReportDialogConfig config, QWidget *parent = nullptr);
    ~TdlgReport() override;

    // False when FormCreate failed (a broken Report.ini value): exec() then
    // returns Rejected at once and the dialog is never shown.
    bool created() const { return m_created; }
    int exec() override;
    void setVisible(bool visible) override;

    // --- controls (objectName = member name) ------------------------------
    QGroupBox *rgDocument;  // "Document Type": one radio item, the document name
    QComboBox *CBoxReport;  // "Default Format" and the saved layouts
    QLineEdit *edtReport;   // the name edit in place of the list while naming
    QToolButton *SBtnSave;
    QToolButton *SBtnCancel;
    QToolButton *SBtnDefault;
    QToolButton *SBtnRename;
    QToolButton *SBtnNew;
    QPushButton *BitBtn1;  // Preview
    QPushButton *BitBtn3;  // Print
    QPushButton *BitBtn2;  // Cancel
    QCheckBox *cbDesign;   // Report Designer

    // --- values of the document ------------------------------------------
    const QString &DocName() const { return m_docName; }
    const QString &DefaultTemplate() const { return m_defaultTemplate; }
    const QString &LayoutPrefix() const { return m_layoutPrefix; }
    // The pending layout action of edtReport: "N" new, "R" rename or "".
    const QString &edtReportMode() const { return m_editMode; }
    // The selected rgDocument item, "" when none is selected.
    QString selectedDocument() const;
    // The template of list item `index`: DefaultTemplate for 0, else
    // LayoutPrefix + index + ".rtm" (-1 when nothing is selected).
    QString templateFileOf(int index) const;
    report::Report *reportComponent(const QString &name) const;

    // --- handlers --------------------------------------------------------
    void FormShow();                              // "Activate" log line
    virtual void FormClose();                     // "Close" log line
    virtual void BitBtn1Click(QObject *sender);   // Preview and Print (by sender), or the designer
    void BitBtn3Click();                          // Print: BitBtn1Click with the Print button
    virtual void BitBtn2Click();                  // closes the dialog
    virtual void SBtnNewClick(QObject *sender);   // the five layout buttons
    void cbDesignClick();                         // "Design" log line
    // Fills the list: "D" selects DEFAULT_REPORT, "L" the last item, any
    // other text is a decimal index; an index outside the list selects none.
    void LoadReportList(const QString &selector);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    // Return in edtReport saves the name typed, never the default button's Preview.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildReports();
    void FormCreate();
    void setDocumentItems(const QStringList &items);
    void switchToNaming(const QString &text, const QString &mode);
    void switchToBrowse();
    QString readIni(const QString &key, const QString &mode) const;
    void writeIni(const QString &key, const QString &value) const;
    void logAction(const QString &action, const QString &extra = {}) const;
    void logForm(const QString &action) const;
    report::Report &chosenReport() const;
    // Loads the template, then applies the settings (applySettings).
    void prepare(report::Report &report, const QString &templateFile);
    // Printer, display formats, heading, user label, criteria and captions by
    // component name, and the family's own changes.
    void applySettings(report::Report &report);
    // Renders `chosen` in one read transaction and previews or prints it,
    // titled with the document shown.
    void output(report::Report &chosen, bool toPrinter);

    ReportDialogConfig m_config;
    QString m_docName;
    QString m_defaultTemplate;
    QString m_layoutPrefix;
    QString m_editMode;
    QList<QRadioButton *> m_documentItems;
    std::vector<std::unique_ptr<report::DatasetPipeline>> m_pipelines;
    std::vector<std::unique_ptr<report::Report>> m_reports;
    bool m_canDesign = false;  // the design right, looked up at creation
    bool m_closeLogged = false;
    bool m_created = false;
};

}  // namespace framework
