#pragma once

// The filter base of the families that extract first and narrow afterwards
// (stock balance, analysis, sales): "Extract" builds the family's SQL from
// the choices, the store scope and the user's restriction and opens its
// query; "OK" checks the code ranges, applies them as a client-side filter
// and shows the report dialog; "Reset" goes back to the choices. A family is
// a FamilyFilter over this base or a shape built on it (FamilyFilter.h): its
// data (ranges, store box, the lists of its module ...) in an
// ExtractFilterDefinition made from its module, its own choice rows added to
// choicesBox() in its constructor, and its behaviour in the virtual hooks.
// Every handler runs through platform::runHandler.

#include "session/CurrentUser.h"
#include "framework/filter/ExtractState.h"
#include "framework/filter/RangePair.h"
#include "framework/filter/ReportInputs.h"
#include "framework/filter/Restriction.h"
#include "framework/filter/StoreScope.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace data {
class Dataset;
}

namespace framework::filter {

class RangePanel;
class StoreBox;
class TdlgExtractFilter;

// The lists of the family's data module the base reads.
struct ExtractLists {
    data::Dataset *stores = nullptr;        // M_CODE, M_DESC, M_REGION
    data::Dataset *regions = nullptr;       // M_CODE, M_DESC
    data::Dataset *regionStores = nullptr;  // its text is replaced by regionStoresSql
};

// A code range of the "Filter" panel over a column of the extracted rows.
struct ExtractRange {
    QString label;        // "Brand"
    QString fromControl;  // objectNames
    QString toControl;
    RangePair pair;       // Code ranges: columns of the rows, error and criteria texts
    data::Dataset *lookup = nullptr;  // the list its combos look up (of the family's data module)
};

// What the extraction reads besides the family's own controls.
struct ExtractChoices {
    StoreChoice store;                // region stores read
    session::UserRestriction restriction;  // the current user's
};

// The query the extraction opens, its text, and the captions the family's
// reports print for the choices it was made from (period, balance ...).
struct Extraction {
    data::Dataset *dataset = nullptr;
    QString sql;
    ReportCaptions captions = {};
};

// A cheap statement whose emptiness means there is nothing to report: Extract
// then says "Stock Inventory : No Data Found !" and stays with the choices.
struct PresenceCheck {
    data::Dataset *dataset = nullptr;
    QString sql;
};

// The texts of OK when a family writes them itself (its own spacing and
// grouping rules): the client filter, the whole criteria text and the range
// error lines (non-empty stops OK with the range error message).
struct FilterTexts {
    QString clientFilter;
    QString criteria;
    QString errors;
    // A family whose ranges narrow its report's statement rather than the
    // extracted rows: that statement (ReportInputs::reportSql).
    QString reportSql = {};
};

// A family's data, made from its data module; its behaviour is in the hooks.
struct ExtractFilterDefinition {
    QString formName;
    QString caption;
    ExtractLists lists;
    // The store box's choices, and the one ticked at first.
    StoreBoxLayout storeBox;
    QList<ExtractRange> ranges;
    QString fixedFilter;  // applied on every OK, ranges or not
    // The criteria of filterTexts() print whatever REPORT_WITH_FILTER_CRITERIA says.
    bool criteriaAlways = false;
    RestrictedRanges restricted;
    // A restricted user's "Filter" stays ticked and disabled (besides the
    // ranges `restricted` locks).
    bool lockFilterWhenRestricted = false;
    // An extraction without rows says "Stock Inventory : No Data Found !" and
    // goes back to the choices.
    bool emptyIsNoData = false;
    // What Extract does, in the user's words, for its progress box
    // ("Reading stock movements"); unset: "Reading the data".
    QString progressStep;
};

class TdlgExtractFilter : public QDialog {
    Q_OBJECT
public:
    // The family's module exists already (FamilyFilter makes it first).
    explicit TdlgExtractFilter(ExtractFilterDefinition definition, QWidget *parent = nullptr);
    ~TdlgExtractFilter() override;

    // --- what the report dialogs read ------------------------------------
    // The stores, captions, criteria and client filter of the last Extract and OK.
    const ReportInputs &inputs() const { return m_inputs; }

    const ExtractFilterDefinition &definition() const { return m_def; }
    ExtractPhase phase() const { return m_phase; }
    data::Dataset *extracted() const { return m_extracted; }  // nullptr until Extract
    // Where a family adds its own choice rows (above the store box); they
    // are locked with the store box once extracted.
    QWidget *choicesBox() const { return m_familyChoices; }
    RangePanel *ranges() const { return m_ranges; }
    StoreBox *storeBox() const { return m_storeBox; }
    // The family's extra buttons, in the order added.
    QPushButton *extraButton(int i) const { return m_extraButtons.value(i); }

    // --- handlers --------------------------------------------------------
    // "Extract"; a long one shows its progress and may be cancelled.
    void ExtractData();
    void ApplyFilterCriteria();  // "OK": the client filter and the criteria
    void BitBtn1Click();         // "OK": ApplyFilterCriteria, then the report dialog
    void ResetClick();           // "Reset"
    void cbFilterClick();

    // --- controls --------------------------------------------------------
    QCheckBox *cbFilter = nullptr;
    QPushButton *BitBtn3 = nullptr;  // Extract
    QPushButton *BitBtn1 = nullptr;  // OK
    QPushButton *BitBtn4 = nullptr;  // Reset
    QPushButton *BitBtn2 = nullptr;  // Close
    QLabel *lblNextStep = nullptr;   // what to do next

protected:
    // --- the family's hooks ----------------------------------------------
    // The query Extract opens, its text and captions; no dataset stops
    // Extract (the family has said why).
    virtual Extraction extract(const ExtractChoices &choices) = 0;
    // Run before extract(); none by default.
    virtual PresenceCheck presenceCheck(const ExtractChoices &choices);
    // What a filter shape adds to every family's extraction (a caption of
    // its own controls), once the family made one; nothing by default.
    virtual void completeExtraction(Extraction &extraction);
    // The caption the reports print for the chosen stores; by default the
    // box's own (`shown`, "S1 (Harbour)").
    virtual QString storeCaption(const StoreChoice &choice, const QString &shown) const;
    // The ranges (indexes, in definition order) OK checks, filters on and
    // lists, by the family's choices; by default all.
    virtual QList<int> activeRanges() const;
    // A restricted user's own range (ownRangeText): when it applies, its term
    // and criteria line stand in place of the active ranges.
    virtual OwnRangeText ownRange() const;
    // OK's client filter, criteria text and range errors (non-empty stops
    // OK); by default rangeFilterTexts(). The base applies
    // REPORT_WITH_FILTER_CRITERIA and the filter.
    virtual FilterTexts filterTexts() const;
    // The text shown when opening the extraction fails with a database
    // error (the filter stays with its choices); empty: the error goes to
    // the handler's error box.
    virtual QString openErrorText(const QString &error, const QString &sql) const;
    // The report dialog OK shows (no owner); it reads inputs().
    virtual QDialog *createReport() = 0;

    // The texts of the active ranges and the own range.
    FilterTexts rangeFilterTexts() const;
    // A button beside OK ("Export To..."), placed before "Close" and usable
    // only once extracted; `click` runs through platform::runHandler.
    QPushButton *addExtraButton(const QString &name, const QString &caption, std::function<void()> click);

    void done(int result) override;

private:
    void buildControls();
    void extractWith();
    void applyRestriction();
    void setPhase(ExtractPhase phase);
    void applyClientFilter(const QString &text);
    bool filterLocked() const;

    ExtractFilterDefinition m_def;
    ExtractLists m_lists;
    QWidget *m_choices = nullptr;
    QWidget *m_familyChoices = nullptr;
    StoreBox *m_storeBox = nullptr;
    RangePanel *m_ranges = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    data::Dataset *m_extracted = nullptr;
    ReportInputs m_inputs;
    QList<QPushButton *> m_extraButtons;
    ExtractPhase m_phase = ExtractPhase::Choosing;
};

// "Stock Inventory : No Data Found !": what a filter says when there is
// nothing to report (no rows extracted, or none in the ranges).
QString noDataFoundText();

// The client filter of OK: the fixed part, then (with "Filter" ticked) each
// range's client term, joined by " and " + "\r\n".
QString clientFilterText(const QString &fixedFilter, const QList<RangePair> &pairs,
                         const QList<RangeValue> &values, bool filter);

}  // namespace framework::filter
