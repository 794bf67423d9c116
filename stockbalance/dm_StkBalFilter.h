#pragma once

// The stock balance data module: three read-only connections, the code
// lists of the balance filters' combos, scratch queries, and the balance
// queries whose SQL the filters replace, with their lookup descriptions and
// the mark-down of the price queries. It builds no SQL of its own.

#include "session/DataModule.h"

#include <QObject>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace stockbalance {

class TdmStkBalFilter : public QObject {
    Q_OBJECT
public:
    // Connects the databases and opens the lists; a database error
    // propagates. The new module becomes dmStkBalFilter().
    explicit TdmStkBalFilter(QObject *parent = nullptr);
    ~TdmStkBalFilter() override;

    data::Connection *dbSys = nullptr;  // CoStkBalFilterSys, POSSYS
    data::Connection *dbApp = nullptr;  // CoStkBalFilterApp, POSAPP
    data::Connection *dbStk = nullptr;  // CoStkBalFilterStk, POSSTK

    // Code lists (M_Code, M_Desc, M_ODesc), open from creation.
    data::Dataset *tblStore = nullptr;  // also M_Region, M_DefaultPrice
    data::Dataset *tblRegion = nullptr;
    data::Dataset *tblBrand = nullptr;
    data::Dataset *tblCategory = nullptr;
    data::Dataset *tblGroup = nullptr;
    data::Dataset *tblDepartment = nullptr;
    data::Dataset *tblSupplier = nullptr;
    data::Dataset *tblShelf = nullptr;
    data::Dataset *tblCS = nullptr;
    data::Dataset *tblPriceLevel = nullptr;
    data::Dataset *tblSubBrand = nullptr;
    data::Dataset *tblSubCategory = nullptr;
    data::Dataset *tblSubGroup = nullptr;
    data::Dataset *tblSubDepartment = nullptr;

    // The item list of the item-code lookups (M_CODE is the item code);
    // their search dialog opens it.
    data::Dataset *qqryStock = nullptr;

    // Scratch queries.
    data::Dataset *qryStore = nullptr;     // stores of a region
    data::Dataset *qryCheckStk = nullptr;  // presence of the stores in the period table
    data::Dataset *qrySLedSN = nullptr;    // available serial numbers

    // Balance queries; a dataset is its own data source (dsBal is qryBal ...).
    data::Dataset *qryBal = nullptr;
    data::Dataset *qryBalP = nullptr;
    data::Dataset *qryBalS = nullptr;
    data::Dataset *qryBalSP = nullptr;
    data::Dataset *qryBalT = nullptr;
    data::Dataset *qryBalST = nullptr;
    data::Dataset *qryBalStoreTotal = nullptr;

    // The crosstab balance queries of the multi-store and attribute & size
    // filters, and the grouping's master list (closed with them).
    data::Dataset *qryBCGDS = nullptr;
    data::Dataset *qryBalMS = nullptr;
    data::Dataset *qryBalMSP = nullptr;
    data::Dataset *qryBalMSC = nullptr;
    data::Dataset *qryBalMSCP = nullptr;  // with LpDate, LpQty (latest posted receiving) and Currency
    data::Dataset *qryBalAS = nullptr;
    data::Dataset *qryBalASP = nullptr;
    data::Dataset *qryBalASC = nullptr;
    data::Dataset *qryBalASCP = nullptr;
    // Posted receiving lines, latest first: the lookups of qryBalMSCP. The
    // multi-store filter opens it.
    data::Dataset *tblSReceving = nullptr;
    QList<data::Dataset *> crosstabQueries() const;

    // The balance or crosstab query of a name ("qryBalP", "qryBalMS"), or nullptr.
    data::Dataset *balanceQuery(const QString &name) const;
    QList<data::Dataset *> balanceQueries() const;

    // MarkDown of qryBalP and qryBalSP.
    static void qryBalPCalcFields(data::Dataset &dataset);

    // Closes the queries and drops their client filters before a new Extract.
    static void resetQueries(const QList<data::Dataset *> &queries);
    // "<code> (<description>)" of the price level, "<code> ()" when unknown.
    QString priceLevelCaption(const QString &code) const;

private:
    session::DataModule m_module;
};

// (Price − cost) / price × 100 on values rounded to four places; 0 for a zero price.
double markDown(double price, double perCost);

// The open module, or nullptr.
TdmStkBalFilter *dmStkBalFilter();

}  // namespace stockbalance
