// The wholesales analysis's statements, classification and OK texts.

#include "sales/wholesales/WholeSalesSql.h"

#include "platform/data/SqlText.h"

namespace sales::wholesales {

using framework::analysis::CodeRange;

namespace {

// Writes the SQL that gathers wholesale lines and the SQL that reports on them, and decides which
// amount column a line belongs to. extractSql sums the ledger by document, item and customer;
// classify takes one such line and files its total as cash, credit or credit note. reportTexts
// then sums the classified amounts in TMP_WQPLEDGER for one user and returns the statement with
// its criteria and error lines. None of the functions runs a statement or keeps state.
const QString CrLf = QStringLiteral("\r\n");

// All three values are filled in by one arg call, so a code that itself contains "%1" is not
// substituted again. The result starts with AND and must follow another condition.
QString between(const char *column, const CodeRange &r)
{
    return QStringLiteral(" AND %1>=%2 AND %1<=%3").arg(QLatin1String(column), data::quotedStr(r.from), data::quotedStr(r.to));
}

QString criteriaLine(const char *label, const CodeRange &r)
{
    return QLatin1String(label) + r.from + QStringLiteral(" To ") + r.to + CrLf;
}

void check(QString &errors, const CodeRange &r, const char *line)
{
    // Codes are compared as text, so 9 to 10 counts as reversed because "10" sorts before "9".
    // Equal ends pass.
    if (r.to < r.from)
        errors += QLatin1String(line) + CrLf;
}

}  // namespace

QString extractSql(const QDate &from, const QDate &to, const framework::filter::StoreChoice &store)
{
    // The left join keeps ledger lines that have no header; their sub-document and terms are then
    // null.
    QString sql = QStringLiteral(
        "SELECT S.S_ID, S.S_PLUCODE, S.S_PLULINKID, S.S_CUSTOMER, M.S_SUB_DOCUMENT, M.S_TERMS, SUM(S.S_QTY) S_QTY, "
        "SUM(S.S_DISCOUNT) S_PRICE_DISC, SUM(S.S_PRICE) S_PRICE_UNIT, SUM(S.S_TOTAL) S_PRICE_TOTAL, "
        "SUM(S.S_COSTDISC) S_COST_DISC, SUM(S.S_COST) S_COST_UNIT, SUM(S.S_COSTTOTAL) S_COST_TOTAL\r\n"
        "FROM STK_SLEDGER S LEFT JOIN STK_MLEDGER M ON M.S_ID=S.S_ID\r\n"
        "WHERE S.S_DOCUMENT='D' AND S.S_STATUS='P'\r\n");
    sql += QStringLiteral(" AND S.S_DATE>=") + data::sqlDate(from) + QStringLiteral(" AND S.S_DATE<=") +
           data::sqlDate(to) + CrLf;
    const QString storeTerm = framework::filter::storeTerm(QStringLiteral("S.S_STORE"), store);
    if (!storeTerm.isEmpty())
        sql += QStringLiteral(" AND ") + storeTerm + CrLf;
    else if (store.scope == framework::filter::StoreScope::Region)
        sql += QStringLiteral(" AND 1=0\r\n");  // a region without stores never means every store
    // Every selected column that isn't summed must be listed here too, so a new one has to be
    // added in both places.
    sql += QStringLiteral("GROUP BY S.S_ID, S.S_PLUCODE, S.S_PLULINKID, S.S_CUSTOMER, M.S_SUB_DOCUMENT, M.S_TERMS");
    return sql;
}

Classified classify(const Line &line, const Customer *customer, const QString &cashCode)
{
    Classified c;
    c.terms = line.headerTerms.trimmed();
    if (customer) {
        c.customerClass = customer->customerClass;
        c.customerType = customer->customerType;
        // The header's terms win; the customer's are used only when the header has none.
        if (c.terms.isEmpty())
            c.terms = customer->terms.trimmed();
    }
    // This test comes before the terms, so a DR line paid in cash is still a credit note. Its sign
    // is turned: a total of -50 gives a credit note of 50.
    if (line.subDocument.trimmed() == u"DR")
        c.creditNote = -line.total;
    else if (c.terms == cashCode.trimmed())
        c.cash = line.total;
    else
        c.credit = line.total;
    return c;
}

QString groupColumn(int grouping)
{
    static const char *columns[] = {"M_BRAND", "M_CATEGORY", "M_GROUP", "M_DEPARTMENT", "M_SUPPLIER"};
    // Out-of-range numbers are clamped, so -1 gives M_BRAND and 9 gives M_SUPPLIER. The name goes
    // into the SQL unquoted, which works because it comes from this fixed list.
    return QLatin1String(columns[qBound(0, grouping, 4)]);
}

ReportTexts reportTexts(const WholeSalesChoices &in)
{
    ReportTexts t;
    const QString group = groupColumn(in.grouping);
    // The user condition is always present, so each later term can simply begin with AND.
    QString where = QStringLiteral("WHERE M_USER=") + data::quotedStr(in.user) + QStringLiteral(" AND M_PLULINKID<>'' ");
    if (!in.restrictionTerm.isEmpty())
        where += QStringLiteral(" AND ") + in.restrictionTerm;
    // A reversed range still goes into the SQL, where it matches no row; the error line is what
    // reports it.
    if (in.customerFilter) {
        where += between("M_CUSTOMER_CLASS", in.customerClass) + between("M_CUSTOMER_TYPE", in.customerType);
        t.criteria += QStringLiteral("Customer Filter:-") + CrLf + criteriaLine("C/Class     : ", in.customerClass) +
                      criteriaLine("C/Type      : ", in.customerType);
        check(t.errors, in.customerClass, "C/Class : Error !");
        check(t.errors, in.customerType, "C/Type : Error !");
    }
    if (in.filter) {
        t.criteria += QStringLiteral("PLU Filter:-") + CrLf;
        const auto &r = in.ranges;
        // An item code range replaces the five classification ranges; the two are not combined.
        if (in.skuCode) {
            where += between("M_PLUCODE", r.plu);
            t.criteria += criteriaLine("Plu Code    : ", r.plu);
            check(t.errors, r.plu, "Plu Code : Error !");
        } else {
            struct Range { const char *column, *label, *error; const CodeRange &range; };
            const Range ranges[] = {{"M_BRAND", "Brand       : ", "Brand : Error !", r.brand},
                                    {"M_CATEGORY", "Category    : ", "Category : Error !", r.category},
                                    {"M_GROUP", "Group       : ", "Group : Error !", r.group},
                                    {"M_DEPARTMENT", "Department  : ", "Department : Error !", r.department},
                                    {"M_SUPPLIER", "D/ Supplier : ", "Supplier : Error !", r.supplier}};
            for (const Range &range : ranges) {
                where += between(range.column, range.range);
                t.criteria += criteriaLine(range.label, range.range);
                check(t.errors, range.range, range.error);
            }
        }
    }
    // The alias M_GROUPBY gives the result the same column name whichever grouping is chosen.
    QString columns = QStringLiteral("SELECT ") + group + QStringLiteral(" M_GROUPBY, ");
    QString groupBy = QStringLiteral("GROUP BY ") + group;
    QString orderBy = QStringLiteral("ORDER BY ") + group;
    // Detail adds the same four columns to all three clauses, which must stay in step. A summary
    // leaves them out and returns one row per group value.
    if (!in.summary) {
        columns += QStringLiteral("M_PLUCODE, M_PLU_DESC, M_COLOR, M_SIZE, ");
        groupBy += QStringLiteral(", M_PLUCODE, M_PLU_DESC, M_COLOR, M_SIZE");
        orderBy += QStringLiteral(", M_PLUCODE, M_PLU_DESC, M_COLOR, M_SIZE");
    }
    t.sql = columns +
            QStringLiteral("SUM(M_CC_AMT) M_CC_AMT, SUM(M_CA_AMT) M_CA_AMT, SUM(M_CN_AMT) M_CN_AMT, "
                           "SUM(M_DN_AMT) M_DN_AMT, SUM(M_PRICETOTAL) M_PRICETOTAL\r\n") +
            QStringLiteral("FROM TMP_WQPLEDGER Mas ") + where + CrLf + groupBy + CrLf + orderBy;
    return t;
}

}  // namespace sales::wholesales
