#pragma once

// Who the user is and which rows the user may see. Both are filled once at
// start-up and read by every filter, enquiry screen and report dialog; only
// this layer and the filter host read the user's link fields.

#include <QString>
#include <QStringList>

#include <array>

namespace data {
class Dataset;
}

namespace session {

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

// The columns of a family's table that a restriction narrows.
struct RestrictionColumns {
    std::array<QString, 4> levels;  // brand, category, group, department
    QString supplier;               // empty: the family narrows a supplier login otherwise
};

// The item master's columns behind `prefix` ("Mas." ...): M_Brand .. M_Department, M_Supplier.
RestrictionColumns itemColumns(const QString &prefix = {});

// What the user may see, made once at login from the user's rows: nothing
// restricted, a supplier login (its own supplier), or a link to one
// classification level (link type 1 brand .. 4 department) with the user's
// codes of it. A supplier login takes precedence over a link; a link type
// without codes, or of another kind, restricts no item. The texts are all
// empty when unrestricted.
struct UserRestriction {
    enum class Kind { None, Supplier, Link };

    QString RestrictionMasterSql;   // rows of the master table the user may pick
    QString RestrictionCondition;   // dataset filter on the item's supplier or link column
    QString RestrictionCaption;     // "Supplier : ", "Brand : " ...
    QString SupplierItemCondition;  // dataset filter on the supplier's item codes
    QString LinkCodeList;           // "('c1','c2')"
    QString LinkMasCondition;       // "(Mas.M_Brand In ('c1','c2'))" ...

    Kind kind = Kind::None;
    QString userCode;     // the user; a supplier login's supplier code
    bool linked = false;  // a link type other than 0, codes or not: the person ranges fix the user, no "Sku Code"
    int level = -1;       // a link restriction's level: 0 brand .. 3 department
    QStringList codes;    // a link restriction's codes in their order

    bool restricted() const { return kind != Kind::None; }
    bool supplierLogin() const { return kind == Kind::Supplier; }
    bool linkRestricted() const { return kind == Kind::Link; }
    // "Brand" .. "Department" for a link restriction; empty otherwise.
    QString levelName() const;
    // The column of `columns` the restriction narrows; empty when unrestricted.
    QString column(const RestrictionColumns &columns) const;
    // "(column In ('c1','c2'))" for a link restriction, "(column = 'S1')" for
    // a supplier login; empty when unrestricted or the column is not given.
    QString sqlTerm(const RestrictionColumns &columns) const;
    // "(column='c1') or (column='c2')" over a link restriction's codes, as a
    // dataset filter (RestrictionCondition on the item's own column).
    QString linkCondition(const QString &column) const;
    // The criteria caption: "Supplier : ", "Brand : " ...
    const QString &caption() const { return RestrictionCaption; }
};

// More item-supplier rows than this stop a supplier login.
constexpr int MaxSupplierItems = 1000;

// Builds the user's restriction. `linkCodes` are the user's Mas_User_Link
// codes in their order, `supplierItemCodes` the supplier's Mas_Stock_Supp
// item codes. Every code reaches the texts through the SQL quoting function.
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

}  // namespace session
