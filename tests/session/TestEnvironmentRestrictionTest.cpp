// The test environment's user restriction: made as login makes it, and never
// left behind for the next test, whoever set it.

#include "AppEnvironment.h"

#include "session/CurrentUser.h"

#include <gtest/gtest.h>

using testing_support::AppEnvironment;

namespace {

// Gives a builder with one database and one user, which the tests extend with links, items or a
// ready restriction. The lambda holds supplier by value, so it can still run after this function
// has returned.
AppEnvironment::Builder withUser(const QString &code, bool supplier = false)
{
    AppEnvironment::Builder b;
    b.databases({"POSSYS"});
    b.user(code, "Ann Lee", supplier ? "SUPPLY" : "MGR",
           [supplier](session::CurrentUser &u) { u.GroupIsSupplier = supplier ? "T" : "F"; });
    return b;
}

}  // namespace

TEST(TestEnvironmentRestriction, MadeAsLoginMakesItAndResetWhenTheEnvironmentGoes)
{
    {
        // linkedTo gives both the link kind and the codes: 1 arrives in the user's UserLinkType,
        // and B2 and B3 in the restriction's LinkCodeList.
        AppEnvironment env(withUser("ANN").linkedTo(1, {"B2", "B3"}));
        EXPECT_EQ(session::currentUser().UserLinkType, 1);
        const session::UserRestriction &r = session::userRestriction();
        EXPECT_TRUE(r.linkRestricted());
        EXPECT_EQ(r.userCode, "ANN");
        EXPECT_EQ(r.LinkCodeList, "('B2','B3')");
        // Comparing with BuildUserRestriction for the same user and codes ties the environment to
        // the program's own builder; a text put together separately would drift from it.
        EXPECT_EQ(r.RestrictionCondition, session::BuildUserRestriction(session::currentUser(), {"B2", "B3"}, {})
                                              .RestrictionCondition);
    }
    // The inner block has ended, so the environment's destructor has already run.
    EXPECT_FALSE(session::userRestriction().restricted());
    {
        AppEnvironment env(withUser("SUP1", true).supplierItems({"P1", "P2"}));
        EXPECT_TRUE(session::userRestriction().supplierLogin());
        EXPECT_EQ(session::userRestriction().SupplierItemCondition, "(M_PluCode='P1' or M_PluCode='P2')");
    }
    EXPECT_TRUE(session::userRestriction().SupplierItemCondition.isEmpty());
    {
        session::UserRestriction broken;
        // The closing bracket is left out on purpose. The text can only come back like this if the
        // environment neither rebuilds nor corrects a given restriction.
        broken.LinkCodeList = "('B1'";
        AppEnvironment env(withUser("ANN").restriction(broken));
        EXPECT_EQ(session::userRestriction().LinkCodeList, "('B1'") << "installed as it is";
    }
    EXPECT_TRUE(session::userRestriction().LinkCodeList.isEmpty());
}

// A restriction set midway, even in an environment that installed no user,
// goes with the environment.
TEST(TestEnvironmentRestriction, ARestrictionSetMidwayNeverLeaksIntoTheNextTest)
{
    {
        // No user is set here, so the reset at the end cannot depend on the environment having
        // installed one.
        AppEnvironment env(AppEnvironment::Builder().databases({"POSSYS"}));
        session::CurrentUser u;
        u.UserCode = "ANN";
        u.UserLinkType = 1;
        session::setUserRestriction(session::BuildUserRestriction(u, {"B2"}, {}));
        // Makes sure there is something to leak; otherwise the checks after the block would pass
        // without proving anything.
        ASSERT_TRUE(session::userRestriction().restricted());
    }
    EXPECT_FALSE(session::userRestriction().restricted());
    EXPECT_TRUE(session::userRestriction().LinkCodeList.isEmpty());
}
