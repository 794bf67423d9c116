// The classification ranges by user kind, grouping and "Sku Code", and what
// a restricted user is fixed to.

#include "framework/filter/LevelRanges.h"
#include "framework/filter/Restriction.h"

#include <gtest/gtest.h>

using namespace framework::filter;

namespace {

// The stock balance panel: item code first, the shelf, then the sub levels.
LevelRangeMap balanceMap()
{
    LevelRangeMap m;
    m.plu = 0;
    m.levels = {1, 2, 3, 4};
    m.supplier = 5;
    m.restrictedOff = {6};
    m.subLevels = {7, 8, 9, 10};
    return m;
}

// The analysis panel: the four levels first, the item code after the supplier.
LevelRangeMap analysisMap()
{
    LevelRangeMap m;
    m.levels = {0, 1, 2, 3};
    m.supplier = 4;
    m.plu = 5;
    return m;
}

// The enabled ranges of the balance panel as letters: P item code, B C G D
// the levels, S supplier, h shelf, b the four sub levels.
QString enabledRanges(const RangeStates &s)
{
    const struct {
        int range;
        char letter;
    } letters[] = {{0, 'P'}, {1, 'B'}, {2, 'C'}, {3, 'G'}, {4, 'D'}, {5, 'S'}, {6, 'h'}, {7, 'b'}};
    QString out;
    for (const auto &l : letters)
        if (s.enabled.value(l.range, l.range == 6))  // the shelf is left alone unless switched off
            out += QLatin1Char(l.letter);
    return out;
}

// The restriction made at login for a user of that kind, link type and codes.
session::UserRestriction userOf(bool supplier, int linkType, bool codes)
{
    session::CurrentUser u;
    u.UserCode = "ANN";
    u.UserLinkType = linkType;
    u.GroupIsSupplier = supplier ? "T" : "F";
    return session::BuildUserRestriction(u, codes ? QStringList{"C1", "C'2"} : QStringList{}, {"P1"});
}

const session::UserRestriction plain = userOf(false, 0, false);
const session::UserRestriction supplierLogin = userOf(true, 0, false);
session::UserRestriction linked(int type, bool codes = true) { return userOf(false, type, codes); }

}  // namespace

TEST(LevelRanges, EnabledRangesByUserGroupingAndSkuCode)
{
    enum Grouping { Level, Supplier, DefaultSupplier };
    struct Case {
        const char *name;
        session::UserRestriction user;
        Grouping grouping;
        bool sku;
        QString enabled;
        bool skuEnabled;
    };
    const Case cases[] = {
        {"plain, level", plain, Level, false, "BCGDhb", true},
        {"plain, level, Sku Code", plain, Level, true, "Ph", true},
        {"plain, supplier grouping", plain, Supplier, false, "Sh", false},
        {"plain, supplier grouping, Sku Code cleared", plain, Supplier, true, "Sh", false},
        {"plain, default supplier", plain, DefaultSupplier, false, "BCGDShb", true},
        // Sku Code closes every code range, the default supplier's too.
        {"plain, default supplier, Sku Code", plain, DefaultSupplier, true, "Ph", true},
        {"supplier login, supplier grouping", supplierLogin, Supplier, false, "", false},
        // A supplier login never opens the supplier range, whatever the family's grouping.
        {"supplier login, default supplier", supplierLogin, DefaultSupplier, false, "", false},
        {"brand link", linked(1), Level, false, "B", false},
        {"category link", linked(2), Level, false, "C", false},
        {"group link", linked(3), Level, false, "G", false},
        {"department link", linked(4), Level, false, "D", false},
        // A ticked Sku Code cannot reach a linked user: the box is off for them.
        {"category link, Sku Code", linked(2), Level, true, "C", false},
        // The analysis filters left the default-supplier range open to a
        // link-restricted user; the crosstab filters closed it. Closed.
        {"department link, default supplier", linked(4), DefaultSupplier, false, "D", false},
        {"group link, supplier grouping", linked(3), Supplier, false, "S", false},
        // Linked but without codes, or to a kind without a level: not
        // restricted, yet not free to pick single items.
        {"category link without codes", linked(2, false), Level, false, "BCGDhb", false},
        {"link kind 5", linked(5), Level, false, "BCGDhb", false},
    };
    for (const Case &c : cases) {
        RangeChoice choice;
        choice.supplierGrouping = c.grouping == Supplier;
        choice.supplierRangeOpen = c.grouping == DefaultSupplier;
        choice.sku = c.sku;
        const RangeStates s = rangeStates(balanceMap(), c.user, choice);
        EXPECT_EQ(enabledRanges(s), c.enabled) << c.name;
        EXPECT_EQ(s.skuEnabled, c.skuEnabled) << c.name;
        EXPECT_EQ(s.skuCleared, !c.skuEnabled) << c.name;
        EXPECT_EQ(s.sortEnabled, c.grouping != Supplier) << c.name;
        EXPECT_EQ(s.sortReset, c.grouping == Supplier) << c.name;
        // A restricted user's "Filter" stays ticked and locked in every
        // family. The stock balance filter freed it for a link-restricted
        // user after Extract, unlike the crosstab and analysis filters.
        EXPECT_EQ(s.filterLocked, c.user.restricted()) << c.name;
    }
}

TEST(LevelRanges, WhatARestrictedUserIsFixedTo)
{
    const QStringList balanceGroupings{"Group By Brand",      "Group By Category", "Group By Group",
                                       "Group By Department", "Group By Supplier", "Group By Shelf"};
    const QStringList movingGroupings{"Brand", "Category", "Department", "Group", "Default Supplier"};
    const QStringList forecastGroupings{"Group by Brand", "Group by Category", "Group by Group", "Group by Department",
                                        "Group by Default Supplier"};
    struct Case {
        const char *name;
        session::UserRestriction user;
        LevelRangeMap map;
        QStringList groupings;
        bool active;
        int grouping, range, level;
    };
    const Case cases[] = {
        {"plain", plain, balanceMap(), balanceGroupings, false, -1, -1, -1},
        {"supplier login", supplierLogin, balanceMap(), balanceGroupings, true, 4, 5, -1},
        {"supplier login, no supplier grouping", supplierLogin, analysisMap(), movingGroupings, true, -1, 4, -1},
        // One copy locked range link type, another link type - 1: each was
        // right only for its own panel order. The range is found by level.
        {"category link, balance panel", linked(2), balanceMap(), balanceGroupings, true, 1, 2, 1},
        {"category link, analysis panel", linked(2), analysisMap(), balanceGroupings, true, 1, 1, 1},
        {"department link, balance panel", linked(4), balanceMap(), balanceGroupings, true, 3, 4, 3},
        // The balance copies fixed the grouping to entry link type - 1: in an
        // order with Department before Group a group-linked user got the
        // department grouping. The grouping is found by name.
        {"group link, department listed first", linked(3), analysisMap(), movingGroupings, true, 3, 2, 2},
        {"group link, groupings in lower case", linked(3), analysisMap(), forecastGroupings, true, 2, 2, 2},
        {"brand link without codes", linked(1, false), balanceMap(), balanceGroupings, false, -1, -1, -1},
        {"link kind 5", linked(5), balanceMap(), balanceGroupings, false, -1, -1, -1},
    };
    for (const Case &c : cases) {
        const RestrictionPlan p = restrictionPlan(c.map, c.groupings, c.user);
        EXPECT_EQ(p.active, c.active) << c.name;
        EXPECT_EQ(p.grouping, c.grouping) << c.name;
        EXPECT_EQ(p.range, c.range) << c.name;
        EXPECT_EQ(p.level, c.level) << c.name;
        EXPECT_EQ(p.supplier, c.user.supplierLogin()) << c.name;
    }
}

// Who counts as restricted, decided once at login, over every user kind, link
// type and whether the user holds link codes: what the ranges lock, the
// person range the journals fix, and the SQL term every family pastes.
TEST(LevelRanges, OneRestrictionOverEveryKindOfUser)
{
    const QString brandTerm = "(Mas.M_Brand In ('C1','C''2'))";
    const QString levelTerms[] = {brandTerm, "(Mas.M_Category In ('C1','C''2'))", "(Mas.M_Group In ('C1','C''2'))",
                                  "(Mas.M_Department In ('C1','C''2'))"};
    const QString supplierTerm = "(Mas.M_Supplier = 'ANN')";
    const RestrictedRanges journalRanges{4, 1};
    for (bool supplier : {false, true})
        for (int link = 0; link <= 5; ++link)
            for (bool codes : {false, true}) {
                SCOPED_TRACE(QString("supplier %1, link %2, codes %3").arg(supplier).arg(link).arg(codes).toStdString());
                const session::UserRestriction u = userOf(supplier, link, codes);
                const bool linkRestricted = !supplier && link >= 1 && link <= 4 && codes;
                EXPECT_EQ(u.restricted(), supplier || linkRestricted);
                EXPECT_EQ(u.supplierLogin(), supplier);
                EXPECT_EQ(u.linkRestricted(), linkRestricted);
                EXPECT_EQ(u.level, linkRestricted ? link - 1 : -1);
                EXPECT_EQ(u.caption(), supplier ? QString("Supplier : ") : linkRestricted ? u.levelName() + " : " : QString());

                // The SQL term on the item master: never wider than the restriction.
                const QString term = u.sqlTerm(session::itemColumns("Mas."));
                EXPECT_EQ(term, supplier ? supplierTerm : linkRestricted ? levelTerms[link - 1] : QString());
                EXPECT_EQ(u.LinkMasCondition, linkRestricted ? term : QString());

                // The ranges: "Filter" locked for every restricted user, only the own level open.
                const RangeStates s = rangeStates(balanceMap(), u, {});
                EXPECT_EQ(s.filterLocked, u.restricted());
                EXPECT_EQ(enabledRanges(s), supplier         ? QString("")
                                            : linkRestricted ? QString("BCGD").mid(link - 1, 1)
                                                             : QString("BCGDhb"));
                // Single items only for a user linked to nothing.
                EXPECT_EQ(s.skuEnabled, !supplier && link == 0);

                // The journals fix the person range for any link type, the supplier range for a supplier login.
                QList<int> locked;
                for (const RangeLock &lock : restrictionLocks(u, journalRanges))
                    locked << lock.range;
                QList<int> expected;
                if (link != 0)
                    expected << 4;
                if (supplier)
                    expected << 1;
                EXPECT_EQ(locked, expected);
            }
}
