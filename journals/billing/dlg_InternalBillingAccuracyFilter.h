#pragma once

// The internal billing accuracy filter (dlgInternalBillingAccuracyFilter):
// document dates, reference numbers and billed stores over two connections
// of its own; OK sums the posted billing lines per document and date and
// shows the report dialog dlgInternalBillingAccuracyDoc.

#include "session/DataModule.h"
#include "journals/billing/BillingAccuracy.h"

#include <QDialog>

class QPushButton;

namespace data {
class Connection;
class Dataset;
}  // namespace data
namespace framework::filter {
class RangePanel;
}

namespace journals {

// Not a journal definition: it sums posted lines per document over two connections of its own, with no report types, sorts or store box; the lines are cut by lineRestrictionTerm.
class TdlgInternalBillingAccuracyFilter : public QDialog {
    Q_OBJECT
public:
    // Opens both connections and the store list; a database error propagates.
    explicit TdlgInternalBillingAccuracyFilter(QWidget *parent = nullptr);
    ~TdlgInternalBillingAccuracyFilter() override;

    BillingAccuracyChoices choices() const;

    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Close
    void tblBillingSumCalcFields(data::Dataset &dataset);

    data::Connection *CoDbStore = nullptr;  // POSSYS, read-only
    data::Connection *CoDbBill = nullptr;   // POSSTK, read-only
    data::Dataset *tblStore = nullptr;
    data::Dataset *tblBillingSum = nullptr;  // data source dsSales
    framework::filter::RangePanel *Panel1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    session::DataModule m_module;
};

}  // namespace journals
