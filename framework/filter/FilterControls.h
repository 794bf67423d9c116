#pragma once

// The controls every filter dialog shares: a range's from/to controls by
// kind, the code lookup combo, and the store box (all stores, one store, a
// region or a store range) with its default store, choice and caption.

#include "framework/filter/RangePair.h"
#include "framework/filter/StoreScope.h"

#include <QGroupBox>
#include <array>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;

namespace data {
class Dataset;
}

namespace framework {
class TLookupComboDg;
}

namespace framework::filter {

// The filter's "OK" and "Close" buttons (BitBtn1, BitBtn2), right-aligned in
// a row for the caller's layout.
QHBoxLayout *okCloseRow(QWidget *owner, QPushButton *&ok, QPushButton *&close);

// A choice row of a filter: a group box captioned `title` with its controls
// side by side, added to `parent`'s layout.
QGroupBox *choiceBox(QWidget *parent, const QString &name, const QString &title);
// A combo of `items` added to a choice box's row.
QComboBox *choiceCombo(QGroupBox *box, const QString &name, const QStringList &items);
// A choice box `box` captioned `title` holding one combo: the common row.
QComboBox *choiceRow(QWidget *parent, const QString &box, const QString &title, const QString &name,
                     const QStringList &items, int current = 0);
// A check box added to `parent`'s layout.
QCheckBox *choiceTick(QWidget *parent, const QString &name, const QString &caption, bool checked = false);
// Marks a choice combo that shapes the report (grouping, item code) with the
// info background, its text and highlighted item kept readable on it; a
// disabled one is drawn disabled.
void infoColour(QComboBox *combo);

// A lookup combo on the M_CODE of `list` showing code and descriptions.
TLookupComboDg *codeLookupCombo(QWidget *parent, const QString &name, data::Dataset *list);

// The from (isTo false) or to control of a range: a date edit, a ten-digit
// reference edit ("0000000000" / "9999999999") or a code lookup combo on `list`.
QWidget *rangeControl(QWidget *parent, RangeKind kind, const QString &name, bool isTo, data::Dataset *list);
// The value a range control holds (a date or a text).
QVariant rangeControlValue(const QWidget *control);
// Sets the text of a reference or code control; a date control is left alone.
void setRangeControlText(QWidget *control, const QString &text);

// Reads the store codes of a region into a list through `query`, whose text
// it replaces (regionStoresSql).
QStringList readRegionStores(data::Dataset &query, const QString &region);

// Panel1: the from/to controls of a filter's ranges, a row per range.
class RangePanel : public QWidget {
    Q_OBJECT
public:
    explicit RangePanel(QWidget *parent);

    // Adds a row "<label> [from] To [to]"; `list` is the code list of a Code range.
    void addRange(const QString &label, RangeKind kind, const QString &fromName, const QString &toName,
                  data::Dataset *list);
    int count() const { return int(m_from.size()); }
    QWidget *from(int i) const { return m_from.value(i); }
    QWidget *to(int i) const { return m_to.value(i); }
    QList<RangeValue> values() const;
    // Fixes range i to from/to (reference and code ranges).
    void setCodes(int i, const QString &from, const QString &to);
    void setRangeEnabled(int i, bool enabled);
    // Shows or hides range i's row (labels and controls).
    void setRangeVisible(int i, bool visible);
    bool isRangeVisible(int i) const;
    // Shows the second-level ranges (sub brand, sub category, sub group, sub
    // department, in that order) that Setup.ini [GENERAL] DISABLE_SUB_BRAND,
    // DISABLE_SUB_CATEGORY, DISABLE_SUB_GROUP, DISABLE_SUB_DEPARTMENT do not
    // disable: a missing key disables, and only "T" as stored counts.
    void showSubLevelRanges(const std::array<int, 4> &subRanges);

protected:
    // The ranges shown make their window taller: it stays on the screen (also
    // for a panel placed in its window after it was made).
    void showEvent(QShowEvent *event) override;

private:
    QList<QWidget *> m_from, m_to;
};

// "Store": by default "All Store", "Select By Store" (ticked) with the store
// combo and "Select By Region" with the region combo (standardStoreBox names
// their widgets); a family may name other choices (a store range) in a
// StoreBoxLayout. A choice is reached by its meaning (radio, combo), whatever
// its widget's name in that layout. Only the ticked choice's combos are enabled.
class StoreBox : public QGroupBox {
    Q_OBJECT
public:
    StoreBox(QWidget *parent, data::Dataset *stores, data::Dataset *regions, StoreBoxLayout layout = {});

    // The store and its region, when the store is listed.
    void selectDefaultStore(const QString &store);
    // The scope and code as the controls hold them (region stores unread).
    StoreChoice choice() const;
    // The caption with the store's or region's description.
    QString caption(const StoreChoice &choice) const;

    // The radio and combos of a choice; nullptr when the box does not offer it.
    QRadioButton *radio(StoreOption option) const;
    TLookupComboDg *combo(StoreOption option, bool to = false) const;

private:
    struct Item {
        StoreOption option;
        QRadioButton *radio;
        TLookupComboDg *combo;
        TLookupComboDg *comboTo;
    };
    const Item *item(StoreOption option) const;
    void enableCombosOf(const Item &ticked);

    data::Dataset *m_stores;
    data::Dataset *m_regions;
    QList<Item> m_items;
};

}  // namespace framework::filter
