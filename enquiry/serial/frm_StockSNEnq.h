#pragma once

// "Serial Number Enquiry": the serial-tracked items one at a time, with the
// item's figures at a store, its serial numbers there by state, the stock
// documents that carried the selected serial and the item's point-of-sale
// lines with a serial number at that store.

#include "session/DataModule.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace data {
class Dataset;
class DatasetModel;
}  // namespace data

namespace ui {
class StripedGrid;
}

namespace enquiry {

class FieldEdit;

class TfrmStockSNEnq : public QDialog {
    Q_OBJECT
public:
    // Opens the connections and the item list (raises data::DatabaseError).
    explicit TfrmStockSNEnq(QWidget *parent = nullptr);
    ~TfrmStockSNEnq() override;

    data::Dataset *qryStockR = nullptr;     // the items tracked by serial number
    data::Dataset *qryMovementR = nullptr;  // the item's figures at the store
    data::Dataset *tblMoveSN = nullptr;     // its serial numbers there
    data::Dataset *qryLedgerSN = nullptr;   // documents of the current serial
    data::Dataset *qrySalesSN = nullptr;    // the item's sales lines with a serial
    data::Dataset *qryStockSN = nullptr;    // the Search dialog's list
    data::Dataset *tblStore = nullptr;

    QComboBox *ComboBox1 = nullptr;             // "SN Status"
    QComboBox *wwDBLookupComboDlg1 = nullptr;   // the store shown
    ui::StripedGrid *wwDBGrid1 = nullptr;       // serial numbers
    ui::StripedGrid *wwDBGrid2 = nullptr;       // "* Stock Ledger *"
    ui::StripedGrid *wwDBGrid3 = nullptr;       // "* Sales Ledger *"

    QString store() const { return m_store; }
    // Shows the serial numbers of the chosen state (an index of the combo).
    void ComboBox1Change(int index);
    // Switches every list to another store.
    void setStore(const QString &store);
    // The Search button: the chosen serial's item and serial become current.
    void wwNavButton7Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildDatasets();
    void buildWindow();
    QWidget *buildHeader();
    QWidget *buildNavigator();
    ui::StripedGrid *grid(const char *name, data::Dataset *dataset, const QStringList &fields,
                          const QStringList &titles, const QColor &stripe, const char *redWhen, const char *blueWhen);
    void dsMovementRDataChange();
    void dsMoveSNDataChange();
    void refreshHeader();

    session::DataModule m_module;
    QString m_store;
    QString m_ledgerDesign;
    QString m_salesDesign;
    QString m_bookmark;
    QList<FieldEdit *> m_fields;
    QList<data::DatasetModel *> m_models;
};

}  // namespace enquiry
