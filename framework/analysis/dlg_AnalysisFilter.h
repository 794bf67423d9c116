#pragma once

// The filter shape of the stock and sales analyses over the Extract-then-
// filter base: "Group By" and "Stock Sort By" combos, the code ranges (brand,
// category, group, department, supplier, Sku code) with "Sku Code" and the
// "All" boxes of a link-restricted user, the ranges each grouping enables,
// the To ends filled once, the user's restriction (grouping fixed, lists cut
// to the user's codes, "Filter" ticked and locked) and OK's texts. A family
// is an AnalysisFilterDefinition: its data module and lists, its own
// choices, its Extract, its always-applied client terms, buttons and report.

#include "framework/analysis/AnalysisFilterTexts.h"
#include "framework/filter/LevelRanges.h"
#include "framework/filter/dlg_ExtractFilter.h"

#include <array>

class QCheckBox;
class QComboBox;

namespace framework::analysis {

class TdlgAnalysisFilter;

// The grouping and sort combos as the shape makes them.
struct AnalysisChoiceControls {
    QComboBox *grouping = nullptr;
    QComboBox *sort = nullptr;
};

// The ranges of the panel, in panel order; the second-level ones only in a
// family that has them (subLevelLists).
enum AnalysisRange {
    BrandRange,
    CategoryRange,
    GroupRange,
    DepartmentRange,
    SupplierRange,
    PluRange,
    SubBrandRange,
    SubCategoryRange,
    SubGroupRange,
    SubDepartmentRange
};

// The lists of the family's data module the shape reads.
struct AnalysisLists {
    data::Dataset *stores = nullptr;        // M_CODE, M_DESC, M_REGION
    data::Dataset *regions = nullptr;
    data::Dataset *regionStores = nullptr;  // qryStore
    data::Dataset *brands = nullptr;
    data::Dataset *categories = nullptr;
    data::Dataset *groups = nullptr;
    data::Dataset *departments = nullptr;
    data::Dataset *suppliers = nullptr;
    data::Dataset *items = nullptr;  // qqryStock: M_CODE is the item code
    QString appDatabase;             // the module's application connection (highest item code)
};

// The code lists of the second-level ranges: sub brand, category, group, department.
using SubLevelLists = std::array<data::Dataset *, 4>;

struct AnalysisFilterDefinition {
    QString formName;        // "dlgStkOrdFilter"
    QString caption;         // the design caption
    QStringList titles;      // catalogue titles that become the caption (the mode)
    std::function<std::unique_ptr<QObject>()> createModule;
    std::function<AnalysisLists(QObject &module)> lists;
    QStringList groupings{QStringLiteral("Group By Brand"), QStringLiteral("Group By Category"),
                          QStringLiteral("Group By Group"), QStringLiteral("Group By Department"),
                          QStringLiteral("Group By Supplier")};
    QStringList sorts{QStringLiteral("Sku Code"), QStringLiteral("Description"), QStringLiteral("Alu"),
                      QStringLiteral("Barcode")};
    // Further choice controls of the family, locked with the others. They are
    // made while the base is built: a family hands them to its filter through
    // a struct the closure shares (see the reorder YTD filter).
    std::function<void(QWidget *box)> addChoices;
    // The caption the reports print for the chosen stores (as the base's).
    std::function<QString(const filter::StoreChoice &choice, const QString &shown)> storeCaption;
    // The query and its text; the shape has set SortCaption and the chosen stores.
    std::function<filter::Extraction(TdlgAnalysisFilter &filter, const filter::ExtractChoices &choices)> extract;
    QString alwaysTerms;  // client terms of every OK
    QString progressStep;  // Extract's progress text ("Reading the stock ledger")
    // A family that writes OK's client filter, criteria and range errors
    // itself (its own texts); unset: analysisFilterTexts.
    std::function<filter::FilterTexts(const TdlgAnalysisFilter &filter)> filterTexts;
    bool criteriaAlways = false;  // its criteria print whatever REPORT_WITH_FILTER_CRITERIA says
    // True when the supplier range is the default supplier's and stays usable
    // outside "Group By Supplier" (unless "Sku Code" is ticked).
    std::function<bool(const TdlgAnalysisFilter &filter)> defaultSupplierRange;
    // A family with the second-level ranges (after the others, shown as
    // Setup.ini allows, following the four code ranges): their code lists.
    std::function<SubLevelLists(QObject &module)> subLevelLists;
    // A family whose ranges follow its own choices: replaces the ranges the
    // grouping enables (run whenever the grouping or "Sku Code" changes).
    std::function<void(TdlgAnalysisFilter &filter)> enableRanges;
    std::function<QString(const QString &error, const QString &sql)> openErrorText;
    QList<filter::ExtraButton> buttons;
    std::function<QDialog *(TdlgAnalysisFilter &filter)> createReport;  // by groupingIndex(); no owner
};

class TdlgAnalysisFilter : public filter::TdlgExtractFilter {
    Q_OBJECT
public:
    // `title` is the catalogue entry's; one of the definition's titles becomes the caption.
    TdlgAnalysisFilter(AnalysisFilterDefinition definition, const QString &title, QWidget *parent = nullptr);

    const AnalysisFilterDefinition &analysis() const { return m_analysis; }
    const AnalysisLists &lists() const { return m_lists; }
    int groupingIndex() const;
    bool supplierGrouping() const;
    int sortIndex() const;

    // The user's restriction: a supplier login, or link type 1..4 with linked codes.
    static bool supplierLogin() { return app::userRestriction().supplierLogin(); }
    static bool linkRestricted() { return app::userRestriction().linkRestricted(); }
    static bool restricted() { return app::userRestriction().restricted(); }
    // The SQL term that keeps a restricted user's extraction inside the
    // restriction, whatever the ranges hold: a supplier login's own code on
    // `supplierColumn`, a link-restricted user's codes; empty otherwise.
    static QString restrictionSqlTerm(const QString &supplierColumn);
    // The same for a statement on the item master, which has no supplier
    // column: a supplier login's items through their rows of `supplierItemsTable`.
    static QString itemRestrictionSqlTerm(const QString &supplierItemsTable);

    // The ranges each grouping enables, the restricted user and the range defaults.
    filter::LevelRanges &levels() { return m_levels; }
    const filter::LevelRanges &levels() const { return m_levels; }
    bool rangeDefaultsLoaded() const { return m_levels.defaults().loaded(); }

    // --- texts read by the report dialogs --------------------------------
    QString SortCaption;

    // --- controls --------------------------------------------------------
    QComboBox *ComboBox1 = nullptr;  // Group By
    QComboBox *ComboBox2 = nullptr;  // Stock Sort By
    QCheckBox *cbPluOnly = nullptr;  // Sku Code
    QCheckBox *CheckBox3 = nullptr;  // "All" of brand, category, group, department
    QCheckBox *CheckBox5 = nullptr;
    QCheckBox *CheckBox7 = nullptr;
    QCheckBox *CheckBox9 = nullptr;

    // --- handlers --------------------------------------------------------
    void ComboBox1Change();
    filter::FilterTexts analysisFilterTexts() const;
    // Extract's work: the sort caption, the family's query, a restricted user's Filter ticked.
    filter::Extraction extractAnalysisFor(const filter::ExtractChoices &choices);

private:
    TdlgAnalysisFilter(AnalysisFilterDefinition definition, const QString &title,
                       const std::shared_ptr<AnalysisChoiceControls> &controls, QWidget *parent);
    void placeRangeExtras();

    AnalysisFilterDefinition m_analysis;
    AnalysisLists m_lists;
    filter::LevelRanges m_levels;
};

}  // namespace framework::analysis
