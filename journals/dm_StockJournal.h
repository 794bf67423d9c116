#pragma once

// The journal data module: three connections, the code lists of the journal
// filters' range combos, the document-header dataset whose SQL each filter
// replaces, the lines and per-document sums that follow the current header,
// and their lookup and calculated fields. It builds no SQL of its own.

#include "session/DataModule.h"

#include <QHash>
#include <QObject>
#include <QStringList>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace journals {

class TdmStockJournal : public QObject {
    Q_OBJECT
public:
    // Connects the three databases and opens the lists. Raises
    // data::DatabaseError when a database cannot be opened or another module
    // holds the connection names; the new module becomes dmStockJournal().
    explicit TdmStockJournal(QObject *parent = nullptr);
    ~TdmStockJournal() override;

    void DataModuleCreate();  // opens tblCustomer

    data::Connection *dbSys = nullptr;  // CoStkJournalSysDB, POSSYS, read-only
    data::Connection *dbApp = nullptr;  // CoStkJournalAppDB, POSAPP, read-only
    data::Connection *dbStk = nullptr;  // CoStkJournalStkDB, POSSTK, read-only

    // Lists, open from creation and ordered by their key.
    data::Dataset *tblRegion = nullptr;
    data::Dataset *tblStore = nullptr;
    data::Dataset *tblUser = nullptr;
    data::Dataset *tblSPerson = nullptr;
    data::Dataset *tblSupplier = nullptr;
    data::Dataset *tblCustomer = nullptr;
    data::Dataset *tblStock = nullptr;
    data::Dataset *tblPrice = nullptr;  // unit-price rows of every level
    data::Dataset *qryBrand = nullptr;  // classification names of tblStock
    data::Dataset *qryCategory = nullptr;
    data::Dataset *qryGroup = nullptr;
    data::Dataset *qryDepartment = nullptr;

    data::Dataset *qryStore = nullptr;  // no text of its own: stores of a region

    // Document headers; each filter replaces the text and opens it.
    data::Dataset *tblMLedger = nullptr;
    // Lines and sums of the current header (:S_ID).
    data::Dataset *tmpPluLinkID = nullptr;
    data::Dataset *tblLedgerSum = nullptr;
    data::Dataset *qrySumTotal = nullptr;
    data::Dataset *qrySLedSN = nullptr;  // serial numbers; text replaced per line
    // Supplier return notes and their lines (:S_ID of the current note).
    data::Dataset *tblSupplierReturn = nullptr;
    data::Dataset *tblSupplierReturnDtl = nullptr;

    // Data sources: a dataset is its own data source.
    data::Dataset *dsRegion = nullptr;
    data::Dataset *dsStore = nullptr;
    data::Dataset *dsUser = nullptr;
    data::Dataset *dsSPerson = nullptr;
    data::Dataset *dsSupplier = nullptr;
    data::Dataset *dsCustomer = nullptr;
    data::Dataset *dsStock = nullptr;
    data::Dataset *dsMLedger = nullptr;
    data::Dataset *dsSLedger = nullptr;
    data::Dataset *dsLedgerSum = nullptr;
    data::Dataset *dsSumTotal = nullptr;
    data::Dataset *dsSupplierReturn = nullptr;
    data::Dataset *dsSupplierReturnDtl = nullptr;

    // Calculated fields of the headers and the lines.
    void tblMLedgerCalcFields(data::Dataset &dataset);
    void tmpPluLinkIDCalcFields(data::Dataset &dataset);
    void tblSupplierReturnCalcFields(data::Dataset &dataset);
    void tblSupplierReturnDtlCalcFields(data::Dataset &dataset);

    // The header and line datasets over a journal's tables: tblMLedger and
    // tmpPluLinkID for empty names, the supplier return notes for AP_SRF,
    // and for other tables (the portal's) a pair made on first use: headers
    // with the notes' fields, lines with those of tmpPluLinkID (RSP,
    // RSPTotal, StkBalValue too), following and taking the tax flag of their
    // own header. Names are compared case-insensitively.
    struct DocumentTables {
        data::Dataset *headers = nullptr;
        data::Dataset *lines = nullptr;
    };
    DocumentTables documentTables(const QString &headerTable, const QString &lineTable);

    // The journal's own tables, chosen once by its filter (documentTables):
    // the datasets OK opens and its reports read. tblMLedger and tmpPluLinkID
    // until chosen.
    void chooseJournalTables(const QString &headerTable, const QString &lineTable);
    data::Dataset *headers() const { return m_journal.headers; }
    data::Dataset *lines() const { return m_journal.lines; }

    // For a journal that reads every line of its documents with the headers:
    // tblLedgerSum's per-document line count and sums (the headers'
    // ItemCount) are made from those lines in memory instead of read by a
    // grouped statement of their own. From takeSumsFromLines() on,
    // tblLedgerSum no longer follows the headers; it must come before the
    // headers open. sumLines(), once tblMLedger is open, fills it from the
    // lines tmpPluLinkID gives each header, every line counted whatever its
    // client filter leaves out, and summed as the server sums.
    void takeSumsFromLines();
    void sumLines();

    // A journal's own query on the stock database following `master`
    // (:S_ID of its current row), made on the first call for `name` and
    // freed with the module; closed until its user opens it.
    data::Dataset *detailQuery(const QString &name, const QStringList &sql, data::Dataset *master);
    // The query made under `name`, or nullptr.
    data::Dataset *detailQuery(const QString &name) const { return m_details.value(name); }

private:
    DocumentTables m_journal;  // chosen by chooseJournalTables
    QHash<QString, DocumentTables> m_tables;  // the pairs made by documentTables
    QHash<QString, data::Dataset *> m_details;  // the queries made by detailQuery
    bool m_sumsFromLines = false;
    session::DataModule m_module;  // owns the connections and datasets above

    void addHeaderFields(data::Dataset *headers, bool withFreightAndItemCount);
    void addLineFields(data::Dataset *lines, bool withPriceFigures);
};

// The open module, or nullptr.
TdmStockJournal *dmStockJournal();

// The header SQL every journal filter starts from.
inline constexpr const char *MLedgerBaseLines[] = {"Select ", "*", "From Stk_MLedger"};

}  // namespace journals
