#pragma once

// "Latest Supplier Stock Filter": the last-purchase records of every
// supplier (or a supplier range) with the item and the store's balance, in
// the chosen order; "OK" reads them and shows the report dialog. A supplier
// login sees its own code only, a link-restricted user only its items.
// Not on the extract host: no store choice and no Extract step; OK reads the records and reports them at once.

#include "framework/filter/LevelRanges.h"
#include "framework/filter/ReportInputs.h"
#include "stockanalysis/detail/StkDetailSql.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace data {
class Dataset;
}

namespace framework::filter {
class RangePanel;
}

namespace stockanalysis::detail {

class TdmSuppHistory;

class TdlgSuppHistory : public QDialog {
    Q_OBJECT
public:
    explicit TdlgSuppHistory(QWidget *parent = nullptr);
    ~TdlgSuppHistory() override;

    // What the last OK handed its report: the caption "Sort" and the criteria.
    const framework::filter::ReportInputs &inputs() const { return m_inputs; }
    bool rangeDefaultsLoaded() const { return m_defaults.loaded(); }

    QGroupBox *rgSort = nullptr;
    QList<QRadioButton *> sortButtons;
    QCheckBox *cbFilter = nullptr;
    framework::filter::RangePanel *Panel1 = nullptr;  // Supplier: wwDBLookupCombo11, wwDBLookupCombo12
    QPushButton *BitBtn1 = nullptr;                   // OK
    QPushButton *BitBtn2 = nullptr;                   // Cancel

    int sortIndex() const;
    TdmSuppHistory &module() const { return *m_module; }

    void cbFilterClick();
    void BitBtn1Click();
    // The choices of OK: a range error shows its message and stops.
    SuppHistoryChoices choices() const;

private:
    std::unique_ptr<TdmSuppHistory> m_module;
    framework::filter::RangeDefaults m_defaults;
    framework::filter::ReportInputs m_inputs;
};

}  // namespace stockanalysis::detail
