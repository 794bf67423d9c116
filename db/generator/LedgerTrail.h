#pragma once

// What the documents and sales lines leave for the figures written after
// them: each store's month sums as the monthly calculation reads them, and
// the latest receiving and sale of each item at each store.

#include "db/generator/Catalogue.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <map>
#include <utility>

namespace db::gen {

// The month table's figures in the order the statement writer lists them.
enum MonthFigure {
    Receive, ReceiveCost, ReceiveAmt, Delivery, DeliveryCost, DeliveryAmt, Return, ReturnCost, ReturnAmt,
    Adjust, AdjustCost, AdjustAmt, TransferIn, TransferInCost, TransferInAmt, TransferOut, TransferOutCost,
    TransferOutAmt, BillingIn, BillingInCost, BillingInAmt, BillingOut, BillingOutCost, BillingOutAmt, Sale,
    SaleCost, SaleAmt, OwnUseCost, BrokenCost,
    OwnUseQty, BrokenQty,  // not stored: they only carry the opening quantity
    MonthFigureCount
};
using MonthSums = std::array<double, MonthFigureCount>;

// The latest day of a kind, overall and before the month-end and year-end
// copies close (the first of this month, the first of this year).
struct LatestDays {
    QDate all, beforeMonth, beforeYear;
};

class LedgerTrail {
public:
    explicit LedgerTrail(const Catalogue &c);

    // A document line as written to the ledger; only posted ones count.
    struct Line {
        QChar code;
        QString status, store, storeTo, supplier, linkId;
        QDate date;
        double qty = 0, cost = 0, amount = 0;  // the line's quantity, cost total and total
    };
    void addLine(const Line &line);
    // A point-of-sale line; only normal sales count.
    void addSale(const QString &store, const QString &linkId, const QString &status, const QDate &day, double qty,
                 double cost, double amount);
    void addReceipt(const QString &store, const QString &linkId, const QDate &day);

    LatestDays lastReceipt(const QString &store, const QString &linkId) const;
    LatestDays lastSale(const QString &store, const QString &linkId) const;
    // A store's sums of a month (zero when nothing moved).
    MonthSums month(const QString &store, const QDate &firstDay) const;

private:
    static void note(LatestDays &days, const QDate &day, const QDate &monthStart, const QDate &yearStart);
    MonthSums &sums(const QString &store, const QDate &day);

    QString m_hq, m_ownUse, m_damage;
    QDate m_monthStart, m_yearStart;
    std::map<std::pair<QString, int>, MonthSums> m_months;  // by store and year * 12 + month
    QHash<QString, LatestDays> m_receipts, m_sales;         // by store + link id
};

}  // namespace db::gen
