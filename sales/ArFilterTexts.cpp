// The AR filters' client filter and criteria.

#include "sales/ArFilterTexts.h"

#include "platform/data/SqlText.h"

namespace sales {

using framework::analysis::CodeRange;

namespace {

// Turns the ranges chosen in an AR filter into two texts that must agree: an expression that
// filters the extracted rows and the criteria lines a reader sees. arFilterTexts takes the first
// case that applies, in the order no filter, the user's own range, summary, SKU range and finally
// the five ranges together.
QString rangeTerm(const char *column, const CodeRange &r)
{
    // Both ends are included. The three-argument arg() replaces in a single pass, so a code that
    // itself contains "%2" stays as typed.
    return QStringLiteral("(%1 >= %2) and (%1 <= %3)")
        .arg(QLatin1String(column), data::quotedStr(r.from), data::quotedStr(r.to));
}

QString criteriaLine(const char *label, const CodeRange &r)
{
    return QLatin1String(label) + r.from + QStringLiteral(" To ") + r.to + QStringLiteral("\r\n");
}

}  // namespace

framework::filter::FilterTexts arFilterTexts(const ArOkInput &in)
{
    framework::filter::FilterTexts t;
    // Without a filter even the criteria heading is left out.
    if (!in.filter)
        return t;
    t.criteria = QStringLiteral("Filter Criteria:-\r");
    // This order is shared by the label and column arrays below and by the grouping index, so an
    // entry can't be moved in one place alone.
    const CodeRange *ranges[] = {&in.ranges.brand, &in.ranges.category, &in.ranges.group, &in.ranges.department,
                                 &in.ranges.supplier};
    // The user's level is the grouping (locked), so a summary row holds it in M_GroupBy. The
    // level's To end is hidden: only what the user sees may reach the filter and the criteria.
    const framework::filter::OwnRangeText own = framework::filter::ownRangeText(
        in.restriction, {false, in.ranges.supplier.from,
                         {in.ranges.brand.from, in.ranges.category.from, in.ranges.group.from, in.ranges.department.from},
                         QStringLiteral("M_Default_Supplier"), in.summary ? QStringLiteral("M_GroupBy") : QString()});
    // The user's own range replaces the chosen ranges instead of being added to them.
    if (own.applies) {
        t.clientFilter = own.term;
        t.criteria += own.criteria + QStringLiteral("\r\n");
        t.errors = own.error;
        return t;
    }
    if (in.summary) {
        static const char *labels[] = {"Brand       : ", "Category       : ", "Group       : ",
                                       "Department       : ", "Default Supplier : "};
        // Grouping 2 tests M_GroupBy against the group range and labels it "Group".
        const int g = qBound(0, in.grouping, 4);
        t.clientFilter = rangeTerm("M_GroupBy", *ranges[g]);
        t.criteria += criteriaLine(labels[g], *ranges[g]);
        return t;
    }
    // Reached for detail rows only, since a summary has returned by now.
    if (in.skuCode) {
        t.clientFilter = QStringLiteral("S_PLUCODE>=") + data::quotedStr(in.ranges.plu.from) +
                         QStringLiteral(" And S_PLUCODE<=") + data::quotedStr(in.ranges.plu.to);
        t.criteria += criteriaLine("Plu Code    : ", in.ranges.plu);
        return t;
    }
    static const char *columns[] = {"M_Brand", "M_Category", "M_Group", "M_Department", "M_Default_Supplier"};
    static const char *labels[] = {"Brand       : ", "Category    : ", "Group       : ", "Department  : ",
                                   "D/ Supplier : "};
    QStringList terms;
    for (int i = 0; i < 5; ++i) {
        terms << rangeTerm(columns[i], *ranges[i]);
        t.criteria += criteriaLine(labels[i], *ranges[i]);
    }
    // A row must lie within all five ranges to be kept.
    t.clientFilter = terms.join(QStringLiteral(" and \r\n"));
    return t;
}

}  // namespace sales
