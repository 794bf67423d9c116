#pragma once

// The filter base of the families that extract first and narrow afterwards
// (stock balance, analysis, sales): "Extract" builds the family's SQL from
// the choices, the store scope and the user's restriction and opens its
// query; "OK" checks the code ranges, applies them as a client-side filter
// and shows the report dialog; "Reset" goes back to the choices. A family is
// an ExtractFilterDefinition; every handler runs through platform::runHandler.

#include "session/CurrentUser.h"
#include "framework/filter/ExtractState.h"
#include "framework/filter/RangePair.h"
#include "framework/filter/Restriction.h"
#include "framework/filter/StoreScope.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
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
    std::function<data::Dataset *(QObject &module)> lookup;
};

// What the extraction reads besides the family's own controls.
struct ExtractChoices {
    StoreChoice store;                // region stores read
    app::UserRestriction restriction;  // the current user's
};

// The query the extraction opens and its text.
struct Extraction {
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
};

// A family's button beside OK ("Export To..."): usable only once extracted,
// like OK; its click runs through platform::runHandler.
struct ExtraButton {
    QString name;     // objectName ("BitBtn5")
    QString caption;
    std::function<void(TdlgExtractFilter &filter)> click;
};

struct ExtractFilterDefinition {
    QString formName;
    QString caption;
    std::function<std::unique_ptr<QObject>()> createModule;  // the family's data module
    std::function<ExtractLists(QObject &module)> lists;
    // The family's own choices (grouping, period ...), placed above the store
    // box in `box` and locked with it once extracted.
    std::function<void(TdlgExtractFilter &filter, QWidget *box)> addChoices;
    // The store box's choices; no items: all stores, one store or a region.
    StoreBoxLayout storeBox;
    // The caption the reports print for the chosen stores, from the choice
    // and the box's own caption (`shown`); unset: `shown`.
    std::function<QString(const StoreChoice &choice, const QString &shown)> storeCaption;
    std::function<Extraction(TdlgExtractFilter &filter, const ExtractChoices &choices)> extract;
    QList<ExtractRange> ranges;
    // The ranges (indexes, in definition order) that OK checks, filters on
    // and lists, by the family's choices (a grouping uses only some); unset: all.
    std::function<QList<int>(const TdlgExtractFilter &filter)> activeRanges;
    QString fixedFilter;  // applied on every OK, ranges or not
    // Client terms after the ranges (a restricted user's "All" term and the like).
    std::function<QStringList(const TdlgExtractFilter &filter)> extraFilterTerms;
    // A restricted user's own range (ownRangeText): when it applies, its term
    // and criteria line stand in place of the active ranges.
    std::function<OwnRangeText(const TdlgExtractFilter &filter)> ownRange;
    // Replaces the range checks, terms and criteria lines of OK; the base
    // still applies REPORT_WITH_FILTER_CRITERIA and the filter.
    std::function<FilterTexts(const TdlgExtractFilter &filter)> filterTexts;
    // The criteria of `filterTexts` print whatever REPORT_WITH_FILTER_CRITERIA says.
    bool criteriaAlways = false;
    RestrictedRanges restricted;
    // True when the user's restriction keeps "Filter" ticked and disabled
    // (besides the ranges `restricted` locks).
    std::function<bool(const TdlgExtractFilter &filter)> lockFilter;
    // The text shown (plain box) when opening the extraction fails with a
    // database error; the filter then stays with its choices. Unset: the
    // error propagates to the handler's error box.
    std::function<QString(const QString &error, const QString &sql)> openErrorText;
    // What Extract does, in the user's words, for its progress box
    // ("Reading stock movements"); unset: "Reading the data".
    QString progressStep;
    QList<ExtraButton> buttons;  // placed before "Close"
    std::function<QDialog *(TdlgExtractFilter &filter)> createReport;  // no owner
};

class TdlgExtractFilter : public QDialog {
    Q_OBJECT
public:
    // Creates the family's data module; a database error propagates.
    explicit TdlgExtractFilter(ExtractFilterDefinition definition, QWidget *parent = nullptr);
    ~TdlgExtractFilter() override;

    // --- state read by the report dialogs --------------------------------
    // The stores of the last extraction and their caption.
    const ChosenStores &chosenStores() const { return m_stores; }
    QString FilterCriteria;
    QString ClientFilter;

    const ExtractFilterDefinition &definition() const { return m_def; }
    QObject &module() const { return *m_module; }
    ExtractPhase phase() const { return m_phase; }
    data::Dataset *extracted() const { return m_extracted; }  // nullptr until Extract
    QWidget *choicesBox() const { return m_choices; }
    RangePanel *ranges() const { return m_ranges; }
    StoreBox *storeBox() const { return m_storeBox; }
    // The family's extra buttons, in definition order.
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
    void done(int result) override;

private:
    void buildControls();
    void extractWith();
    void applyRestriction();
    void setPhase(ExtractPhase phase);
    void applyClientFilter(const QString &text);
    bool filterLocked() const;

    ExtractFilterDefinition m_def;
    std::unique_ptr<QObject> m_module;
    ExtractLists m_lists;
    QWidget *m_choices = nullptr;
    StoreBox *m_storeBox = nullptr;
    RangePanel *m_ranges = nullptr;
    data::Dataset *m_extracted = nullptr;
    ChosenStores m_stores;
    QList<QPushButton *> m_extraButtons;
    ExtractPhase m_phase = ExtractPhase::Choosing;
};

// The client filter of OK: the fixed part, then (with "Filter" ticked) each
// range's client term, joined by " and " + "\r\n".
QString clientFilterText(const QString &fixedFilter, const QList<RangePair> &pairs,
                         const QList<RangeValue> &values, bool filter);

}  // namespace framework::filter
