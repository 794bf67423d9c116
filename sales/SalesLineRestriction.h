#pragma once

// Keeps a restricted user's reports of point-of-sale lines inside the
// restriction, through the classification each line carries.

#include <QString>

namespace session {
struct UserRestriction;
}  // namespace session

namespace sales {

// "(SDTL_STK_SUPPLIER = 'SUP1')" for a supplier login, "(SDTL_STK_BRAND In
// ('B1','B2'))" (category, group, department) for a link-restricted user;
// empty for an unrestricted user.
QString salesLineRestriction(const session::UserRestriction &restriction);
QString salesLineRestriction();  // the current user

// The line column a restriction narrows ("SDTL_STK_SUPPLIER" ...); empty without one.
QString salesLineRestrictedColumn(const session::UserRestriction &restriction);

}  // namespace sales
