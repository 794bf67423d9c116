// Refills a user's rows of the wholesales work table in one transaction.

#include "sales/wholesales/WorkTable.h"

#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace sales::wholesales {

namespace {

QString text(data::Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asString().trimmed();
}

QString text(const data::Field &f) { return f.asString().trimmed(); }

const QString InsertSql = QStringLiteral(
    "INSERT INTO TMP_WQPLEDGER (M_USER, M_SEQNO, M_PLUCODE, M_PLULINKID, M_ID, M_QTY, M_PRICE, M_PRICEDISC, "
    "M_PRICETOTAL, M_COST, M_COSTDISC, M_COSTTOTAL, M_STORE, M_DOCUMENT, M_CUSTOMER_TERMS, M_CUSTOMER, "
    "M_CUSTOMER_CLASS, M_CUSTOMER_TYPE, M_PLU_DESC, M_GROUP, M_DEPARTMENT, M_CATEGORY, M_BRAND, M_SUPPLIER, "
    "M_COLOR, M_SIZE, M_CS_ROW, M_CS_COL, M_CC_AMT, M_CA_AMT, M_CN_AMT, M_DN_AMT) VALUES (:user, :seq, :plu, "
    ":link, :id, :qty, :price, :pricedisc, :pricetotal, :cost, :costdisc, :costtotal, '0', :document, :terms, "
    ":customer, :class, :type, :desc, :grp, :department, :category, :brand, :supplier, :color, :size, 0, 0, "
    ":cc, :ca, :cn, 0)");

}  // namespace

QHash<QString, Customer> customersOf(data::Dataset &list)
{
    QHash<QString, Customer> out;
    for (list.first(); !list.eof(); list.next())
        out.insert(text(list, "M_CODE"), {text(list, "M_CLASS"), text(list, "M_TYPE"), text(list, "M_TERMS")});
    return out;
}

QHash<QString, Item> itemsOf(data::Dataset &list)
{
    QHash<QString, Item> out;
    out.reserve(list.recordCount());
    const auto f = [&list](const char *name) -> const data::Field & { return list.fieldByName(QLatin1String(name)); };
    const data::Field &link = f("M_PLULINKID"), &desc = f("M_DESC"), &group = f("M_GROUP"),
                      &department = f("M_DEPARTMENT"), &category = f("M_CATEGORY"), &brand = f("M_BRAND"),
                      &supplier = f("M_DEFAULT_SUPPLIER"), &color = f("M_COLOR"), &size = f("M_SIZE");
    for (list.first(); !list.eof(); list.next())
        out.insert(text(link), {desc.asString(), text(group), text(department), text(category), text(brand),
                                text(supplier), text(color), text(size)});
    return out;
}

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
    const QVariant unset{QMetaType::fromType<QString>()};
    const int count = extracted.recordCount();
    data::WriteTransaction write(stock);
    stock.exec(QStringLiteral("DELETE FROM TMP_WQPLEDGER WHERE M_USER=:user"), {{QStringLiteral("user"), user}});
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
        const Classified c =
            classify(line, customer == lookups.customers.constEnd() ? nullptr : &*customer, lookups.cashCode);
        const QString link = text(linkField);
        const auto item = lookups.items.constFind(link);
        const bool known = item != lookups.items.constEnd();
        auto itemValue = [&](QString Item::*member) { return known ? QVariant((*item).*member) : unset; };
        const QVariantMap params{
            {QStringLiteral("user"), user},
            {QStringLiteral("seq"), seq},
            {QStringLiteral("plu"), text(pluField)},
            {QStringLiteral("link"), link},
            {QStringLiteral("id"), text(idField)},
            {QStringLiteral("qty"), qRound64(qty.asFloat())},
            {QStringLiteral("price"), priceUnit.asFloat()},
            {QStringLiteral("pricedisc"), priceDisc.asFloat()},
            {QStringLiteral("pricetotal"), priceTotal.asFloat()},
            {QStringLiteral("cost"), costUnit.asFloat()},
            {QStringLiteral("costdisc"), costDisc.asFloat()},
            {QStringLiteral("costtotal"), costTotal.asFloat()},
            {QStringLiteral("document"), line.subDocument},
            {QStringLiteral("terms"), c.terms},
            {QStringLiteral("customer"), customerCode},
            {QStringLiteral("class"), c.customerClass},
            {QStringLiteral("type"), c.customerType},
            {QStringLiteral("desc"), itemValue(&Item::desc)},
            {QStringLiteral("grp"), itemValue(&Item::group)},
            {QStringLiteral("department"), itemValue(&Item::department)},
            {QStringLiteral("category"), itemValue(&Item::category)},
            {QStringLiteral("brand"), itemValue(&Item::brand)},
            {QStringLiteral("supplier"), itemValue(&Item::supplier)},
            {QStringLiteral("color"), itemValue(&Item::color)},
            {QStringLiteral("size"), itemValue(&Item::size)},
            {QStringLiteral("cc"), c.credit},
            {QStringLiteral("ca"), c.cash},
            {QStringLiteral("cn"), c.creditNote},
        };
        stock.exec(InsertSql, params);
        if (progress)
            progress(seq, count);
    }
    write.commit();
    return seq;
}

}  // namespace sales::wholesales
