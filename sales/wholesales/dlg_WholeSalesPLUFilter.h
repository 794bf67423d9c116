#pragma once

// "Whole Sales Analysis By SKU": the AR filter shape with a customer class
// and type filter and a cash code. Extract refills the user's rows of the
// work table TMP_WQPLEDGER with the posted delivery lines split into cash
// sales, credit sales and credit notes; OK groups those rows by the chosen
// code, with the ranges in the SQL, into the summary or detail report.

#include "sales/dlg_ARSalesFilter.h"
#include "sales/wholesales/WholeSalesSql.h"

namespace session {
class DataModule;
}

namespace sales::wholesales {

inline constexpr const char *WholeSalesTitle = "Whole Sales Analysis By SKU";

class TdlgWholeSalesPLUFilter : public TdlgARSalesFilter {
    Q_OBJECT
public:
    explicit TdlgWholeSalesPLUFilter(QWidget *parent = nullptr);
    ~TdlgWholeSalesPLUFilter() override;

    QCheckBox *CbCustomerFilter = nullptr;  // "Customer Filter"
    framework::TLookupComboDg *LookupCboClass1 = nullptr;
    framework::TLookupComboDg *LookupCboClass2 = nullptr;
    framework::TLookupComboDg *LookupCboType1 = nullptr;
    framework::TLookupComboDg *LookupCboType2 = nullptr;
    framework::TLookupComboDg *wwDBLookupCboTerms = nullptr;  // "Cash Code"

    data::Dataset *QueryClass = nullptr;
    data::Dataset *QueryType = nullptr;
    data::Dataset *QueryTerms = nullptr;
    data::Dataset *QueryTmpWQP = nullptr;    // the extraction
    data::Dataset *QueryTmpWQPRS = nullptr;  // summary over the work table
    data::Dataset *QueryTmpWQPRD = nullptr;  // detail over the work table

    void CbCustomerFilterClick();
    // The report query's input from the controls; `withRanges` false: the user's rows only.
    ReportInput reportInput(bool withRanges) const;

protected:
    // Refills the work table; the caption "CashCode" ("Cash Code : " + the code as typed).
    framework::filter::Extraction extractAr(const ArChoices &choices) override;
    // The criteria and range errors; the ranges go into the report's SQL, not a client filter.
    framework::filter::FilterTexts filterTexts() const override;
    QDialog *createReport() override;
    void done(int result) override;

private:
    void buildWholeSalesChoices();

    std::unique_ptr<session::DataModule> m_lists;
};

}  // namespace sales::wholesales
