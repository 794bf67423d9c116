#pragma once

// The filter base of the document journals: builds the report type list,
// the "Outstanding Document" choice, the ranges, sorts, stores and status of
// its JournalDefinition, creates the journal data module, and on OK checks
// the ranges, replaces and opens the header SQL and shows the report dialog
// of the chosen type, made from the module, the choices that built the SQL
// and the report inputs of that OK. The range, store and restriction parts
// are the shared filter parts (framework/filter). Every handler runs through
// platform::runHandler.

#include "framework/filter/LevelRanges.h"
#include "framework/filter/ReportInputs.h"
#include "framework/filter/StoreScope.h"
#include "journals/JournalDefinition.h"
#include "journals/JournalSql.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace framework::filter {
class RangePanel;
class StoreBox;
}

namespace journals {

class TdmStockJournal;

class TdlgJournalFilter : public QDialog {
    Q_OBJECT
public:
    // Creates the data module; a database error propagates (nothing shown).
    explicit TdlgJournalFilter(JournalDefinition journal, QWidget *parent = nullptr);
    ~TdlgJournalFilter() override;

    // Sets the mode and shows the dialog modally.
    int ShowFilter(const QString &mode);

    // What the last OK handed its report: the stores, the "Sort" caption and
    // the criteria.
    const framework::filter::ReportInputs &inputs() const { return m_inputs; }
    bool rangeDefaultsLoaded() const { return m_defaults.loaded(); }
    // The header statement OK adds the WHERE text and the order to.
    const QString &baseSql() const { return m_baseSql; }

    const JournalDefinition &definition() const { return m_journal; }
    // The journal's data module: made before the controls, which list its
    // datasets, and ended with the filter.
    TdmStockJournal &module() const { return *m_module; }
    // The choices as the controls hold them (the region's stores unread), the
    // mode of ShowFilter with the outstanding variant chosen among them.
    JournalChoices choices() const;
    framework::filter::StoreBox &storeBox() const { return *m_storeBox; }

    // --- handlers --------------------------------------------------------
    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Close
    void cbFilterClick();

    // --- controls (objectName = member name) ------------------------------
    QComboBox *ComboBox1 = nullptr;  // report type
    QLabel *Label16 = nullptr;
    QComboBox *ComboBox2 = nullptr;  // outstanding document
    QCheckBox *cbFilter = nullptr;
    QWidget *Panel1 = nullptr;
    QGroupBox *rgSort = nullptr;
    QGroupBox *rgStatus = nullptr;
    QPushButton *cxButton1 = nullptr;  // OK
    QPushButton *cxButton2 = nullptr;  // Close

    // The from and to controls of range i (QDateEdit, QLineEdit or TLookupComboDg).
    QWidget *rangeFrom(int i) const;
    QWidget *rangeTo(int i) const;

protected:
    void done(int result) override;

private:
    void buildControls();
    void FormCreate();
    void FormClose();
    int checkedIndex(QGroupBox *group) const;
    void showReport(const JournalChoices &choices);
    void showExtrasOfReportType();

    JournalDefinition m_journal;
    std::unique_ptr<TdmStockJournal> m_module;
    QString m_mode = QStringLiteral("NORM");  // ShowFilter's
    framework::filter::RangePanel *m_ranges = nullptr;
    framework::filter::StoreBox *m_storeBox = nullptr;
    framework::filter::RangeDefaults m_defaults;
    framework::filter::ReportInputs m_inputs;
    QString m_baseSql;
    QList<QWidget *> m_extras;  // one per extra control of the definition
    bool m_closed = false;
};

}  // namespace journals
