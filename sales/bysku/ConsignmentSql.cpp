// The consignment deliveries' statement and figures.

#include "sales/bysku/ConsignmentSql.h"

#include <cmath>

namespace sales::bysku {

namespace {

// Builds the per-item statement for consignment deliveries and derives cost and profit from a
// rate. The statement delivers the sales and the item's rate; consignFigures combines them with
// the supplier's rate, and percentOf gives the ratios. The columns follow the grouping index, as
// do the captions below.
const char *const GroupColumns[] = {"MAS.M_BRAND", "MAS.M_CATEGORY", "MAS.M_GROUP", "MAS.M_DEPARTMENT",
                                    "MAS.M_DEFAULT_SUPPLIER"};

}  // namespace

QString consignSql(const ArChoices &c, const ArTables &t)
{
    const QString group = QLatin1String(GroupColumns[qBound(0, c.grouping, 4)]);
    // One text serves both the select list and the Group By, so the two cannot drift apart.
    const QString items = QStringLiteral("S.S_PLULINKID, S.S_PLUCODE, MAS.M_GROUP, MAS.M_DEPARTMENT, MAS.M_CATEGORY, "
                                         "MAS.M_DEFAULT_SUPPLIER, MAS.M_BRAND, MAS.M_DESC, MAS.M_COLOR, MAS.M_SIZE, "
                                         "MAS.M_BARCODE, MAS.M_ALU, MAS.M_CONS_RATE");
    QString sql = QStringLiteral("SELECT ") + group + QStringLiteral(" M_GROUPBY, ") + items +
                  QStringLiteral(", SUM(S.S_QTY) S_QTY, SUM(S.S_PRICE) S_PRICEUNIT, SUM(S.S_DISCOUNT) S_PRICEDISC, "
                                 "SUM(S.S_TOTAL) S_PRICETOTAL\r\nFROM ") +
                  t.ledger + QStringLiteral(" S INNER JOIN ") + t.stock +
                  QStringLiteral(" MAS ON MAS.M_PLULINKID=S.S_PLULINKID AND MAS.M_CONS_FLAG='T' AND S.S_DOCUMENT='D' ") +
                  arConditions(c);
    // arConditions adds no status term for Inbox, so the '0' lines are excluded here.
    if (c.status == SalesStatus::Inbox)
        sql += QStringLiteral(" AND S.S_STATUS<>'0' ");
    return sql + QStringLiteral("\r\nGROUP BY ") + group + QStringLiteral(", ") + items + QStringLiteral("\r\nORDER BY ") +
           group + QStringLiteral(", S.S_PLUCODE, S.S_PLULINKID");
}

QString consignGroupCaption(int grouping)
{
    static const char *captions[] = {"Brand", "Category", "Group", "Department", "Supplier"};
    return QStringLiteral("Group by : ") + QLatin1String(captions[qBound(0, grouping, 4)]);
}

QString consignStatusCaption(SalesStatus status)
{
    static const char *captions[] = {"Inbox", "Hold", "Post", "Trash"};
    return QStringLiteral("Status : ") + QLatin1String(captions[qBound(0, int(status), 3)]);
}

double percentOf(double part, double whole)
{
    if (whole == 0 || !std::isfinite(whole) || !std::isfinite(part))
        return 0;
    return part / whole * 100.0 + 0.0;
}

ConsignFigures consignFigures(double sales, double itemRate, double supplierRate)
{
    // Sales of 200 with no item rate and a supplier rate of 30 give a cost of 140, a profit of 60,
    // a profit percentage of about 42.86 and a margin of 30. A rate of 100 leaves no cost, and the
    // percentage is then set to 100.
    ConsignFigures f;
    f.rate = itemRate != 0 ? itemRate : supplierRate;
    f.cost = sales * (100.0 - f.rate) / 100.0 + 0.0;
    f.profit = sales - f.cost + 0.0;
    f.profitPct = f.cost != 0 ? percentOf(f.profit, f.cost) : 100.0;
    f.margin = percentOf(f.profit, sales);
    return f;
}

}  // namespace sales::bysku
