#pragma once

// The statements of the sales and delivery reports and their calculated
// figures, as plain functions of the filters' choices. Every value reaches
// the text through data::quotedStr or data::sqlDate.

#include "framework/filter/StoreScope.h"

#include <QDate>
#include <QString>

namespace sales {

// " Status " radio index: Inbox (no term), Hold, Post, Trash.
enum class SalesStatus { Inbox, Hold, Post, Trash };

// --- Sales/Delivery Report By Customer -------------------------------------

struct CustChoices {
    QDate from, to;
    framework::filter::StoreChoice store;  // region stores read
    SalesStatus status = SalesStatus::Post;
    int groupBy = 0;       // 0 class, 1 type
    int customerSort = 0;  // 0 code, 1 description
    int ledgerSort = 0;    // Ref.No., Date, Store, Plu Code
    // A supplier login sees only the lines of its own items.
    bool supplierLogin = false;
    QStringList supplierItems;  // the codes of the items it supplies by default
};

QString custCustomerOrder(int groupBy, int customerSort);
QString custLineOrder(int ledgerSort);
// The store, date and document terms of the customer list ("Stk." columns).
QString custCustomerCondition(const CustChoices &c);
// The same terms for the lines, beginning "and ".
QString custLineCondition(const CustChoices &c);
// " And S_Status='P' " and the like; empty for Inbox.
QString custStatusTerm(SalesStatus status);
// "Select S_Store_From From Stk_MLedger" with the chosen stores.
QString custCheckSql(const framework::filter::StoreChoice &store);
// The customers that have delivery lines in the choices, with their class and
// type; a code missing from the customer master is listed with empty texts so
// that its lines are never lost.
QString custCustomerSql(const CustChoices &c);
// The lines of the master's customer (:M_Code).
QString custLineSql(const CustChoices &c);
// One row of sums over every delivery line of the choices.
QString custTotalSql(const CustChoices &c);

// The calculated figures of a line (or of the sums row).
struct CustFigures {
    double profit = 0;      // total - cost total, as currency
    double rebate = 0;      // profit x rate / 100, four decimals toward zero
    double netPrice = 0;    // total / quantity, four decimals; 0 for no quantity
    double itemDisc = 0;    // discount / quantity, four decimals; 0 for no quantity
    double profitMgn = 0;   // profit / total x 100; 0 for no total
};
CustFigures custFigures(double qty, double total, double costTotal, double discount, double rate);
// The margin of sums: profit / total x 100, 0 when the total is 0.
double marginOf(double profit, double total);

// The rebate rate typed in "Rebate Rate % : ": digits with at most one point;
// false for anything else (an empty text, two points).
bool parseRebateRate(const QString &text, double *rate);

// --- The AR analyses and the free-of-charge deliveries ----------------------

// The tables of a filter named by its connections.
struct ArTables {
    QString ledger;  // "\":CoARSalesConsoleFilterSTK:STK_SLEDGER\""
    QString stock;   // "\":CoARSalesConsoleFilterApp:MAS_STOCK\""
};
ArTables arTables(const QString &stkConnection, const QString &appConnection);

struct ArChoices {
    QDate from, to;
    bool summary = false;  // " Report Format " Summary: the rows per group, not per item
    SalesStatus status = SalesStatus::Post;
    framework::filter::StoreChoice store;  // region stores read
    int grouping = 0;  // Brand, Category, Group, Department, Default Supplier
    int sort = 0;      // the item sort ("Sort By", "Sku Sort By", "Stock Sort By")
    int sort2 = 0;     // the second sort ("Sort By" of the summary, "Ledger Sort By")
    bool customerRange = false;
    QString customerFrom, customerTo;
    // Keeps a restricted user's extraction inside the restriction (item master columns).
    QString restrictionTerm;
};

// The grouping's column ("MAS.M_BRAND") and caption ("Group By : Brand").
QString arGroupColumn(int grouping);
QString arGroupCaption(int grouping);
QString arStatusCaption(SalesStatus status);  // "Status : Posted"
// Date, status, store and restriction terms, each extending the join.
QString arConditions(const ArChoices &c, const QString &alias = QStringLiteral("S"));
QString arCustomerTerm(const ArChoices &c);  // " AND S.S_Customer>='A' AND S.S_Customer<='B' "

QString arSummarySql(const ArChoices &c, const ArTables &t);
// Sku Detail of the consolidated analysis; `withDocuments` adds customer,
// reference and date to the rows (the summary by SKU).
QString arDetailSql(const ArChoices &c, const ArTables &t, bool withDocuments = false);
// The rows per document, item, customer and date (the sales analysis by SKU).
QString arPluSql(const ArChoices &c, const ArTables &t);
// The free-of-charge delivery lines.
QString focSql(const ArChoices &c, const ArTables &t);

// The profit percentage: profit / total x 100, 0 for a total of 0.
double profitPct(double profit, double total);

}  // namespace sales
