// The texts that name a user's restriction kind.

#include "session/CurrentUser.h"

#include <gtest/gtest.h>

using namespace session;

namespace {

// Supplier login is decided by the flag "T" in GroupIsSupplier, not by the link kind, so the two
// can be combined in one case.
CurrentUser user(const QString &code, int linkType, const QString &supplier = "F")
{
    CurrentUser u;
    u.UserCode = code;
    u.UserLinkType = linkType;
    u.GroupIsSupplier = supplier;
    return u;
}

}  // namespace

TEST(UserRestriction, TextsPerRestrictionKind)
{
    // One user with its linked codes and supplier items, and the texts they must give. The cases
    // are filled by position, so a new member has to keep this order.
    struct Case {
        const char *name;
        CurrentUser user;
        QStringList links, items;
        // The six texts, in the order the restriction declares them.
        struct {
            // An empty {} leaves these texts empty, which stands for no restriction.
            // RestrictionCondition joins its parts with "or" and puts no bracket around the whole,
            // so a caller that adds an And must bracket it. SupplierItemCondition has its outer
            // bracket already.
            QString RestrictionMasterSql, RestrictionCondition, RestrictionCaption, SupplierItemCondition,
                LinkCodeList, LinkMasCondition;
        } expected;
    } cases[] = {
        {"supplier login", user("SUP1", 0, "T"), {}, {"P1", "P2"},
         {"Select * From Mas_Supplier Where M_Code In ('SUP1')", "(M_Supplier='SUP1')", "Supplier : ",
          "(M_PluCode='P1' or M_PluCode='P2')", "", ""}},
        {"supplier login wins over links", user("SUP1", 1, "T"), {"B1"}, {"P1"},
         {"Select * From Mas_Supplier Where M_Code In ('SUP1')", "(M_Supplier='SUP1')", "Supplier : ",
          "(M_PluCode='P1')", "", ""}},
        {"brand links", user("U1", 1), {"B1", "B2"}, {},
         {"Select * From Mas_Brand Where M_Code In ('B1','B2')", "(M_Brand='B1') or (M_Brand='B2')", "Brand : ", "",
          "('B1','B2')", "(Mas.M_Brand In ('B1','B2'))"}},
        {"category link", user("U1", 2), {"C1"}, {},
         {"Select * From Mas_Category Where M_Code In ('C1')", "(M_Category='C1')", "Category : ", "", "('C1')",
          "(Mas.M_Category In ('C1'))"}},
        {"group link", user("U1", 3), {"G1"}, {},
         {"Select * From Mas_Group Where M_Code In ('G1')", "(M_Group='G1')", "Group : ", "", "('G1')",
          "(Mas.M_Group In ('G1'))"}},
        {"department links", user("U1", 4), {"D1", "D2"}, {},
         {"Select * From Mas_Department Where M_Code In ('D1','D2')", "(M_Department='D1') or (M_Department='D2')",
          "Department : ", "", "('D1','D2')", "(Mas.M_Department In ('D1','D2'))"}},
        {"no restriction", user("U1", 0), {}, {}, {}},
        {"link type without rows", user("U1", 3), {}, {}, {}},
        {"links ignored when the type is 0", user("U1", 0), {"B1"}, {}, {}},
        // Another link kind has no master table or column: no restriction.
        {"unknown link kind", user("U1", 7), {"X1"}, {}, {}},
        // Every code is quoted with its inner quotes doubled, everywhere.
        {"quotes in codes", user("O'NEIL", 0, "T"), {}, {"P'1"},
         {"Select * From Mas_Supplier Where M_Code In ('O''NEIL')", "(M_Supplier='O''NEIL')", "Supplier : ",
          "(M_PluCode='P''1')", "", ""}},
        {"quote in a link code", user("U1", 1), {"B'1"}, {},
         {"Select * From Mas_Brand Where M_Code In ('B''1')", "(M_Brand='B''1')", "Brand : ", "", "('B''1')",
          "(Mas.M_Brand In ('B''1'))"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // For a supplier login the texts come from the user's own code and the items, and the
        // links are ignored. Otherwise the link kind picks table and column: 1 with B1 and B2
        // gives Mas_Brand, M_Brand and the list ('B1','B2'). LinkMasCondition uses that list with
        // the prefix Mas, while RestrictionCondition compares code by code without a prefix.
        const UserRestriction r = BuildUserRestriction(c.user, c.links, c.items);
        // The texts are compared one by one, so a failure names the text that differs as well as
        // the case.
        EXPECT_EQ(r.RestrictionMasterSql, c.expected.RestrictionMasterSql);
        EXPECT_EQ(r.RestrictionCondition, c.expected.RestrictionCondition);
        EXPECT_EQ(r.RestrictionCaption, c.expected.RestrictionCaption);
        EXPECT_EQ(r.SupplierItemCondition, c.expected.SupplierItemCondition);
        EXPECT_EQ(r.LinkCodeList, c.expected.LinkCodeList);
        EXPECT_EQ(r.LinkMasCondition, c.expected.LinkMasCondition);
    }
}

TEST(UserRestriction, UserLabel)
{
    EXPECT_EQ(UserLabel("ADM", "Administrator"), "* [ ADM ] Administrator *");
    // Empty parts are not closed up: two blanks stay inside the brackets and two before the last
    // star.
    EXPECT_EQ(UserLabel("", ""), "* [  ]  *");  // an unknown user
}
