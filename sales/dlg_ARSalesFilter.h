#pragma once

// The AR sales filter shape over the analysis filter: " Report Format "
// (Sku Detail or Summary), " Status ", the period, the grouping with
// "Group By Default Supplier", the item sorts, an optional second sort and
// customer range, the store choice and the code ranges. A report family is
// a FamilyFilter<TdmARSalesFilter, ItsChoices, TdlgARSalesFilter>: it makes
// the data module, hands the shape an ArShapeDefinition (its settings and
// that module), and its extractChoices starts from extractionChoices() and
// ends with withArCaptions(); the consolidated, by-SKU, summary-by-SKU and
// free-of-charge analyses are four of them.

#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/filter/FamilyFilter.h"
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
};

// What the shape is built from: the family's settings and its data module,
// which the family made first and owns.
struct ArShapeDefinition {
    TdmARSalesFilter &module;
    ArFilterConfig config;
};

class TdlgARSalesFilter : public framework::analysis::TdlgAnalysisFilter {
    Q_OBJECT
public:
    explicit TdlgARSalesFilter(ArShapeDefinition definition, QWidget *parent = nullptr);

    bool summary() const;
    SalesStatus status() const;
    // The choices as the controls hold them, over the base's store choice.
    ArChoices choices(const framework::filter::ExtractChoices &base) const;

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

protected:
    // --- what a family's Extract calls ------------------------------------
    // The choices of this Extract; the grouping's names are loaded for the rows.
    ArChoices extractionChoices(const framework::filter::ExtractChoices &base);
    // The family's query with the shape's captions "Date Range", "Status"
    // and "Group" where the family worded none.
    framework::filter::Extraction withArCaptions(const ArChoices &choices,
                                                 framework::filter::Extraction extraction) const;
    // The tables of the statements, named by the module's connections.
    ArTables tables() const;

    // "Store : S1", "Region : NORTH".
    QString storeCaption(const framework::filter::StoreChoice &choice, const QString &shown) const override;
    // The analysis shape's captions, and the statement shown in the memo.
    void completeExtraction(framework::filter::Extraction &extraction) override;
    // The AR client filter and criteria.
    framework::filter::FilterTexts filterTexts() const override;
    // The ranges the format, the grouping and "Sku Code" enable.
    void enableRanges() override;

private:
    void buildArChoices();

    TdmARSalesFilter &m_arModule;
    ArFilterConfig m_config;
};

// The shape's definition of a family whose settings `Config` gives, made from
// the family's module: the definition function of its FamilyFilter.
template <ArFilterConfig (*Config)()>
ArShapeDefinition arShape(TdmARSalesFilter &module)
{
    return {module, Config()};
}

// A family of the shape whose report needs no more than the shape's choices.
using ArFamily = framework::filter::FamilyFilter<TdmARSalesFilter, ArChoices, TdlgARSalesFilter>;

}  // namespace sales
