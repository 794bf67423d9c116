#pragma once

// The classification ranges of a filter and the user they serve: which
// ranges a grouping and "Sku Code" enable, which grouping and range a
// supplier login or a link-restricted user is fixed to, and the To ends
// filled once from the code lists. Plain functions first (tested without a
// dialog), then the binding to a filter's range panel and combos.

#include "session/CurrentUser.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QWidget;

namespace data {
class Dataset;
}

namespace framework::filter {

class RangePanel;
struct RangeLock;

// Where a family's panel holds each range the logic knows (-1: none). The
// levels are found by level, never by arithmetic on the link type: the
// families order their panels differently.
struct LevelRangeMap {
    int plu = -1;
    std::array<int, 4> levels{-1, -1, -1, -1};     // brand, category, group, department
    int supplier = -1;
    std::array<int, 4> subLevels{-1, -1, -1, -1};  // sub brand .. sub department
    QList<int> restrictedOff;  // ranges a restricted user never sets (the shelf)
    QList<int> besideLevels;   // usable in every grouping but the supplier's (attribute & size)
};

// The choices the ranges follow.
struct RangeChoice {
    bool supplierGrouping = false;
    bool sku = false;                // "Sku Code" ticked
    bool supplierRangeOpen = false;  // outside the supplier grouping the supplier range is usable (default supplier)
};

// What a choice enables.
struct RangeStates {
    QMap<int, bool> enabled;  // by panel index, the ranges of the map
    bool skuEnabled = false;
    bool skuCleared = false;  // "Sku Code" unticked
    bool sortEnabled = true;
    bool sortReset = false;  // the sort back to its first entry
    bool filterLocked = false;  // "Filter" stays ticked: the user cannot lift the restriction
};

RangeStates rangeStates(const LevelRangeMap &map, const session::UserRestriction &user, const RangeChoice &choice);

// What a restricted user is fixed to at creation.
struct RestrictionPlan {
    bool active = false;
    int grouping = -1;  // the grouping entry (-1: the filter has none for the user)
    int range = -1;     // the range whose From holds the first code of the user's list
    int level = -1;     // link: the level whose "All" box shows and whose To hides
    bool supplier = false;
};

// `groupings` are the grouping entries as shown ("Group By Brand" or "Brand").
RestrictionPlan restrictionPlan(const LevelRangeMap &map, const QStringList &groupings, const session::UserRestriction &user);

// The To ends a filter fills once, when "Filter" is first ticked: the last
// M_CODE of each list (and, where asked, the From end with the first) and
// the highest item code.
class RangeDefaults {
public:
    explicit RangeDefaults(RangePanel *panel = nullptr) : m_panel(panel) {}
    void setPanel(RangePanel *panel) { m_panel = panel; }

    void addList(int range, std::function<data::Dataset *()> list, bool fromFirst = false);
    void setHighestItem(int range, const QString &database);

    void load();
    void loadOnce()
    {
        if (!m_loaded)
            load();
    }
    bool loaded() const { return m_loaded; }

private:
    struct List {
        int range;
        std::function<data::Dataset *()> list;
        bool fromFirst;
    };
    RangePanel *m_panel;
    QList<List> m_lists;
    int m_itemRange = -1;
    QString m_itemDatabase;
    bool m_loaded = false;
};

// Applies a restricted user's range locks (restrictionLocks): "Filter"
// ticked (then `ticked` runs), each range fixed to its code and disabled,
// and "Filter" disabled when `lockFilter`. False when there is no lock.
bool applyRangeLocks(RangePanel &panel, QCheckBox *filter, const QList<RangeLock> &locks,
                     const std::function<void()> &ticked, bool lockFilter);

// The controls a LevelRanges drives; the optional ones may be nullptr.
struct LevelControls {
    RangePanel *panel = nullptr;
    QComboBox *grouping = nullptr;
    QCheckBox *sku = nullptr;
    QComboBox *sort = nullptr;
    QCheckBox *filter = nullptr;
    std::array<QCheckBox *, 4> allBoxes{};  // "All" of each level (one box may serve all four)
};

// The lists a restricted user's list replaces.
struct LevelLists {
    std::array<data::Dataset *, 4> levels{};
    data::Dataset *supplier = nullptr;
};

// The binding: applies rangeStates and restrictionPlan to the controls.
class LevelRanges {
public:
    explicit LevelRanges(LevelRangeMap map, session::UserRestriction user = session::userRestriction());
    // The controls, once the filter has made them.
    void bind(const LevelControls &controls);

    const session::UserRestriction &user() const { return m_user; }
    const LevelRangeMap &map() const { return m_map; }
    RangeDefaults &defaults() { return m_defaults; }
    const RangeDefaults &defaults() const { return m_defaults; }

    // "Sku Code" on the item row and one "All" box, hidden, on the row of a
    // link-restricted user's level (the first level's row otherwise), both in
    // the panel's fifth column: they stay usable after Extract.
    struct SkuAndAll {
        QCheckBox *pluOnly;
        QCheckBox *all;
    };
    SkuAndAll addSkuAndAll(QWidget *panel) const;

    // The grouping or "Sku Code" changed.
    void update(const RangeChoice &choice);

    // Fixes a restricted user at creation: the grouping, the user's list
    // (only the user's codes), "Filter" ticked and locked with the ranges
    // defaults, the grouping locked and the From end of the user's range on
    // the list's first code. `changed` runs the family's grouping handler;
    // `ticked` the family's "Filter" handler. False for an unrestricted user.
    bool applyUserRestriction(const LevelLists &lists, const std::function<void()> &changed,
                              const std::function<void()> &ticked);

    // The range a restricted user's "Filter" narrows by: its level's, or a
    // supplier login's supplier range; -1 for an unrestricted user or a panel
    // without that range. The user's other ranges hold values it never
    // chose, so a family applies only this one for a restricted user.
    int ownRange() const { return restrictionPlan(m_map, {}, m_user).range; }

    // The "All" box of the link-restricted user's level, or nullptr.
    QCheckBox *allBox() const;
    bool allTicked() const;

private:
    LevelRangeMap m_map;
    LevelControls m_c;
    session::UserRestriction m_user;
    RangeDefaults m_defaults;
};

}  // namespace framework::filter
