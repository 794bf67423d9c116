#pragma once

// The filter shape of the stock and sales analyses over the Extract-then-
// filter base: "Group By" and "Stock Sort By" combos, the code ranges (brand,
// category, group, department, supplier, Sku code) with "Sku Code" and the
// "All" boxes of a link-restricted user, the ranges each grouping enables,
// the To ends filled once, the user's restriction (grouping fixed, lists cut
// to the user's codes, "Filter" ticked and locked) and OK's texts. A family
// is a subclass: its data in an AnalysisFilterDefinition, its own choice
// rows and buttons added in its constructor, its Extract, texts and report
// in the hooks.

#include "framework/analysis/AnalysisFilterTexts.h"
#include "framework/filter/LevelRanges.h"
#include "framework/filter/dlg_ExtractFilter.h"

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;

namespace framework::analysis {

class TdlgAnalysisFilter;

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

// A family's data; its behaviour is in the hooks of its TdlgAnalysisFilter subclass.
struct AnalysisFilterDefinition {
    QString formName;        // "dlgStkOrdFilter"
    QString caption;         // the design caption
    QStringList titles;      // catalogue titles that become the caption (the mode)
    AnalysisLists lists;
    QStringList groupings{QStringLiteral("Group By Brand"), QStringLiteral("Group By Category"),
                          QStringLiteral("Group By Group"), QStringLiteral("Group By Department"),
                          QStringLiteral("Group By Supplier")};
    QStringList sorts{QStringLiteral("Sku Code"), QStringLiteral("Description"), QStringLiteral("Alu"),
                      QStringLiteral("Barcode")};
    // The store box's choices and the one ticked at first (unset: the standard box).
    filter::StoreBoxLayout storeBox;
    QString alwaysTerms;  // client terms of every OK
    QString progressStep;  // Extract's progress text ("Reading the stock ledger")
    bool criteriaAlways = false;  // its criteria print whatever REPORT_WITH_FILTER_CRITERIA says
    // A family with the second-level ranges (after the others, shown as
    // Setup.ini allows, following the four code ranges): their code lists.
    std::optional<SubLevelLists> subLevelLists;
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
    static bool supplierLogin() { return session::userRestriction().supplierLogin(); }
    static bool linkRestricted() { return session::userRestriction().linkRestricted(); }
    static bool restricted() { return session::userRestriction().restricted(); }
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

    // --- controls --------------------------------------------------------
    QComboBox *groupBy = nullptr;  // "Group By" (objectName ComboBox1)
    QComboBox *sortBy = nullptr;   // "Stock Sort By" (objectName ComboBox2)
    QCheckBox *cbPluOnly = nullptr;  // Sku Code
    QCheckBox *CheckBox3 = nullptr;  // "All" of brand, category, group, department
    QCheckBox *CheckBox5 = nullptr;
    QCheckBox *CheckBox7 = nullptr;
    QCheckBox *CheckBox9 = nullptr;

    // --- handlers --------------------------------------------------------
    void ComboBox1Change();
    // OK's texts of the shape: the ranges the grouping enables, a restricted
    // user's own range and the always-applied terms.
    filter::FilterTexts analysisFilterTexts() const;

protected:
    // Added to the family's extraction: the "Sort" caption (the sort combo's text unless the family worded
    // one) and a restricted user's "Filter" ticked.
    void completeExtraction(filter::Extraction &extraction) override;
    filter::FilterTexts filterTexts() const override;

    // --- the family's hooks ----------------------------------------------
    // The hooks below decide which ranges are usable. The shape applies them
    // while it is built, before the family exists: a family that overrides
    // one calls ComboBox1Change() once its own controls are made.
    // True when the supplier range is the default supplier's and stays usable
    // outside "Group By Supplier" (unless "Sku Code" is ticked).
    virtual bool defaultSupplierRange() const;
    // The ranges the grouping and "Sku Code" enable; a family whose ranges
    // follow its own choices replaces it.
    virtual void enableRanges();

private:
    void placeRangeExtras();

    AnalysisFilterDefinition m_analysis;
    AnalysisLists m_lists;
    filter::LevelRanges m_levels;
};

}  // namespace framework::analysis
