#pragma once

// "Whole Sales Analysis By SKU": the AR filter shape with a customer class
// and type filter and a cash code. Extract refills the user's rows of the
// work table TMP_WQPLEDGER with the posted delivery lines split into cash
// sales, credit sales and credit notes; OK groups those rows by the chosen
// code, with the ranges in the SQL, into the summary or detail report.

#include "sales/dlg_ARSalesFilter.h"
#include "sales/wholesales/WholeSalesSql.h"

namespace sales::wholesales {

inline constexpr const char *WholeSalesTitle = "Whole Sales Analysis By SKU";

// The AR module with the customer class, type and terms lists and the
// queries over the work table.
class TdmWholeSalesPLU : public TdmARSalesFilter {
public:
    explicit TdmWholeSalesPLU(const ArConnections &names);
    ~TdmWholeSalesPLU() override;

    data::Dataset *QueryClass = nullptr;
    data::Dataset *QueryType = nullptr;
    data::Dataset *QueryTerms = nullptr;
    data::Dataset *QueryTmpWQP = nullptr;    // the extraction
    data::Dataset *QueryTmpWQPRS = nullptr;  // summary over the work table
    data::Dataset *QueryTmpWQPRD = nullptr;  // detail over the work table

private:
    session::DataModule m_lists;  // freed before the connections of the AR module
};

class TdlgWholeSalesPLUFilter
    : public framework::filter::FamilyFilter<TdmWholeSalesPLU, WholeSalesChoices, TdlgARSalesFilter> {
    Q_OBJECT
public:
    explicit TdlgWholeSalesPLUFilter(QWidget *parent = nullptr);

    QCheckBox *CbCustomerFilter = nullptr;  // "Customer Filter"
    framework::TLookupComboDg *LookupCboClass1 = nullptr;
    framework::TLookupComboDg *LookupCboClass2 = nullptr;
    framework::TLookupComboDg *LookupCboType1 = nullptr;
    framework::TLookupComboDg *LookupCboType2 = nullptr;
    framework::TLookupComboDg *wwDBLookupCboTerms = nullptr;  // "Cash Code"

    void CbCustomerFilterClick();

protected:
    // Refills the work table; the caption "CashCode" ("Cash Code : " + the code as typed).
    framework::filter::ExtractionOf<WholeSalesChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    // The criteria, range errors and the report's statement: the ranges go
    // into the statement, not a client filter.
    framework::filter::FilterTexts filterTexts() const override;

private:
    void buildWholeSalesChoices();
};

}  // namespace sales::wholesales
