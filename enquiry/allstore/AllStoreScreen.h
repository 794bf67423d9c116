#pragma once

// What configures the one all-store enquiry screen for each of its four
// uses (tracing, performance, sales, turnover): its periods, the columns its
// store rows read and show, what it exports, its header and its extra panels.

#include "enquiry/frame/EnquiryScreen.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace enquiry {

// Which figures the store rows compute.
enum class AllStoreKind { Tracing, Performance, Sales, Turnover };

// One grid of store rows: a period of the item's figures.
struct PeriodTab {
    QString caption;  // the tab's caption (none on the tracing screen)
    QString dataset;  // "tblMovement"
    QString table;    // "Stk_Movement"
    bool year;        // shows the year-to-date twins (S_Y...) of the movement columns
    QString suffix;   // of the export's proposed file name: "-MTD.csv"
    QString message;  // shown when the export is written; "%1" stands for the SKU code
};

// A column of the store grids.
struct GridColumn {
    QString field;    // month name; the year tabs show the S_Y twin of a movement column
    QString title;    // the field's display label, leading blanks included (they reach the CSV header)
    int width;        // characters
    QString picture;  // "QTY", "COS", "AMT", "RAT" (the settings' pictures), "DATE", or a picture as it stands
};

// A labelled read-only field of the header or the transit panel (all of tblStock
// or of the totals).
struct HeaderField {
    QString caption;
    QString field;
    QString descField;          // shown beside the code (the classification descriptions)
    const char *labelName = nullptr;  // lets the settings find the label ("Label17")
};

struct AllStoreScreen {
    EnquiryScreen frame;
    AllStoreKind kind;
    QList<PeriodTab> periods;
    QStringList movementColumns;   // read in every tab: the month names, with their S_Y twins in the year tabs
    QStringList fixedColumns;      // read in every tab as they are (balance, cost, dates)
    QStringList calculatedFields;  // floats of every period's rows
    QList<GridColumn> grid;
    QStringList exportColumns;     // month names, in order; one may repeat
    QString latestCostTitle;       // the title of S_AVGCOST under COST_METHOD "LATEST"
    QList<HeaderField> header;     // fields of tblStock and of the totals (qrySumBal)
    QList<HeaderField> transit;    // PanelEnt, when the screen has it
    bool footers = false;          // period sums under each grid
    bool exclusion = false;        // the "Filter Criteria" tab
    bool measurement = false;      // the pack contents panel
};

const AllStoreScreen &stockAreaScreen();
const AllStoreScreen &stockPerfScreen();
const AllStoreScreen &stockSaleScreen();
const AllStoreScreen &stockTurnScreen();

// "S_SALE" -> "S_YSALE".
QString yearTwin(const QString &field);
// The field a period reads for a month name.
QString periodField(const AllStoreScreen &screen, const PeriodTab &period, const QString &field);
// A period's query: the item's store rows in store order (the key is read so
// that the rows of many items come in one statement).
QStringList periodSql(const AllStoreScreen &screen, const PeriodTab &period);
// A grid column's title, with S_AVGCOST's relabelled under COST_METHOD "LATEST".
QString columnTitle(const AllStoreScreen &screen, const QString &field, bool latestCost);
// The export's header line: "Sku Code, Sku Description," then each exported
// column's title and a comma.
QString exportHeader(const AllStoreScreen &screen, bool latestCost);
// The export's proposed file name and completion message for the item.
QString exportFileName(const PeriodTab &period, const QString &skuCode);
QString exportMessage(const PeriodTab &period, const QString &skuCode);

}  // namespace enquiry
