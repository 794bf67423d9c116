// The month sums and latest days the ledger and sales leave for the figures.

#include "db/generator/LedgerTrail.h"

namespace db::gen {

namespace {

QString key(const QString &store, const QString &linkId) { return store + u'\x1f' + linkId; }

void add(MonthSums &sums, MonthFigure qty, const LedgerTrail::Line &l)
{
    sums[qty] += l.qty;
    sums[qty + 1] += l.cost;
    sums[qty + 2] += l.amount;
}

}  // namespace

LedgerTrail::LedgerTrail(const Catalogue &c)
    // The monthly calculation's defaults: the own-use and damage return
    // suppliers and the head-office store.
    : m_hq(c.stores.front().code), m_ownUse(c.returnSuppliers.value(0)), m_damage(c.returnSuppliers.value(1)),
      m_monthStart(c.monthStart()), m_yearStart(QDate(c.today.year(), 1, 1))
{
}

void LedgerTrail::note(LatestDays &days, const QDate &day, const QDate &monthStart, const QDate &yearStart)
{
    days.all = qMax(days.all, day);
    if (day < monthStart)
        days.beforeMonth = qMax(days.beforeMonth, day);
    if (day < yearStart)
        days.beforeYear = qMax(days.beforeYear, day);
}

MonthSums &LedgerTrail::sums(const QString &store, const QDate &day)
{
    return m_months[{store, day.year() * 12 + day.month()}];
}

// The same kinds the monthly calculation sums: receivings and head-office
// billings as receipts, billings between other stores as transfers in,
// transfers as billings (as the statement names them), returns to the
// own-use and damage suppliers apart.
void LedgerTrail::addLine(const Line &l)
{
    if (l.status != QLatin1String("P"))
        return;
    switch (l.code.toLatin1()) {
    case 'R':
        add(sums(l.store, l.date), Receive, l);
        addReceipt(l.store, l.linkId, l.date);
        break;
    case 'D':
        add(sums(l.store, l.date), Delivery, l);
        break;
    case 'A':
        add(sums(l.store, l.date), Adjust, l);
        break;
    case 'B':
        add(sums(l.storeTo, l.date), l.store == m_hq ? Receive : TransferIn, l);
        add(sums(l.store, l.date), TransferOut, l);
        break;
    case 'O':
        add(sums(l.storeTo, l.date), BillingIn, l);
        add(sums(l.store, l.date), BillingOut, l);
        break;
    case 'E': {
        MonthSums &s = sums(l.store, l.date);
        if (l.supplier == m_ownUse) {
            s[OwnUseCost] += l.cost;
            s[OwnUseQty] += l.qty;
        } else if (l.supplier == m_damage) {
            s[BrokenCost] += l.cost;
            s[BrokenQty] += l.qty;
        } else {
            add(s, Return, l);
        }
        break;
    }
    default:
        break;
    }
}

void LedgerTrail::addSale(const QString &store, const QString &linkId, const QString &status, const QDate &day,
                          double qty, double cost, double amount)
{
    if (status != QLatin1String("NS"))
        return;
    MonthSums &s = sums(store, day);
    s[Sale] += qty;
    s[SaleCost] += cost;
    s[SaleAmt] += amount;
    note(m_sales[key(store, linkId)], day, m_monthStart, m_yearStart);
}

void LedgerTrail::addReceipt(const QString &store, const QString &linkId, const QDate &day)
{
    note(m_receipts[key(store, linkId)], day, m_monthStart, m_yearStart);
}

LatestDays LedgerTrail::lastReceipt(const QString &store, const QString &linkId) const
{
    return m_receipts.value(key(store, linkId));
}

LatestDays LedgerTrail::lastSale(const QString &store, const QString &linkId) const
{
    return m_sales.value(key(store, linkId));
}

MonthSums LedgerTrail::month(const QString &store, const QDate &firstDay) const
{
    const auto it = m_months.find({store, firstDay.year() * 12 + firstDay.month()});
    return it == m_months.end() ? MonthSums{} : it->second;
}

}  // namespace db::gen
