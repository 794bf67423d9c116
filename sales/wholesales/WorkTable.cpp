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
    for (list.first(); !list.eof(); list.next())
        out.insert(text(list, "M_PLULINKID"),
                   {list.fieldByName(QStringLiteral("M_DESC")).asString(), text(list, "M_GROUP"),
                    text(list, "M_DEPARTMENT"), text(list, "M_CATEGORY"), text(list, "M_BRAND"),
                    text(list, "M_DEFAULT_SUPPLIER"), text(list, "M_COLOR"), text(list, "M_SIZE")});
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
    for (extracted.first(); !extracted.eof(); extracted.next()) {
        ++seq;
        const QString customerCode = text(extracted, "S_CUSTOMER");
        const auto customer = lookups.customers.constFind(customerCode);
        const Line line{text(extracted, "S_SUB_DOCUMENT"), text(extracted, "S_TERMS"),
                        extracted.fieldByName(QStringLiteral("S_PRICE_TOTAL")).asFloat()};
        const Classified c =
            classify(line, customer == lookups.customers.constEnd() ? nullptr : &*customer, lookups.cashCode);
        const QString link = text(extracted, "S_PLULINKID");
        const auto item = lookups.items.constFind(link);
        const bool known = item != lookups.items.constEnd();
        auto itemValue = [&](QString Item::*member) { return known ? QVariant((*item).*member) : unset; };
        auto number = [&](const char *field) { return extracted.fieldByName(QLatin1String(field)).asFloat(); };
        const QVariantMap params{
            {QStringLiteral("user"), user},
            {QStringLiteral("seq"), seq},
            {QStringLiteral("plu"), text(extracted, "S_PLUCODE")},
            {QStringLiteral("link"), link},
            {QStringLiteral("id"), text(extracted, "S_ID")},
            {QStringLiteral("qty"), qRound64(number("S_QTY"))},
            {QStringLiteral("price"), number("S_PRICE_UNIT")},
            {QStringLiteral("pricedisc"), number("S_PRICE_DISC")},
            {QStringLiteral("pricetotal"), number("S_PRICE_TOTAL")},
            {QStringLiteral("cost"), number("S_COST_UNIT")},
            {QStringLiteral("costdisc"), number("S_COST_DISC")},
            {QStringLiteral("costtotal"), number("S_COST_TOTAL")},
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
