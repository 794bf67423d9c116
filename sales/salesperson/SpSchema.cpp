// The sales person report's period, SQL, commission brackets and work-table rows.

#include "sales/salesperson/SpSchema.h"

#include "framework/filter/FilterTexts.h"
#include "framework/filter/RangePair.h"
#include "platform/core/Rounding.h"
#include "platform/data/SqlText.h"
#include "sales/SalesLineRestriction.h"

#include <QDate>
#include <algorithm>

namespace sales::salesperson {

using namespace framework::filter;

namespace {

// Builds the SQL for one month's sales and turns the summed results into sorted report rows with
// commission. The choices shape the statement in spSalesSql; its results come back as pairs of
// code and amount to spSchemaRows, which looks up the person and asks commissionBracket for the
// percentage. workTableValues then flattens a row in the column order that spSchemaLayout
// declares, so those two must change together. The functions keep no state between calls, and
// spFilterTexts works on the S_ columns of the finished table rather than on the sales lines.
const char *const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Sales and bracket ends both pass through here before they are compared, so a tiny binary
// fraction can't push an amount past an equal bound.
double cents(double value) { return platform::RoundToMode(value, -2, 0); }

// Link types 1 to 4 narrow on the classification copied onto the line.

const RangePair kGroupRange{RangeKind::Code, QStringLiteral("S_SP_GROUP"), QStringLiteral("S_SP_GROUP"),
                            QStringLiteral("Sp Group : Error !"), QStringLiteral("Sp Group From ")};
const RangePair kPersonRange{RangeKind::Code, QStringLiteral("S_SP_CODE"), QStringLiteral("S_SP_CODE"),
                             QStringLiteral("Sales Person : Error !"), QStringLiteral("Sales Person From ")};

}  // namespace

QString periodStartText(int month, int year)
{
    return QStringLiteral("%1/01/%2").arg(month).arg(year);
}

QString periodEndText(int month, int year)
{
    // The day count comes from the calendar, so February gives 2/29/2024 but 2/28/2023. The month
    // must be 1 to 12, as an invalid date has 0 days.
    return QStringLiteral("%1/%2/%3").arg(month).arg(QDate(year, month, 1).daysInMonth()).arg(year);
}

QString dateRangeCaption(int month, int year)
{
    // The clamp keeps the index inside the twelve names: 0 reads as JAN and 13 as DEC.
    return QStringLiteral("Date Range : ") + QLatin1String(kMonths[qBound(1, month, 12) - 1]) + QStringLiteral(", ") +
           QString::number(year);
}

QString restrictionTerm(const SpSalesChoices &c) { return salesLineRestriction(c.user); }

QString spSalesSql(const SpSalesChoices &c)
{
    // The last day plus one is an open end. For February 2024 the test is before 2/29/2024 + 1, so
    // a sale closed late on the 29th still counts.
    QString sql = QStringLiteral("Select Sdtl_PromoterId, Sum(Sdtl_NetPrice) Sdtl_NetPrice From Pos_SalesDtl\r\n"
                                 "Where Sdtl_CloseDate>=") +
                  data::quotedStr(periodStartText(c.month, c.year)) +
                  QStringLiteral(" and Sdtl_CloseDate<Cast(") + data::quotedStr(periodEndText(c.month, c.year)) +
                  QStringLiteral(" As Date)+1\r\n");
    if (const QString store = storeTerm(QStringLiteral("Sdtl_Store"), c.store); !store.isEmpty())
        sql += QStringLiteral("And ") + store + QStringLiteral("\r\n");
    // Each optional term brings its own And, so leaving one out keeps the statement valid.
    if (const QString restriction = restrictionTerm(c); !restriction.isEmpty())
        sql += QStringLiteral("And ") + restriction + QStringLiteral("\r\n");
    return sql + QStringLiteral("Group by Sdtl_PromoterId");
}

const CommissionBracket *commissionBracket(const QList<CommissionBracket> &brackets, const QString &schema,
                                           double sales)
{
    // With brackets 0 to 999.99 and 1000 to 5000, sales of 999.994 round to 999.99 and land in the
    // first; unrounded they would fall between the two.
    const double amount = cents(sales);
    const CommissionBracket *found = nullptr;
    // The whole list is scanned because its order is not relied on. The result points into the
    // caller's list and is valid only as long as those elements are.
    for (const CommissionBracket &b : brackets)
        if (b.schema == schema && cents(b.salesFrom) <= amount && amount <= cents(b.salesTo) &&
            (!found || b.id < found->id))
            found = &b;
    return found;
}

QList<SpSchemaRow> spSchemaRows(const QList<QPair<QString, double>> &sales, const QHash<QString, SpPerson> &people,
                                const QHash<QString, QString> &groupNames, const QList<CommissionBracket> &brackets,
                                SpSort sort)
{
    // The brackets of each schema, found once per schema rather than per person.
    QHash<QString, QList<CommissionBracket>> bySchema;
    for (const CommissionBracket &b : brackets)
        bySchema[b.schema] << b;

    QList<SpSchemaRow> rows;
    rows.reserve(sales.size());
    // Every promoter the sales statement returns makes a row, the empty one
    // included, so the grand total holds every sale of the month.
    for (const auto &[code, amount] : sales) {
        SpSchemaRow row;
        row.code = code;
        // An unknown code yields a default person with empty texts, so the row is kept.
        const SpPerson person = people.value(code);
        row.name = person.name;
        row.group = person.group;
        row.groupName = groupNames.value(person.group);
        row.schema = person.schema;
        row.sales = cents(amount);
        // The list from value() is a temporary, but it shares its elements with the one in
        // bySchema, so b stays valid after the temporary is gone. Don't change bySchema while b is
        // in use.
        if (const CommissionBracket *b = commissionBracket(bySchema.value(person.schema), person.schema, amount)) {
            row.commissionPct = cents(b->commission);
            // The bracket's unrounded percentage is applied to the rounded sales: 1.234% of
            // 10000.00 gives 123.40, although the percentage column shows 1.23.
            row.commission = cents(b->commission / 100.0 * row.sales);
        }
        rows << row;
    }
    const bool byName = sort == SpSort::Description;
    // Group comes first so that each group's rows stay together. Two people with the same name
    // fall back to their codes, which keeps the order fixed.
    std::stable_sort(rows.begin(), rows.end(), [byName](const SpSchemaRow &a, const SpSchemaRow &b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (byName && a.name != b.name)
            return a.name < b.name;
        return a.code < b.code;
    });
    return rows;
}

data::WorkTableLayout spSchemaLayout()
{
    const auto text = [](const char *name, int size) { return data::WorkTableField{QLatin1String(name), QMetaType::QString, size}; };
    const auto number = [](const char *name) { return data::WorkTableField{QLatin1String(name), QMetaType::Double, 0}; };
    data::WorkTableLayout l;
    l.fields = {text("S_SP_CODE", 16),   text("S_SP_NAME", 40), text("S_SP_GROUP", 12),
                text("S_SP_GROUPNAME", 40), text("S_SCHEMA", 12), number("S_TOTAL_SALES"),
                number("S_COMMISSION_PCT"), number("S_COMMISSION")};
    return l;
}

QString spSchemaWorkFolder(const QString &appDir, const QString &userCode)
{
    return data::userWorkFolder(appDir + QStringLiteral("/Db/Pdoxtbl/SpSchema"), userCode);
}

QVariantList workTableValues(const SpSchemaRow &r)
{
    return {r.code, r.name, r.group, r.groupName, r.schema, r.sales, r.commissionPct, r.commission};
}

QString sortCaption(SpSort sort)
{
    return sort == SpSort::Description ? QStringLiteral("Sort Order by : Description")
                                       : QStringLiteral("Sort Order by : Sp Code");
}

FilterTexts spFilterTexts(bool filter, const SpRanges &r)
{
    if (!filter)
        return {};
    // Pairs and values match by position: 0 is the group, 1 the person. The client filter below
    // picks them by the same indexes.
    const QList<RangePair> pairs = {kGroupRange, kPersonRange};
    const QList<RangeValue> values = {{r.groupFrom, r.groupTo}, {r.personFrom, r.personTo}};
    FilterTexts t;
    t.errors = rangeErrors(pairs, values);
    t.clientFilter = TermList().add(clientTerm(kPersonRange, values[1])).add(clientTerm(kGroupRange, values[0])).text();
    t.criteria = QStringLiteral("Filter Criteria:-\r\nSp Group From ") + r.groupFrom + QStringLiteral(" to ") +
                 r.groupTo + QStringLiteral("\r\nSales Person From ") + r.personFrom + QStringLiteral(" to ") +
                 r.personTo + QStringLiteral("\r\n");
    return t;
}

}  // namespace sales::salesperson
