#pragma once

// "Supplier Purchase History Enquiry": the suppliers one at a time, with
// their receiving, return-outwards and purchase-order documents in a date
// range, the lines of the selected document, and the latest purchase of
// each item from the supplier per store.

#include "session/DataModule.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QTabWidget;

namespace data {
class Dataset;
class DatasetModel;
}  // namespace data

namespace ui {
class StripedGrid;
}

namespace enquiry {

class FieldEdit;

class TdmSuppPurcEnq : public QObject {
    Q_OBJECT
public:
    // Opens the connections (raises data::DatabaseError, leaving nothing registered).
    explicit TdmSuppPurcEnq(QObject *parent = nullptr);
    ~TdmSuppPurcEnq() override;

    data::Dataset *tblSupplier = nullptr;    // the browsed master
    data::Dataset *qrySupplier = nullptr;    // the Search button's list
    data::Dataset *tblStock = nullptr;       // item descriptions of the lines
    data::Dataset *tblMLedger = nullptr;     // the supplier's documents
    data::Dataset *tblSLedger = nullptr;     // the lines of the current document
    data::Dataset *tblStkStkSupp = nullptr;  // the supplier's latest purchases

private:
    session::DataModule m_module;
};

class TfrmSuppPurcEnq : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSuppPurcEnq(QWidget *parent = nullptr);
    ~TfrmSuppPurcEnq() override;

    TdmSuppPurcEnq *dm() const { return m_dm; }

    // Rebuilds and reopens the three date-bound queries (also "Search").
    void ChangeDate();
    // The navigation bar's Search: the chosen supplier becomes current.
    void fcImageBtn7Click();
    // The find box: a supplier code typed as it is.
    void fcImageBtn9Click();

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *wwDBEditFind = nullptr;
    QTabWidget *PageControl1 = nullptr;
    ui::StripedGrid *wwDBGrid1 = nullptr;  // documents
    ui::StripedGrid *wwDBGrid2 = nullptr;  // lines
    ui::StripedGrid *wwDBGrid3 = nullptr;  // latest purchases

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildNavigator();
    QWidget *buildHeader();
    ui::StripedGrid *grid(const char *name, data::Dataset *dataset, const QStringList &fields, const QStringList &titles);
    void refreshHeader();

    TdmSuppPurcEnq *m_dm = nullptr;
    QString m_bookmark;
    QList<FieldEdit *> m_fields;
    QList<data::DatasetModel *> m_models;
};

}  // namespace enquiry
