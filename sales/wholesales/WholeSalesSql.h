#pragma once

// The wholesales analysis as plain functions: the extraction of the posted
// delivery lines per document and item, the cash / credit / return split of
// each row, and the summary or detail query over the user's work-table rows
// with OK's criteria and range errors. Values enter SQL only through
// data::quotedStr and data::sqlDate.

#include "framework/analysis/AnalysisFilterTexts.h"
#include "framework/filter/StoreScope.h"

#include <QDate>
#include <QString>

namespace sales::wholesales {

// Posted delivery lines (S_DOCUMENT 'D', S_STATUS 'P') of the period and
// store choice, summed per document, item, customer, sub-document and terms.
QString extractSql(const QDate &from, const QDate &to, const framework::filter::StoreChoice &store);

// What the classification reads of an extracted row.
struct Line {
    QString subDocument;  // "DR" for a delivery return
    QString headerTerms;  // the document header's S_TERMS
    double total = 0;     // summed S_TOTAL
};

// The customer-master columns a row takes; nullptr when the customer is unknown.
struct Customer {
    QString customerClass, customerType, terms;
};

struct Classified {
    QString terms;  // the header's terms, else the known customer's
    QString customerClass, customerType;
    double credit = 0;      // M_CC_AMT
    double cash = 0;        // M_CA_AMT
    double creditNote = 0;  // M_CN_AMT, negative for a return
};

// A return is a credit note of minus its total whatever its terms; other rows
// are cash when their terms equal the cash code and credit otherwise. Terms
// and code are compared with blanks trimmed, so CHAR padding never turns a
// cash sale into a credit sale.
Classified classify(const Line &line, const Customer *customer, const QString &cashCode);

// What the report's statement is built from: the choices Extract read (format,
// grouping, user, customer filter) and the ranges OK reads.
struct WholeSalesChoices {
    bool summary = false;
    int grouping = 0;  // 0 brand, 1 category, 2 group, 3 department, 4 default supplier
    QString user;      // the work-table rows of this user only
    bool customerFilter = false;
    framework::analysis::CodeRange customerClass, customerType;
    bool filter = false;   // "Filter" ticked
    bool skuCode = false;  // "Sku Code" ticked: the item range instead of the five code ranges
    framework::analysis::AnalysisRanges ranges;  // `supplier` is the default supplier
    QString restrictionTerm;  // a restricted user's term on the work table's "Mas." columns
};

struct ReportTexts {
    QString sql;
    QString criteria;
    QString errors;  // range error lines; non-empty: nothing runs
};

QString groupColumn(int grouping);  // "M_BRAND" .. "M_SUPPLIER"
ReportTexts reportTexts(const WholeSalesChoices &choices);

}  // namespace sales::wholesales
