#pragma once

// The transfer matching window: store and date choices, the matching status
// and the report printed from its one fixed template (no saved layouts).
// Not on a filter host: one OK prints a fixed template straight away, with no Extract step, report dialog, report types, sorts or code ranges.

#include "journals/transfermatch/TransferMatchSql.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

namespace data {
class Dataset;
}
namespace framework::filter {
class StoreBox;
}
namespace report {
class DatasetPipeline;
class Report;
}  // namespace report

namespace journals {

class TdmStockJournal;

class TdlgWrposTransferFilter : public QDialog {
    Q_OBJECT
public:
    // Creates the journal data module; a database error propagates.
    explicit TdlgWrposTransferFilter(QWidget *parent = nullptr);
    ~TdlgWrposTransferFilter() override;

    void bitbtn1Click();  // "OK": query, status filter, then preview or designer
    void tblTRFsendCalcFields(data::Dataset &d);

    TransferMatchChoices choices() const;
    // The template of the report: <journal folder>/WRPOS Stock Transfer Journal - Matching.rtm
    QString templateFile() const;

    // "All Store", or the range of sending stores (ticked at first).
    framework::filter::StoreBox *storeBox = nullptr;
    QDateEdit *wwDBDateTimePicker1 = nullptr;
    QDateEdit *wwDBDateTimePicker2 = nullptr;
    QComboBox *cbStatus = nullptr;
    QCheckBox *cbDesigner = nullptr;
    QPushButton *bitbtn1 = nullptr;
    QPushButton *bitbtn2 = nullptr;

    data::Dataset *tblTRFsend = nullptr;
    data::Dataset *tblRECV = nullptr;
    report::Report &report() const { return *m_report; }

private:
    void buildControls();

    std::unique_ptr<TdmStockJournal> m_module;
    std::unique_ptr<report::DatasetPipeline> m_pipeline;
    std::unique_ptr<report::Report> m_report;
};

}  // namespace journals
