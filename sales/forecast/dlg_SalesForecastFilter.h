#pragma once

// "<Word> Sales Forecast Filter": one month of point-of-sale sales per code
// of a code table beside the code's monthly forecast. One dialog serves the
// five families; a row of forecastFamilies() names its table, column,
// connections, captions and report.

#include "session/DataModule.h"
#include "framework/filter/ReportInputs.h"
#include "sales/forecast/SalesForecastSql.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace framework::filter {
class RangePanel;
class StoreBox;
}  // namespace framework::filter

namespace sales::forecast {

// Not on the extract host: one code range of one level and one month, no Extract step; the code list is cut to a restricted user's codes and the lines by salesLineRestriction.
class TdlgSalesForecastFilter : public QDialog {
    Q_OBJECT
public:
    explicit TdlgSalesForecastFilter(const ForecastFamily &family, QWidget *parent = nullptr);

    // What the last OK handed its report: the store and its caption, the
    // captions "Sort" and "Period", and the criteria.
    const framework::filter::ReportInputs &inputs() const { return m_inputs; }

    QComboBox *cbMonth = nullptr;
    QComboBox *cbYear = nullptr;
    QRadioButton *rbSortCode = nullptr;
    framework::filter::StoreBox *storeBox = nullptr;  // RadioButton1 "All Store", RadioButton2 "Select Store"
    QCheckBox *CheckBox1 = nullptr;                   // Filter Criteria
    framework::filter::RangePanel *Panel1 = nullptr;  // wwDBLookupCombo2 (From), wwDBLookupCombo3 (To)
    QPushButton *BitBtn1 = nullptr;                   // OK
    QPushButton *BitBtn2 = nullptr;                   // Close

    data::Dataset *QueryCodes = nullptr;  // "QueryBrand" ...
    data::Dataset *QuerySales = nullptr;

    const ForecastFamily &family() const { return m_family; }
    void CheckBox1Click();
    void BitBtn1Click();

private:
    void QuerySalesCalcFields(data::Dataset &row) const;
    void showReport();

    ForecastFamily m_family;
    session::DataModule m_module;
    framework::filter::ReportInputs m_inputs;
};

}  // namespace sales::forecast
