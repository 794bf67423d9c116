#pragma once

// The stock take variance statements, the variance percentage and the
// per-store variance CSV file, as plain functions of the filter's choices.

#include <QDate>
#include <QString>
#include <QStringList>

namespace stockanalysis {

inline constexpr const char *StockTakeTitle = "Stock Take Variance Report";

enum class TakePeriod { BeforeMonthEnd, AfterMonthEnd };  // Stk_Movement, Stk_Movement_LMth
enum class TakeStock { AllPrepared, KeyedOnly, NotKeyed };
enum class TakeVariance { All, Over, Under, Zero, Only };  // "(>0)", "(<0)", "(=0)", "Variance Only"
enum class TakeGroup { Brand, Category, Group, Department, Supplier };

// What a variance report, and each store's file of the export, is made from.
struct TakeChoices {
    TakeGroup grouping = TakeGroup::Brand;
    int sort = 0;  // Sku Code, Description, Alu, Barcode
    TakePeriod period = TakePeriod::BeforeMonthEnd;
    TakeStock stock = TakeStock::AllPrepared;
    TakeVariance variance = TakeVariance::All;  // All whatever the combo holds for items not keyed yet
    QString store;
};

QString takeTable(TakePeriod period);
// A table of the application database as the item statements name it.
QString takeAppTable(const QString &table);
// The status terms: with the alias "Stk." for the item statement's
// sub-select (" Where ..."), without for the figure statement (" and ...").
QString takeSubSelectTerms(TakeStock stock, TakeVariance variance);
QString takeFigureTerms(TakeStock stock, TakeVariance variance);
QString takeOrderBy(TakeGroup grouping, int sort);
// The items (or item and supplier rows) of the store that meet the status
// terms; the item rows without non-inventory items and packages.
QString takeItemsSql(TakeGroup grouping, int sort, TakePeriod period, TakeStock stock, TakeVariance variance,
                     const QString &store, const QString &restriction);
// Every item's figures of the store at once: S_PluLinkID and the six columns
// (previous quantity and value, physical quantity and value, variance quantity and value).
QString takeFiguresSql(TakePeriod period, TakeStock stock, TakeVariance variance, const QString &store);
QString takeCheckSql(TakePeriod period, const QString &store);

// The "%" of a book quantity and a variance quantity: variance / book * 100,
// or, without a book quantity, the variance quantity itself (0 for none).
double variancePercent(double book, double variance);

// --- the variance export ----------------------------------------------------

struct TakeExportRow {
    QString code, description;
    double prevQty = 0, prevVal = 0, physQty = 0, physVal = 0, varQty = 0, varVal = 0;
    double varPercent = 0;
    QString group, department, category, brand;
};

// "<folder>/StockTake-<store> <yyMMdd>.csv"
QString takeExportFileName(const QString &folder, const QString &store, const QDate &day);
// The six heading lines with the store and the time stamp.
QStringList takeExportHeading(const QString &store, const QString &storeDesc, const QDateTime &now);
// One data line: thirteen fields each followed by a comma; the description
// without the characters that would break the line; figures "#0.00".
QString takeExportLine(const TakeExportRow &row);

}  // namespace stockanalysis
