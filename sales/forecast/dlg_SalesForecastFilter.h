#pragma once

// "<Word> Sales Forecast Filter": one month of point-of-sale sales per code
// of a code table beside the code's monthly forecast. One dialog serves the
// five families; a row of forecastFamilies() names its table, column,
// connections, captions and report.

#include "framework/ModuleHolder.h"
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

class TdmSalesForecast;

// Not on the extract host: one code range of one level and one month, no
// Extract step; the code list is cut to a restricted user's codes and the
// lines by salesLineRestriction. OK opens the month's sales and shows the
// report made from the module, the choices and the inputs it read.
class TdlgSalesForecastFilter : public framework::ModuleDialog<TdmSalesForecast> {
    Q_OBJECT
public:
    explicit TdlgSalesForecastFilter(const ForecastFamily &family, QWidget *parent = nullptr);

    // What the last OK handed its report: the store and its caption, the
    // captions "Sort" and "Period", and the criteria.
    const framework::filter::ReportInputs &inputs() const { return m_inputs; }

    QComboBox *cbMonth = nullptr;
    QComboBox *cbYear = nullptr;
    QRadioButton *rbSortCode = nullptr;
    framework::filter::StoreBox *storeBox = nullptr;  // "All Store", "Select Store"
    QCheckBox *CheckBox1 = nullptr;                   // Filter Criteria
    framework::filter::RangePanel *Panel1 = nullptr;  // wwDBLookupCombo2 (From), wwDBLookupCombo3 (To)
    QPushButton *BitBtn1 = nullptr;                   // OK
    QPushButton *BitBtn2 = nullptr;                   // Close

    void CheckBox1Click();
    void BitBtn1Click();

private:
    framework::filter::ReportInputs m_inputs;
};

// The report dialog of the sales the module holds, without owner.
QDialog *createForecastReport(TdmSalesForecast &module, const ForecastChoices &choices,
                              const framework::filter::ReportInputs &inputs);

}  // namespace sales::forecast
