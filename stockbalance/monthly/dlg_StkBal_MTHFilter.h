#pragma once

// "Stock Balance Report-MONTHLY": the rows of one month of Stk_Movement_Month
// in a grid with their calculated totals, editable by allowed users, the
// calculation window, the carry forward of the closing values, the printed
// statement per store and the CSV export.
// Not on the Extract-then-filter host: it edits one month's rows in place, with no Extract, ranges or report inputs.

#include "session/DataModule.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace report {
class DatasetPipeline;
class Report;
}  // namespace report

namespace stockbalance::monthly {

class MonthGridModel;

inline constexpr const char *MonthlyTitle = "Stock Balance Report-MONTHLY";

// The twelve month texts of the month combos, as the system shows them.
const QStringList &monthTexts();

class TdlgStkBal_MTHFilter : public QDialog {
    Q_OBJECT
public:
    // Raises data::DatabaseError when a database cannot be opened.
    explicit TdlgStkBal_MTHFilter(QWidget *parent = nullptr);
    ~TdlgStkBal_MTHFilter() override;

    data::Connection *CoData2 = nullptr;  // POSSTK, written
    data::Connection *CoData3 = nullptr;  // POSSYS, the store list
    data::Dataset *qryStore = nullptr;
    data::Dataset *tblMoveMONTH = nullptr;

    QCheckBox *cbStore = nullptr;
    QComboBox *wwDBLookupCombo1 = nullptr;  // store
    QComboBox *wwDBComboBox1 = nullptr;     // month
    QComboBox *wwDBComboBox2 = nullptr;     // year
    QPushButton *cxButton1 = nullptr;       // FILTER
    QPushButton *cxButton2 = nullptr;       // Excel Out
    QPushButton *cxButton3 = nullptr;       // Print
    QCheckBox *cbDesign = nullptr;
    QPushButton *cxButton4 = nullptr;       // Data Calc
    QPushButton *cxButton5 = nullptr;       // Close
    QLabel *LabelMsg = nullptr;
    QTableView *wwDBGrid1 = nullptr;
    QLabel *DBText1 = nullptr;              // S_UPDATE of the current row
    QCheckBox *cbEdit = nullptr;
    QPushButton *cxButton6 = nullptr;       // C/Forward To
    QComboBox *wwDBComboBox3 = nullptr;     // target month
    QComboBox *wwDBComboBox4 = nullptr;     // target year

    void cxButton1Click();  // FILTER
    void cxButton2Click();  // Excel Out
    void cxButton3Click();  // Print
    void cxButton4Click();  // Data Calc
    void cxButton6Click();  // C/Forward To
    void cbEditClick();

    // Writes the grid's columns of the rows as filtered to a CSV file.
    void ExportGridToCsv(const QString &fileName);
    // Writes one grid edit; false (after a message) when it was not written.
    bool saveFigure(int row, const QString &column, const QString &text);

    // The month and year chosen for FILTER and the print; false after a
    // message when the year is not a year.
    bool chosenMonth(int *month, int *year) const;

private:
    void buildControls();
    void tblMoveMONTHCalcFields(data::Dataset &d);
    void showCurrentRow();
    // Refuses a write that the user is not allowed, or while another runs.
    bool beginWrite();
    void endWrite();

    session::DataModule m_module{this};
    // The month and year texts of the last FILTER: the grid's rows, and what the print is headed with.
    QString m_shownMonth;
    QString m_shownYear;
    std::unique_ptr<report::DatasetPipeline> m_pipeline;
    std::unique_ptr<report::Report> m_report;
    MonthGridModel *m_model = nullptr;
    QString m_templateFile;
    bool m_busy = false;
};

}  // namespace stockbalance::monthly
