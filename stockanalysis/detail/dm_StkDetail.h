#pragma once

// The data modules of the stock detail filters: the base holds three
// read-only connections named after the family ("CoStkLedgerFilter" +
// Sys/App/Stk), the code lists of the combos and the scratch queries; each
// family's module adds its report queries (made in the family's source) and
// the keyed values its calculated fields read, filled after extraction.

#include "session/DataModule.h"
#include "framework/analysis/dlg_AnalysisFilter.h"
#include "stockanalysis/detail/StkDetailSql.h"

#include <QHash>
#include <QObject>

namespace stockanalysis::detail {

class TdmStkDetail : public QObject {
    Q_OBJECT
public:
    // Connects the databases and opens the lists; a database error propagates.
    TdmStkDetail(const QString &objectName, const QString &connectionPrefix, QObject *parent = nullptr);
    ~TdmStkDetail() override;

    const QString sysDb, appDb, stkDb;
    data::Connection *dbSys = nullptr;
    data::Connection *dbApp = nullptr;
    data::Connection *dbStk = nullptr;

    // Code lists (M_Code, M_Desc, M_ODesc), open from creation.
    data::Dataset *tblStore = nullptr;  // also M_Region
    data::Dataset *tblRegion = nullptr;
    data::Dataset *tblBrand = nullptr;
    data::Dataset *tblCategory = nullptr;
    data::Dataset *tblGroup = nullptr;
    data::Dataset *tblDepartment = nullptr;
    data::Dataset *tblSupplier = nullptr;
    data::Dataset *qqryStock = nullptr;  // the Sku list (M_CODE is the item code)
    data::Dataset *qryStore = nullptr;     // stores of a region
    data::Dataset *qryCheckStk = nullptr;  // the presence check of Extract

    session::DataModule &module() { return m_module; }
    framework::analysis::AnalysisLists lists() const;
    // The code list of a grouping (brand .. supplier).
    data::Dataset *groupList(DetailGrouping grouping) const;
    // An item query's BrandDesc, CatDesc, DeptDesc and GroupDesc, looked up in the code lists.
    void addGroupDescriptions(data::Dataset *items) const;

private:
    session::DataModule m_module;
};

// "Stock Ledger Report": the items with their lines read by key and the
// lines' headers.
class TdmStkLedger : public TdmStkDetail {
public:
    TdmStkLedger();
    // The item query of a grouping: by supplier an item comes once per supplier.
    data::Dataset *items(DetailGrouping grouping) const;

    data::Dataset *tblStock = nullptr;
    data::Dataset *tblStockSupp = nullptr;
    data::Dataset *tblMLedger = nullptr;  // the headers of the range and stores
    data::Dataset *tblSLedger = nullptr;  // an item's lines
};

// "Stock Area Status Report": a store's figures per item, or item and supplier.
class TdmStkTrac : public TdmStkDetail {
public:
    TdmStkTrac();
    data::Dataset *items(DetailGrouping grouping) const;

    data::Dataset *qryIJStock = nullptr;
    data::Dataset *qryIJStockSupp = nullptr;
    // The supplier of each item's first row the report shows (its totals
    // count an item once).
    QHash<QString, QString> firstSupplierOfItem;
};

// "Stock Purchase Latest Information": the items and their last-purchase records.
class TdmStkPurc : public TdmStkDetail {
public:
    TdmStkPurc();

    data::Dataset *tblStock = nullptr;
    data::Dataset *tblStkSupp = nullptr;
};

// "Daily Sales Receive Report": the received rows and each store's balance
// of their items.
class TdmStkReceive : public TdmStkDetail {
public:
    TdmStkReceive();

    data::Dataset *qryStkReceive = nullptr;
    QHash<QString, double> balanceByStoreItem;
    bool balancesRead = false;  // balanceByStoreItem holds the last extraction's balances
    DetailGrouping grouping = DetailGrouping::Brand;  // of the last extraction
};

// "Latest Supplier Stock Report": the records and their items.
class TdmSuppHistory : public TdmStkDetail {
public:
    TdmSuppHistory();

    data::Dataset *tblStock = nullptr;
    data::Dataset *tblSuppHis = nullptr;
};

}  // namespace stockanalysis::detail
