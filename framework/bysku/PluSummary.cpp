// The by-SKU reports as data: work-table layout, SQL, range filter and the
// copy into the work table.

#include "framework/bysku/PluSummary.h"

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"

namespace framework::bysku {

using data::quotedStr;

namespace {

// Builds everything a by-SKU extraction needs apart from its controls: the work table's layout,
// the ledger SQL and the copy of the sums. One condition text feeds both the summing statement and
// the statement for the detail lines, so the two select the same documents. The copy walks the
// summed rows, adds master data looked up by link id and hands each finished row to the work
// table. This table of groups ties a Group By text to its index name and its column, and its order
// defines the groupBy numbers used throughout.
const char *const kGroups[][3] = {{"Brand", "ByBRANDCODE", "BRANDCODE"},
                                  {"Category", "ByCATEGORYCODE", "CATEGORYCODE"},
                                  {"Group", "ByGROUPCODE", "GROUPCODE"},
                                  {"Department", "ByDEPARTMENTCODE", "DEPARTMENTCODE"},
                                  {"Default Supplier", "BySUPPLIERCODE", "SUPPLIERCODE"}};

// An index outside the table is clamped, so -1 gives the Brand entry and 7 the Default Supplier
// entry.
const char *groupPart(int groupBy, int part) { return kGroups[qBound(0, groupBy, 4)][part]; }

}  // namespace

ExtraRangeSpec extraRangeSpec(ExtraRange range)
{
    switch (range) {
    case ExtraRange::Supplier:
        return {QStringLiteral("Supplier"), QStringLiteral("Select Supplier"), QStringLiteral("wwDBLookupComboSupplier"),
                QStringLiteral("S_SUPPLIER"), false};
    case ExtraRange::StoreTo:
        // The only range that starts ticked, so it narrows the extraction until the user unticks
        // it.
        return {QStringLiteral("Store To"), QStringLiteral("Select Store To Range "),
                QStringLiteral("wwDBLookupComboStoreTo"), QStringLiteral("S_STORE_TO"), true};
    case ExtraRange::Customer:
        return {QStringLiteral("Customer"), QStringLiteral("Select Customer"), QStringLiteral("wwDBLookupComboCustomer"),
                QStringLiteral("S_CUSTOMER"), false};
    case ExtraRange::None:
        // None leaves the switch and returns a spec with empty texts; callers test for None before
        // they use the column.
        break;
    }
    return {};
}

QStringList groupByItems()
{
    QStringList items;
    for (const auto &g : kGroups)
        items << QLatin1String(g[0]);
    return items;
}

QString groupIndex(int groupBy) { return QLatin1String(groupPart(groupBy, 1)); }

data::WorkTableLayout pluSummaryLayout()
{
    data::WorkTableLayout l;
    const auto text = [](const char *name, int size) { return data::WorkTableField{QLatin1String(name), QMetaType::QString, size}; };
    const auto number = [](const char *name) { return data::WorkTableField{QLatin1String(name), QMetaType::Double, 0}; };
    // copyPluSummary fills its row by position, so these 17 fields and that list must keep the
    // same order: fourteen texts, then quantity, cost and price.
    l.fields = {text("PLUCODE", 16),      text("PLULINKID", 56),    text("DESCR", 40),       text("ODESC", 40),
                text("SHORTDESC", 20),    text("COLOR", 10),        text("SIZEA", 10),       text("BARCODE", 40),
                text("ALU", 40),          text("BRANDCODE", 10),    text("CATEGORYCODE", 10), text("GROUPCODE", 10),
                text("DEPARTMENTCODE", 10), text("SUPPLIERCODE", 10), number("QTYSUM"),     number("COSTSUM"),
                number("PRICESUM")};
    l.indexes = {{"ByPLUCODE", "PLUCODE"}};
    // One index per Group By item, under the name that groupIndex returns, so a table loaded with
    // that name comes ordered by the group's code.
    for (const auto &g : kGroups)
        l.indexes << data::WorkTableIndex{QLatin1String(g[1]), QLatin1String(g[2])};
    return l;
}

QString pluWorkFolder(const QString &appDir, const QString &userCode)
{
    return data::userWorkFolder(appDir + QStringLiteral("/Log/Pdoxtbl"), userCode);
}

QString pluCondition(const PluJournal &journal, const PluChoices &c)
{
    // Both dates are inclusive. The text starts with a blank and has no WHERE, so that callers can
    // append it or add further AND terms.
    QString text = QStringLiteral(" S_DOCUMENT=") + quotedStr(journal.document) + QStringLiteral(" AND S_DATE>=") +
                   data::sqlDate(c.from) + QStringLiteral(" AND S_DATE<=") + data::sqlDate(c.to);
    // 'I' adds no status term, so such an extraction takes lines of every status; 'H' adds AND
    // S_STATUS='H'.
    if (c.status != u'I')
        text += QStringLiteral(" AND S_STATUS=") + quotedStr(QString(c.status));
    // An empty term means that the store choice does not narrow anything, and then the AND must be
    // left out too.
    if (const QString store = framework::filter::storeTerm(QStringLiteral("S_STORE"), c.store); !store.isEmpty())
        text += QStringLiteral(" AND ") + store;
    // The range needs both the tick and a journal that defines a column. Its ends are compared as
    // quoted text and are inclusive.
    if (c.extraRange && journal.extra != ExtraRange::None) {
        const QString column = extraRangeSpec(journal.extra).column;
        text += QStringLiteral(" AND ") + column + QStringLiteral(">=") + quotedStr(c.extraFrom) + QStringLiteral(" AND ") +
                column + QStringLiteral("<=") + quotedStr(c.extraTo);
    }
    // Added on top of the range above, so a supplier login stays limited to its own code even when
    // the range is unticked or wider.
    if (!c.supplierLogin.isEmpty() && journal.extra == ExtraRange::Supplier)
        text += QStringLiteral(" AND S_SUPPLIER=") + quotedStr(c.supplierLogin);
    return text;
}

QString pluAggregateSql(const PluJournal &journal, const PluChoices &choices)
{
    // Two lines of one SKU and link id with quantities 5 and -2 become one row with S_QUANTITY 3.
    // The aliases are the field names that copyPluSummary looks up.
    return QStringLiteral("SELECT S_PLUCODE, S_PLULINKID, SUM(S_QTY) S_QUANTITY, SUM(S_COSTTOTAL) S_COSTTOTAL, "
                          "SUM(S_TOTAL) S_PRICETOTAL FROM STK_SLEDGER WHERE ") +
           pluCondition(journal, choices) + QStringLiteral(" GROUP BY S_PLUCODE, S_PLULINKID");
}

QString pluLinesSql(const PluJournal &journal, const PluChoices &choices)
{
    QString condition = pluCondition(journal, choices);
    // Only the listing drops these lines; pluAggregateSql uses the condition without this term.
    if (journal.nonZeroLines)
        condition += QStringLiteral(" AND S_QTY<>0");
    // Both keys are needed because the sums are grouped by both: a link id that occurs under two
    // SKU codes has two work-table rows, and each must list only its own lines.
    return data::workTableDetailSql(QStringLiteral("STK_SLEDGER"),
                                    {"S_ID", "S_SEQNO", "S_PLULINKID", "S_PLUCODE", "S_REFNO", "S_DATE", "S_STORE",
                                     "S_STORE_TO", "S_SUPPLIER", "S_CUSTOMER", "S_QTY", "S_COST", "S_COSTTOTAL", "S_PRICE"},
                                    {{QStringLiteral("S_PLULINKID"), QStringLiteral("PLULINKID")},
                                     {QStringLiteral("S_PLUCODE"), QStringLiteral("PLUCODE")}},
                                    condition,
                                    QStringLiteral("S_DATE, S_REFNO, S_ID, S_SEQNO"));
}

QString pluItemRestriction(const session::UserRestriction &user)
{
    session::RestrictionColumns columns = session::itemColumns(QStringLiteral("Mas."));
    // Replaces the supplier column of the standard item columns, so that a supplier is matched
    // against the item's default supplier.
    columns.supplier = QStringLiteral("Mas.M_Default_Supplier");
    return user.sqlTerm(columns);
}

PluItems::PluItems(const data::Dataset &items) : m_items(&items)
{
    // The order is that of PluItem's members, since item() builds its result by position. A new
    // member needs a name here, a larger m_fields, a higher loop bound and another text() call.
    const char *const names[] = {"M_DESC",  "M_ODESC", "M_COLOR",    "M_SIZE",  "M_BARCODE",         "M_ALU",
                                 "M_BRAND", "M_CATEGORY", "M_GROUP", "M_DEPARTMENT", "M_DEFAULT_SUPPLIER"};
    for (int i = 0; i < 11; ++i)
        m_fields[i] = items.fieldByName(QLatin1String(names[i])).index();
    const int link = items.fieldByName(QStringLiteral("M_PLULINKID")).index();
    const int n = items.recordCount();
    m_rows.reserve(n);
    for (int pos = n - 1; pos >= 0; --pos)  // backwards: the first row of a link id is kept
        m_rows.insert(data::variantToString(items.valueAtRecord(pos, link)), pos);
}

PluItem PluItems::item(const QString &link) const
{
    const auto found = m_rows.constFind(link);
    if (found == m_rows.cend())
        return {};
    // Reads by record position and column index, which leaves the item list's current record where
    // it is.
    const auto text = [&](int i) { return data::variantToString(m_items->valueAtRecord(*found, m_fields[i])); };
    return {text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8), text(9), text(10)};
}

QHash<QString, double> readPluPrices(data::Dataset &prices)
{
    QHash<QString, double> out;
    data::Field &link = prices.fieldByName(QStringLiteral("M_PLULINKID"));
    data::Field &price = prices.fieldByName(QStringLiteral("M_PRICE"));
    // The first row of a link id wins, so the query's order decides the price. Rows A 9.50 and A
    // 8.00, in that order, give A the price 9.50.
    for (prices.first(); !prices.eof(); prices.next())
        if (!out.contains(link.asString()))
            out.insert(link.asString(), price.asFloat());
    return out;
}

bool copyPluSummary(data::WorkTable &table, data::Dataset &aggregate, const PluItems &items,
                    const QHash<QString, double> *prices, const data::WorkTable::Progress &progress,
                    bool knownItemsOnly)
{
    // These references follow the current record of the aggregate, so their values change with
    // every next().
    data::Field &plu = aggregate.fieldByName(QStringLiteral("S_PLUCODE"));
    data::Field &link = aggregate.fieldByName(QStringLiteral("S_PLULINKID"));
    data::Field &qty = aggregate.fieldByName(QStringLiteral("S_QUANTITY"));
    data::Field &cost = aggregate.fieldByName(QStringLiteral("S_COSTTOTAL"));
    data::Field &total = aggregate.fieldByName(QStringLiteral("S_PRICETOTAL"));
    aggregate.first();
    return table.fill(
        [&](QVariantList &row) {
            // Skipping comes before the end test, because the last rows may all belong to unknown
            // items. The eof check inside the loop keeps it from reading a link id past the end.
            while (knownItemsOnly && !aggregate.eof() && !items.contains(link.asString()))
                aggregate.next();
            if (aggregate.eof())
                return false;
            const QString key = link.asString();
            const PluItem i = items.item(key);
            const double quantity = qty.asFloat();
            double priceSum = total.asFloat();
            // Without a price table, or for an item that has no price in it, the ledger's own
            // total stays. Otherwise 3 pieces at 9.50 give 28.50, whatever the ledger says.
            if (prices)
                if (const auto p = prices->constFind(key); p != prices->cend())
                    priceSum = quantity * *p;
            // SHORTDESC gets an empty text because PluItem carries none; the place must be kept or
            // the later values would shift by one column.
            row = {plu.asString(), key,    i.desc,     i.odesc,      QString(),  i.color,  i.size,
                   i.barcode,      i.alu,  i.brand,    i.category,   i.group,    i.department, i.supplier,
                   quantity,       cost.asFloat(), priceSum};
            // Moves on only after the row is built, since the fields read the current record.
            aggregate.next();
            return true;
        },
        progress);
}

}  // namespace framework::bysku
