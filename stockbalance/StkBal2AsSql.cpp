// The attribute & size balance by store statement and captions.

#include "stockbalance/StkBal2AsSql.h"

#include "platform/data/SqlText.h"

namespace stockbalance {

using framework::filter::StoreScope;

namespace {

// The statement's line breaks are LF then CR, as the report's other texts.
const QString LfCr = QStringLiteral("\n\r");

// Each text opens with " and" because it is appended to a Where clause that already has
// conditions. The test applies to single movement rows before they are summed: with rows of 5 and
// -2 for one size, status 1 keeps the 5 and the sum is 5, not 3.
QString asStatusCondition(int status)
{
    switch (status) {
    case 1: return QStringLiteral(" and (S_Balance > 0)");
    case 2: return QStringLiteral(" and (S_Balance = 0)");
    case 3: return QStringLiteral(" and (S_Balance < 0)");
    case 4: return QStringLiteral(" and (S_Balance <= 0)");
    case 5: return QStringLiteral(" and (S_Balance >= 0)");
    case 6: return QStringLiteral(" and (Stk.S_Balance <> 0)");
    default: return QStringLiteral(" ");
    }
}

// A region is matched by its list of store codes, quoted one by one and joined with commas;
// store.code, which the caption shows for a region, is not part of the condition. The text follows
// the status condition, hence the leading " and".
QString asStoreCondition(const framework::filter::StoreChoice &store)
{
    switch (store.scope) {
    case StoreScope::Store:
        return QStringLiteral(" and S_Store=") + data::quotedStr(store.code);
    case StoreScope::Region: {
        QStringList quoted;
        for (const QString &code : store.regionStores)
            quoted << data::quotedStr(code);
        return QStringLiteral(" and S_Store In ( ") + quoted.join(u',') + QStringLiteral(") ");
    }
    case StoreScope::All: break;
    }
    return QStringLiteral(" ");
}

}  // namespace

AsByStoreCaptions asByStoreCaptions(const AsByStoreChoices &c)
{
    AsByStoreCaptions t;
    t.group = c.grouping == AsGrouping::Size ? QStringLiteral("Group by : Size") : QStringLiteral("Group by : Attribute");
    t.period = QStringLiteral("Period : ") + periodCaption(c.period);
    // The clamp keeps the index inside the seven captions, so -1 shows "All Balance" instead of an
    // empty text.
    t.status = QStringLiteral("Balance Status : ") + balanceCaption(qBound(0, c.balanceStatus, 6));
    switch (c.store.scope) {
    case StoreScope::All: t.store = QStringLiteral("Store : All Store"); break;
    case StoreScope::Store: t.store = QStringLiteral("Store : ") + c.store.code; break;
    case StoreScope::Region: t.store = QStringLiteral("Region : ") + c.store.code; break;
    }
    return t;
}

QString asByStoreSql(const AsByStoreChoices &c)
{
    const bool size = c.grouping == AsGrouping::Size;
    // The chosen column is used in Select, Group by and Order by, and the three must stay the
    // same. The alias M_AS_Code gives both groupings one field name to read.
    const QString column = size ? QStringLiteral("M_Size") : QStringLiteral("M_Color");
    const QString table = c.period == Period::LastMonth  ? QStringLiteral("Stk_Movement_LMth")
                          : c.period == Period::LastYear ? QStringLiteral("Stk_Movement_Lyr")
                                                         : QStringLiteral("Stk_Movement");
    // The join keeps movements without an item at first, but their M_CS_Row is null and fails the
    // Where test, so they drop out. The cost total uses the item's unit cost, not an average cost.
    // The restriction term is added with its own " and " and is left out when empty.
    return QStringLiteral("Select S_Store,") + column + QStringLiteral(" M_AS_Code,") +
           QStringLiteral("Sum(S_Balance) S_balance,") + QStringLiteral("Sum(S_Balance * M_UnitCost) M_Cost_Total") + LfCr +
           QStringLiteral("From ") + data::quotedStr(QStringLiteral(":DbStkbal2Stk:") + table) + QStringLiteral(" Stk") +
           LfCr + QStringLiteral("Left Join ") + data::quotedStr(QStringLiteral(":DbStkbal2App:Mas_Stock")) +
           QStringLiteral(" App on (M_PluLinkId=S_PluLinkId) ") + QStringLiteral("Where M_CS_Row>0 and M_CS_Col>0") + LfCr +
           asStatusCondition(c.balanceStatus) + QStringLiteral(" ") + asStoreCondition(c.store) +
           (c.restrictionTerm.isEmpty() ? QString() : QStringLiteral(" and ") + c.restrictionTerm + u' ') +
           QStringLiteral("Group by S_Store, ") + column + LfCr + QStringLiteral("Order by S_Store, ") + column;
}

}  // namespace stockbalance
