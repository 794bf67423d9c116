#pragma once

// "Stock Card Information Enquiry": the item's figures in the chosen store
// and its document lines there within a date range, with line details, a
// document filter, the sum of the posted quantities, the brought-forward
// balance, the CSV export and the drill-down to prices, suppliers and dates.

#include "enquiry/frame/frm_ItemEnquiry.h"
#include "enquiry/stockcard/StockCardRules.h"

class QCheckBox;
class QComboBox;
class QTabWidget;
class QTreeWidget;

namespace data {
class DatasetModel;
}

namespace enquiry {

class TdmStockCardEnq;

class TfrmStockCardEnq : public ItemEnquiryOf<TdmStockCardEnq> {
    Q_OBJECT
public:
    explicit TfrmStockCardEnq(QWidget *parent = nullptr);
    ~TfrmStockCardEnq() override;

    QPushButton *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr;  // Pricing, Supplier, L.Date Details
    QPushButton *ButtonBF = nullptr, *cxButton2 = nullptr;                   // Balance B/F, Export To...
    QCheckBox *cbSortDate = nullptr, *CheckBox1 = nullptr, *CheckBox2 = nullptr;  // Sort by Date, Ledger Details, ERP_portal
    QCheckBox *CheckBoxCost = nullptr;  // never shown
    QTreeWidget *ListViewBF = nullptr;  // the brought-forward line
    FieldEdit *DBEdit1 = nullptr;       // the store's description
    QTabWidget *PageControl1 = nullptr;
    ui::StripedGrid *wwDBGrid1 = nullptr;
    QWidget *Panel5 = nullptr;  // ledger details
    QWidget *pnlQuoSalDel = nullptr, *pnlPurRec = nullptr, *pnlTrf = nullptr, *pnlAdj = nullptr;
    QLabel *Label28 = nullptr, *Label32 = nullptr, *Label33 = nullptr;
    QCheckBox *CheckBoxFilter = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *BitBtnFilter = nullptr, *BitBtnSum = nullptr;
    QLabel *LabelSum = nullptr;

    void ChangeStore() override;
    void CheckBox1Click();
    void BitBtn2Click(const QString &mode);
    void BitBtnFilterClick();
    void CheckBoxFilterClick();
    void BitBtnSumClick();
    void ButtonBFClick();
    void cxButton2Click();
    void cbSortDateClick();
    void CheckBox2Click();

protected:
    void itemMoved() override;

private:
    void buildHeader();
    void buildButtons();
    void buildPages();
    QWidget *buildDetailsPanel();
    void tblSLedgerAfterScroll();
    // Shows the brought-forward line of these lines and returns it.
    BroughtForward showBroughtForward(const std::vector<CardLine> &lines);
    // The brought-forward line and the sum belong to the lines they were
    // computed from: any other item, store, range or filter empties them.
    void clearFigures();

    ::data::DatasetModel *m_lines = nullptr;
};

}  // namespace enquiry
