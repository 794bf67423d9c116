#pragma once

// The quick locate of the item enquiry screens: the user types a code, says
// whether it is a SKU code, a barcode or an ALU, and the screen's item table
// moves to that item.

#include <QDialog>
#include <QPointer>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace data {
class Dataset;
}

namespace framework {

class TdlgFastSearch : public QDialog {
    Q_OBJECT
public:
    // Created with no owner; frees itself when it closes.
    explicit TdlgFastSearch(QWidget *parent = nullptr);
    ~TdlgFastSearch() override;

    // Each entry stores its target key and the calling screen's item table
    // (its tblStock) and shows the dialog modally; the dialog is freed
    // afterwards, so the caller does not touch it again.
    int SearchStockArea(data::Dataset *tblStock);
    int SearchStockCard(data::Dataset *tblStock);
    int SearchStockMove(data::Dataset *tblStock);
    int SearchStockPerf(data::Dataset *tblStock);
    int SearchStockPurc(data::Dataset *tblStock);
    int SearchStockSale(data::Dataset *tblStock);
    int SearchStockTurn(data::Dataset *tblStock);
    int SearchSuppReturn(data::Dataset *tblStock);

    // OK: locates the typed code, exactly as typed, in the field that
    // "Search By" names; a miss is reported and the table stays where it was.
    // The dialog closes either way.
    void BitBtn1Click();
    void BitBtn2Click();  // Cancel

    // The selected "Search By" item: 0 Sku Code, 1 Barcode, 2 ALU.
    int searchBy() const;

    // The enquiry screen that opened the dialog ("STOCKAREA" ...); a key of
    // no enquiry screen searches nothing.
    QString TargetKey;

    QLineEdit *edtCode = nullptr;
    QGroupBox *rgSearchBy = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    int search(const QString &targetKey, data::Dataset *table);
    void setSearchBy(int index);

    QButtonGroup *m_searchBy = nullptr;
    QPointer<data::Dataset> m_table;
};

// The dialog while it is open (else nullptr).
TdlgFastSearch *dlgFastSearch();

}  // namespace framework
