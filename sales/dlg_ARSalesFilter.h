#pragma once

// The AR sales filter shape over the analysis filter: " Report Format "
// (Sku Detail or Summary), " Status ", the period, the grouping with
// "Group By Default Supplier", the item sorts, an optional second sort and
// customer range, the store choice and the code ranges. A report family is
// an ArFilterConfig (its connections, its controls, its query and its report
// dialogs); the consolidated, by-SKU, summary-by-SKU and free-of-charge
// analyses are four such rows.

#include "framework/analysis/dlg_AnalysisFilter.h"
#include "sales/SalesSql.h"
#include "sales/dm_ARSalesFilter.h"

class QButtonGroup;
class QDateEdit;
class QPlainTextEdit;
class QRadioButton;

namespace framework {
class TLookupComboDg;
}

namespace sales {

class TdlgARSalesFilter;

struct ArFilterConfig {
    QString formName;  // "dlgARSalesConsoleFilter"
    QString caption;   // "AR Consolidate Sales Analysis"
    ArConnections connections;
    bool reportFormat = false;    // " Report Format ": Sku Detail / Summary
    QString detailLabel = QStringLiteral("Sku Detail");
    bool statusChoice = true;     // " Status "
    bool sortChoice = true;       // the item sort beside "Group By"
    // Summary enables only the grouping's range (the ranges filter the grouped
    // rows); false: every range stays usable (ranges applied before grouping).
    bool summaryRangesByGrouping = true;
    bool groupingAndSort = true;  // "Group By" and the item sort
    QString sortLabel = QStringLiteral("Sort By");
    QStringList sorts{QStringLiteral("Sku Code"), QStringLiteral("Description")};
    QString sort2Label;  // a second sort ("Sort By", "Ledger Sort By"); empty: none
    QStringList sorts2;
    bool customerRange = false;  // "Customer Filter" with its two customer codes
    bool queryMemo = false;      // the last extraction's text shown in the filter
    bool skuCodeTicked = false;  // "Sku Code" ticked at first
    QString missingGroupName = QStringLiteral("<blank>");
    QString dateSeparator = QStringLiteral(" - ");  // in "Date Range : from - to"
    // The result and its text from the choices; the filter has set its captions.
    std::function<framework::filter::Extraction(TdlgARSalesFilter &filter, const ArChoices &choices)> extract;
    std::function<QDialog *(TdlgARSalesFilter &filter)> createReport;  // by summary(); no owner
    // OK's texts when the family writes them itself; unset: the AR client filter.
    std::function<framework::filter::FilterTexts(const TdlgARSalesFilter &filter)> filterTexts;
};

class TdlgARSalesFilter : public framework::analysis::TdlgAnalysisFilter {
    Q_OBJECT
public:
    explicit TdlgARSalesFilter(ArFilterConfig config, QWidget *parent = nullptr);

    const ArFilterConfig &config() const { return m_config; }
    TdmARSalesFilter &dm() const;
    bool summary() const;
    SalesStatus status() const;
    // The choices as the controls hold them, over the base's store choice.
    ArChoices choices(const framework::filter::ExtractChoices &base) const;

    // --- texts read by the report dialogs --------------------------------
    QString GroupCaption, StatusCaption, DateRangeCaption, StockSortCaption;
    QString DetailSortCaption;  // the sort of the last Sku Detail extraction

    // --- controls --------------------------------------------------------
    QRadioButton *rbSkuDetail = nullptr;  // " Report Format "
    QRadioButton *rbSummary = nullptr;
    QButtonGroup *rgStatus = nullptr;     // Inbox 0, Hold 1, Post 2, Trash 3
    QDateEdit *DateTimePicker1 = nullptr;  // From
    QDateEdit *DateTimePicker2 = nullptr;  // To
    QComboBox *ComboBoxSort2 = nullptr;
    QCheckBox *CbCustomer = nullptr;
    framework::TLookupComboDg *LookupCboCustomer1 = nullptr;
    framework::TLookupComboDg *LookupCboCustomer2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    void CbCustomerClick();
    framework::filter::Extraction extractAr(const framework::filter::ExtractChoices &choices);
    framework::filter::FilterTexts arTexts() const;

private:
    TdlgARSalesFilter(ArFilterConfig config, const std::shared_ptr<QRadioButton *> &summary, QWidget *parent);
    void buildArChoices();

    ArFilterConfig m_config;
};

// The ranges the format, the grouping and "Sku Code" enable (the shape's hook).
// `summary` is the "Summary" format choice (null while the shape is built).
void enableArRanges(framework::analysis::TdlgAnalysisFilter &filter, const QRadioButton *summary);

}  // namespace sales
