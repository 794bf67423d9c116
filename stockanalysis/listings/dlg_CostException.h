#pragma once

// The cost exception windows of the stock error listings: a grid of the
// offending items with the offending costs in red and one fixed template.
// "Cost Over Price Listing" adds the price level and ">>"; "Negative Cost
// Listing" is the same window over its fixed statement.

#include "session/DataModule.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTableView;

namespace data {
class Dataset;
}  // namespace data

namespace framework {
class TLookupComboDg;
}  // namespace framework

namespace report {
class DatasetPipeline;
class Report;
}  // namespace report

namespace stockanalysis::listings {

enum class CostListing { OverPrice, Negative };

class TdlgCostException : public QDialog {
    Q_OBJECT
public:
    // Opens the connections and the query (cost over price: of every level)
    // and loads the template. Raises the database or template error; nothing
    // is left open.
    explicit TdlgCostException(CostListing listing, QWidget *parent = nullptr);
    ~TdlgCostException() override;

    void FormShow();
    void BitBtn4Click();                     // ">>": the rows of the chosen level
    void BitBtn2Click(QPushButton *sender);  // Preview (BitBtn3) or Print (BitBtn2)
    void BitBtn1Click();                     // Close

    data::Dataset *query() const { return qryStock; }
    report::Report *report() const { return m_report.get(); }
    // Whether the grid draws the cell of `field` in `row` in red.
    bool isRed(int row, const QString &field) const;

    QTableView *wwDBGrid1 = nullptr;
    framework::TLookupComboDg *cboPriceLevel = nullptr;  // cost over price only
    QPushButton *BitBtn4 = nullptr;                      // ">>", cost over price only
    QPushButton *BitBtn3 = nullptr;                      // Preview
    QPushButton *BitBtn2 = nullptr;                      // Print
    QPushButton *BitBtn1 = nullptr;                      // Close

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openQuery(const QString &sql);

    CostListing m_listing;
    session::DataModule m_module;  // connections and datasets; freed after the report
    data::Dataset *tblPriceLevel = nullptr;
    data::Dataset *qryStock = nullptr;
    std::unique_ptr<report::DatasetPipeline> m_pipeline;
    std::unique_ptr<report::Report> m_report;
    bool m_shown = false;
};

}  // namespace stockanalysis::listings
