// The sales forecast statement, period bounds and figures.

#include "sales/forecast/SalesForecastSql.h"

#include "platform/data/SqlText.h"

#include <QDate>

namespace sales::forecast {

namespace {

// Turns a family row and the user's choices into the SQL, captions and figures of a monthly sales
// forecast. parsePeriod has to accept the typed month and year first, because forecastWhere builds
// its date bounds from them without checking again. forecastSql wraps those terms in the aggregate
// statement, and its column aliases are the names the calculation of each result row reads back.
// The functions keep no state beyond the constant tables.
const QString Break = QStringLiteral("\n\r");

// Only an exact zero is caught; a negative divisor, such as the quantity of a code with more
// returns than sales, divides normally.
double ratio(double value, double divisor) { return divisor == 0 ? 0.0 : value / divisor; }

}  // namespace

const QList<ForecastFamily> &forecastFamilies()
{
    static const QList<ForecastFamily> families = {
        {"Brand", "Mas_Brand", "SDTL_STK_BRAND"},
        {"Category", "Mas_Category", "SDTL_STK_CATEGORY"},
        {"Group", "Mas_Group", "SDTL_STK_GROUP"},
        {"Department", "Mas_Department", "SDTL_STK_DEPARTMENT"},
        {"Supplier", "Mas_Supplier", "SDTL_STK_SUPPLIER"},
    };
    return families;
}

QString forecastTitle(const ForecastFamily &f) { return forecastTemplateBase(f) + QStringLiteral(" Report"); }

QString forecastCaption(const ForecastFamily &f) { return forecastTemplateBase(f) + QStringLiteral(" Filter"); }

QString forecastTemplateBase(const ForecastFamily &f) { return QLatin1String(f.word) + QStringLiteral(" Sales Forecast"); }

QString forecastConnection(const ForecastFamily &f, const char *suffix)
{
    return QStringLiteral("Db") + QLatin1String(f.word) + QStringLiteral("SalesFc") + QLatin1String(suffix);
}

const QStringList &monthNames()
{
    static const QStringList names = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return names;
}

bool parsePeriod(const QString &monthText, const QString &yearText, SalesPeriod *period, QString *error)
{
    // indexOf gives -1 for an unknown name, so adding 1 makes 0 mean "not found" and 1 to 12 the
    // months: " mar " is trimmed and raised to "MAR", index 2, month 3.
    const int month = monthNames().indexOf(monthText.trimmed().toUpper()) + 1;
    const QString year = yearText.trimmed();
    bool digits = year.size() == 4;
    // Checking each character keeps out four-character texts that toInt would accept, such as
    // "+202".
    for (QChar c : year)
        digits = digits && c >= u'0' && c <= u'9';
    const int value = digits ? year.toInt() : 0;
    QString message;
    if (month == 0)
        message = QStringLiteral("Sales Period : month \"") + monthText + QStringLiteral("\" is not one of JAN to DEC !");
    else if (value < 1000)
        message = QStringLiteral("Sales Period : year \"") + yearText + QStringLiteral("\" is not a four-digit year !");
    // Written on success too, so an earlier message is cleared; period is left untouched on
    // failure.
    if (error)
        *error = message;
    if (!message.isEmpty())
        return false;
    if (period)
        *period = {month, value};
    return true;
}

QString monthFirstDayText(int month, int year)
{
    if (month < 1 || month > 12)
        return {};
    return QString::number(month) + QStringLiteral("/01/") + QString::number(year);
}

QString monthLastDayText(int month, int year)
{
    if (month < 1 || month > 12)
        return {};
    // QDate counts February by the Gregorian rule (2000: 29, 2100: 28).
    return QString::number(month) + u'/' + QString::number(QDate(year, month, 1).daysInMonth()) + u'/' +
           QString::number(year);
}

QString forecastWhere(const ForecastFamily &f, const ForecastChoices &c)
{
    // Each term starts with "And", so the text can only follow a Where that already holds a
    // condition, as in forecastSql.
    QString where;
    if (!c.allStores)
        where += QStringLiteral("And Sdtl_Store=") + data::quotedStr(c.store) + Break;
    where += QStringLiteral("And Sdtl_CloseDate>=") +
             data::quotedStr(monthFirstDayText(c.period.month, c.period.year)) +
             QStringLiteral(" and Sdtl_CloseDate<=") + data::quotedStr(monthLastDayText(c.period.month, c.period.year)) +
             Break;
    const QString column = QLatin1String(f.column);
    if (c.filter)
        where += QStringLiteral("And ") + column + QStringLiteral(">=") + data::quotedStr(c.from) +
                 QStringLiteral(" And ") + column + QStringLiteral("<=") + data::quotedStr(c.to) + Break;
    // The restriction is added as it stands, so it must already be a complete SQL condition with
    // its values quoted.
    if (!c.restriction.isEmpty())
        where += QStringLiteral("And ") + c.restriction + Break;
    return where;
}

QString forecastSql(const ForecastFamily &f, const ForecastChoices &c)
{
    const QString column = QLatin1String(f.column);
    // The code column is selected under its own name because the descriptions and the forecast are
    // found through it. Changing an alias here means changing the field names read in
    // TdmSalesForecast::QuerySalesCalcFields.
    return QStringLiteral("Select ") + column +
           QStringLiteral(", Sum(Sdtl_Qty) Sdtl_Qty, Sum(Sdtl_Premium) Sdtl_Premium, Sum(Sdtl_DiscAmt) Sdtl_Price_disc, "
                          "Sum(Sdtl_NetPrice) Sdtl_Price_Total, Sum(Sdtl_Qty * Sdtl_UnitCost) Sdtl_COst_Total\r\n"
                          "From Pos_SalesDtl\r\nWhere Sdtl_Status='NS'") +
           Break + forecastWhere(f, c) + Break + QStringLiteral("Group by ") + column + QStringLiteral("\r\nOrder by ") +
           column;
}

QString forecastCriteria(const ForecastFamily &f, const ForecastChoices &c)
{
    if (!c.filter)
        return {};
    return QStringLiteral("Filter Criteria:-\r") + QLatin1String(f.word) + QStringLiteral(" From ") + c.from +
           QStringLiteral(" to ") + c.to + u'\r';
}

QString forecastListSql(const ForecastFamily &f, const QString &restrictedColumn, const QString &codes)
{
    QString sql = QStringLiteral("Select M_Code, M_desc, M_Odesc, M_ForeCast From ") + QLatin1String(f.table);
    // A restriction on another column leaves the list whole: a user tied to suppliers still sees
    // every brand here, and only the sales lines are cut.
    if (!codes.isEmpty() && restrictedColumn == QLatin1String(f.column))
        sql += QStringLiteral(" Where M_Code In ") + codes;
    return sql + QStringLiteral(" Order By M_Code");
}

// For quantity 4, sales 200, cost 150 and forecast 250: variance -50 with the remark, unit price
// 50, unit cost 37.5, profit 50, profitPct 0.25 and profitMargin about 0.33. Sales equal to the
// forecast give variance 0 and no remark.
ForecastFigures forecastFigures(double qty, double priceTotal, double costTotal, double forecast)
{
    ForecastFigures f;
    f.variance = priceTotal - forecast;
    if (f.variance < 0)
        f.remark = QStringLiteral("* low *");
    f.priceUnit = ratio(priceTotal, qty);
    f.costUnit = ratio(costTotal, qty);
    f.profit = priceTotal - costTotal;
    f.profitPct = ratio(f.profit, priceTotal);
    f.profitMargin = ratio(f.profit, costTotal);
    return f;
}

}  // namespace sales::forecast
