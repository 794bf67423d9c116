#pragma once

// The datasets of an AR sales filter (consolidated, by SKU, summary by SKU)
// and of the free-of-charge filter, under the filter's own connection
// names: the store, region, item, code and customer lists, the result
// queries whose SQL the filter sets, the group names and the sales-order
// references of the deliveries.

#include "session/DataModule.h"

#include <QHash>
#include <QObject>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace sales {

// The connection names of one filter ("CoARSalesConsoleFilterSys" ...).
struct ArConnections {
    QString sys, app, stk;
    bool stkWritable = false;  // the family writes a work table of the stock database
};

class TdmARSalesFilter : public QObject {
    Q_OBJECT
public:
    // Connects and opens the lists; a database error propagates.
    explicit TdmARSalesFilter(const ArConnections &names, QObject *parent = nullptr);
    ~TdmARSalesFilter() override;

    const ArConnections names;

    data::Dataset *QueryStore = nullptr;  // M_CODE, M_DESC, M_REGION
    data::Dataset *QueryRegion = nullptr;
    data::Dataset *qryStore = nullptr;    // the stores of a region
    data::Dataset *QueryStock = nullptr;  // the item-code range's list (M_CODE is the item code) with link id and codes
    data::Dataset *QueryBrand = nullptr;
    data::Dataset *QueryCategory = nullptr;
    data::Dataset *QueryGroup = nullptr;
    data::Dataset *QueryDepartment = nullptr;
    data::Dataset *QuerySupplier = nullptr;
    data::Dataset *QueryCustomer = nullptr;  // with class, type and terms

    data::Dataset *QueryRD = nullptr;        // Sku Detail
    data::Dataset *QueryFocPLU = nullptr;    // the free-of-charge lines
    data::Dataset *QueryRS = nullptr;        // Summary
    data::Dataset *QuerySalesPLU = nullptr;  // rows per document, item, customer and date
    data::Dataset *qrySales = nullptr;       // the consignment rows, with the figures their family adds
    data::Dataset *QueryLedgerDD = nullptr;  // the sales-order reference of each delivery
    data::Dataset *QueryLedgerD0 = nullptr;  // the posted sales orders

    // The code list of a grouping (0 brand .. 4 supplier).
    data::Dataset *groupList(int grouping) const;
    // Reads the grouping's code names for M_GROUPBY_NAME; a code that is not
    // in the list is named `missing` ("<blank>", "<Not Found>").
    void loadGroupNames(int grouping, const QString &missing);
    // The loaded name of a group code, or the missing name.
    QString groupName(const QString &code) const;

private:
    void groupNameCalc(data::Dataset &row) const;

    session::DataModule m_module;
    QHash<QString, QString> m_groupNames;
    QString m_missingName;
};

}  // namespace sales
