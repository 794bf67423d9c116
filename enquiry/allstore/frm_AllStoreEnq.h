#pragma once

// The all-store enquiry window: one item at a time, one row per store, in a
// grid per period (tabs, or one grid on the tracing screen), with the item's
// all-store totals in the header, and the export of the shown grid. The
// turnover screen adds footers and the store exclusion tab, the tracing
// screen the pack contents panel. "Stock Area Tracing / Status Enquiry",
// "Stock Area Performance Enquiry", "Stock Area Sales Enquiry" and "Stock
// Area Turn Over Enquiry" are this window with their configurations.

#include "enquiry/allstore/AllStoreScreen.h"
#include "enquiry/frame/frm_ItemEnquiry.h"

#include <QList>

class QCheckBox;
class QFileDialog;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace enquiry {

class TdmAllStoreEnq;

class TfrmAllStoreEnq : public ItemEnquiryOf<TdmAllStoreEnq> {
    Q_OBJECT
public:
    TfrmAllStoreEnq(const AllStoreScreen &screen, QWidget *parent = nullptr);

    // No store to choose: opens the item's store rows once at creation.
    void ChangeStore() override;

    QTabWidget *PageControl1 = nullptr;      // the period tabs (and "Filter Criteria")
    QList<ui::StripedGrid *> grids;          // wwDBGrid1 .. per period
    QList<QTableWidget *> footers;           // under each period grid, when the screen has them
    QToolButton *fcImageBtn11 = nullptr;     // "Excel ->"
    QFileDialog *SaveDialog1 = nullptr;
    // Turnover: the store exclusion.
    QTreeWidget *ListView1 = nullptr;
    QPushButton *BitBtnRefresh = nullptr, *BitBtnTick = nullptr, *BitBtnUntick = nullptr;
    // Tracing: the pack contents.
    QCheckBox *CheckBox1 = nullptr;
    QWidget *Panel3 = nullptr;
    ui::StripedGrid *wwDBGrid2 = nullptr, *wwDBGrid3 = nullptr;

    // Handlers.
    void fcImageBtn11Click();  // the export of the shown grid
    void DataRefreshClick();   // applies the ticked exclusion
    void TickClick(bool ticked);
    // The save dialog with the proposed name; the chosen path, or empty when cancelled.
    QString AskExportFileName(const QString &proposed);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildHeader();
    void buildBody();
    ui::StripedGrid *addGrid(QWidget *parent, ::data::Dataset *rows, const QStringList &fields,
                             const QStringList &titles, const char *name);
    void buildMeasurementPanel(QWidget *parent);
    QWidget *buildExclusionTab();
    void showFooter(int period);

    AllStoreScreen m_screen;
    bool m_exporting = false;
    bool m_closeWhenDone = false;
};

}  // namespace enquiry
