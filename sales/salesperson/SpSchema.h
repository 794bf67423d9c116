#pragma once

// The sales person sales by schema report as plain functions: the month's
// period texts and SQL, the commission bracket of a person's schema, the
// rows of the local work table and the texts of OK.

#include "session/CurrentUser.h"
#include "framework/filter/StoreScope.h"
#include "framework/filter/dlg_ExtractFilter.h"
#include "platform/data/worktable/WorkTable.h"

#include <QHash>
#include <QList>
#include <QString>

namespace sales::salesperson {

inline constexpr const char *SpSaleSchemaTitle = "Sales Person Sales Report by Schema";

// The first and last day of a month as the server reads them: the month
// number without a leading zero, "/01/" or "/28/" to "/31/", the year.
QString periodStartText(int month, int year);
QString periodEndText(int month, int year);

// "Date Range : FEB, 2024"
QString dateRangeCaption(int month, int year);

enum class SpSort { Code, Description };

struct SpSalesChoices {
    int month = 1;
    int year = 2000;
    framework::filter::StoreChoice store;
    session::UserRestriction user;          // a supplier login or a link-restricted user
    SpSort sortOrder = SpSort::Code;
};

// The lines a restricted user may see: a supplier login its own items, a
// link-restricted user the items of its link codes; empty otherwise.
QString restrictionTerm(const SpSalesChoices &choices);

// The net sales of each sales person in the month, one row per promoter.
// The closing date is a time stamp: the month ends before the next day.
QString spSalesSql(const SpSalesChoices &choices);

// One bracket of a commission schema (Mas_Sp_Schema_Link).
struct CommissionBracket {
    QString schema;
    int id = 0;
    double salesFrom = 0;
    double salesTo = 0;
    double commission = 0;  // a percentage
};

// The bracket of `schema` holding `sales` (both ends included), compared at
// cents. Overlapping brackets: the one with the lowest M_ID. nullptr when
// none holds the sales.
const CommissionBracket *commissionBracket(const QList<CommissionBracket> &brackets, const QString &schema,
                                           double sales);

// A user or group as the lists read it.
struct SpPerson {
    QString name;
    QString group;
    QString schema;
};

// A sales person's monthly figures, one row of the work table.
struct SpSchemaRow {
    QString code, name, group, groupName, schema;
    double sales = 0;          // cents
    double commissionPct = 0;  // the bracket's percentage, 0 without one
    double commission = 0;     // cents
};

// Every promoter's row (a promoter missing from the users keeps its code
// with empty name, group and schema), ordered by group, then code or name.
// Sales without a promoter make a row with an empty code.
QList<SpSchemaRow> spSchemaRows(const QList<QPair<QString, double>> &sales, const QHash<QString, SpPerson> &people,
                                const QHash<QString, QString> &groupNames, const QList<CommissionBracket> &brackets,
                                SpSort sort);

// The work table "PDoxTbl.db" and the folder of the user's copy.
data::WorkTableLayout spSchemaLayout();
inline constexpr const char *SpSchemaTableFile = "PDoxTbl.db";
QString spSchemaWorkFolder(const QString &appDir, const QString &userCode);
QVariantList workTableValues(const SpSchemaRow &row);

// "Sort Order by : Sp Code" / "Sort Order by : Description"
QString sortCaption(SpSort sort);

// The texts of OK: with "Filter Criteria" ticked the client filter on code
// and group and the criteria lines; a reversed range is an error line.
struct SpRanges {
    QString groupFrom, groupTo, personFrom, personTo;
};
framework::filter::FilterTexts spFilterTexts(bool filter, const SpRanges &ranges);

}  // namespace sales::salesperson
