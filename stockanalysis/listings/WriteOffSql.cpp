// The serial-number write-off statement.
#include "stockanalysis/listings/WriteOffSql.h"

#include "platform/data/SqlText.h"

namespace stockanalysis::listings {

namespace {
// Indexed by the WriteOffGroup value, here and in GroupWords, so both arrays must keep the
// enumerators' order: Group has value 2 and picks App.M_Group and "Group". A new grouping needs an
// entry in each array.
const char *const GroupColumns[] = {"App.M_Brand", "App.M_Category", "App.M_Group", "App.M_Department"};
const char *const GroupWords[] = {"Brand", "Category", "Group", "Department"};
}  // namespace

QString writeOffSql(const WriteOffChoices &c)
{
    QString sql = QStringLiteral(
        "Select App.M_PluCode, App.M_Desc, App.M_ODesc, App.M_Barcode, App.M_Group, App.M_Department, "
        "App.M_Category, App.M_Brand, Msn.S_PluLinkID, Msn.S_Sn, Msn.S_Store, Msn.S_Modify_Date, Msn.S_Remark_1 \n\r"
        "From \":CoWriteOFilterApp:Mas_Stock\" App Inner Join \":CoWriteOFilterStk:Stk_Movement_Sn\" Msn "
        "on (App.M_PluLinkID=Msn.S_PluLinkID) \n\r"
        "Where Msn.S_Status='L' And Msn.S_Store=") +
                  data::quotedStr(c.store);
    // The term follows the store condition with " And ", so it can only narrow the store's rows.
    // An empty term must be skipped, since an And directly before Order By would not parse.
    if (!c.restrictionTerm.isEmpty())
        sql += QStringLiteral(" And ") + c.restrictionTerm;
    return sql + QStringLiteral("\n\rOrder By ") + QLatin1String(GroupColumns[int(c.grouping)]) +
           QStringLiteral(", App.M_Plucode, Msn.S_Sn ");
}

QString writeOffDocument(WriteOffGroup grouping)
{
    return QStringLiteral("Write Off Report By ") + QLatin1String(GroupWords[int(grouping)]);
}

}  // namespace stockanalysis::listings
