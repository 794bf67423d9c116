// The restriction term on point-of-sale lines.

#include "sales/SalesLineRestriction.h"

#include "session/CurrentUser.h"

namespace sales {

namespace {

// Binds the restriction helpers to the columns of the point-of-sale line, so that the term and the
// reported column agree. The order is positional: brand, category, group, department, then
// supplier; swapped names would still compile.
const session::RestrictionColumns LineColumns{
    {QStringLiteral("SDTL_STK_BRAND"), QStringLiteral("SDTL_STK_CATEGORY"), QStringLiteral("SDTL_STK_GROUP"),
     QStringLiteral("SDTL_STK_DEPARTMENT")},
    QStringLiteral("SDTL_STK_SUPPLIER")};

}  // namespace

QString salesLineRestrictedColumn(const session::UserRestriction &r) { return r.column(LineColumns); }

QString salesLineRestriction(const session::UserRestriction &r) { return r.sqlTerm(LineColumns); }

QString salesLineRestriction() { return salesLineRestriction(session::userRestriction()); }

}  // namespace sales
