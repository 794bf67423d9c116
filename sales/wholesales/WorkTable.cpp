// Refills a user's rows of the wholesales work table in one transaction.

#include "sales/wholesales/WorkTable.h"

#include "platform/data/BulkInsert.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace sales::wholesales {

namespace {

// Copies the extracted delivery rows into one user's rows of TMP_WQPLEDGER, adding customer and
// item columns found in in-memory hashes. The caller confirms the table with checkWorkTable,
// collects the link ids of the open extraction with linksOf, builds the hashes with customersOf
// and itemsOf, and hands them to refillWorkTable as Lookups. Keys are trimmed both when a hash is
// built and when a row is looked up, so blank padding cannot break a match. The extraction is
// walked twice, by linksOf and by the refill, so it must be able to return to its first row.
QString text(data::Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asString().trimmed();
}

QString text(const data::Field &f) { return f.asString().trimmed(); }

// The columns a refill writes per row; M_USER and the zero columns are the same in every row.
const QStringList RowColumns{
    QStringLiteral("M_SEQNO"),          QStringLiteral("M_PLUCODE"),        QStringLiteral("M_PLULINKID"),
    QStringLiteral("M_ID"),             QStringLiteral("M_QTY"),            QStringLiteral("M_PRICE"),
    QStringLiteral("M_PRICEDISC"),      QStringLiteral("M_PRICETOTAL"),     QStringLiteral("M_COST"),
    QStringLiteral("M_COSTDISC"),       QStringLiteral("M_COSTTOTAL"),      QStringLiteral("M_DOCUMENT"),
    QStringLiteral("M_CUSTOMER_TERMS"), QStringLiteral("M_CUSTOMER"),       QStringLiteral("M_CUSTOMER_CLASS"),
    QStringLiteral("M_CUSTOMER_TYPE"),  QStringLiteral("M_PLU_DESC"),       QStringLiteral("M_GROUP"),
    QStringLiteral("M_DEPARTMENT"),     QStringLiteral("M_CATEGORY"),       QStringLiteral("M_BRAND"),
    QStringLiteral("M_SUPPLIER"),       QStringLiteral("M_COLOR"),          QStringLiteral("M_SIZE"),
    QStringLiteral("M_CC_AMT"),         QStringLiteral("M_CA_AMT"),         QStringLiteral("M_CN_AMT"),
};

}  // namespace

// A code that occurs twice keeps its last row, because insert replaces the earlier entry.
QHash<QString, Customer> customersOf(data::Dataset &list)
{
    QHash<QString, Customer> out;
    for (list.first(); !list.eof(); list.next())
        out.insert(text(list, "M_CODE"), {text(list, "M_CLASS"), text(list, "M_TYPE"), text(list, "M_TERMS")});
    return out;
}

// Every master row is visited, but texts other than the key are read only for ids in `links`. The
// description is kept as stored, while the codes are trimmed.
QHash<QString, Item> itemsOf(data::Dataset &list, const QSet<QString> &links)
{
    QHash<QString, Item> out;
    // Only keys found in `links` are inserted, so the hash never outgrows this reservation.
    out.reserve(links.size());
    const auto f = [&list](const char *name) -> const data::Field & { return list.fieldByName(QLatin1String(name)); };
    // These references are taken once and read again after each next(), so they rely on a field
    // showing the dataset's current row.
    const data::Field &link = f("M_PLULINKID"), &desc = f("M_DESC"), &group = f("M_GROUP"),
                      &department = f("M_DEPARTMENT"), &category = f("M_CATEGORY"), &brand = f("M_BRAND"),
                      &supplier = f("M_DEFAULT_SUPPLIER"), &color = f("M_COLOR"), &size = f("M_SIZE");
    // The master lists every item; only the extracted ones are made into texts.
    for (list.first(); !list.eof(); list.next())
        if (QString key = text(link); links.contains(key))
            out.insert(std::move(key), {desc.asString(), text(group), text(department), text(category), text(brand),
                                        text(supplier), text(color), text(size)});
    return out;
}

QSet<QString> linksOf(data::Dataset &extracted)
{
    QSet<QString> out;
    const data::Field &link = extracted.fieldByName(QStringLiteral("S_PLULINKID"));
    for (extracted.first(); !extracted.eof(); extracted.next())
        out.insert(text(link));
    return out;
}

// One query covers both a missing table and a table without M_USER, since each gives an empty
// result. The names are in capitals because Firebird stores unquoted identifiers that way.
void checkWorkTable(data::Connection &stock)
{
    data::Dataset columns;
    columns.setConnection(&stock);
    columns.setSql(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS "
                                  "WHERE RDB$RELATION_NAME='TMP_WQPLEDGER' AND RDB$FIELD_NAME='M_USER'"));
    columns.open();
    if (columns.isEmpty())
        data::raiseDatabaseError(QStringLiteral(
            "The stock database has no work table TMP_WQPLEDGER with the user column M_USER; "
            "please bring the stock database up to date (db/posstk.sql)."));
}

int refillWorkTable(data::Connection &stock, const QString &user, data::Dataset &extracted, const Lookups &lookups,
                    const std::function<void(int, int)> &progress)
{
    // A null of string type, so an unknown item's columns are passed as null and not as empty
    // text.
    const QVariant unset{QMetaType::fromType<QString>()};
    const int count = extracted.recordCount();
    // Opened before the delete and committed after the last insert, so the user's old rows go only
    // together with the arrival of the new ones.
    data::WriteTransaction write(stock);
    stock.exec(QStringLiteral("DELETE FROM TMP_WQPLEDGER WHERE M_USER=:user"), {{QStringLiteral("user"), user}});
    const QVariant zero(0);
    // These values are fixed for the whole refill. The values given to rows.add below are matched
    // by position with RowColumns, so a column added there needs its value at the same place in
    // the call.
    data::BulkInsert rows(stock, QStringLiteral("TMP_WQPLEDGER"), RowColumns,
                          {{QStringLiteral("M_USER"), user},
                           {QStringLiteral("M_STORE"), QStringLiteral("0")},
                           {QStringLiteral("M_CS_ROW"), zero},
                           {QStringLiteral("M_CS_COL"), zero},
                           {QStringLiteral("M_DN_AMT"), zero}});
    // Incremented before use, so M_SEQNO runs from 1 in extraction order. An empty extraction
    // still deletes the old rows and returns 0.
    int seq = 0;
    // The fields found once: the loop runs once per extracted row.
    const auto f = [&extracted](const char *name) -> const data::Field & {
        return extracted.fieldByName(QLatin1String(name));
    };
    const data::Field &customerField = f("S_CUSTOMER"), &subDocument = f("S_SUB_DOCUMENT"), &terms = f("S_TERMS"),
                      &priceTotal = f("S_PRICE_TOTAL"), &linkField = f("S_PLULINKID"), &pluField = f("S_PLUCODE"),
                      &idField = f("S_ID"), &qty = f("S_QTY"), &priceUnit = f("S_PRICE_UNIT"),
                      &priceDisc = f("S_PRICE_DISC"), &costUnit = f("S_COST_UNIT"), &costDisc = f("S_COST_DISC"),
                      &costTotal = f("S_COST_TOTAL");
    for (extracted.first(); !extracted.eof(); extracted.next()) {
        ++seq;
        const QString customerCode = text(customerField);
        const auto customer = lookups.customers.constFind(customerCode);
        const Line line{text(subDocument), text(terms), priceTotal.asFloat()};
        // The pointer goes straight into the hash, which stays valid because the lookups are not
        // changed during the loop.
        const Classified c =
            classify(line, customer == lookups.customers.constEnd() ? nullptr : &*customer, lookups.cashCode);
        const QString link = text(linkField);
        const auto item = lookups.items.constFind(link);
        const bool known = item != lookups.items.constEnd();
        // `known` is tested before the iterator is dereferenced, as the end iterator has no item
        // behind it.
        auto itemValue = [&](QString Item::*member) { return known ? QVariant((*item).*member) : unset; };
        // The quantity is rounded to a whole number, so 2.4 is stored as 2 and 2.6 as 3, while
        // prices and costs keep their fractions.
        rows.add({seq, text(pluField), link, text(idField), qRound64(qty.asFloat()), priceUnit.asFloat(),
                  priceDisc.asFloat(), priceTotal.asFloat(), costUnit.asFloat(), costDisc.asFloat(),
                  costTotal.asFloat(), line.subDocument, c.terms, customerCode, c.customerClass, c.customerType,
                  itemValue(&Item::desc), itemValue(&Item::group), itemValue(&Item::department),
                  itemValue(&Item::category), itemValue(&Item::brand), itemValue(&Item::supplier),
                  itemValue(&Item::color), itemValue(&Item::size), c.credit, c.cash, c.creditNote});
        // The default is an empty function, and calling that would throw.
        if (progress)
            progress(seq, count);
    }
    // Finished before the commit, so that whatever it completes belongs to the same transaction.
    rows.finish();
    write.commit();
    return seq;
}

}  // namespace sales::wholesales
