// The catalogue tree and the entries each profile sees.

#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace session;

namespace {

// Every folder's entries in listing order, as a user holding every right sees them.
const QList<QPair<QString, QStringList>> kEveryRight = {
    {"Stock AR Journal",
     {"Quotation Journal", "Sales Order Journal", "Delivery Order Journal", "Sales/Delivery Report By SKU",
      "Sales/Delivery Report By SKU Consignment", "Sales/Delivery Report By Foc SKU",
      "Sales/Delivery Report By Customer", "AR Consolidate Sales Analysis", "AR Sales Analysis By SKU",
      "AR Sales Analysis Summary By SKU", "Whole Sales Analysis By SKU", "Sales Person Sales Report by Schema"}},
    {"Stock AP Journal",
     {"Purchase Order Journal", "Stock Receive Journal", "Stock Receive Journal By Sku",
      "Stock Receive Journal By Grouping", "Stock Receive Journal/ERP Portal", "Stock Adjustment Journal",
      "Stock Adjustment Journal By Sku", "Stock Adjustment Journal By Reason", "Stock Adjustment Journal/ERP Portal",
      "Stock Adjustment Journal - Stock Take", "Stock Return Journal", "Supplier Return Journal",
      "Stock Return Journal By Sku", "Stock Return Journal By Supplier", "Internal Billing/Invoicing Journal",
      "Internal Billing Accuracy Report", "Stock Transfer Journal", "Stock Transfer Journal By Sku",
      "WRPOS Stock Transfer Journal - Matching", "Stock Production Journal", "Stock Take Journal"}},
    {"Outstanding Journal",
     {"Outstanding Quotation Journal", "Outstanding Sales Order Journal", "Outstanding Purchase Order Journal"}},
    {"All Pending Journal", {"Hold Journal", "Lock Journal"}},
    {"Stock Analysis",
     {"Stock Balance Report", "Stock Balance Report (New)", "Stock Balance Report-MONTHLY",
      "Stock Balance Report - Multi Store", "Stock Balance Report - Multi Store (Total)",
      "Stock Balance Report - Attribute & Size",
      "Attribute & Size Balance Report", "Stock Reorder Report", "Stock Reorder Report by YTD Sales",
      "Stock Reorder Report (Store)", "Stock Alert Report", "Stock Movement Report",
      "Stock Fast & Slow Moving Report", "Sales Versus Stock Report"}},
    {"Stock Detail",
     {"Stock Ledger Report", "Stock Purchase Latest Information", "Stock Area Status Report",
      "Latest Supplier Stock Report",
      "Daily Sales And Stock Balance Report By Group By Category By Department", "Daily Sales Receive Report"}},
    {"Stock Take", {"Stock Take Listing", "Stock Take Variance Report", "Serial Number Write Off Report"}},
    {"View All Store",
     {"Stock Area Tracing/Status Enquiry", "Stock Area Performance Enquiry", "Stock Area Turn Over Enquiry",
      "Stock Area Sales Enquiry"}},
    {"View by Store",
     {"Stock Movement Enquiry", "Stock Card Information Enquiry", "Stock Receive History Enquiry",
      "Serial Number Enquiry"}},
    {"View by Supplier", {"Supplier Purchase History Enquiry", "Supplier Return History Enquiry"}},
    {"Stock Listing",
     {"Inactive Stock Listing", "Stock Expire Listing", "Stock On Offer Listing", "Stock Package Listing"}},
    {"Stock Error Listing",
     {"Double Entry Of Sku Code / Barcode / ALU Listing", "Cost Over Price Listing", "Negative Cost Listing"}},
    {"User Log Book", {"BackEnd Log Book", "Stock Inventory Log Book", "Stock Zozuviri Log Book"}},
    {"Sales Forecast Report",
     {"Brand Sales Forecast Report", "Category Sales Forecast Report", "Group Sales Forecast Report",
      "Department Sales Forecast Report", "Supplier Sales Forecast Report", "Stock Balance Forecast Report"}},
};

// Titles a supplier login does not see even with the right to them. They all belong to Stock AP
// Journal, so the other folders do not change for such a user.
const QStringList kSupplierHidden = {
    "Stock Adjustment Journal", "Stock Adjustment Journal By Sku", "Stock Adjustment Journal By Reason",
    "Stock Adjustment Journal/ERP Portal", "Stock Adjustment Journal - Stock Take",
    "Internal Billing/Invoicing Journal", "Internal Billing Accuracy Report", "Stock Transfer Journal",
    "Stock Transfer Journal By Sku", "WRPOS Stock Transfer Journal - Matching", "Stock Production Journal",
    "Stock Take Journal"};
// Hidden for each link kind other than 0, again whatever rights are held. One title is in Stock AR
// Journal, the other in Stock Listing.
const QStringList kLinkHidden = {"Sales/Delivery Report By Customer", "Stock On Offer Listing"};

// The link kind and the supplier flag are the two properties of a user that the expected lists
// below depend on.
CurrentUser user(int linkType, bool supplier)
{
    CurrentUser u;
    u.UserGroup = "G";
    u.UserLinkType = linkType;
    u.GroupIsSupplier = supplier ? "T" : "F";
    return u;
}

// Works on its own copy of the titles, so kEveryRight stays whole for the next profile, and the
// remaining titles keep their order.
QStringList without(QStringList titles, const QStringList &hidden)
{
    titles.removeIf([&](const QString &t) { return hidden.contains(t); });
    return titles;
}

}  // namespace

// Folder names are checked in tree order, which is also the order of kEveryRight, so a new folder
// has to go to the same place in both. Stock Analysis is the name of a group and of a folder
// within it.
TEST(CatalogueListing, TreeHasFourGroupsAndFourteenFolders)
{
    QStringList groups, folders;
    for (const CatalogueGroup &g : CatalogueTree()) {
        groups << g.name;
        folders << g.folders;
    }
    EXPECT_EQ(groups, QStringList({"Stock Journal", "Stock Analysis", "Screen Enquiry", "Miscellaneous"}));
    QStringList expectedFolders;
    for (const auto &f : kEveryRight)
        expectedFolders << f.first;
    EXPECT_EQ(folders, expectedFolders);
    // The header is the folder's group and the folder itself, found from the folder name alone.
    EXPECT_EQ(FolderHeader("Stock Take"), "Stock Analysis | Stock Take");
    EXPECT_EQ(FolderHeader("Stock AP Journal"), "Stock Journal | Stock AP Journal");
    EXPECT_EQ(FolderHeader("User Log Book"), "Miscellaneous | User Log Book");
    EXPECT_EQ(FolderHeader("Stock Journal"), "");  // a group node that is no folder
}

// Works out the expected list of each profile and folder by taking hidden titles away from the
// full list, then compares it with VisibleEntries, including the order.
TEST(CatalogueListing, VisibleEntriesPerProfile)
{
    using Access = std::function<bool(const QString &)>;
    const Access every = [](const QString &) { return true; };
    const Access none = [](const QString &) { return false; };
    // A handful of codes from different folders, so that some folders keep part of their entries
    // and others lose nearly all.
    const QSet<QString> few = {"RECJOU", "DLVCUS", "OFFMIS", "TAKANA"};
    const Access some = [&](const QString &code) { return few.contains(code); };

    // The kind of right is kept as a value because the expected list depends on it too, and a
    // function could not be compared.
    enum Rights { Every, Few, None };
    struct Profile {
        const char *name;
        CurrentUser user;
        Rights rights;
    };
    // The link profiles run through kinds 1 to 4 to show that they hide the same titles. "few
    // codes, link 2" combines a missing right with the link rule.
    const Profile profiles[] = {
        {"every right", user(0, false), Every}, {"supplier group", user(0, true), Every},
        {"link 1", user(1, false), Every},      {"link 2", user(2, false), Every},
        {"link 3", user(3, false), Every},      {"link 4", user(4, false), Every},
        {"few codes", user(0, false), Few},     {"few codes, link 2", user(2, false), Few},
        {"none", user(0, false), None},
    };
    for (const Profile &p : profiles) {
        const Access access = p.rights == Every ? every : p.rights == Few ? some : none;
        for (const auto &[folder, all] : kEveryRight) {
            SCOPED_TRACE(std::string(p.name) + " / " + folder.toStdString());
            // Three separate rules take titles away: supplier login, link kind and missing rights.
            // A title must pass all three, so their order does not matter.
            QStringList expected = all;
            if (p.user.isSupplierLogin())
                expected = without(expected, kSupplierHidden);
            if (p.user.UserLinkType != 0)
                expected = without(expected, kLinkHidden);
            if (p.rights != Every)
                expected.removeIf([&](const QString &t) {
                    // Sales Versus Stock Report is listed without any right, so even the profile
                    // "none" sees it in Stock Analysis. For the other titles the entry's code
                    // decides. The catalogue must know each title in kEveryRight, because the
                    // found entry is used without a check.
                    return t != "Sales Versus Stock Report" &&
                           (p.rights == None || !few.contains(FindCatalogueEntry(t)->code));
                });
            EXPECT_EQ(VisibleEntries(folder, p.user, access), expected);
        }
    }
    // The fixed cases written out: one code standing for four entries, in order,
    // and the link rule on top of a held code.
    EXPECT_EQ(VisibleEntries("Stock AP Journal", user(0, false), some),
              QStringList({"Stock Receive Journal", "Stock Receive Journal By Sku",
                           "Stock Receive Journal By Grouping", "Stock Receive Journal/ERP Portal"}));
    // The code for Stock On Offer Listing is held, as the next line shows, but link kind 2 hides
    // it and nothing else in the folder is allowed.
    EXPECT_EQ(VisibleEntries("Stock Listing", user(2, false), some), QStringList());
    EXPECT_EQ(VisibleEntries("Stock Listing", user(0, false), some), QStringList({"Stock On Offer Listing"}));
    // A group name is not a folder, so the list is empty even with every right.
    EXPECT_EQ(VisibleEntries("Stock Journal", user(0, false), every), QStringList());
}

TEST(CatalogueListing, EveryEntryIsListedInAFolderForItsRight)
{
    // The catalogue is the only way to a report: no entry may sit outside the tree.
    QStringList listed;
    for (const auto &folder : kEveryRight)
        listed << folder.second;
    // Goes from the catalogue to the folders, the opposite way to the test above: an entry added
    // to the catalogue but to no folder is found here.
    for (const CatalogueEntry &entry : CatalogueEntries())
        EXPECT_TRUE(listed.contains(QLatin1String(entry.title))) << entry.title;
    // One code opens both multi-store reports. Sales Versus Stock Report comes along because it
    // needs no right.
    const auto onlyMultiStore = [](const QString &code) { return code == "MBAANA"; };
    EXPECT_EQ(VisibleEntries("Stock Analysis", user(0, false), onlyMultiStore),
              QStringList({"Stock Balance Report - Multi Store", "Stock Balance Report - Multi Store (Total)",
                           "Sales Versus Stock Report"}));
    // With this single code the other entries of Stock AR Journal must stay hidden.
    const auto onlySalesPerson = [](const QString &code) { return code == "SPSSCH"; };
    EXPECT_EQ(VisibleEntries("Stock AR Journal", user(0, false), onlySalesPerson),
              QStringList({"Sales Person Sales Report by Schema"}));
}

TEST(CatalogueListing, RegistrationAcceptsOnlyCatalogueTitles)
{
    int opened = 0;
    // The title differs from the catalogue's only in the small j, so titles are matched exactly,
    // with upper and lower case. A refused registration reports false.
    EXPECT_FALSE(registerCatalogueEntry("Quotation journal", [&](const CatalogueContext &) { ++opened; }));
    EXPECT_TRUE(registerCatalogueEntry("Hold Journal", [&](const CatalogueContext &c) {
        ++opened;
        EXPECT_EQ(c.mode, "HOLD");
    }));
    // Stops the test here if nothing was registered, since calling an empty std::function would
    // throw.
    ASSERT_TRUE(catalogueOpener("Hold Journal"));
    // The second value of the context is the mode, which the opener itself checks.
    catalogueOpener("Hold Journal")({"Hold Journal", "HOLD"});
    // One call means that the refused opener did not run and that registering alone opens nothing.
    EXPECT_EQ(opened, 1);
    // The registration outlasts this test unless it is taken back, and the opener holds a
    // reference to the local variable opened. Left in place, a later call would write to a
    // variable that is gone.
    unregisterCatalogueEntry("Hold Journal");
    EXPECT_FALSE(catalogueOpener("Hold Journal"));
}
