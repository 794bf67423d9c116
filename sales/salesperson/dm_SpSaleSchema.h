#pragma once

// The data module of the sales person report: its three connections, the
// user, user-group, store and region lists, the sales and bracket queries
// and the in-memory rows of the work table the report prints.

#include "session/DataModule.h"

#include <QObject>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace sales::salesperson {

class TdmSpSaleSchema : public QObject {
    Q_OBJECT
public:
    // Connects and opens the lists; a database error propagates.
    explicit TdmSpSaleSchema(QObject *parent = nullptr);
    ~TdmSpSaleSchema() override;

    data::Connection *DbApp = nullptr;
    data::Connection *DbStk = nullptr;
    data::Connection *DbSys = nullptr;

    data::Dataset *QueryUser = nullptr;       // M_CODE, M_DESC, M_USERGROUP, M_SCHEMA_CODE
    data::Dataset *QueryUserGroup = nullptr;
    data::Dataset *QueryStore = nullptr;
    data::Dataset *tblRegion = nullptr;
    data::Dataset *qryRegionStores = nullptr;
    data::Dataset *QuerySales = nullptr;      // one row per promoter
    data::Dataset *QuerySpSchema = nullptr;   // every bracket
    data::Dataset *QueryPdoxtblR = nullptr;   // the work table's rows (in memory)

private:
    session::DataModule m_module;
};

}  // namespace sales::salesperson
