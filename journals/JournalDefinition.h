#pragma once

// A document journal as data: its ranges, sorts, document term, the terms of
// its WHERE text in their order, its extra controls, report types and locks.
// The filter base (dlg_JournalFilter.h) builds its controls and its SQL from
// one of these; each journal is one definition. The range, store and
// restriction parts are the shared ones of framework/filter.

#include "framework/filter/RangePair.h"
#include "framework/filter/Restriction.h"
#include "framework/filter/StoreScope.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QDialog;
class QWidget;

namespace data {
class Dataset;
}
namespace framework::filter {
struct ReportInputs;
}

namespace journals {

class TdmStockJournal;
struct JournalDefinition;

using RangeKind = framework::filter::RangeKind;
using RangeChoice = framework::filter::RangeValue;
using StoreScope = framework::filter::StoreScope;

struct RangeDefinition {
    RangeKind kind;
    QString label;          // "Document Date"
    QString fromControl;    // objectName of the from control
    QString toControl;
    QString fromColumn;     // "(<fromColumn> >= from) and (<toColumn> <= to)"
    QString toColumn;
    QString errorLine;      // "Document Date : Error !"; empty: the range is never checked
    QString criteriaLabel;  // "Document Date : "
    // Code ranges: the list the combos look up, and whether the "to" end
    // starts at its last code when the ranges are first shown.
    std::function<data::Dataset *(TdmStockJournal &)> lookup;
    bool toDefaultsToLastCode = false;
    // Date ranges: days after today of the "to" end when the filter opens
    // (a setting such as the valid or ship days); unset: today.
    std::function<int()> toDaysAhead;
    // Code ranges: the "from" end starts at the list's first code with the
    // "to" end's default (a range that spans the whole list).
    bool fromDefaultsToFirstCode = false;

    framework::filter::RangePair pair() const { return {kind, fromColumn, toColumn, errorLine, criteriaLabel}; }
};

struct SortDefinition {
    QString item;     // radio item "Reference No."
    QString caption;  // the report's "Sort" caption: "Reference No"
    QString orderBy;  // "ORDER BY S_REFNO,S_STORE_FROM,S_DATE"
};

// A date range from the first of the month (to today, or `toDaysAhead`
// days on), and a code range whose "to" end starts at the list's last code.
RangeDefinition dateRange(const QString &label, const QString &from, const QString &to, const QString &column,
                          const QString &criteriaLabel, std::function<int()> toDaysAhead = {});
RangeDefinition codeRange(const QString &label, const QString &from, const QString &to, const QString &fromColumn,
                          const QString &toColumn, const QString &criteriaLabel,
                          std::function<data::Dataset *(TdmStockJournal &)> lookup);
// The reference number range every journal has (CEdit5 / CEdit6).
RangeDefinition refNoRange();
// The document date range every journal has, and the customer and purchase
// journals' valid and ship date ranges, whose "to" ends start the VALID_DAYS
// and CUST_SHIP_DAYS settings after today.
RangeDefinition documentDateRange();
RangeDefinition validDateRange();
RangeDefinition shipDateRange();
// The preparer range (wwDBLookupCombo1 / 2), and the customer journals'
// customer, sales person and preparer ranges in that order.
RangeDefinition prepareByRange();
QList<RangeDefinition> customerRanges();

// The sorts of the order journals (quotation, sales order, purchase order):
// store, document date, valid date, the ship date where the journal has one,
// reference, then `party` and `person` (item, caption, column), then preparer.
// Each sorts by its column, then store, date and reference.
struct SortColumn {
    QString item;
    QString caption;
    QString column;
};
QList<SortDefinition> orderJournalSorts(bool shipDate, const SortColumn &party, const SortColumn &person);

// The `available` of a serial-number report type: the serial-number
// setting (SERIAL_NUMBER) is "T".
bool serialNumberTypeAvailable();

// What the user chose, as the builder reads it.
struct JournalChoices {
    bool filter = false;            // "Filter" ticked: the ranges apply
    QList<RangeChoice> ranges;      // one per range of the definition, in its order
    int sort = 0;                   // index into the definition's sorts
    int status = 2;                 // Inbox, Hold, Post, Trash
    StoreScope scope = StoreScope::All;
    QString storeCode;              // Store: the store; Region: the region
    QStringList regionStores;       // Region: the stores of the region
    QString reportMode = QStringLiteral("NORM");
    QVariantMap extras;             // values of the extra controls, by key
};

// A report type's dialog (no owner), made from the journal's module, whose
// header query OK has opened, the choices OK built that query from (the mode
// among them) and OK's report inputs: nothing of the filter.
using JournalReportFactory = std::function<QDialog *(TdmStockJournal &module, const JournalChoices &choices,
                                                     const framework::filter::ReportInputs &inputs)>;

// A report type of the "Report Type" list; its first character chooses it.
struct ReportTypeDefinition {
    QString text;
    JournalReportFactory create;
    // Whether the type is listed (the serial-number type only with the
    // serial-number setting); unset: always.
    std::function<bool()> available;
};

// A term of the WHERE text; an empty result adds nothing.
using JournalTerm = std::function<QString(const JournalDefinition &, const JournalChoices &)>;

// The terms every journal has, in their usual order: store, ranges with the
// document term, settlement of an outstanding mode (JournalSql.cpp).
QList<JournalTerm> standardTerms();

// A control the base does not know, added under the ranges; its value goes
// into JournalChoices::extras under `key` for the journal's terms to read.
struct ExtraControl {
    QString key;
    std::function<QWidget *(QWidget *parent, TdmStockJournal &dm)> create;
    std::function<QVariant(const QWidget *control)> value;
    // Its criteria line, when the criteria are printed; unset: none.
    std::function<QString(const QVariant &value)> criteriaLine;
    // Shown only while the chosen report type (its index) is one of these;
    // unset: always shown.
    std::function<bool(int reportType)> shownFor;
};

// A radio group in one row whose value is the index of the checked item
// (the first checked at creation), e.g. the "Sub Document" choice.
ExtraControl radioChoice(const QString &key, const QString &objectName, const QString &title,
                         const QStringList &items);

struct JournalDefinition {
    QString formName;       // "dlgQuotationFilter"
    QString caption;        // "Quotation Filter"
    QString documentTerm;   // "(S_Document = 'Q')"
    QList<RangeDefinition> ranges;
    QList<SortDefinition> sorts;
    QList<ReportTypeDefinition> reportTypes;
    // The WHERE terms in their order; a journal adds its own or reorders.
    QList<JournalTerm> terms = standardTerms();
    QList<ExtraControl> extraControls;
    // Appended at once, with no blank, to the document term (a journal that
    // narrows the sub-document); unset: nothing.
    std::function<QString(const JournalChoices &)> documentSuffix;
    // The status condition stands in the WHERE text (statusStoreTerm among
    // the terms) instead of after it.
    bool statusInWhere = false;
    // Run once the header query is open (a filter on the line dataset).
    std::function<void(TdmStockJournal &, const JournalChoices &)> afterOpen;
    // The headers' per-document line count and sums (ItemCount) are made
    // from the lines, which the journal reads with its headers anyway,
    // instead of by a statement of their own (TdmStockJournal::sumLines);
    // for a journal over Stk_MLedger and Stk_SLedger whose line statement
    // returns every line of each document (a client filter may narrow them).
    bool sumsFromLines = false;
    // Run first on OK, before the range check (a choice that narrows a
    // lookup of the module and holds even when the check then fails).
    std::function<void(TdmStockJournal &, const JournalChoices &)> beforeCheck;
    // The "Status" group and its term after the WHERE text; without it
    // documents of every status are listed.
    bool statusChoice = true;
    // The "Report Type" list; without it OK shows the first type.
    bool reportTypeChoice = true;
    // ShowFilter puts its mode after the caption: "<caption> - <mode>".
    bool modeInCaption = false;
    bool hasOutstanding = false;  // the "OUT" mode and its settle choices
    int personRange = -1;         // fixed to the user's code for a link-restricted user
    int supplierRange = -1;       // fixed to the user's code for a supplier login
    // The tables the journal reads, its headers and their lines (the portal
    // and supplier return note tables); empty: Stk_MLedger and Stk_SLedger.
    QString headerTable;
    QString lineTable;
    // The header statement's select list in place of "*" (a count of each
    // document's lines); empty: the header dataset's own statement.
    QString headerColumns;
    // The store box's choices and the one ticked at first; by default the
    // standard box (all stores, a store, a region), a store ticked.
    framework::filter::StoreBoxLayout storeBox;
    // Queries of the journal's own on the stock database that follow the
    // current header (:S_ID), such as per-document sums: opened on OK with
    // the headers, and bound by name to report pipelines (JournalData::Query).
    struct DetailQuery {
        QString name;  // "qrySum"
        QStringList sql;
    };
    QList<DetailQuery> detailQueries;

    framework::filter::RestrictedRanges restrictedRanges() const { return {personRange, supplierRange}; }
};

}  // namespace journals
