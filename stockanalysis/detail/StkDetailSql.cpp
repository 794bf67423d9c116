// The stock detail reports' statements.

#include "stockanalysis/detail/StkDetailSql.h"

#include "platform/data/SqlText.h"

namespace stockanalysis::detail {

using framework::filter::StoreChoice;
using framework::filter::StoreScope;
using framework::filter::storeTerm;

namespace {

// Builds the SQL text of the stock detail reports from their choices and runs none of it. The
// ledger and latest purchase reports use an item statement plus a line or record statement bound
// to one item through :M_PluLinkID, while the other reports use one joined statement. Optional
// conditions are built as terms that are empty when they don't apply, and the code around them
// leaves out the matching "and" or "Where". Combo lists and the tables of SQL fragments share
// their indexes, so they must be reordered together. A table written as ":name:table" carries a
// connection name, which lets one statement span two connections.
const QString CrLf = QStringLiteral("\r\n");

QString joined(std::initializer_list<const char *> columns, const QString &separator = QStringLiteral(", "))
{
    QStringList out;
    for (const char *c : columns)
        out << QLatin1String(c);
    return out.join(separator);
}

// An empty list gives an empty string, which would make "In ()", so callers pass at least one
// value.
QString quotedList(const QStringList &values)
{
    QStringList quoted;
    for (const QString &v : values)
        quoted << data::quotedStr(v);
    return quoted.join(u',');
}

// `first` and `then` joined by " and " when both are present.
QString both(const QString &first, const QString &then)
{
    // An empty term drops out together with its " and ", so optional terms can be chained without
    // testing them first; two empty terms give an empty string.
    if (first.isEmpty())
        return then;
    return then.isEmpty() ? first : first + QStringLiteral(" and ") + then;
}

// Holds a combo index within a table of `count` entries: with a count of 4, -1 reads entry 0 and 9
// reads entry 3.
int bounded(int index, int count) { return qBound(0, index, count - 1); }

}  // namespace

// The group column comes first so that a group's items stay together, and the item key comes last
// so that ties have a fixed order. Category with sort 2 gives
// "Mas.M_Category,Mas.M_Alu,Mas.M_PluLinkID". The entries of `sorts` bring their own comma, so
// sort 0 adds nothing at all.
QString detailItemOrder(DetailGrouping grouping, int sort, const QString &supplierColumn)
{
    static const char *groups[] = {"Mas.M_Brand", "Mas.M_Category", "Mas.M_Group", "Mas.M_Department"};
    static const char *sorts[] = {"", "Mas.M_Desc,", "Mas.M_Alu,", "Mas.M_Barcode,"};
    // The supplier grouping ignores `sort`. The caller names the column because the supplier sits
    // under a different alias in each statement; it must not be empty here, or the order would
    // begin with a comma.
    if (grouping == DetailGrouping::Supplier)
        return supplierColumn + QStringLiteral(",Mas.M_PluLinkID");
    return QLatin1String(groups[bounded(int(grouping), 4)]) + u',' + QLatin1String(sorts[bounded(sort, 4)]) +
           QStringLiteral("Mas.M_PluLinkID");
}

// --- Stock ledger ---------------------------------------------------------

QStringList ledgerStatusItems()
{
    // The position in this list is the `status` that ledgerStatusTerm takes. Entries 1 and 4 both
    // work on code T: the first excludes it, the second keeps nothing else.
    return {QStringLiteral("All Status"), QStringLiteral("All But Trash"), QStringLiteral("Hold"),
            QStringLiteral("Post"),       QStringLiteral("Trash"),         QStringLiteral("Lock")};
}

QString ledgerStatusTerm(int status, const QString &column)
{
    static const char *codes[] = {"", "T", "H", "P", "T", "L"};
    // Out of range means no condition here, rather than the nearest entry as with bounded().
    // ledgerHeaderSql relies on this when it passes -1.
    if (status < 1 || status > 5)
        return {};
    return u'(' + column + (status == 1 ? QStringLiteral(" <> ") : QStringLiteral(" = ")) +
           data::quotedStr(QLatin1String(codes[status])) + u')';
}

// The code is trimmed before an exact, case-sensitive match, so "R " gives "Receiving". An unknown
// code comes back trimmed, so the report still has something to show.
QString ledgerDocumentName(const QString &code)
{
    static const struct {
        const char *code, *name;
    } names[] = {{"Q", "Quotation"},       {"S", "Sales Order"},    {"D", "Delivery Order"},
                 {"P", "Purchase Order"},  {"R", "Receiving"},      {"A", "Adjustment"},
                 {"E", "Return Outwards"}, {"O", "Transfer Out"},   {"C", "Production"},
                 {"T", "Stock Take"},      {"B", "Internal Billing"}, {"N", "Supplier Return Note"}};
    const QString c = code.trimmed();
    for (const auto &n : names)
        if (c == QLatin1String(n.code))
            return QLatin1String(n.name);
    return c;
}

// Each order uses the same three columns and differs in which one leads, so lines that tie on the
// first are still sorted by the other two.
QString ledgerLineOrder(int lineSort)
{
    static const char *orders[] = {"S_Date, S_Store, S_Document", "S_Store, S_Date, S_Document",
                                   "S_Document, S_Date, S_Store"};
    return QLatin1String(orders[bounded(lineSort, 3)]);
}

namespace {

// A line belongs to a store when the store is its own or its destination.
QString ledgerCondition(const LedgerChoices &c, const QString &prefix, const QString &storeColumn)
{
    // Both ends of the period are included. `prefix` is the alias with its dot, or empty in a
    // statement that reads one table without an alias.
    const QString dates = prefix + QStringLiteral("S_Date >= ") + data::sqlDate(c.from) + QStringLiteral(" and ") +
                          prefix + QStringLiteral("S_Date <= ") + data::sqlDate(c.to);
    QString stores;
    // For all stores the term stays empty and both() leaves it out.
    if (c.store.scope != StoreScope::All) {
        // A transfer from S1 to S2 is found under either store. The outer brackets matter: "and"
        // binds tighter than "or", so without them the dates and the status would limit just the
        // destination half.
        const QString own = storeTerm(prefix + storeColumn, c.store);
        const QString to = storeTerm(prefix + QStringLiteral("S_Store_To"), c.store);
        stores = u'(' + own + QStringLiteral(" or ") + to + u')';
    }
    return both(both(stores, dates), ledgerStatusTerm(c.status, prefix + QStringLiteral("S_Status")));
}

}  // namespace

// Reads the items that have at least one line meeting the choices; ledgerLineSql then reads those
// lines item by item. The supplier grouping selects from Mas_Stock_Supp instead of Mas_Stock, so
// an item comes once for each of its supplier rows there, and with fewer columns.
QString ledgerItemSql(const LedgerChoices &c)
{
    const bool supplier = c.grouping == DetailGrouping::Supplier;
    QStringList lines;
    lines << QStringLiteral("Select ") +
                 (supplier ? joined({"Mas.M_Plucode", "Mas.M_LinkCode", "Mas.M_PluLinkID", "Mas.M_Supplier",
                                     "Mas.M_CS_Row", "Mas.M_CS_Col"})
                           : joined({"Mas.M_Plucode", "Mas.M_LinkCode", "Mas.M_Barcode", "Mas.M_Alu",
                                     "Mas.M_PluLinkID", "Mas.M_Desc", "Mas.M_ODesc", "Mas.M_Color", "Mas.M_Size",
                                     "Mas.M_Group", "Mas.M_Department", "Mas.M_Category", "Mas.M_Brand",
                                     "Mas.M_StockPack", "Mas.M_CS_Row", "Mas.M_CS_Col"}));
    lines << (supplier ? QStringLiteral("From \":CoStkLedgerFilterApp:Mas_Stock_Supp\" Mas")
                       : QStringLiteral("From \":CoStkLedgerFilterApp:Mas_Stock\" Mas"));
    // The lines are tested in a subquery because a join would repeat the item for each matching
    // line.
    lines << QStringLiteral("where Mas.M_PluLinkID In (Select Distinct (Stk.S_PluLinkID) From "
                            "\":CoStkLedgerFilterStk:Stk_SLedger\" Stk");
    lines << QStringLiteral("Where ");
    // The bracket closes the subquery before the restriction is added, so the restriction limits
    // the items and not the ledger lines.
    lines << ledgerCondition(c, QStringLiteral("Stk."), QStringLiteral("S_Store")) + u')' +
                 (c.restrictionTerm.isEmpty() ? QString() : QStringLiteral(" and ") + c.restrictionTerm);
    lines << QStringLiteral("Order By ");
    lines << detailItemOrder(c.grouping, c.sort, QStringLiteral("Mas.M_Supplier"));
    return lines.join(CrLf);
}

// Works on a copy of the choices, so the caller's status is untouched. Headers keep the sending
// store in S_Store_From where the lines use S_Store. S_ID is selected here and in ledgerLineSql,
// so a line can be matched to its header.
QString ledgerHeaderSql(const LedgerChoices &c)
{
    LedgerChoices headers = c;
    headers.status = -1;  // the lines carry the status choice
    return QStringLiteral("Select S_ID, S_RefNo, S_Supplier, S_Customer From Stk_MLedger") + CrLf +
           QStringLiteral("Where ") + ledgerCondition(headers, QString(), QStringLiteral("S_Store_From"));
}

// The parameter has the name of the item statement's M_PluLinkID column, so the two must be
// renamed together. The condition is the one in the subquery of ledgerItemSql; if they drift
// apart, items appear without lines or lines go missing.
QString ledgerLineSql(const LedgerChoices &c)
{
    return QStringLiteral("Select S_PluLinkID, S_ID, S_Qty, S_Store, S_Store_to, S_Document, S_Date "
                          "From Stk_SLedger") +
           CrLf + QStringLiteral("where S_PluLinkID=:M_PluLinkID") + CrLf + QStringLiteral("and ") +
           ledgerCondition(c, QString(), QStringLiteral("S_Store")) + CrLf + QStringLiteral("Order By ") + CrLf +
           ledgerLineOrder(c.lineSort);
}

// One row is enough to show that the store has documents. Dates, status and the destination store
// are not tested, so a row found here doesn't promise that the report has any.
QString ledgerCheckSql(const StoreChoice &store)
{
    const QString term = storeTerm(QStringLiteral("S_Store_From"), store);
    return QStringLiteral("Select First 1 S_Store_From From Stk_MLedger") +
           (term.isEmpty() ? QString() : QStringLiteral(" Where ") + term);
}

// --- Stock area status ------------------------------------------------------

QStringList tracBalanceItems()
{
    // The position in this list is the `balance` that tracBalanceCaption and tracBalanceTerm take.
    return {QStringLiteral("All Balance"), QStringLiteral("Show [+] Balance"), QStringLiteral("Show [0] Balance"),
            QStringLiteral("Show [-] Balance"), QStringLiteral("Show [0] & [-] Balance")};
}

// Clamps its index just as tracBalanceTerm does, so the printed caption and the condition agree
// even for an index out of range: -1 means all balances in both.
QString tracBalanceCaption(int balance)
{
    static const char *captions[] = {"All Balance", "Positive Balance", "Zero Balance", "Nagative Balance",
                                     "Zero & Nagative Balance"};
    return QLatin1String(captions[bounded(balance, 5)]);
}

// Entry 0 is empty, so the caller has to leave out the "and" as well. The alias Stk is written
// into the terms, so they fit only a statement that gives Stk_Movement that name.
QString tracBalanceTerm(int balance)
{
    static const char *terms[] = {"", "(Stk.S_Balance > 0)", "(Stk.S_Balance = 0)", "(Stk.S_Balance < 0)",
                                  "(Stk.S_Balance <= 0)"};
    return QLatin1String(terms[bounded(balance, 5)]);
}

// Joins the items to one store's movement rows. The join is an inner one, so an item with no
// movement row in that store is missing from the report even under "All Balance"; a row with a
// zero balance is kept.
QString tracSql(const TracChoices &c)
{
    const bool supplier = c.grouping == DetailGrouping::Supplier;
    QStringList columns{QStringLiteral("Mas.M_PluCode, Mas.M_Desc"),       QStringLiteral("Mas.M_LinkCode, Mas.M_Type"),
                        QStringLiteral("Mas.M_Color, Mas.M_Size"),         QStringLiteral("Mas.M_StockPack, Mas.M_ODesc"),
                        QStringLiteral("Mas.M_Group, Mas.M_Department"),   QStringLiteral("Mas.M_Category, Mas.M_Brand"),
                        QStringLiteral("Mas.M_Barcode, Mas.M_Alu"),        QStringLiteral("Mas.M_CS_Row, Mas.M_CS_Col"),
                        QStringLiteral("Mas.M_PluLinkID") + (supplier ? QStringLiteral(", MasSupp.M_Supplier") : QString()),
                        QStringLiteral("Stk.S_Balance, Stk.S_AvgCost"),    QStringLiteral("Stk.S_Commit_In, Stk.S_Commit_Out"),
                        QStringLiteral("Stk.S_LPCost, Stk.S_LPDate"),      QStringLiteral("Stk.S_LSDate")};
    QStringList lines{QStringLiteral("Select ")};
    // Every entry but the last gets a comma, so a column pair can be added to the list without
    // minding the separators.
    for (int i = 0; i < columns.size(); ++i)
        lines << columns.at(i) + (i + 1 < columns.size() ? QStringLiteral(",") : QString());
    lines << QStringLiteral("From ") << QStringLiteral("\":CoStkTracFilterApp:Mas_Stock\" Mas");
    lines << QStringLiteral("Inner Join \":CoStkTracFilterStk:") + QStringLiteral("Stk_Movement") +
                 QStringLiteral("\" Stk On ");
    lines << QStringLiteral("(Mas.M_PluLinkID = Stk.S_PluLinkID) ");
    // The supplier table is joined for the supplier grouping alone, because it repeats an item for
    // each supplier row; in the other groupings that would print the item several times.
    if (supplier) {
        lines << QStringLiteral("Inner Join \":CoStkTracFilterApp:Mas_Stock_Supp\" MasSupp On ");
        lines << QStringLiteral("(Mas.M_PluLinkID = MasSupp.M_PluLinkID) ");
    }
    QString where = QStringLiteral("Where ") + CrLf;
    // The balance term goes first with a trailing " and ", which can't dangle because the store
    // condition always follows it.
    const QString balance = tracBalanceTerm(c.balance);
    if (!balance.isEmpty())
        where += balance + QStringLiteral(" and ") + CrLf;
    where += QStringLiteral("(Stk.S_Store = ") + data::quotedStr(c.store) + u')';
    if (!c.restrictionTerm.isEmpty())
        where += QStringLiteral(" and ") + CrLf + c.restrictionTerm;
    lines << where << QStringLiteral("Order By ");
    // The alias MasSupp exists only when the supplier join was added above, and detailItemOrder
    // uses this column in that same case.
    lines << detailItemOrder(c.grouping, c.sort, QStringLiteral("MasSupp.M_Supplier"));
    return lines.join(CrLf);
}

// Tests the store alone, not the balance or the restriction, so the report can still be empty
// after a row is found here.
QString tracCheckSql(const QString &store)
{
    return QStringLiteral("Select First 1 S_Store From Stk_Movement Where S_Store = ") + data::quotedStr(store);
}

// --- Latest purchase ---------------------------------------------------------

QStringList purcRecordSorts()
{
    // The position in this list is the `recordSort` that purcRecordOrder takes.
    return {QStringLiteral("Supplier"), QStringLiteral("Last Purchase Date"), QStringLiteral("Last Purchase Cost")};
}

QString purcRecordOrder(int recordSort)
{
    static const char *orders[] = {"S_Supplier, S_LPDate, S_LPCost", "S_LPDate, S_Supplier, S_LPCost",
                                   "S_LPCost, S_Supplier, S_LPDate"};
    return QLatin1String(orders[bounded(recordSort, 3)]);
}

namespace {

// The store and supplier-login terms on the record columns (prefix "Stk." or "SS.").
QString purcRecordTerms(const PurcChoices &c, const QString &prefix)
{
    // The items, their records and the check share these terms, so a supplier login gets just the
    // items it has records for, and of those just its own records. purcCheckSql passes an empty
    // prefix because it reads one table without an alias.
    const QString supplier = c.supplierLogin.isEmpty() ? QString()
                                                       : u'(' + prefix + QStringLiteral("S_Supplier = ") +
                                                             data::quotedStr(c.supplierLogin) + u')';
    return both(storeTerm(prefix + QStringLiteral("S_Store"), c.store), supplier);
}

}  // namespace

// Lists the items with at least one purchase record meeting the terms; purcRecordSql then reads
// the records of one item through :M_PluLinkID.
QString purcItemSql(const PurcChoices &c)
{
    QStringList lines;
    lines << QStringLiteral("Select ") +
                 joined({"Mas.M_Plucode", "Mas.M_LinkCode", "Mas.M_Barcode", "Mas.M_Alu", "Mas.M_PluLinkID",
                         "Mas.M_Desc", "Mas.M_ODesc", "Mas.M_Color", "Mas.M_Size", "Mas.M_Group", "Mas.M_Department",
                         "Mas.M_Category", "Mas.M_Brand", "Mas.M_StockPack", "Mas.M_CS_Row", "Mas.M_CS_Col"});
    lines << QStringLiteral("From \":CoStkPurcFilterApp:Mas_Stock\" Mas");
    lines << QStringLiteral("Where Mas.M_PluLinkID In (Select Distinct (Stk.S_PluLinkID) From "
                            "\":CoStkPurcFilterStk:Stk_Stock_Supp\" Stk");
    const QString terms = purcRecordTerms(c, QStringLiteral("Stk."));
    // The "Where" belongs to the subquery, so it is written only when there are terms to follow
    // it. With all stores and no supplier login, the subquery ends right after its table name.
    QString close = terms.isEmpty() ? QStringLiteral(")") : QStringLiteral("Where ") + CrLf + terms + u')';
    // Added after the subquery's closing bracket, so it limits the items rather than the purchase
    // records.
    if (!c.linkTerm.isEmpty())
        close += QStringLiteral(" and ") + c.linkTerm;
    lines << close << QStringLiteral("Order By ");
    // No supplier column is passed, because this family has no supplier grouping and
    // detailItemOrder doesn't use the column in the other four.
    lines << detailItemOrder(c.grouping, c.sort, QString());
    return lines.join(CrLf);
}

// The left join keeps a purchase record whose store has no movement row for the item; its Balance
// is then null. Joining on the item alone would repeat the record for every store that holds it.
QString purcRecordSql(const PurcChoices &c)
{
    // The store's balance of the item is read with its record, by key.
    QString sql = QStringLiteral("Select SS.S_PluLinkID, SS.S_PluCode, SS.S_LinkCode, SS.S_Supplier, SS.S_LPDate, "
                                 "SS.S_LPCost, SS.S_RefNo, SS.S_Store, SS.S_Update, SS.S_Qty, Mv.S_Balance Balance") +
                  CrLf + QStringLiteral("From Stk_Stock_Supp SS Left Join Stk_Movement Mv On "
                                        "(Mv.S_PluLinkID = SS.S_PluLinkID and Mv.S_Store = SS.S_Store)") +
                  CrLf + QStringLiteral("Where SS.S_PluLinkID = :M_PluLinkID");
    // The prefix is needed here because S_Store is a column of both joined tables and would be
    // ambiguous without it.
    const QString terms = purcRecordTerms(c, QStringLiteral("SS."));
    if (!terms.isEmpty())
        sql += CrLf + QStringLiteral("and ") + terms;
    QString order = purcRecordOrder(c.recordSort);
    // Gives each column its alias, so "S_LPDate, S_Supplier, S_LPCost" becomes "SS.S_LPDate,
    // SS.S_Supplier, SS.S_LPCost". This works while "S_" occurs once in each name, at its start; a
    // column with a second "S_" inside would be broken by it.
    order.replace(QStringLiteral("S_"), QStringLiteral("SS.S_"));
    return sql + CrLf + QStringLiteral("Order By ") + CrLf + order;
}

// Uses the same terms as the report's records but not the item term, so it shows that there are
// purchase records for the store and login, not that an item passes the link term.
QString purcCheckSql(const PurcChoices &c)
{
    const QString terms = purcRecordTerms(c, QString());
    return QStringLiteral("Select First 1 S_Store From Stk_Stock_Supp") +
           (terms.isEmpty() ? QString() : QStringLiteral(" Where ") + terms);
}

// --- Latest supplier stock -----------------------------------------------------

QStringList suppHistorySorts()
{
    return {QStringLiteral("Sku Code"), QStringLiteral("Last Purchase Date"), QStringLiteral("Reference No."),
            QStringLiteral("Store")};
}

// The supplier leads whichever sort is chosen, so a supplier's rows stay together and the choice
// orders them within it. Columns carry the full table name because the statement reads two tables
// that share some names.
QString suppHistoryOrder(int sort)
{
    static const char *orders[] = {
        "Stk_Stock_Supp.S_Supplier,Stk_Stock_Supp.S_PluLinkID,Stk_Stock_Supp.S_Store",
        "Stk_Stock_Supp.S_Supplier,Stk_Stock_Supp.S_LPDate,Stk_Stock_Supp.S_PluLinkID,Stk_Stock_Supp.S_Store",
        "Stk_Stock_Supp.S_Supplier,Stk_Stock_Supp.S_RefNo,Stk_Stock_Supp.S_PluLinkID,Stk_Stock_Supp.S_Store",
        "Stk_Stock_Supp.S_Supplier,Stk_Stock_Supp.S_Store,Stk_Stock_Supp.S_PluLinkID"};
    return QStringLiteral("Order By ") + QLatin1String(orders[bounded(sort, 4)]);
}

QString suppHistorySql(const SuppHistoryChoices &c)
{
    // A link term needs Mas_Stock, which is under another connection name. Just in that case the
    // stock tables are written with their connection name too; otherwise the plain names do.
    const bool linked = !c.linkTerm.isEmpty();
    QStringList lines;
    lines << QStringLiteral("Select Stk_Stock_Supp.S_Supplier, Stk_Stock_Supp.S_PluCode, Stk_Stock_Supp.S_LPDate, "
                            "Stk_Stock_Supp.S_LPCost, Stk_Stock_Supp.S_Store, Stk_Stock_Supp.S_RefNo, "
                            "Stk_Stock_Supp.S_LinkCode, Stk_Stock_Supp.S_PluLinkID, Stk_Movement.S_Balance");
    lines << (linked ? QStringLiteral("From \":CoSuppHisFilterStk:Stk_Stock_Supp\" Stk_Stock_Supp, "
                                      "\":CoSuppHisFilterStk:Stk_Movement\" Stk_Movement")
                     : QStringLiteral("From Stk_Stock_Supp, Stk_Movement"));
    // The old-style join keeps only records that have a movement row for the same item and store,
    // unlike the left join in purcRecordSql.
    lines << QStringLiteral("Where (Stk_Stock_Supp.S_PluLinkID = Stk_Movement.S_PluLinkID) and "
                            "(Stk_Stock_Supp.S_Store = Stk_Movement.S_Store)");
    QString supplier;
    // A supplier login takes precedence: the chosen range is then ignored, so the login can't
    // widen its view with it. The range includes both ends and compares text, so a range from A to
    // C takes in "C" but not "C1".
    if (!c.supplierLogin.isEmpty())
        supplier = QStringLiteral(" and (Stk_Stock_Supp.S_Supplier = ") + data::quotedStr(c.supplierLogin) + u')';
    else if (c.filter)
        supplier = QStringLiteral(" and (Stk_Stock_Supp.S_Supplier >= ") + data::quotedStr(c.from) +
                   QStringLiteral(") and (Stk_Stock_Supp.S_Supplier <= ") + data::quotedStr(c.to) + u')';
    if (linked)
        supplier += QStringLiteral(" and (Stk_Stock_Supp.S_PluLinkID In (Select Mas.M_PluLinkID From "
                                   "\":CoSuppHisFilterApp:Mas_Stock\" Mas Where ") + c.linkTerm + QStringLiteral("))");
    // The term starts with " and " because it continues the join condition above. When it is empty
    // a blank line remains, which SQL ignores.
    lines << supplier << suppHistoryOrder(c.sort);
    return lines.join(CrLf);
}

// --- Daily stock receive ---------------------------------------------------------

QString receiveSql(const ReceiveChoices &c)
{
    // Indexed by the grouping. The chosen column is selected as S_SUBGROUPBY, so the result has
    // one column name for the group whichever grouping was made, and it is also the second sort
    // key after the store.
    static const char *subGroups[] = {"M_BRAND", "M_CATEGORY", "M_GROUP", "M_DEPARTMENT", "S_SUPPLIER"};
    const int g = bounded(int(c.grouping), 5);
    // One row per store, item and supplier in every grouping; the supplier
    // grouping's range filters on M_SUPPLIER.
    const bool supplier = c.grouping == DetailGrouping::Supplier;
    QStringList lines;
    lines << QStringLiteral("SELECT S_STORE S_GROUPBY,");
    lines << QLatin1String(subGroups[g]) + QStringLiteral(" S_SUBGROUPBY,");
    lines << QStringLiteral("S_PLUCODE, S_LINKCODE, S_PLULINKID, S_SUPPLIER,") +
                 (supplier ? QStringLiteral(" S_SUPPLIER M_SUPPLIER,") : QString());
    lines << QStringLiteral("SUM(S_QTY) S_TOTAL_QTY, SUM(S_FOC) S_TOTAL_FOC, SUM(S_COST) S_COST_UNIT, "
                            "SUM(S_COSTDISC) S_COST_DISC,");
    lines << QStringLiteral("SUM(S_COSTTOTAL) S_COST_TOTAL, SUM(S_PRICE) S_UNIT_PRICE, SUM(S_TOTAL) S_TOTAL_PRICE,");
    lines << QStringLiteral("M_DESC, M_BARCODE, M_ALU, M_COLOR, M_SIZE, M_GROUP, M_DEPARTMENT, M_CATEGORY, M_BRAND");
    lines << QStringLiteral("FROM ':coStkReceiveStk:STK_SLEDGER' ");
    lines << QStringLiteral("INNER JOIN ':coStkReceiveApp:MAS_STOCK' Mas on (M_PluLinkID=S_PluLinkID)");
    // There is no "WHERE": this and the following conditions extend the join's "ON", which for an
    // inner join filters just the same. That is why each term added below starts with "AND".
    lines << QStringLiteral("AND S_STATUS='P' AND S_DOCUMENT='R' ");
    lines << QStringLiteral("AND S_DATE BETWEEN ") + data::sqlDate(c.from) + QStringLiteral(" AND ") +
                 data::sqlDate(c.to);
    // Collects the optional terms in one string, each with its own "AND", so any of them can be
    // absent without affecting the others.
    QString terms;
    const QString store = storeTerm(QStringLiteral("S_STORE"), c.store);
    if (!store.isEmpty())
        terms += QStringLiteral("AND ") + store;
    if (!c.supplierLogin.isEmpty())
        terms += QStringLiteral(" AND (S_SUPPLIER = ") + data::quotedStr(c.supplierLogin) + u')';
    if (!c.linkTerm.isEmpty())
        terms += QStringLiteral(" AND ") + c.linkTerm;
    // Without a store term the text starts with a blank, which the trim removes; with no terms at
    // all no line is added.
    if (!terms.isEmpty())
        lines << terms.trimmed();
    // Names each selected column that isn't summed. A column added to the select must be added
    // here too, or the statement is refused. S_SUBGROUPBY needs no entry of its own, since all
    // five columns it can stand for are in the list.
    lines << QStringLiteral("GROUP BY S_STORE, S_PLUCODE, S_LINKCODE, S_PLULINKID, S_SUPPLIER, "
                            "M_DESC, M_BARCODE, M_ALU, M_COLOR, M_SIZE, M_GROUP, M_DEPARTMENT, M_CATEGORY, M_BRAND");
    // An item's rows of several suppliers print in supplier order.
    lines << QStringLiteral("ORDER BY S_STORE,") + QLatin1String(subGroups[g]) +
                 (c.sort == 1 ? QStringLiteral(",M_DESC") : QStringLiteral(",S_PLUCODE")) +
                 (supplier ? QString() : QStringLiteral(",S_SUPPLIER"));
    return lines.join(CrLf);
}

// Splits the keys into lists of at most 1000, one statement each: 2500 keys give three statements
// with 1000, 1000 and 500 keys, and no keys give no statement. There is no store condition, so
// balances of every store come back and a row must be matched on both S_Store and S_PluLinkID. A
// key repeated in two lists brings its rows twice.
QStringList receiveBalanceSql(const QStringList &linkIds)
{
    constexpr int perList = 1000;
    QStringList out;
    for (qsizetype at = 0; at < linkIds.size(); at += perList)
        out << QStringLiteral("Select S_Store, S_PluLinkID, S_Balance From Stk_Movement Where S_PluLinkID In (") +
                   quotedList(linkIds.mid(at, perList)) + u')';
    return out;
}

}  // namespace stockanalysis::detail
