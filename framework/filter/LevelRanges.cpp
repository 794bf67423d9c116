// The classification ranges of a filter, the restricted user and the range defaults.

#include "framework/filter/LevelRanges.h"

#include "session/CurrentUser.h"
#include "framework/filter/FilterControls.h"
#include "framework/filter/Restriction.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

namespace framework::filter {

namespace {

// A grouping entry by its name: "Group By Brand", "Group by Brand" or
// "Brand"; -1 when absent.
int groupingOf(const QStringList &groupings, const QString &name)
{
    // The bare name must match exactly, while the "Group By " form ignores case. The first match
    // wins.
    for (int i = 0; i < groupings.size(); ++i)
        if (groupings[i] == name ||
            groupings[i].compare(QStringLiteral("Group By ") + name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString firstCode(data::Dataset &list)
{
    // This moves the cursor of the caller's list to its first row. An empty list gives an empty
    // code, without reading the field.
    list.first();
    return list.isEmpty() ? QString() : list.fieldByName(QStringLiteral("M_CODE")).asString();
}

}  // namespace

// Works out the states without touching a control, so update() can apply them in one pass. Later
// set() calls overwrite earlier ones for the same range, which makes the order below matter.
RangeStates rangeStates(const LevelRangeMap &map, const session::UserRestriction &user, const RangeChoice &choice)
{
    RangeStates s;
    // A range the panel lacks is -1 in the map. Skipping it here keeps -1 out of the keys that
    // update() passes to the panel.
    auto set = [&s](int range, bool enabled) {
        if (range >= 0)
            s.enabled[range] = enabled;
    };
    const bool restricted = user.restricted();
    const int own = user.level;
    if (choice.supplierGrouping) {
        for (int i : map.levels)
            set(i, false);
        for (int i : map.subLevels)
            set(i, false);
        for (int i : map.besideLevels)
            set(i, false);
        set(map.plu, false);
        set(map.supplier, !user.supplierLogin());
        s.skuCleared = true;
        s.sortEnabled = false;
        s.sortReset = true;
    } else {
        // Only a user linked to nothing may pick items one by one.
        s.skuEnabled = !user.linked && !restricted;
        // A tick counts only while the box is usable, so a leftover tick cannot open the item
        // range for a restricted user.
        const bool sku = choice.sku && s.skuEnabled;
        // The user's own level stays open whatever else is closed. For a restricted user of level
        // 1, levels[1] is enabled and levels 0, 2 and 3 are disabled.
        for (size_t level = 0; level < map.levels.size(); ++level)
            set(map.levels[level], int(level) == own || (!sku && !restricted));
        for (int i : map.subLevels)
            set(i, !sku && !restricted);
        for (int i : map.besideLevels)
            set(i, true);
        set(map.plu, sku);
        set(map.supplier, choice.supplierRangeOpen && !sku && !restricted);
        // Where the box may not be used its tick is removed too, otherwise a disabled box could go
        // on showing a choice that has no effect.
        s.skuCleared = !s.skuEnabled;
    }
    s.filterLocked = restricted;
    // This must come last, because a range listed here may also be among besideLevels, which were
    // enabled above.
    if (restricted)
        for (int i : map.restrictedOff)
            set(i, false);
    return s;
}

// The supplier login is tested first, so it wins over a link restriction and leaves level at -1.
// Callers tell the two cases apart by that level.
RestrictionPlan restrictionPlan(const LevelRangeMap &map, const QStringList &groupings, const session::UserRestriction &user)
{
    RestrictionPlan p;
    if (user.supplierLogin()) {
        p.active = true;
        p.supplier = true;
        p.grouping = groupingOf(groupings, QStringLiteral("Supplier"));
        p.range = map.supplier;
    } else if (user.linkRestricted()) {
        p.active = true;
        p.level = user.level;
        // By name: the families list their groupings in their own order.
        p.grouping = groupingOf(groupings, user.levelName());
        // The index is not checked, so a link-restricted user must have a level from 0 to 3. The
        // range found may still be -1 if the panel has none for it.
        p.range = map.levels[size_t(p.level)];
    }
    return p;
}

// The list is passed as a function and asked for only in load(), so the dataset may be created or
// replaced after registration.
void RangeDefaults::addList(int range, std::function<data::Dataset *()> list, bool fromFirst)
{
    m_lists << List{range, std::move(list), fromFirst};
}

void RangeDefaults::setHighestItem(int range, const QString &database)
{
    m_itemRange = range;
    m_itemDatabase = database;
}

void RangeDefaults::load()
{
    // Set before the work, so loadOnce() does not try again even when a list turns out missing or
    // empty. Calling load() directly fills the ends again.
    m_loaded = true;
    if (m_itemRange >= 0 && !m_itemDatabase.isEmpty()) {
        data::Dataset highest;
        highest.setDatabaseName(m_itemDatabase);
        highest.setSql(QStringLiteral("Select Max(M_PluCode) From Mas_Stock"));
        highest.open();
        if (!highest.isEmpty())
            setRangeControlText(m_panel->to(m_itemRange), highest.field(0).asString());
    }
    for (const List &l : m_lists) {
        // An empty std::function would throw when called, hence the test. A missing or empty list
        // leaves the range's controls as they were.
        data::Dataset *list = l.list ? l.list() : nullptr;
        if (!list || list->isEmpty())
            continue;
        if (l.fromFirst)
            setRangeControlText(m_panel->from(l.range), firstCode(*list));
        // The To end takes the last row in the list's own order, which is the highest code only if
        // the list is sorted by M_CODE. The cursor stays on that row.
        list->last();
        setRangeControlText(m_panel->to(l.range), list->fieldByName(QStringLiteral("M_CODE")).asString());
    }
}

bool applyRangeLocks(RangePanel &panel, QCheckBox *filter, const QList<RangeLock> &locks,
                     const std::function<void()> &ticked, bool lockFilter)
{
    // Without locks the function returns before touching the filter box. With locks, the box must
    // not be nullptr.
    if (locks.isEmpty())
        return false;
    filter->setChecked(true);
    // The handler runs before the locks are set, so ranges it fills or enables are overwritten
    // below. Run afterwards, it could reopen a locked range.
    if (ticked)
        ticked();
    if (lockFilter)
        filter->setEnabled(false);
    for (const RangeLock &lock : locks) {
        panel.setCodes(lock.range, lock.code, lock.code);
        panel.setRangeEnabled(lock.range, false);
    }
    return true;
}

LevelRanges::LevelRanges(LevelRangeMap map, session::UserRestriction user) : m_map(std::move(map)), m_user(std::move(user))
{
}

LevelRanges::SkuAndAll LevelRanges::addSkuAndAll(QWidget *panel) const
{
    auto *pluOnly = new QCheckBox(QStringLiteral("Sku Code"), panel);
    pluOnly->setObjectName(QStringLiteral("cbPluOnly"));
    auto *all = new QCheckBox(QStringLiteral("All"), panel);
    all->setObjectName(QStringLiteral("cbAll"));
    all->hide();
    // The cast is unchecked, so the panel must already have a QGridLayout. The range indexes serve
    // as grid rows below, so the map must hold real rows for the item range and the level used.
    auto *grid = static_cast<QGridLayout *>(panel->layout());
    grid->addWidget(pluOnly, m_map.plu, 4);
    const int level = m_user.level;
    grid->addWidget(all, m_map.levels[size_t(level >= 0 ? level : 0)], 4);
    return {pluOnly, all};
}

// Must run before update() and applyUserRestriction(), which use the panel without a null check.
// The defaults get the same panel, since load() writes to it.
void LevelRanges::bind(const LevelControls &controls)
{
    m_c = controls;
    m_defaults.setPanel(controls.panel);
}

void LevelRanges::update(const RangeChoice &choice)
{
    const RangeStates s = rangeStates(m_map, m_user, choice);
    for (auto i = s.enabled.cbegin(); i != s.enabled.cend(); ++i)
        m_c.panel->setRangeEnabled(i.key(), i.value());
    if (m_c.sku) {
        // Unticking a ticked box emits its signals, so a connected handler can run in the middle
        // of this update.
        if (s.skuCleared)
            m_c.sku->setChecked(false);
        m_c.sku->setEnabled(s.skuEnabled);
    }
    if (m_c.sort) {
        if (s.sortReset)
            m_c.sort->setCurrentIndex(0);
        m_c.sort->setEnabled(s.sortEnabled);
    }
}

bool LevelRanges::applyUserRestriction(const LevelLists &lists, const std::function<void()> &changed,
                                       const std::function<void()> &ticked)
{
    QStringList groupings;
    // Without a grouping combo the list stays empty, so no entry is found and plan.grouping is -1.
    // That is what protects the setCurrentIndex call below.
    for (int i = 0; m_c.grouping && i < m_c.grouping->count(); ++i)
        groupings << m_c.grouping->itemText(i);
    const RestrictionPlan plan = restrictionPlan(m_map, groupings, m_user);
    if (!plan.active)
        return false;
    if (plan.grouping >= 0)
        m_c.grouping->setCurrentIndex(plan.grouping);
    // A supplier plan has level -1. A link plan indexes the lists by its level, and the entry may
    // be nullptr.
    data::Dataset *list = plan.supplier ? lists.supplier : lists.levels[size_t(qMax(0, plan.level))];
    // Only the From end counts for a link-restricted user: ownRangeText() compares it for
    // equality, or takes every code when "All" is ticked. The To end would therefore mislead.
    if (plan.level >= 0 && plan.range >= 0) {
        if (QCheckBox *all = allBox())
            all->show();
        m_c.panel->to(plan.range)->hide();
    }
    if (changed)
        changed();
    // The list must be narrowed before the defaults load and before firstCode() reads it.
    // Otherwise the ends would hold codes from outside the restriction, and loadOnce() would not
    // correct them later.
    if (list)
        session::openRestrictedMasterList(*list);
    // "Filter" ticked and locked: the To ends come from the user's list now.
    if (m_c.filter) {
        m_c.filter->setChecked(true);
        if (ticked)
            ticked();
        m_c.filter->setEnabled(false);
    }
    // Covers a filter without a "Filter" box or whose handler does not load the defaults. If the
    // handler has already loaded them, this does nothing.
    m_defaults.loadOnce();
    if (m_c.grouping)
        m_c.grouping->setEnabled(false);
    // Whatever the family's own handler enabled, only the user's level stays open.
    QList<int> locked{m_map.plu, m_map.supplier};
    locked << QList<int>(m_map.levels.begin(), m_map.levels.end())
           << QList<int>(m_map.subLevels.begin(), m_map.subLevels.end()) << m_map.restrictedOff;
    // With a supplier plan the level is -1, so each range listed here closes, the supplier's
    // included. With a link plan of level 2, only levels[2] stays open.
    for (int i : locked)
        if (i >= 0)
            m_c.panel->setRangeEnabled(i, plan.level >= 0 && i == plan.range);
    if (m_c.sku) {
        m_c.sku->setChecked(false);
        m_c.sku->setEnabled(false);
    }
    // Done after loadOnce(), so the user's code replaces a From end the defaults may have set. An
    // empty list leaves the range as it is.
    if (list && plan.range >= 0) {
        const QString code = firstCode(*list);
        if (!code.isEmpty()) {
            setRangeControlText(m_c.panel->from(plan.range), code);
            if (plan.supplier)  // the supplier range holds the login's own code only
                setRangeControlText(m_c.panel->to(plan.range), code);
        }
    }
    return true;
}

QCheckBox *LevelRanges::allBox() const
{
    const int level = m_user.level;
    // The result is also nullptr when no box was bound for the level, so callers must test it.
    // allTicked() counts that as unticked.
    return level >= 0 ? m_c.allBoxes[size_t(level)] : nullptr;
}

bool LevelRanges::allTicked() const
{
    const QCheckBox *all = allBox();
    return all && all->isChecked();
}

}  // namespace framework::filter
