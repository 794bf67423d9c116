#pragma once

// The data module of the stock detail filters: three read-only connections
// named after the family ("CoStkLedgerFilter" + Sys/App/Stk), the code lists
// of the combos and the scratch queries; each family adds its report
// queries through module(). The keyed values are what a family's calculated
// fields read (balances, the first row of an item), filled after extraction.

#include "session/DataModule.h"
#include "framework/analysis/dlg_AnalysisFilter.h"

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
    data::Dataset *groupList(int grouping) const;

    QHash<QString, double> valueByKey;
    QHash<QString, QString> firstByKey;
    bool keyedValuesRead = false;  // valueByKey holds the last extraction's values
    int grouping = 0;              // the grouping of the last extraction

private:
    session::DataModule m_module;
};

}  // namespace stockanalysis::detail
