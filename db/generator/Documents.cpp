// Trading documents: headers, lines and serial numbers of the stock ledger,
// the portal tables and the supplier return notes. Header totals are the sums
// of their lines.
#include "db/generator/Writers.h"

#include <memory>

namespace db::gen {

namespace {

const QString kCodes = QStringLiteral("QSDPRAEOTCB");
const QString kStatuses = QStringLiteral("HPTL");
const QString kSettles = QStringLiteral("YNKC");

struct Line {
    const Item *item = nullptr;
    double qty = 0, cost = 0, price = 0, discount = 0, costDisc = 0, foc = 0, sent = 0;
    QString reason;
    bool blankDescription = false;
    QStringList serials;  // given serial numbers; none: numbered as written
};

struct Header {
    QString id, code, subCode, refNo, refNoCall, store, storeTo, supplier, customer, status, settle, user;
    QString salesPerson, ship2, terms, invoiceNo, remark;
    QDate date;
    double headerDisc = 0, costHeaderDisc = 0, deposit = 0;
    std::vector<Line> lines;
};

// Writes documents into one header table and its line table.
class DocumentTables {
public:
    // The ledger's own tables leave their trail; the portal tables none.
    DocumentTables(FbConnection &db, const QString &headers, const QString &lines, bool serials,
                   LedgerTrail *trail = nullptr)
        : m_headerName(headers), m_lineName(lines), m_trail(trail),
          m_headers(db, headers,
                    {"S_ID", "S_STORE_FROM", "S_DOCUMENT", "S_SUB_DOCUMENT", "S_REFNO", "S_STORE_KEY", "S_REFNO_CALL",
                     "S_STORE_TO", "S_SUPPLIER", "S_CUSTOMER", "S_DATE", "S_SHIPDATE", "S_VALIDDATE", "S_REMARK",
                     "S_DISCOUNT", "S_TOTALDISC", "S_COSTTTLDISC", "S_COSTDISC", "S_TOTAL", "S_NETTOTAL",
                     "S_COSTTOTAL", "S_COSTNETTTL", "S_STATUS", "S_SETTLE", "S_USER", "S_USER_POST",
                     "S_SALESPERSON", "S_SHIPDESC", "S_SHIP1", "S_SHIP2", "S_SHIP3", "S_DEPOSIT", "S_TERMS",
                     "S_QTY", "S_INCL_GST", "S_INVOICENO", "S_CURRENCY", "S_LOCAL", "S_FOREIGN", "S_UPDATE"}),
          m_lines(db, lines,
                  {"S_ID", "S_SEQNO", "S_PLUCODE", "S_LINKCODE", "S_PLULINKID", "S_QTY", "S_COST", "S_PRICE",
                   "S_DISCOUNT", "S_COSTDISC", "S_TOTAL", "S_COSTTOTAL", "S_DUEQTY", "S_SENTQTY", "S_BALQTY",
                   "S_FOC", "S_SEQNO_CALL", "S_STORE", "S_DATE", "S_DOCUMENT", "S_STORE_TO", "S_REASON",
                   "S_AVGCOST", "S_SUPPLIER", "S_CUSTOMER", "S_STATUS", "S_REFNO", "S_DEFAULT_PRICE", "S_BARCODE",
                   "S_DESC", "S_COLOR", "S_SIZE", "S_BRAND", "S_CATEGORY", "S_DEPARTMENT", "S_GROUP",
                   "S_RECVUNIT", "S_SALEUNIT", "S_CURRENCY", "S_LOCAL", "S_FOREIGN"})
    {
        if (serials)
            m_serials = std::make_unique<FbInsert>(db, "STK_SLEDGER_SN",
                                                   QStringList{"S_ID", "S_PLULINKID", "S_SEQNO", "S_SN"});
    }

    void write(const Header &h)
    {
        double qty = 0, discount = 0, costDisc = 0, total = 0, costTotal = 0;
        const bool stockTake = h.code == QLatin1String("A") && h.subCode == QLatin1String("AT");
        int seq = 0;
        for (const Line &l : h.lines) {
            ++seq;
            const double lineTotal = cents(l.qty * l.price - l.discount);
            const double lineCost = cents(l.qty * l.cost - l.costDisc);
            qty += l.qty;
            discount += l.discount;
            costDisc += l.costDisc;
            total += lineTotal;
            costTotal += lineCost;
            const Item &it = *l.item;
            const bool described = !l.blankDescription;
            double sent = l.sent, foc = l.foc;
            if (stockTake)
                countedLine(l, sent, foc);
            m_lines.text(h.id).integer(seq).text(it.pluCode).text(it.linkCode).text(it.linkId).number(l.qty)
                .number(l.cost).number(l.price).number(l.discount).number(l.costDisc).number(lineTotal)
                .number(lineCost).number(h.settle == QLatin1String("K") ? cents(l.qty / 2) : 0).number(sent)
                .number(h.settle == QLatin1String("Y") ? 0 : l.qty).number(foc).integer(seq).text(h.store)
                .date(h.date).text(h.code).text(h.storeTo).text(l.reason).number(it.cost).text(h.supplier)
                .text(h.customer).text(h.status).text(h.refNo).number(it.price).text(it.barcode)
                .text(described ? it.desc : QString()).text(described ? it.color : QString())
                .text(described ? it.size : QString()).text(described ? it.brand : QString())
                .text(described ? it.category : QString()).text(described ? it.department : QString())
                .text(described ? it.group : QString()).number(1).number(1).text("").number(1).number(1).insert();
            if (m_serials && it.serial) {
                for (const QString &serial : l.serials)
                    m_serials->text(h.id).text(it.linkId).integer(seq).text(serial).insert();
                for (int n = 1; l.serials.isEmpty() && n <= qMin(3, int(qAbs(l.qty))); ++n)
                    m_serials->text(h.id).text(it.linkId).integer(seq)
                        .text(QStringLiteral("SN%1-%2").arg(it.pluCode).arg(m_serialSeq++, 7, 10, QLatin1Char('0')))
                        .insert();
            }
            if (m_trail)
                m_trail->addLine({h.code.at(0), h.status, h.store, h.storeTo, h.supplier, it.linkId, h.date, l.qty,
                                  lineCost, lineTotal});
        }
        total = cents(total);
        costTotal = cents(costTotal);
        m_headers.text(h.id).text(h.store).text(h.code).text(h.subCode).text(h.refNo).text(h.store)
            .text(h.refNoCall).text(h.storeTo).text(h.supplier).text(h.customer).date(h.date).date(h.date.addDays(7))
            .date(h.date.addDays(30)).text(h.remark).number(cents(discount)).number(h.headerDisc)
            .number(h.costHeaderDisc).number(cents(costDisc)).number(total).number(cents(total - h.headerDisc))
            .number(costTotal).number(cents(costTotal - h.costHeaderDisc)).text(h.status).text(h.settle).text(h.user)
            .text(h.status == QLatin1String("P") ? h.user : QString()).text(h.salesPerson)
            .text(h.customer.isEmpty() ? QString() : QStringLiteral("Ship to ") + h.customer).text("Lot 12, Jalan Demo")
            .text(h.ship2).text("Selangor").number(h.deposit).text(h.terms).number(qty).text("F").text(h.invoiceNo)
            .text("").number(1).number(1).timestamp(QDateTime(h.date, QTime(17, 30))).insert();
    }

    void count(RowCounts &counts) const
    {
        counts[m_headerName] += m_headers.rows();
        counts[m_lineName] += m_lines.rows();
        if (m_serials)
            counts["STK_SLEDGER_SN"] += m_serials->rows();
    }

private:
    QString m_headerName, m_lineName;
    LedgerTrail *m_trail;
    FbInsert m_headers, m_lines;
    // A stock-take adjustment line holds the book quantity before the count
    // (S_SENTQTY) and the counted one (S_FOC); its quantity is their
    // difference. The book quantity covers a loss, so the count is never
    // negative.
    void countedLine(const Line &l, double &previous, double &counted)
    {
        const bool weighed = l.item->type == QLatin1String("PW");
        const double extra = weighed ? cents(m_stockTake.between(0.0, 10.0)) : m_stockTake.between(0, 30);
        previous = cents(qAbs(l.qty) + extra);
        counted = cents(previous + l.qty);
    }

    std::unique_ptr<FbInsert> m_serials;
    // Apart from the serials in stock, which are numbered from 1.
    int m_serialSeq = 5'000'001;
    // Its own draws, so that the stock-take figures shift no other data.
    Random m_stockTake{0x5354'4B54'414B'45ull};
};

class DocumentMaker {
public:
    DocumentMaker(const Catalogue &c, const Scale &scale, Random &random)
        : m_c(c), m_scale(scale), m_random(random) {}

    // A document at a drawn store on a drawn date, or at the default store
    // within this month.
    Header make(QChar code, const QString &status, const QString &settle, bool thisMonth = false)
    {
        Header h;
        const Store &store = thisMonth ? m_c.stores.front()
                                       : m_c.stores[std::size_t(m_random.between(0, int(m_c.stores.size()) - 1))];
        h.code = code;
        h.status = status;
        h.settle = settle;
        h.store = store.code;
        h.date = thisMonth ? m_c.thisMonthDate(m_random) : m_c.recentDate(m_random);
        const int seq = ++m_sequence;
        h.id = QStringLiteral("%1%2%3").arg(store.code, QString(code)).arg(seq, 10, 10, QLatin1Char('0'));
        h.refNo = QStringLiteral("%1").arg(seq, 10, 10, QLatin1Char('0'));  // ten digits, as users key them
        h.user = m_c.staff[m_random.between(0, int(m_c.staff.size()) - 1)];
        h.salesPerson = m_c.staff[m_random.between(1, 3)];
        h.remark = QStringLiteral("Generated %1 document").arg(QString(code));
        h.invoiceNo = QStringLiteral("INV%1").arg(seq, 8, 10, QLatin1Char('0'));
        switch (code.toLatin1()) {
        case 'Q': case 'S': case 'D':
            h.customer = m_c.customers[m_random.between(0, int(m_c.customers.size()) - 1)];
            h.terms = m_random.chance(0.6) ? m_c.terms[m_random.between(0, 2)] : QString();
            break;
        case 'P': case 'R': case 'E': case 'N':
            h.supplier = code == QLatin1Char('E') && m_random.chance(0.2)
                             ? m_c.returnSuppliers[m_random.between(0, 1)]
                             : m_c.suppliers[m_random.between(0, int(m_c.suppliers.size()) - 1)];
            break;
        case 'O': case 'B':
            h.storeTo = otherStore(h.store);
            h.ship2 = QStringLiteral("TRF") + h.refNo;
            break;
        default:
            break;
        }
        if (code == QLatin1Char('D'))
            h.subCode = m_random.chance(0.15) ? QStringLiteral("DR") : QString();
        if (code == QLatin1Char('A'))
            h.subCode = QStringList{"AQ", "AC", "AT"}[m_random.between(0, 2)];
        if (code == QLatin1Char('S'))
            h.deposit = cents(m_random.between(0.0, 200.0));
        if (code == QLatin1Char('D') && !m_lastSalesOrder.isEmpty() && m_random.chance(0.5))
            h.refNoCall = m_lastSalesOrder;
        if (code == QLatin1Char('R') && !m_lastPurchaseOrder.isEmpty() && m_random.chance(0.5))
            h.refNoCall = m_lastPurchaseOrder;
        if (code == QLatin1Char('S'))
            m_lastSalesOrder = h.refNo;
        if (code == QLatin1Char('P'))
            m_lastPurchaseOrder = h.refNo;
        if (m_random.chance(0.1)) {
            h.headerDisc = cents(m_random.between(0.0, 20.0));
            h.costHeaderDisc = cents(m_random.between(0.0, 10.0));
        }

        const int lines = m_random.between(1, 2 * m_scale.averageLines - 1);
        for (int i = 0; i < lines; ++i)
            h.lines.push_back(line(h));
        return h;
    }

    // The receiving that matches a transfer out at its destination store.
    Header receivingFor(const Header &transfer)
    {
        Header h = make(QLatin1Char('R'), transfer.status, QStringLiteral("Y"));
        h.store = transfer.storeTo;
        h.id = QStringLiteral("%1R%2").arg(h.store).arg(m_sequence, 10, 10, QLatin1Char('0'));
        h.supplier.clear();
        h.ship2 = transfer.ship2;
        h.date = transfer.date.addDays(1) < m_c.referenceDate ? transfer.date.addDays(1) : transfer.date;
        h.lines = transfer.lines;
        for (Line &l : h.lines)
            l.blankDescription = false;
        return h;
    }

private:
    QString otherStore(const QString &store)
    {
        for (;;) {
            const QString other = m_c.stores[std::size_t(m_random.between(0, int(m_c.stores.size()) - 1))].code;
            if (other != store || m_c.stores.size() == 1)
                return other;
        }
    }

    Line line(const Header &h)
    {
        Line l;
        const Item &item = m_c.tradedItem(m_random);
        l.item = &item;
        const bool weighed = item.type == QLatin1String("PW");
        l.qty = weighed ? cents(m_random.between(0.2, 5.0)) : m_random.between(1, 24);
        if (h.code == QLatin1String("A") && m_random.chance(0.4))
            l.qty = -l.qty;
        l.cost = item.cost;
        l.price = item.price;
        if (m_random.chance(0.2))
            l.discount = cents(qAbs(l.qty) * l.price * m_random.between(0.02, 0.15));
        if (m_random.chance(0.1))
            l.costDisc = cents(qAbs(l.qty) * l.cost * 0.05);
        if (h.code == QLatin1String("D") && m_random.chance(0.1))
            l.foc = m_random.between(1, 3);
        l.sent = (h.code == QLatin1String("B") || h.code == QLatin1String("D"))
                     ? (m_random.chance(0.85) ? l.qty : qMax(0.0, l.qty - 1))
                     : 0;
        if (h.code == QLatin1String("A"))
            l.reason = m_c.adjustReasons[m_random.between(0, int(m_c.adjustReasons.size()) - 1)];
        l.blankDescription = h.code == QLatin1String("R") && m_random.chance(0.2);
        return l;
    }

    const Catalogue &m_c;
    const Scale &m_scale;
    Random &m_random;
    int m_sequence = 0;
    QString m_lastSalesOrder, m_lastPurchaseOrder;
};

QString weighted(Random &random, const QString &values, std::initializer_list<int> weights)
{
    int roll = random.between(1, 100);
    int i = 0;
    for (int w : weights) {
        if (roll <= w)
            return QString(values[i]);
        roll -= w;
        ++i;
    }
    return QString(values[0]);
}

// Posted documents of every code, settle code and sub-document at the default
// store within this month, so that each journal opened with its default
// choices (this month, status Post, the default store, every outstanding
// mode and sub-document) lists some, and the monthly statement has own-use
// and damage returns. Returns the number written.
int writeThisMonth(DocumentTables &ledger, DocumentMaker &maker, const Catalogue &c)
{
    int made = 0;
    const QString posted = QStringLiteral("P");
    const auto write = [&](const Header &h) {
        ledger.write(h);
        ++made;
    };
    for (QChar code : kCodes) {
        const bool outstanding = QStringLiteral("QSP").contains(code);
        QStringList subCodes = {QString()};
        if (code == QLatin1Char('D'))
            subCodes << QStringLiteral("DR");
        if (code == QLatin1Char('A'))
            subCodes = {QStringLiteral("AQ"), QStringLiteral("AC"), QStringLiteral("AT")};
        for (int s = 0; s < (outstanding ? kSettles.size() : 1); ++s)
            for (const QString &subCode : subCodes) {
                Header h = maker.make(code, posted, outstanding ? QString(kSettles[s]) : QStringLiteral("Y"), true);
                h.subCode = subCode;
                write(h);
                if (code == QLatin1Char('O'))
                    write(maker.receivingFor(h));
            }
        // The own-use and damage returns of the monthly statement.
        if (code == QLatin1Char('E'))
            for (const QString &supplier : c.returnSuppliers) {
                Header h = maker.make(code, posted, QStringLiteral("Y"), true);
                h.supplier = supplier;
                write(h);
            }
    }
    return made;
}

// A posted delivery of the default store within this month whose first line
// is given free of charge (unit price 0, no discount), so that the free-of-charge
// delivery report lists one with its default choices.
int writeFreeDeliveryThisMonth(DocumentTables &ledger, DocumentMaker &maker)
{
    Header h = maker.make(QLatin1Char('D'), QStringLiteral("P"), QStringLiteral("Y"), true);
    h.lines.front().price = 0;
    h.lines.front().discount = 0;
    ledger.write(h);
    return 1;
}

// A posted, invoiced internal billing of the default store dated today, so
// that the billing accuracy report (today only by default) lists one.
int writeBillingToday(DocumentTables &ledger, DocumentMaker &maker, const Catalogue &c)
{
    Header h = maker.make(QLatin1Char('B'), QStringLiteral("P"), QStringLiteral("Y"), true);
    h.date = c.referenceDate.addDays(-1);
    ledger.write(h);
    return 1;
}

// A posted transfer this month from the default store to the first other
// store in code order: the store-to range that the transfer journal by SKU
// starts with. Returns the number written.
int writeSkuTransfer(DocumentTables &ledger, DocumentMaker &maker, const Catalogue &c)
{
    QString first;
    for (const Store &s : c.stores)
        if (s.code != c.stores.front().code && (first.isEmpty() || s.code < first))
            first = s.code;
    if (first.isEmpty())
        return 0;
    Header h = maker.make(QLatin1Char('O'), QStringLiteral("P"), QStringLiteral("Y"), true);
    h.storeTo = first;
    ledger.write(h);
    return 1;
}

// Posted returns, transfers out (the first with its receiving, the second
// without) and receivings with lines lacking their description at the
// default store, dated today (and the last receiving yesterday), so that the
// reports that open on today's date list some: returns by supplier, transfer
// matching and receiving by grouping. Returns the number written.
int writeToday(DocumentTables &ledger, DocumentMaker &maker, const Catalogue &c)
{
    const QDate today = c.referenceDate.addDays(-1);
    const QString posted = QStringLiteral("P"), settled = QStringLiteral("Y");
    int made = 0;
    for (int i = 0; i < 2; ++i) {
        Header ret = maker.make(QLatin1Char('E'), posted, settled, true);
        ret.date = today;
        ledger.write(ret);
        Header transfer = maker.make(QLatin1Char('O'), posted, settled, true);
        transfer.date = today;
        ledger.write(transfer);
        made += 2;
        if (i == 0) {
            ledger.write(maker.receivingFor(transfer));
            ++made;
        }
        Header receiving = maker.make(QLatin1Char('R'), posted, settled, true);
        receiving.date = i == 0 ? today : today.addDays(-1);
        for (std::size_t l = 0; l < receiving.lines.size(); l += 2)
            receiving.lines[l].blankDescription = true;
        ledger.write(receiving);
        ++made;
    }
    return made;
}

// Posted receiving, delivery, transfer, adjustment and quotation lines of
// the first visible item in code order at the default store this month, so
// that the stock card enquiry opens on an item with a card.
// Drawn from a generator of its own, so the other documents stay as they were.
void writeStockCard(DocumentTables &ledger, const Catalogue &c, const Scale &scale)
{
    const Item *first = nullptr;
    for (const Item &i : c.items)
        if (i.csRow >= 0 && i.csCol >= 0 && (!first || i.pluCode < first->pluCode))
            first = &i;
    if (!first)
        return;
    Random random(0x5C0C4Du);
    DocumentMaker maker(c, scale, random);
    int n = 0;
    for (QChar code : QStringLiteral("RDOAQ")) {
        Header h = maker.make(code, QStringLiteral("P"), QStringLiteral("Y"), true);
        h.id = QStringLiteral("CARD%1%2").arg(QString(code)).arg(++n);
        h.lines.resize(1);
        h.lines.front().item = first;
        ledger.write(h);
    }
}

}  // namespace

void writeDocuments(FbConnection &stk, const Catalogue &c, const Scale &scale, Random &random, LedgerTrail &trail,
                    RowCounts &counts)
{
    DocumentMaker maker(c, scale, random);
    {
        DocumentTables ledger(stk, "STK_MLEDGER", "STK_SLEDGER", true, &trail);
        // Every code in every status and, for the outstanding journals, every
        // settle code comes first; then a realistic mix.
        int made = 0;
        for (QChar code : kCodes)
            for (int s = 0; s < kStatuses.size(); ++s, ++made)
                ledger.write(maker.make(code, QString(kStatuses[s]), QString(kSettles[s])));
        made += writeThisMonth(ledger, maker, c);
        made += writeBillingToday(ledger, maker, c);
        made += writeToday(ledger, maker, c);
        const int weights[] = {5, 8, 20, 10, 20, 8, 5, 8, 4, 3, 9};  // per code of kCodes, in percent
        for (; made < scale.documents; ++made) {
            int roll = random.between(1, 100), k = 0;
            while (k < 10 && roll > weights[k])
                roll -= weights[k++];
            const QChar code = kCodes[k];
            const QString status = weighted(random, kStatuses, {8, 80, 6, 6});
            const QString settle =
                QStringLiteral("QSP").contains(code) ? weighted(random, kSettles, {60, 20, 15, 5}) : QStringLiteral("Y");
            const Header h = maker.make(code, status, settle);
            ledger.write(h);
            if (code == QLatin1Char('O') && random.chance(0.7)) {
                ledger.write(maker.receivingFor(h));
                ++made;
            }
        }
        made += writeSkuTransfer(ledger, maker, c);
        writeStockCard(ledger, c, scale);
        made += writeFreeDeliveryThisMonth(ledger, maker);
        ledger.count(counts);
    }

    const struct {
        const char *headers, *lines;
        QChar code;
    } portals[] = {{"AP_SRC", "AP_SRC_DETAIL", QLatin1Char('R')},
                   {"STK_ADJ", "STK_ADJ_DETAIL", QLatin1Char('A')},
                   {"AP_SRF", "AP_SRF_DETAIL", QLatin1Char('N')}};
    for (const auto &p : portals) {
        DocumentTables tables(stk, p.headers, p.lines, false);
        tables.write(maker.make(p.code, QStringLiteral("P"), QStringLiteral("Y"), true));
        for (int i = 0; i < scale.portalDocuments; ++i)
            tables.write(maker.make(p.code, i < 4 ? QString(kStatuses[i]) : weighted(random, kStatuses, {10, 80, 5, 5}),
                                    QStringLiteral("Y")));
        tables.count(counts);
    }
}

void writeSerialReceipts(FbConnection &stk, const Catalogue &c, const std::vector<SerialReceipt> &receipts,
                         LedgerTrail &trail, RowCounts &counts)
{
    DocumentTables ledger(stk, "STK_MLEDGER", "STK_SLEDGER", true, &trail);
    for (const SerialReceipt &r : receipts) {
        Header h;
        h.id = r.store + QStringLiteral("RSN") + r.refNo;
        h.code = QStringLiteral("R");
        h.status = QStringLiteral("P");
        h.settle = QStringLiteral("Y");
        h.store = r.store;
        h.refNo = r.refNo;
        h.supplier = r.item->supplier;
        h.user = c.staff.front();
        h.remark = QStringLiteral("Serial number received");
        h.date = r.date;
        Line l;
        l.item = r.item;
        l.qty = 1;
        l.cost = r.item->cost;
        l.price = r.item->price;
        l.serials = {r.serial};
        h.lines.push_back(l);
        ledger.write(h);
    }
    ledger.count(counts);
}

}  // namespace db::gen
