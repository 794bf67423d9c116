#pragma once

// A document journal as data: its ranges, sorts, document term, report types
// and locks. The filter base (dlg_JournalFilter.h) builds its controls and
// its SQL from one of these; each journal is one definition.

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

namespace data {
class Dataset;
}

namespace journals {

class TdmStockJournal;
class TdlgJournalFilter;

enum class RangeKind { Date, RefNo, Code };

struct RangeDefinition {
    RangeKind kind;
    QString label;          // "Document Date"
    QString fromControl;    // objectName of the from control
    QString toControl;
    QString fromColumn;     // "(<fromColumn> >= from) and (<toColumn> <= to)"
    QString toColumn;
    QString errorLine;      // "Document Date : Error !"
    QString criteriaLabel;  // "Document Date : "
    // Code ranges: the list the combos look up, and whether the "to" end
    // starts at its last code when the ranges are first shown.
    std::function<data::Dataset *(TdmStockJournal &)> lookup;
    bool toDefaultsToLastCode = false;
};

struct SortDefinition {
    QString item;     // radio item "Reference No."
    QString caption;  // SortCaption "Reference No"
    QString orderBy;  // "ORDER BY S_REFNO,S_STORE_FROM,S_DATE"
};

// A report type of the "Report Type" list; its first character chooses it.
struct ReportTypeDefinition {
    QString text;
    std::function<QDialog *(TdlgJournalFilter &filter)> create;  // the report dialog (no owner)
};

struct JournalDefinition {
    QString formName;       // "dlgQuotationFilter"
    QString caption;        // "Quotation Filter"
    QString documentTerm;   // "(S_Document = 'Q')"
    QList<RangeDefinition> ranges;
    QList<SortDefinition> sorts;
    QList<ReportTypeDefinition> reportTypes;
    bool hasOutstanding = false;  // the "OUT" mode and its settle choices
    int personRange = -1;         // fixed to the user's code for a link-restricted user
    int supplierRange = -1;       // fixed to the user's code for a supplier login
};

}  // namespace journals
