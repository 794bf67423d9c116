// The client filter, criteria and range errors of the analysis filters' OK.

#include "framework/analysis/AnalysisFilterTexts.h"

#include "platform/data/SqlText.h"

namespace framework::analysis {

namespace {

// Turns the state of the filter panel into the client filter, the criteria text and the range
// error lines. Without "Filter" just the always-applied terms come back. Otherwise one branch
// supplies the ranges, tested in this order: supplier grouping, the restricted user's own range,
// the item codes, then the level ranges. Range terms all end in the same separator so that they
// can be strung together, and the last separator is cut when nothing follows it. An error line
// does not stop the build: filter and criteria are still returned beside it.
const QString CrLf = QStringLiteral("\r\n");
const QString AndBreak = QStringLiteral(" and ") + CrLf;

// Both ends are inclusive, so equal ends select a single code.
QString rangeTerm(const char *column, const CodeRange &r)
{
    const QString c = QLatin1String(column);
    return QStringLiteral("(") + c + QStringLiteral(" >= ") + data::quotedStr(r.from) + QStringLiteral(") and (") + c +
           QStringLiteral(" <= ") + data::quotedStr(r.to) + QStringLiteral(")") + AndBreak;
}

QString fromTo(const CodeRange &r)
{
    return r.from + QStringLiteral(" To ") + r.to;
}

// Codes compare by plain character order, as the database stores them.
void check(QString &errors, const CodeRange &r, const char *line)
{
    // Equal ends pass, as do two empty ones, while an empty "to" after a filled "from" is an
    // error. Character order decides: "10" to "9" passes, "9" to "10" does not.
    if (r.to < r.from)
        errors += QLatin1String(line) + CrLf;
}

}  // namespace

filter::FilterTexts analysisFilterTexts(const AnalysisFilterInput &in)
{
    filter::FilterTexts t;
    if (!in.filter) {
        t.clientFilter = in.alwaysTerms;
        return t;
    }
    const AnalysisRanges &r = in.ranges;
    // Just the "from" ends go in, the levels in the order brand, category, group, department.
    const filter::OwnRangeText own = filter::ownRangeText(
        in.restriction,
        {in.supplierGrouping, r.supplier.from, {r.brand.from, r.category.from, r.group.from, r.department.from}});
    QString terms;
    QString criteria = QStringLiteral("Filter Criteria :-") + CrLf;
    if (in.supplierGrouping && own.applies) {
        terms = own.term + AndBreak;
        criteria += own.criteria;
    } else if (in.supplierGrouping) {
        terms = rangeTerm("M_Supplier", r.supplier);
        criteria += QStringLiteral("Supplier : ") + fromTo(r.supplier);
        check(t.errors, r.supplier, "Supplier : Error !");
    } else if (own.applies) {
        terms = own.term + AndBreak;
        criteria += own.criteria;
        t.errors = own.error;
    } else if (in.skuCode) {
        terms = rangeTerm("M_PluCode", r.plu);
        criteria += QStringLiteral("Plu Code    : ") + fromTo(r.plu);
        check(t.errors, r.plu, "Plu Code : Error !");
    } else {
        terms = rangeTerm("M_Brand", r.brand) + rangeTerm("M_Category", r.category) + rangeTerm("M_Group", r.group) +
                rangeTerm("M_Department", r.department);
        criteria += QStringLiteral("Brand       : ") + fromTo(r.brand) + CrLf + QStringLiteral("Category    : ") +
                    fromTo(r.category) + CrLf + QStringLiteral("Group       : ") + fromTo(r.group) + CrLf +
                    QStringLiteral("Department  : ") + fromTo(r.department);
        if (in.defaultSupplier) {
            terms += rangeTerm("M_Default_Supplier", r.supplier);
            criteria += CrLf + QStringLiteral("Default Supplier : ") + fromTo(r.supplier);
        }
        static const char *const subColumns[] = {"M_Sub_Brand", "M_Sub_Category", "M_Sub_Group", "M_Sub_Department"};
        static const char *const subLabels[] = {"Sub Brand  :", "Sub Catg   :", "Sub Group  :", "Sub Dept   :"};
        // Columns, labels, ranges and visibility flags are parallel arrays, so index i must mean
        // the same level in all of them.
        for (size_t i = 0; i < in.subShown.size(); ++i)
            if (in.subShown[i]) {
                terms += rangeTerm(subColumns[i], in.subRanges[i]);
                criteria += CrLf + QLatin1String(subLabels[i]) + fromTo(in.subRanges[i]);
            }
        check(t.errors, r.brand, "Brand : Error !");
        check(t.errors, r.category, "Category : Error !");
        check(t.errors, r.group, "Group : Error !");
        check(t.errors, r.department, "Department : Error !");
    }
    // Each branch leaves the terms ending in the seven characters of AndBreak. With no
    // always-applied terms they would leave a dangling "and"; otherwise they join the two parts.
    if (in.alwaysTerms.isEmpty())
        terms.chop(AndBreak.size());
    t.clientFilter = terms + in.alwaysTerms;
    t.criteria = criteria;
    return t;
}

}  // namespace framework::analysis
