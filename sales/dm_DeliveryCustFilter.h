#pragma once

// The data module of "Sales/Delivery Report By Customer": three read-only
// connections, the store, region, class, type and customer lists, the
// customers of the report (master), their delivery lines (detail, by the
// master's M_CODE) and one row of sums, with the lines' calculated figures.

#include "session/DataModule.h"

#include <QObject>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace sales {

class TdmDeliveryCustFilter : public QObject {
    Q_OBJECT
public:
    // Connects and opens the lists; a database error propagates.
    explicit TdmDeliveryCustFilter(QObject *parent = nullptr);
    ~TdmDeliveryCustFilter() override;

    data::Connection *dbSys = nullptr;  // CoDeliveryCustFilterSys, POSSYS
    data::Connection *dbApp = nullptr;  // CoDeliveryCustFilterApp, POSAPP
    data::Connection *dbStk = nullptr;  // CoDeliveryCustFilterStk, POSSTK

    data::Dataset *tblStore = nullptr;
    data::Dataset *tblRegion = nullptr;
    data::Dataset *qryStore = nullptr;
    data::Dataset *tblClass = nullptr;
    data::Dataset *tblType = nullptr;
    data::Dataset *qqryCustomer = nullptr;  // the customer-code range's list
    data::Dataset *tblStkSearch = nullptr;
    data::Dataset *qryCheckStk = nullptr;
    data::Dataset *tblCustomer = nullptr;  // master; its text names its tables by connection
    data::Dataset *tblSLedger = nullptr;   // detail: S_Customer=:M_Code
    data::Dataset *tblSLedgerT = nullptr;  // the sums of every line

    // The rebate rate of the last Extract, which the figures use.
    double rebateRate = 0;

    void tblSLedgerCalcFields(data::Dataset &dataset) const;

private:
    session::DataModule m_module;
};

}  // namespace sales
