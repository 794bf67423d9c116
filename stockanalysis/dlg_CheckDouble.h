#pragma once

// The listing of items whose SKU code, barcode or ALU is shared with another
// item: three grid pages, each with its own printable report.

#include "session/DataModule.h"

#include <QDialog>
#include <array>
#include <memory>

class QPushButton;
class QTabWidget;
class QTableView;

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace report {
class DatasetPipeline;
class Report;
}  // namespace report

namespace stockanalysis {

inline constexpr const char *CheckDoubleTitle = "Double Entry Of Sku Code / Barcode / ALU Listing";

// One page of the listing: its query, grid and report.
struct DoubleListing {
    const char *page;          // tab caption
    const char *query;         // dataset name
    const char *reportName;    // report component name
    const char *pipeline;      // pipeline name the template reads
    const char *templateFile;  // file in the listing template folder
    const char *keyField;      // the column compared between items
    const char *sql;           // lines joined by "\r\n"
};

class TdlgCheckDouble : public QDialog {
    Q_OBJECT
public:
    // Opens the read-only connection and the three queries and loads the three
    // templates. Raises the database or template error; nothing is left open.
    explicit TdlgCheckDouble(QWidget *parent = nullptr);
    ~TdlgCheckDouble() override;

    void FormShow();
    // Preview (BitBtn3) or Print (BitBtn2) of the active page's report.
    void BitBtn2Click(QPushButton *sender);
    void BitBtn1Click();  // Close

    data::Dataset *query(int page) const;
    report::Report *reportOf(int page) const;

    QTabWidget *PageControl1 = nullptr;
    QPushButton *BitBtn3 = nullptr;  // Preview
    QPushButton *BitBtn2 = nullptr;  // Print
    QPushButton *BitBtn1 = nullptr;  // Close

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Page;
    session::DataModule m_module;  // the connection and the queries; freed after the pages
    data::Connection *dbApp = nullptr;
    std::array<std::unique_ptr<Page>, 3> m_pages;
    bool m_shown = false;
};

}  // namespace stockanalysis
