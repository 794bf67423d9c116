#pragma once

// The shared lookup data module: three read-only connections, the code-table
// and item lookups opened at creation, and the stock-ledger datasets that the
// stock ledger filter completes and opens. The per-item journals and the
// delivery report by SKU create it for its connections and lookups only.

#include "session/DataModule.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace framework {

class TdmStkLedgerFilter : public QObject {
    Q_OBJECT
public:
    // Connects dbSys and dbApp, opens the lookups and runs DataModuleCreate;
    // dbStk connects when the first query on it opens. Raises
    // data::DatabaseError when a database cannot be opened or another module
    // holds the connection names (only one may exist at a time); nothing of
    // the failed module is left registered. The new module becomes the
    // dmStkLedgerFilter() instance.
    explicit TdmStkLedgerFilter(QObject *parent = nullptr);
    ~TdmStkLedgerFilter() override;

    // tblSLedger's S_QTY takes the quantity picture.
    void DataModuleCreate();

    data::Connection *dbSys = nullptr;  // CoStkLedgerFilterSys, POSSYS
    data::Connection *dbApp = nullptr;  // CoStkLedgerFilterApp, POSAPP
    data::Connection *dbStk = nullptr;  // CoStkLedgerFilterStk, POSSTK

    // Code lookups, open from creation, ordered by M_Code.
    data::Dataset *tblRegion = nullptr;
    data::Dataset *tblStore = nullptr;
    data::Dataset *tblBrand = nullptr;
    data::Dataset *tblCategory = nullptr;
    data::Dataset *tblGroup = nullptr;
    data::Dataset *tblDepartment = nullptr;
    data::Dataset *tblSupplier = nullptr;
    // Item lookups, open from creation.
    data::Dataset *qqryStock = nullptr;     // Sku list of the lookup combos
    data::Dataset *tblStkSearch = nullptr;  // item fields of tblStockSupp
    // Stock-ledger datasets, closed until the caller completes and opens them.
    // tblStock and tblStockSupp name their tables as ":connection:table"; their
    // design text ends inside an open sub-select for the caller to finish.
    data::Dataset *tblStock = nullptr;
    data::Dataset *tblStockSupp = nullptr;
    data::Dataset *tblSLedger = nullptr;  // lines of the master's current item (:M_PluLinkID)
    data::Dataset *tblMLedger = nullptr;  // headers the caller narrows; look-up source of the lines
    data::Dataset *qryCheckStk = nullptr;
    data::Dataset *qryStore = nullptr;    // no text of its own

    // The data sources: a dataset is its own data source here, so each of
    // these names the dataset of the same subject (the master of tblSLedger
    // is switched with tblSLedger->setMasterSource(dsStockSupp)).
    data::Dataset *dsRegion = nullptr;
    data::Dataset *dsStore = nullptr;
    data::Dataset *dsBrand = nullptr;
    data::Dataset *dsCategory = nullptr;
    data::Dataset *dsGroup = nullptr;
    data::Dataset *dsDepartment = nullptr;
    data::Dataset *dsSupplier = nullptr;
    data::Dataset *dsStock = nullptr;
    data::Dataset *dsStockSupp = nullptr;
    data::Dataset *dsStkSearch = nullptr;
    data::Dataset *dsSLedger = nullptr;
    data::Dataset *dsMLedger = nullptr;

private:
    // How grids and combos show a field.
    struct FieldLook {
        QString label;
        int width = -1;
        QString format;
    };
    // Fields exist once their dataset has opened: each field takes its look
    // the first time it appears, after which a caller's own changes stand.
    // With hideOthers the fields without a look are hidden.
    void describe(data::Dataset *dataset, const QString &field, const QString &label, int width = -1,
                  const QString &format = {});
    void hideUndescribed(data::Dataset *dataset);
    void applyLooks(data::Dataset *dataset);

    struct DatasetLooks {
        QHash<QString, FieldLook> looks;  // lower-case field name
        QSet<QString> applied;
        bool hideOthers = false;
    };
    QHash<data::Dataset *, DatasetLooks> m_looks;
    session::DataModule m_module;  // owns the connections and datasets above
};

// The module while it exists (else nullptr).
TdmStkLedgerFilter *dmStkLedgerFilter();

}  // namespace framework
