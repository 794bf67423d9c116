#pragma once

// The data module of the all-store enquiry screens: the item's store rows
// for each period of the screen with their computed figures, the item's
// all-store totals and each period's sums (worked out once per item move
// and per change of the excluded stores), and on the tracing screen the
// item's pack contents in the current store and in all stores.

#include "enquiry/allstore/AllStoreFigures.h"
#include "enquiry/allstore/AllStoreScreen.h"
#include "enquiry/frame/dm_ItemEnquiry.h"

#include <QList>
#include <vector>

namespace enquiry {

class TdmAllStoreEnq : public TdmItemEnquiry {
    Q_OBJECT
public:
    explicit TdmAllStoreEnq(const AllStoreScreen &screen, QObject *parent = nullptr);
    ~TdmAllStoreEnq() override;

    const AllStoreScreen &screen() const { return m_screen; }

    QList<data::Dataset *> periods;      // one per period, in tab order (tblMovement first)
    data::Dataset *qrySumBal = nullptr;  // one row: the item's all-store totals (in memory)
    // Tracing: the pack's contents (qryMeasure), converted with the current
    // store row (qryStkMea) and with the all-store totals (qryAppMea).
    data::Dataset *qryMeasure = nullptr;
    data::Dataset *qryStkMea = nullptr;
    data::Dataset *qryAppMea = nullptr;

    // Opens the store rows of the current item and dresses their fields;
    // run once, after the item table opened.
    void openItemData();
    // Leaves the stores out of every period's rows and sums and of the totals;
    // an empty list shows every store again. Stays until the next call.
    void excludeStores(const QStringList &stores);
    const QString &exclusion() const { return m_exclusion; }

    const ItemTotals &totals() const { return m_totals; }
    const StoreRowSums &periodSums(int period) const { return m_sums.at(size_t(period)); }
    // How often the totals were worked out (once per item move).
    int totalsComputed() const { return m_totalsComputed; }

signals:
    void sumsChanged(int period);

private:
    void addPeriod(const PeriodTab &period);
    void dressFields();
    void calcPeriodRow(const PeriodTab &period, data::Dataset &row);
    void sumPeriod(int period);
    void fillTotals();
    void fillMeasurement();
    void itemMoved();

    AllStoreScreen m_screen;
    QString m_exclusion;
    std::vector<StoreRowSums> m_sums;
    ItemTotals m_totals;
    int m_totalsComputed = 0;
    int m_moves = 0;
};

}  // namespace enquiry
