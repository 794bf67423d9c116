#pragma once

// Who the user is and which rows the user may see. Both are filled once at
// start-up and read by every filter, enquiry screen and report dialog.

#include <QString>
#include <QStringList>

namespace data {
class Dataset;
}

namespace app {

struct CurrentUser {
    QString UserCode;         // from the command line; a supplier login's supplier code
    QString UserName;         // Mas_User.M_Desc
    QString UserGroup;        // Mas_User.M_UserGroup
    QString UserLabel;        // printed on every report
    int UserLinkType = 0;     // Mas_User.M_Link: 0 none, 1 brand, 2 category, 3 group, 4 department
    QString GroupIsSupplier;  // Mas_UserGroup.M_Supplier; "T" marks a supplier login

    bool isSupplierLogin() const { return GroupIsSupplier == u"T"; }
};

// "* [ " + group + " ] " + name + " *"
QString UserLabel(const QString &userGroup, const QString &userName);

// SQL and filter fragments for a restricted user; all empty when unrestricted.
struct UserRestriction {
    QString RestrictionMasterSql;   // rows of the master table the user may pick
    QString RestrictionCondition;   // dataset filter on the item's supplier or link column
    QString RestrictionCaption;     // "Supplier : ", "Brand : " ...
    QString SupplierItemCondition;  // dataset filter on the supplier's item codes
    QString LinkCodeList;           // "('c1','c2')"
    QString LinkMasCondition;       // "(Mas.M_Brand In ('c1','c2'))" ...
};

// More item-supplier rows than this stop a supplier login.
constexpr int MaxSupplierItems = 1000;

// Builds the restriction texts. A supplier login takes precedence over a
// link; a user is link-restricted when the link type is not 0 and
// `linkCodes` (the user's Mas_User_Link codes in their order) is not empty.
// `supplierItemCodes` are the supplier's Mas_Stock_Supp item codes. Every
// code reaches the texts through the SQL quoting function.
UserRestriction BuildUserRestriction(const CurrentUser &user, const QStringList &linkCodes,
                                     const QStringList &supplierItemCodes);

// The running program's user and restriction texts; start-up fills them once.
const CurrentUser &currentUser();
void setCurrentUser(const CurrentUser &user);
const UserRestriction &userRestriction();
void setUserRestriction(const UserRestriction &restriction);

// Reads into `list` the master rows the user's restriction lets them pick,
// in code order (the statement shown when the SQL-message setting is on).
// False, the list untouched, when the restriction names none.
bool openRestrictedMasterList(data::Dataset &list);

}  // namespace app
